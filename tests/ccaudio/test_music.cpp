// Music channels and the audio manager on a real OpenAL Soft device: playback
// heard in the mixed output, loop counts, pause, resume, stop and rewind rules,
// the end-of-music listener, audio modes, interruption recovery and clean
// tear-down of the streaming thread.

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <functional>
#include <string>

#include "AudioTestSupport.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "CDAudioManager.h"
#include "CDConfig.h"
#include "CDSoundEngine.h"
#include "FileFolders.h"
#include "TempDir.h"
#include "linux/CDAudioPlayer.h"

using namespace ccaudio;
using audiotest::Tone;

namespace {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

// Derives from CCObject so that its method can be the target of a completion selector. The count
// shows a missing call as well as a repeated one.
class FinishCounter : public cc::CCObject {
public:
    void onFinished(cc::CCObject*) { ++calls; }
    int calls = 0;
};

// Each test starts with a manager on a working device and a folder holding a 0.25 s stereo file.
// The file is short so that looping and reaching the end can be seen within a fraction of a
// second.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        UseFileFolders(dir.folder());
        ASSERT_TRUE(audiotest::WriteTone(dir, "music.wav", Tone{kWav16, 2, 22050, 0.25}));
        am = CDAudioManager::sharedManager();
        ASSERT_TRUE(am->soundEngine()->functioning());
    }

    void TearDown() override
    {
        // Ends the manager before the folders are reset and dir is removed. Some tests have
        // already ended it, so a second call has to be harmless.
        CDAudioManager::end();
        ResetFileFolders();
    }

    // Channel 0 carries the background music. It is looked up on each call, so after a test
    // replaces am this gives the new manager's channel.
    CDLongAudioSource* music() { return am->audioSourceForChannel(0); }

    TempDir dir{"music"};
    CDAudioManager* am = nullptr;
};

}  // namespace

// The waits shape the recording: 0.9 s of music, 0.4 s paused, 0.4 s resumed, 0.4 s stopped. Each
// is longer than the three 0.05 s windows a segment needs, so four segments are expected.
TEST_F(MusicTest, PackedMusicPlaysLoopsPausesResumesAndStops)
{
    ASSERT_TRUE(audiotest::WriteTone(dir, "plain.ogg", Tone{kOgg, 2, 22050, 0.25}));
    ASSERT_TRUE(dir.write("bgm/theme.ogg.vxzpk", audiotest::PackBytes(audiotest::ReadBytes(dir.file("plain.ogg")))));
    // The effects' master gain must not reach the music.
    am->soundEngine()->setMasterGain(0.0f);

    am->playBackgroundMusic("bgm/theme.ogg", true);
    // -1 stands for endless looping; a play without looping sets 0.
    EXPECT_EQ(-1, music()->numberOfLoops());
    EXPECT_TRUE(am->isBackgroundMusicPlaying());
    audiotest::SleepSeconds(0.9);
    EXPECT_TRUE(am->isBackgroundMusicPlaying()) << "a 0.25 s file still plays after 0.9 s: it loops";

    am->pauseBackgroundMusic();
    EXPECT_FALSE(am->isBackgroundMusicPlaying());
    EXPECT_TRUE(music()->paused());
    audiotest::SleepSeconds(0.4);
    am->resumeBackgroundMusic();
    EXPECT_TRUE(am->isBackgroundMusicPlaying());
    audiotest::SleepSeconds(0.4);
    am->stopBackgroundMusic();
    EXPECT_FALSE(am->isBackgroundMusicPlaying());
    am->resumeBackgroundMusic();
    EXPECT_FALSE(am->isBackgroundMusicPlaying()) << "a stopped channel is not resumed";
    audiotest::SleepSeconds(0.4);

    // Closing the device completes the wave file, so this must precede ReadWaveOutput. am is
    // cleared because its manager is gone.
    CDAudioManager::end();
    am = nullptr;
    const audiotest::WaveOutput out = audiotest::ReadWaveOutput();
    ASSERT_FALSE(out.empty());
    const auto segments = out.Segments();
    ASSERT_GE(segments.size(), 4u) << out.Describe();
    EXPECT_GT(segments[0].level, audiotest::kAudible) << out.Describe();
    // The first stretch must outlast the 0.25 s file, which proves in the sound itself that it
    // looped.
    EXPECT_GT(segments[0].seconds, 0.5) << "longer than the file: " << out.Describe();
    EXPECT_LT(segments[1].level, audiotest::kSilent) << out.Describe();
    // Resumed music must come back at its earlier level, within 15%.
    EXPECT_NEAR(segments[0].level, segments[2].level, segments[0].level * 0.15) << out.Describe();
    EXPECT_LT(segments[3].level, audiotest::kSilent) << out.Describe();
    // Leading silence is dropped but the closing silence is kept, so a fifth segment would mean
    // sound after the stop.
    EXPECT_EQ(4u, segments.size()) << "nothing plays after the stop: " << out.Describe();
}

// Each case runs a few manager calls and then checks a single fact: whether music is playing.
TEST_F(MusicTest, ChannelRules)
{
    struct Case {
        const char* name;
        std::function<void(CDAudioManager*)> act;
        bool playing;
    };
    const Case cases[] = {
        {"play without loop", [](CDAudioManager* m) { m->playBackgroundMusic("music.wav", false); }, true},
        {"resume after pause",
         [](CDAudioManager* m) {
             m->playBackgroundMusic("music.wav", true);
             m->pauseBackgroundMusic();
             m->resumeBackgroundMusic();
         },
         true},
        {"resume after stop",
         [](CDAudioManager* m) {
             m->playBackgroundMusic("music.wav", true);
             m->stopBackgroundMusic();
             m->resumeBackgroundMusic();
         },
         false},
        {"rewind after stop plays",
         [](CDAudioManager* m) {
             m->playBackgroundMusic("music.wav", true);
             m->stopBackgroundMusic();
             m->rewindBackgroundMusic();
         },
         true},
        {"muted manager does not start music",
         [](CDAudioManager* m) {
             m->setMute(true);
             m->playBackgroundMusic("music.wav", true);
         },
         false},
        {"muted manager does not resume",
         [](CDAudioManager* m) {
             m->playBackgroundMusic("music.wav", true);
             m->pauseBackgroundMusic();
             m->setMute(true);
             m->resumeBackgroundMusic();
         },
         false},
        {"effects-only mode loads without playing",
         [](CDAudioManager* m) {
             m->setMode(kCDModeEffectsOnly);
             m->playBackgroundMusic("music.wav", true);
         },
         false},
        {"preload does not play", [](CDAudioManager* m) { m->preloadBackgroundMusic("music.wav"); }, false},
        {"preloading the playing file keeps it playing",
         [](CDAudioManager* m) {
             m->playBackgroundMusic("music.wav", true);
             m->preloadBackgroundMusic("music.wav");
         },
         true},
        {"disabled channel pauses",
         [](CDAudioManager* m) {
             m->playBackgroundMusic("music.wav", true);
             m->setEnabled(false);
         },
         false},
        {"missing file: nothing to play", [](CDAudioManager* m) { m->playBackgroundMusic("nothing.ogg", true); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(am);
        EXPECT_EQ(c.playing, am->isBackgroundMusicPlaying());
        // Mute, mode and enabled would otherwise carry into the next case, so each one gets a new
        // manager.
        CDAudioManager::end();
        am = CDAudioManager::sharedManager();
    }
}

// The volume belongs to the channel and is passed on to whichever player it holds, while the
// player itself lasts as long as the file stays the same.
TEST_F(MusicTest, SameFileRestartsVolumeAndLoopsReachThePlayer)
{
    music()->setVolume(0.3f);  // before any file: applied at load
    am->playBackgroundMusic("music.wav", false);
    CDAudioPlayer* player = music()->audioSourcePlayer();
    ASSERT_NE(nullptr, player);
    EXPECT_FLOAT_EQ(0.3f, player->volume());
    EXPECT_EQ(0, player->numberOfLoops());
    // The tone has 5512 frames, or 0.24998 s, hence a tolerance of a millisecond.
    EXPECT_NEAR(0.25, player->duration(), 1e-3);

    // Long enough for the position to move on, yet shorter than the 0.25 s file, which does not
    // loop here and must not end first.
    audiotest::SleepSeconds(0.15);
    EXPECT_GT(player->currentTime(), 0.05);
    am->playBackgroundMusic("music.wav", true);
    EXPECT_EQ(player, music()->audioSourcePlayer()) << "the same file keeps its player";
    EXPECT_LT(player->currentTime(), 0.05) << "and starts again from the beginning";
    EXPECT_EQ(-1, player->numberOfLoops());

    // Muting sets the player to 0 but leaves the channel's own volume alone, so the 0.8 set
    // meanwhile appears on unmuting.
    am->setMute(true);
    EXPECT_FLOAT_EQ(0.0f, player->volume());
    music()->setVolume(0.8f);  // remembered while muted
    EXPECT_FLOAT_EQ(0.0f, player->volume());
    am->setMute(false);
    EXPECT_FLOAT_EQ(0.8f, player->volume());

    ASSERT_TRUE(audiotest::WriteTone(dir, "other.wav", Tone{kWav16, 1, 22050, 0.5}));
    am->playBackgroundMusic("other.wav", true);
    // The player is fetched again because the pointer taken earlier belonged to the previous file.
    ASSERT_NE(nullptr, music()->audioSourcePlayer());
    EXPECT_NEAR(0.5, music()->audioSourcePlayer()->duration(), 1e-3) << "a new file opens a new player";
}

// The end of the music reaches the listener through the scheduler, so the test has to turn the
// frames itself.
TEST_F(MusicTest, MusicThatEndsStopsAndTellsTheListenerOnTheMainThread)
{
    FinishCounter* listener = new FinishCounter();
    am->setBackgroundMusicCompletionListener(listener, callfuncO_selector(FinishCounter::onFinished));
    am->playBackgroundMusic("music.wav", false);
    ASSERT_TRUE(am->isBackgroundMusicPlaying());

    cc::CCScheduler* scheduler = cc::CCDirector::sharedDirector()->getScheduler();
    // Waits for at most 300 frames of 10 ms, about 3 s, for a 0.25 s file, so a slow machine
    // passes and a lost notice fails instead of hanging.
    for (int frame = 0; frame < 300 && listener->calls == 0; ++frame) {
        audiotest::SleepSeconds(0.01);
        scheduler->update(0.01f);
    }
    EXPECT_EQ(1, listener->calls);
    EXPECT_FALSE(am->isBackgroundMusicPlaying());
    EXPECT_LT(music()->audioSourcePlayer()->currentTime(), 0.01) << "back at the start";

    // Playing again after the end starts from the beginning.
    am->playBackgroundMusic("music.wav", false);
    EXPECT_TRUE(am->isBackgroundMusicPlaying());
    // The second play can also end, so the listener is detached before the test gives up its
    // reference.
    am->setBackgroundMusicCompletionListener(nullptr, nullptr);
    listener->release();
}

// The mode decides both the session category and whether music may play; in this table only the
// effects-only mode refuses music. The unknown mode 9 is treated like the default one.
TEST_F(MusicTest, ModesChooseCategoryAndMusic)
{
    struct Case {
        int mode;
        const char* category;
        bool music;
    };
    const Case cases[] = {
        {kCDModeEffectsOnly, "ambient", false},
        {kCDModeEffectsAndMusic, "solo ambient", true},
        {kCDModeMusicIfNoOtherAudio, "solo ambient", true},  // no other audio is ever reported
        {kCDModeMediaPlayback, "playback", true},
        {kCDModePlayAndRecord, "play and record", true},
        {9, "solo ambient", true},
    };
    EXPECT_EQ(kCDModeMusicIfNoOtherAudio, am->mode()) << "the default mode";
    EXPECT_FALSE(am->isOtherAudioPlaying());
    EXPECT_FALSE(am->isDeviceMuted());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        am->setMode(c.mode);
        EXPECT_STREQ(c.category, am->audioSessionCategory());
        EXPECT_EQ(c.music, am->willPlayBackgroundMusic());
    }
}

// While interrupted, no OpenAL context is current. The manager gets it back either from the
// matching resume or when a play fails for want of a context.
TEST_F(MusicTest, InterruptionReleasesAndRestoresTheContext)
{
    CDSoundEngine* engine = am->soundEngine();
    ASSERT_TRUE(audiotest::WriteTone(dir, "fx.wav", Tone{kWav16}));
    // The effect is loaded before the interruption, so the failed play below is due to the missing
    // context and not to an empty buffer.
    ASSERT_TRUE(engine->loadBuffer(0, "fx.wav"));

    am->audioSessionResumed();  // an end without a begin changes nothing
    EXPECT_FALSE(am->interrupted());
    EXPECT_EQ(engine->openALContext(), alcGetCurrentContext());

    am->audioSessionInterrupted();
    am->audioSessionInterrupted();  // a second begin changes nothing
    EXPECT_TRUE(am->interrupted());
    EXPECT_EQ(nullptr, alcGetCurrentContext());

    // A play without a context fails and reports it; the manager recovers.
    EXPECT_EQ(CD_RESULT_NO_SOURCE, engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false));
    EXPECT_FALSE(am->interrupted());
    EXPECT_EQ(engine->openALContext(), alcGetCurrentContext());
    const unsigned int handle = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    EXPECT_NE(0u, engine->sourceIdForHandle(handle));

    // The plain pair of begin and end, after the recovery, must work as well.
    am->audioSessionInterrupted();
    am->audioSessionResumed();
    EXPECT_EQ(engine->openALContext(), alcGetCurrentContext());
}

TEST_F(MusicTest, TearDownWhilePlayingJoinsTheStreamingThread)
{
    // Stops and tear-downs at every stage; the sanitizers catch a thread left running.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        am->playBackgroundMusic("music.wav", true);
        // The rounds wait 0, 0.03, 0.06 and 0.09 s, so the stop meets the stream at different
        // points, the first of them right after the start.
        audiotest::SleepSeconds(0.03 * round);
        am->stopBackgroundMusic();
        am->playBackgroundMusic("music.wav", true);
        am->pauseBackgroundMusic();
        am->resumeBackgroundMusic();
        EXPECT_TRUE(am->isBackgroundMusicPlaying());
        CDAudioManager::end();
        am = CDAudioManager::sharedManager();
    }
    // A channel kept past the manager still has its device.
    CDLongAudioSource* kept = am->audioSourceForChannel(1);
    // The test's own reference keeps the channel alive after the manager ends, and the device must
    // stay open for as long as the channel needs it.
    kept->retain();
    kept->load("music.wav");
    kept->play();
    CDAudioManager::end();
    EXPECT_TRUE(kept->isPlaying());
    // Gives up the test's reference while the channel is still playing, so its release has to end
    // the stream too.
    kept->release();
    am = CDAudioManager::sharedManager();
}
