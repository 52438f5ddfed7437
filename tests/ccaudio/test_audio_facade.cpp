// The audio facade the game calls: names through the file layer (packed sounds
// included), effect handles and their result codes, decoding once, unloading,
// clamped volumes, music calls and a fresh start after end.

#include <AL/al.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "CDAudioManager.h"
#include "CDConfig.h"
#include "CDSoundEngine.h"
#include "SimpleAudioEngine.h"
#include "FileFolders.h"
#include "platform/CCFileUtils.h"
#include "TempDir.h"

using namespace ccaudio;
using audiotest::Tone;

namespace {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// Each test gets its own folder and ends the engine afterwards, so no volume, buffer or remembered
// failure passes to the next. The effect lasts 2 s so that it is still sounding when a test reads
// its source state.
class AudioFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        // The names the tests pass to the engine, such as "sfx/hit.wav", are relative to this
        // folder.
        UseFileFolders(dir.folder());
        ASSERT_TRUE(audiotest::WriteTone(dir, "sfx/hit.wav", Tone{kWav16, 1, 22050, 2.0}));
        ASSERT_TRUE(audiotest::WriteTone(dir, "bgm/theme.wav", Tone{kWav16, 2, 22050, 0.5}));
        audio = SimpleAudioEngine::getInstance();
    }

    void TearDown() override
    {
        // The engine ends while the folder still exists, since dir is destroyed only after
        // TearDown.
        SimpleAudioEngine::end();
        ResetFileFolders();
    }

    static CDSoundEngine* Engine() { return CDAudioManager::sharedManager()->soundEngine(); }

    static ALint State(unsigned int handle)
    {
        // 0 is not one of OpenAL's source states, so a failed query, which leaves it untouched,
        // matches none of the expected values.
        ALint state = 0;
        alGetSourcei(Engine()->sourceIdForHandle(handle), AL_SOURCE_STATE, &state);
        return state;
    }

    // playEffect returns handles and result codes through the same unsigned value, so a handle is
    // whatever is not one of these three codes.
    static bool IsHandle(unsigned int result)
    {
        return result != CD_RESULT_MUTE && result != CD_RESULT_NO_SOURCE && result != CD_RESULT_EMPTY_PATH;
    }

    TempDir dir{"facade"};
    SimpleAudioEngine* audio = nullptr;
};

}  // namespace

TEST_F(AudioFacadeTest, VolumesAreClamped)
{
    struct Case {
        float given;
        float stored;
    };
    const Case cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    // Music is started first so that its volume is set while a file is loaded.
    audio->playBackgroundMusic("bgm/theme.wav", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        audio->setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(c.stored, audio->getEffectsVolume());
        audio->setBackgroundMusicVolume(c.given);
        EXPECT_FLOAT_EQ(c.stored, audio->getBackgroundMusicVolume());
    }
}

// A name that is empty, null or refused gives the empty-path code, while a name that resolves but
// yields no sound, because the file is missing or cannot be decoded, gives the mute code.
TEST_F(AudioFacadeTest, EffectResultCodes)
{
    ASSERT_TRUE(dir.write("sfx/broken.wav", "RIFF not really"));
    EXPECT_EQ(CD_RESULT_EMPTY_PATH, audio->playEffect(""));
    EXPECT_EQ(CD_RESULT_EMPTY_PATH, audio->playEffect(nullptr));
    EXPECT_EQ(CD_RESULT_EMPTY_PATH, audio->playEffect("../outside.wav")) << "a refused name resolves to nothing";
    // The second pass checks that a repeated failure reports the same code as the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(CD_RESULT_MUTE, audio->playEffect("sfx/missing.wav"));
        EXPECT_EQ(CD_RESULT_MUTE, audio->playEffect("sfx/broken.wav"));
    }
    const unsigned int handle = audio->playEffect("sfx/hit.wav", false, 1.2f, -0.5f, 0.8f);
    ASSERT_TRUE(IsHandle(handle));
    ALfloat pitch = 0.0f;
    ALfloat gain = 0.0f;
    // y starts at 1 so that the 0 expected below has to come from OpenAL and not from the initial
    // value.
    ALfloat x = 0.0f, y = 1.0f, z = 1.0f;
    const unsigned int source = Engine()->sourceIdForHandle(handle);
    alGetSourcef(source, AL_PITCH, &pitch);
    alGetSourcef(source, AL_GAIN, &gain);
    alGetSource3f(source, AL_POSITION, &x, &y, &z);
    EXPECT_FLOAT_EQ(1.2f, pitch);
    EXPECT_FLOAT_EQ(0.8f, gain);
    // Pan arrives as the source's x position.
    EXPECT_FLOAT_EQ(-0.5f, x);
    EXPECT_EQ(0.0f, y);
}

// Deleting the file from disk is the probe used throughout: a play that still works can only come
// from a decoded buffer, and one that fails shows the buffer is gone.
TEST_F(AudioFacadeTest, EffectsDecodeOnceAndUnloadStopsTheirSounds)
{
    const unsigned int first = audio->playEffect("sfx/hit.wav");
    ASSERT_TRUE(IsHandle(first));
    // Gone from disk: the second play must come from the decoded buffer.
    ASSERT_EQ(0, std::remove(dir.file("sfx/hit.wav").c_str()));
    const unsigned int second = audio->playEffect("sfx/hit.wav");
    ASSERT_TRUE(IsHandle(second));
    // Both plays share one buffer but need separate handles, so that each can be controlled alone.
    EXPECT_NE(first, second);
    EXPECT_EQ(AL_PLAYING, State(first));
    EXPECT_EQ(AL_PLAYING, State(second));

    audio->unloadEffect("sfx/hit.wav");
    EXPECT_EQ(AL_STOPPED, State(first));
    EXPECT_EQ(AL_STOPPED, State(second));
    EXPECT_EQ(CD_RESULT_MUTE, audio->playEffect("sfx/hit.wav")) << "after unloading, the file is decoded again";

    // The failed play just above is remembered, so preloadEffect has to clear that as well as
    // decode the new file.
    ASSERT_TRUE(audiotest::WriteTone(dir, "sfx/hit.wav", Tone{kWav16}));
    audio->preloadEffect("sfx/hit.wav");
    ASSERT_EQ(0, std::remove(dir.file("sfx/hit.wav").c_str()));
    EXPECT_TRUE(IsHandle(audio->playEffect("sfx/hit.wav"))) << "preloading decoded it";
    // Names that were never loaded, or are empty, must be accepted quietly; there is nothing to
    // expect but a normal return.
    audio->unloadEffect("sfx/never-loaded.wav");
    audio->preloadEffect("");
    audio->unloadEffect("");
}

// Each case uses its own file name, so one retry cannot help the next. The steps are: fail while
// the file is missing, create it, fail again from memory, apply the retry, then succeed.
TEST_F(AudioFacadeTest, AnEffectThatFailedIsNotReadAgainUntilRetried)
{
    struct Case {
        const char* name;
        // Three ways to forget a failure: preloading the name, unloading it, or purging the file
        // utilities' cached entries.
        std::function<void(SimpleAudioEngine*, const char*)> retry;
    };
    const Case cases[] = {
        {"sfx/late1.wav", [](SimpleAudioEngine* a, const char* n) { a->preloadEffect(n); }},
        {"sfx/late2.wav", [](SimpleAudioEngine* a, const char* n) { a->unloadEffect(n); }},
        {"sfx/late3.wav", [](SimpleAudioEngine*, const char*) { cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CD_RESULT_MUTE, audio->playEffect(c.name)) << "missing";
        ASSERT_TRUE(audiotest::WriteTone(dir, c.name, Tone{kWav16}));
        EXPECT_EQ(CD_RESULT_MUTE, audio->playEffect(c.name)) << "the failure is remembered, the file not read again";
        c.retry(audio, c.name);
        EXPECT_TRUE(IsHandle(audio->playEffect(c.name))) << "read again once retried";
    }
    // A known effect keeps playing from its buffer while its name is remembered.
    ASSERT_TRUE(IsHandle(audio->playEffect("sfx/hit.wav")));
    ASSERT_EQ(0, std::remove(dir.file("sfx/hit.wav").c_str()));
    EXPECT_TRUE(IsHandle(audio->playEffect("sfx/hit.wav")));
}

// A handle names one play, not the source behind it. The test counts on the 33rd play taking over
// the source of the first, which makes handles[0] stale while handles[32] is live on that source.
TEST_F(AudioFacadeTest, StaleHandleDoesNotStopTheNewSound)
{
    std::vector<unsigned int> handles;
    for (int i = 0; i < 33; ++i) {
        handles.push_back(audio->playEffect("sfx/hit.wav"));
        // Even with the earlier 2 s sounds still running, a further play must get a handle and not
        // a result code.
        ASSERT_TRUE(IsHandle(handles.back()));
    }
    const unsigned int stale = handles[0];
    const unsigned int current = handles[32];
    ASSERT_EQ(AL_PLAYING, State(current));

    audio->pauseEffect(stale);
    EXPECT_EQ(AL_PLAYING, State(current));
    audio->stopEffect(stale);
    EXPECT_EQ(AL_PLAYING, State(current));

    audio->pauseEffect(current);
    EXPECT_EQ(AL_PAUSED, State(current));
    // The sound is paused at this point, so a stale resume that reached the source would show as
    // AL_PLAYING.
    audio->resumeEffect(stale);
    EXPECT_EQ(AL_PAUSED, State(current));
    audio->resumeEffect(current);
    EXPECT_EQ(AL_PLAYING, State(current));
    audio->stopEffect(current);
    EXPECT_EQ(AL_STOPPED, State(current));
}

// One sound plays once and the other loops, as the calls for all effects must reach both kinds.
TEST_F(AudioFacadeTest, AllEffectsPauseResumeAndStop)
{
    const unsigned int a = audio->playEffect("sfx/hit.wav");
    const unsigned int b = audio->playEffect("sfx/hit.wav", true);
    audio->pauseAllEffects();
    EXPECT_EQ(AL_PAUSED, State(a));
    EXPECT_EQ(AL_PAUSED, State(b));
    audio->resumeAllEffects();
    EXPECT_EQ(AL_PLAYING, State(a));
    EXPECT_EQ(AL_PLAYING, State(b));
    audio->stopAllEffects();
    EXPECT_EQ(AL_STOPPED, State(a));
    EXPECT_EQ(AL_STOPPED, State(b));
    audio->resumeAllEffects();
    EXPECT_EQ(AL_STOPPED, State(a)) << "stopped effects are not resumed";
}

TEST_F(AudioFacadeTest, PackedEffectIsHeard)
{
    ASSERT_TRUE(audiotest::WriteTone(dir, "plain.wav", Tone{kWav16, 1, 22050, 0.4}));
    ASSERT_TRUE(dir.write("sfx/boom.wav.vxzpk", audiotest::PackBytes(audiotest::ReadBytes(dir.file("plain.wav")))));
    // With the plain copy gone, only the packed file can supply the sound.
    ASSERT_EQ(0, std::remove(dir.file("plain.wav").c_str()));

    EXPECT_TRUE(IsHandle(audio->playEffect("sfx/boom.wav")));
    audiotest::SleepSeconds(1.0);  // room for the mixer thread on a loaded machine
    // The wave file is complete only after the device closes, so end() must come before the output
    // is read.
    SimpleAudioEngine::end();

    const audiotest::WaveOutput out = audiotest::ReadWaveOutput();
    const auto segments = out.Segments();
    // The 0.4 s tone inside a 1 s wait leaves about 0.6 s of silence behind it, hence a loud
    // segment followed by a silent one.
    ASSERT_GE(segments.size(), 2u) << out.Describe();
    EXPECT_GT(segments[0].level, audiotest::kAudible) << out.Describe();
    // The tolerance of 0.1 s is two of the 0.05 s measuring windows.
    EXPECT_NEAR(0.4, segments[0].seconds, 0.1) << out.Describe();
    EXPECT_LT(segments[1].level, audiotest::kSilent) << out.Describe();
}

TEST_F(AudioFacadeTest, MusicCalls)
{
    EXPECT_TRUE(audio->willPlayBackgroundMusic());
    audio->playBackgroundMusic("");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // Both kinds of stop must behave alike: resume does nothing afterwards, while rewind starts
    // the music again, even when the data was released.
    for (bool releaseData : {false, true}) {
        SCOPED_TRACE(releaseData);
        audio->playBackgroundMusic("bgm/theme.wav", true);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        audio->stopBackgroundMusic(releaseData);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        audio->resumeBackgroundMusic();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        audio->rewindBackgroundMusic();
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        audio->pauseBackgroundMusic();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        audio->resumeBackgroundMusic();
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    }
    audio->preloadBackgroundMusic("bgm/theme.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "preloading the playing file keeps it playing";
}

// Nothing may carry over: the music is off, the effects volume is back at 1.0 instead of 0.4, and
// effects and music both play again.
TEST_F(AudioFacadeTest, EndThenGetInstanceStartsAfresh)
{
    audio->playBackgroundMusic("bgm/theme.wav", true);
    audio->setEffectsVolume(0.4f);
    ASSERT_TRUE(IsHandle(audio->playEffect("sfx/hit.wav")));
    CDSoundEngine* before = Engine();
    ASSERT_TRUE(before->functioning());

    SimpleAudioEngine::end();
    // The fixture's pointer is fetched again after end(), and Engine() likewise looks up the
    // engine anew on each call.
    audio = SimpleAudioEngine::getInstance();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(1.0f, audio->getEffectsVolume());
    EXPECT_TRUE(Engine()->functioning());
    EXPECT_TRUE(IsHandle(audio->playEffect("sfx/hit.wav")));
    audio->playBackgroundMusic("bgm/theme.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}
