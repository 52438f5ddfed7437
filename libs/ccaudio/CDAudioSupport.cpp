/*
 * Changes one property of an audio object along a curve, and keeps the mute and enabled state of a
 * group of objects in step. A caller passes progress t to CDPropertyModifier::modify, which asks
 * its CDFloatInterpolator for a value and hands it to the subclass hook that calls the target's
 * setter. Nothing here keeps time, so the caller must call modify repeatedly and finish with t at
 * 1 or above to reach the exact end value and the optional stop. Modifiers and the group hold a
 * reference on their targets until they are destroyed.
 */
#include "CDAudioSupport.h"

#include <cmath>

#include "CDAudioManager.h"
#include "CDSoundEngine.h"

namespace ccaudio {

// ---------------------------------------------------------------------------
// CDFloatInterpolator

CDFloatInterpolator::CDFloatInterpolator(int type, float startValue, float endValue)
    : interpolationType(type), start(startValue), end(endValue)
{
}

float CDFloatInterpolator::interpolate(float t) const
{
    if (t >= 1.0f) {
        return end;
    }
    const float delta = end - start;
    switch (interpolationType) {
    case kIT_Linear:
        return start + t * delta;
    case kIT_SCurve:
        // Eases in and out: from 0 to 1, t = 0.25 gives 0.0625 * 2.5 = 0.156, and t = 0.5 gives
        // exactly 0.5.
        return start + t * t * (3.0f - 2.0f * t) * delta;
    case kIT_Exponential:
        if (end > start) {
            // The curve below does not land exactly on start at t = 0, because 2^-10 is about
            // 0.00098 and not 0.001, so start is returned directly.
            if (t == 0.0f) {
                return start;
            }
            return start + (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f) * delta;
        }
        // A falling (or flat) range moves fast first and then levels off: from 1 to 0, t = 0.5
        // gives 1 - (1 - 2^-5) = 0.031.
        return start + delta * (1.0f - std::pow(2.0f, -10.0f * t));
    default:
        return 0.0f;
    }
}

// ---------------------------------------------------------------------------
// CDPropertyModifier

CDPropertyModifier::CDPropertyModifier(cc::CCObject* target, int interpolationType, float startValue,
                                       float endValue)
    : target_(target), interpolator_(interpolationType, startValue, endValue)
{
    CC_SAFE_RETAIN(target_);
}

CDPropertyModifier::~CDPropertyModifier()
{
    CC_SAFE_RELEASE(target_);
}

void CDPropertyModifier::modify(float t)
{
    if (!target_) {
        return;
    }
    if (t < 1.0f) {
        _setTargetProperty(interpolator_.interpolate(t));
        return;
    }
    // The end value is set before the stop, so a target that is stopped here already holds its
    // final value.
    _setTargetProperty(interpolator_.end);
    if (stopTargetWhenComplete) {
        _stopTarget();
    }
}

CDSoundSourceFader::CDSoundSourceFader(CDSoundSource* source, int type, float startValue, float endValue)
    : CDPropertyModifier(source, type, startValue, endValue)
{
}

void CDSoundSourceFader::_setTargetProperty(float value)
{
    // The cast holds because the constructor accepts only a CDSoundSource; the other subclasses
    // rely on their constructors in the same way.
    static_cast<CDSoundSource*>(target_)->setGain(value);
}

void CDSoundSourceFader::_stopTarget()
{
    static_cast<CDSoundSource*>(target_)->stop();
}

CDSoundSourcePanner::CDSoundSourcePanner(CDSoundSource* source, int type, float startValue, float endValue)
    : CDPropertyModifier(source, type, startValue, endValue)
{
}

void CDSoundSourcePanner::_setTargetProperty(float value)
{
    static_cast<CDSoundSource*>(target_)->setPan(value);
}

void CDSoundSourcePanner::_stopTarget()
{
    static_cast<CDSoundSource*>(target_)->stop();
}

CDSoundSourcePitchBender::CDSoundSourcePitchBender(CDSoundSource* source, int type, float startValue,
                                                   float endValue)
    : CDPropertyModifier(source, type, startValue, endValue)
{
}

void CDSoundSourcePitchBender::_setTargetProperty(float value)
{
    static_cast<CDSoundSource*>(target_)->setPitch(value);
}

void CDSoundSourcePitchBender::_stopTarget()
{
    static_cast<CDSoundSource*>(target_)->stop();
}

CDSoundEngineFader::CDSoundEngineFader(CDSoundEngine* engine, int type, float startValue, float endValue)
    : CDPropertyModifier(engine, type, startValue, endValue)
{
}

void CDSoundEngineFader::_setTargetProperty(float value)
{
    static_cast<CDSoundEngine*>(target_)->setMasterGain(value);
}

void CDSoundEngineFader::_stopTarget()
{
    static_cast<CDSoundEngine*>(target_)->stopAllSounds();
}

CDLongAudioSourceFader::CDLongAudioSourceFader(CDLongAudioSource* source, int type, float startValue,
                                               float endValue)
    : CDPropertyModifier(source, type, startValue, endValue)
{
}

void CDLongAudioSourceFader::_setTargetProperty(float value)
{
    static_cast<CDLongAudioSource*>(target_)->setVolume(value);
}

void CDLongAudioSourceFader::_stopTarget()
{
    static_cast<CDLongAudioSource*>(target_)->pause();
}

// ---------------------------------------------------------------------------
// CDAudioInterruptTargetGroup

CDAudioInterruptTargetGroup::CDAudioInterruptTargetGroup()
{
    children_.reserve(32);
}

CDAudioInterruptTargetGroup::~CDAudioInterruptTargetGroup()
{
    for (Member& member : children_) {
        // Balances the retain made in addAudioInterruptTarget. A target added twice has two
        // entries and two references, so it is released twice.
        member.object->release();
    }
}

void CDAudioInterruptTargetGroup::setMute(bool mute)
{
    // An unchanged value is not passed on, so a member whose own mute was changed directly keeps
    // it until the group's value really changes.
    if (mute == mute_) {
        return;
    }
    mute_ = mute;
    for (Member& member : children_) {
        member.setMute(mute);
    }
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    for (Member& member : children_) {
        member.setEnabled(enabled);
    }
}

}  // namespace ccaudio
