// Interpolation curves, property modifiers and the interrupt target group.

#include <gtest/gtest.h>

#include <cmath>

#include "CDAudioManager.h"
#include "CDAudioSupport.h"
#include "CDSoundEngine.h"

using namespace ccaudio;

TEST(AudioSupportTest, InterpolatorCurves)
{
    struct Case {
        int type;
        float start, end, t, expected;
    };
    // The S-curve values follow t*t*(3-2t): at 0.25 that is 0.0625 * 2.5 = 0.15625. The rising
    // exponential follows 2^(10(t-1)) - 0.001, which would fall just below 0 at t = 0, so that
    // point must return the start itself. The unknown type 7 gives 0.
    const Case cases[] = {
        {kIT_Linear, 2.0f, 4.0f, 0.25f, 2.5f},
        {kIT_Linear, 2.0f, 4.0f, 1.5f, 4.0f},  // t past 1 gives the end
        {kIT_SCurve, 0.0f, 1.0f, 0.5f, 0.5f},
        {kIT_SCurve, 0.0f, 1.0f, 0.25f, 0.15625f},
        {kIT_Exponential, 0.0f, 1.0f, 0.0f, 0.0f},  // rising: t = 0 gives the start exactly
        {kIT_Exponential, 0.0f, 1.0f, 0.5f, std::pow(2.0f, -5.0f) - 0.001f},
        {kIT_Exponential, 1.0f, 0.0f, 0.0f, 1.0f},
        {kIT_Exponential, 1.0f, 0.0f, 0.5f, 1.0f - (1.0f - std::pow(2.0f, -5.0f))},
        {kIT_Exponential, 1.0f, 0.0f, 1.0f, 0.0f},
        {7, 1.0f, 3.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " t " << c.t);
        CDFloatInterpolator interpolator(c.type, c.start, c.end);
        EXPECT_NEAR(c.expected, interpolator.interpolate(c.t), 1e-5f);
    }
}

// Faders and the group are driven directly, without a timer: modify(t) sets the value for that
// point at once. From 1 to 0, t = 0.25 gives 0.75; from 1 to 0.5, t = 0.5 also gives 0.75.
TEST(AudioSupportTest, FaderAndInterruptGroupDriveAChannel)
{
    CDSoundEngine* engine = new CDSoundEngine();
    ASSERT_TRUE(engine->init());
    CDLongAudioSource* channel = new CDLongAudioSource(engine);

    CDLongAudioSourceFader* fader = new CDLongAudioSourceFader(channel, kIT_Linear, 1.0f, 0.0f);
    // The channel must not stop before t reaches 1, which is why paused() is checked at both
    // steps.
    fader->stopTargetWhenComplete = true;
    fader->modify(0.25f);
    EXPECT_FLOAT_EQ(0.75f, channel->volume());
    EXPECT_FALSE(channel->paused());
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(0.0f, channel->volume());
    EXPECT_TRUE(channel->paused()) << "stopping a channel's fader pauses it";
    EXPECT_FLOAT_EQ(1.0f, fader->startValue());
    EXPECT_FLOAT_EQ(0.0f, fader->endValue());
    fader->release();

    CDSoundEngineFader* engineFader = new CDSoundEngineFader(engine, kIT_Linear, 1.0f, 0.5f);
    engineFader->modify(0.5f);
    EXPECT_FLOAT_EQ(0.75f, engine->masterGain());
    engineFader->release();

    CDAudioInterruptTargetGroup* group = new CDAudioInterruptTargetGroup();
    group->addAudioInterruptTarget(engine);
    group->setMute(true);
    EXPECT_TRUE(engine->mute());
    // The channel joins after the group was muted, so its mute can only come from joining.
    group->addAudioInterruptTarget(channel);
    EXPECT_TRUE(channel->mute()) << "a new member takes the group's values";
    group->setEnabled(false);
    EXPECT_FALSE(engine->enabled());
    EXPECT_FALSE(channel->enabled());
    group->setMute(false);
    EXPECT_FALSE(channel->mute());
    EXPECT_FALSE(engine->mute());
    // The group goes first, while both of its members are still held by the test.
    group->release();

    channel->release();
    engine->release();
}
