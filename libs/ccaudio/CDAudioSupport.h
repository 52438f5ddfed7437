#pragma once
// Helpers around the audio classes: value interpolation, property modifiers that
// fade, pan or bend a sound over time, and a group that passes mute and enable
// to its members. The game itself drives none of them.

#include <functional>
#include <vector>

#include "cocoa/CCObject.h"

namespace ccaudio {

class CDLongAudioSource;
class CDSoundEngine;
class CDSoundSource;

enum {
    kIT_Linear = 0,
    kIT_SCurve = 1,
    kIT_Exponential = 2,
};

class CDFloatInterpolator : public cc::CCObject {
public:
    CDFloatInterpolator(int type, float startValue, float endValue);
    // t >= 1 gives the end value; an unknown type gives 0.
    float interpolate(float t) const;

    int interpolationType;
    float start;
    float end;
};

// Moves one property of a retained target from a start to an end value.
class CDPropertyModifier : public cc::CCObject {
public:
    CDPropertyModifier(cc::CCObject* target, int interpolationType, float startValue, float endValue);
    ~CDPropertyModifier() override;

    // t below 1 sets the interpolated value; 1 or above sets the end value and,
    // when stopTargetWhenComplete, stops the target.
    void modify(float t);
    float startValue() const { return interpolator_.start; }
    float endValue() const { return interpolator_.end; }
    void setStartValue(float value) { interpolator_.start = value; }
    void setEndValue(float value) { interpolator_.end = value; }
    bool stopTargetWhenComplete = false;

protected:
    virtual void _setTargetProperty(float value) = 0;
    virtual void _stopTarget() = 0;
    cc::CCObject* target_;

private:
    CDFloatInterpolator interpolator_;
};

// Gain of a sound source.
class CDSoundSourceFader : public CDPropertyModifier {
public:
    CDSoundSourceFader(CDSoundSource* source, int type, float startValue, float endValue);

protected:
    void _setTargetProperty(float value) override;
    void _stopTarget() override;
};

// Pan of a sound source.
class CDSoundSourcePanner : public CDPropertyModifier {
public:
    CDSoundSourcePanner(CDSoundSource* source, int type, float startValue, float endValue);

protected:
    void _setTargetProperty(float value) override;
    void _stopTarget() override;
};

// Pitch of a sound source.
class CDSoundSourcePitchBender : public CDPropertyModifier {
public:
    CDSoundSourcePitchBender(CDSoundSource* source, int type, float startValue, float endValue);

protected:
    void _setTargetProperty(float value) override;
    void _stopTarget() override;
};

// Master gain of the engine; stopping stops every sound.
class CDSoundEngineFader : public CDPropertyModifier {
public:
    CDSoundEngineFader(CDSoundEngine* engine, int type, float startValue, float endValue);

protected:
    void _setTargetProperty(float value) override;
    void _stopTarget() override;
};

// Volume of a long-sound channel; stopping pauses it.
class CDLongAudioSourceFader : public CDPropertyModifier {
public:
    CDLongAudioSourceFader(CDLongAudioSource* source, int type, float startValue, float endValue);

protected:
    void _setTargetProperty(float value) override;
    void _stopTarget() override;
};

// Passes mute and enable changes to every member. Members are retained.
class CDAudioInterruptTargetGroup : public cc::CCObject {
public:
    CDAudioInterruptTargetGroup();
    ~CDAudioInterruptTargetGroup() override;

    // The member takes the group's current mute and enabled values.
    template <class T>
    void addAudioInterruptTarget(T* target)
    {
        if (!target) {
            return;
        }
        target->retain();
        children_.push_back({target, [target](bool m) { target->setMute(m); },
                             [target](bool e) { target->setEnabled(e); }});
        target->setMute(mute_);
        target->setEnabled(enabled_);
    }

    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

private:
    struct Member {
        cc::CCObject* object;
        std::function<void(bool)> setMute;
        std::function<void(bool)> setEnabled;
    };
    std::vector<Member> children_;
    bool mute_ = false;
    bool enabled_ = true;
};

}  // namespace ccaudio
