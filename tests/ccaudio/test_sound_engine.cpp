// Sound-effect engine on a real OpenAL Soft device: source reuse by the group
// rules, result codes, stale handles, buffer table, mute and gain in the mixed
// output, locked sources and asynchronous loading.

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "CDConfig.h"
#include "CDSoundEngine.h"
#include "FileFolders.h"
#include "TempDir.h"
#include "cocoa/CCAutoreleasePool.h"

using namespace ccaudio;
using audiotest::Tone;

namespace {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// Gives each test its own engine and temporary folder. The engine is a raw pointer that owns one
// reference, which TearDown gives back unless the test has already done so and set the pointer to
// null.
class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        // Tests load by relative name, so the folder has to be set before the first load.
        UseFileFolders(dir.folder());
        engine = new CDSoundEngine();
        ASSERT_TRUE(engine->init());
        ASSERT_TRUE(engine->functioning());
    }

    void TearDown() override
    {
        if (engine) {
            engine->release();
        }
        ResetFileFolders();
    }

    // Writes a tone file and loads it into soundId.
    bool Load(int soundId, const std::string& rel, Tone tone = Tone{kWav16})
    {
        // Loading is tried only if the file was written, so false can mean either step failed.
        return audiotest::WriteTone(dir, rel, tone) && engine->loadBuffer(soundId, rel);
    }

    ALint State(unsigned int handle) const
    {
        // A stale handle maps to source 0, which OpenAL does not accept as a source. The query
        // then leaves state at 0, which equals neither AL_PLAYING nor AL_STOPPED, so a stale
        // handle cannot pass a check for either.
        const unsigned int source = engine->sourceIdForHandle(handle);
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    static bool IsHandle(unsigned int result)
    {
        // playSound returns handles and result codes in the same unsigned value, so a play counts
        // as started only when the value is none of these codes.
        return result != CD_RESULT_MUTE && result != CD_RESULT_NO_SOURCE && result != CD_RESULT_EMPTY_PATH;
    }

    TempDir dir{"sfx"};
    CDSoundEngine* engine = nullptr;
};

}  // namespace

TEST_F(SoundEngineTest, ThirtyThirdEffectCutsOffTheOldestAndItsHandleGoesStale)
{
    ASSERT_EQ(CD_MAX_SOURCES, engine->sourceTotal());
    // Three seconds is long enough that no play should end by itself while the test fills all the
    // sources.
    ASSERT_TRUE(Load(0, "long.wav", Tone{kWav16, 1, 22050, 3.0}));

    std::vector<unsigned int> handles;
    for (int i = 0; i < 33; ++i) {
        handles.push_back(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false));
        ASSERT_TRUE(IsHandle(handles.back())) << "play " << i << " gave 0x" << std::hex << handles.back();
    }
    // This 0 is what sourceIdForHandle gives for a stale handle, not the source of the first play.
    // Comparing against it shows that handles 1 to 32 are all still valid.
    const unsigned int firstSource = 0;
    std::set<unsigned int> sources;
    for (int i = 1; i < 33; ++i) {
        const unsigned int source = engine->sourceIdForHandle(handles[i]);
        ASSERT_NE(firstSource, source);
        sources.insert(source);
        EXPECT_EQ(AL_PLAYING, State(handles[i])) << "effect " << i;
    }
    // Plays 1 to 32 hold 32 different sources and there are only 32, so the last play must have
    // taken the source of play 0.
    EXPECT_EQ(32u, sources.size()) << "the 33 plays use every source once, then the first again";
    EXPECT_NE(handles[0], handles[32]);
    EXPECT_EQ(0u, engine->sourceIdForHandle(handles[0])) << "the first handle no longer names a play";

    // The stale handle must not stop the sound now playing on its source.
    engine->stopSound(handles[0]);
    engine->pauseSound(handles[0]);
    EXPECT_EQ(AL_PLAYING, State(handles[32]));

    // The current handle does stop that same source, which shows that the stale calls above were
    // ignored because of the handle. Its neighbour plays on.
    engine->stopSound(handles[32]);
    EXPECT_EQ(AL_STOPPED, State(handles[32]));
    EXPECT_EQ(AL_PLAYING, State(handles[31]));
}

TEST_F(SoundEngineTest, PlayResultCodes)
{
    ASSERT_TRUE(Load(0, "a.wav"));
    // Leaves id 1 in the state of a failed load, which a row below plays.
    EXPECT_FALSE(engine->loadBuffer(1, "missing.wav"));
    // Two groups of 16 use all 32 sources. Valid group numbers are 0 and 1, so 2 is the first one
    // out of range.
    ASSERT_TRUE(engine->defineSourceGroups({16, 16}));

    struct Case {
        const char* name;
        int soundId;
        int group;
        // Changes the engine just before the play. A null entry makes an empty function, which is
        // skipped.
        std::function<void(CDSoundEngine*)> prepare;
        unsigned int expected;  // 0: an effect handle
    };
    const Case cases[] = {
        {"loaded sound", 0, 0, nullptr, 0},
        {"negative sound id", -1, 0, nullptr, CD_RESULT_MUTE},
        {"id beyond the table", 500, 0, nullptr, CD_RESULT_MUTE},
        {"id never loaded", 2, 0, nullptr, CD_RESULT_MUTE},
        {"file failed to load", 1, 0, nullptr, CD_RESULT_MUTE},
        {"group -1", 0, -1, nullptr, CD_RESULT_NO_SOURCE},
        {"group equal to the total", 0, 2, nullptr, CD_RESULT_NO_SOURCE},
        {"engine disabled", 0, 0, [](CDSoundEngine* e) { e->setEnabled(false); }, CD_RESULT_MUTE},
        {"group disabled", 0, 1, [](CDSoundEngine* e) { e->setSourceGroupEnabled(1, false); }, CD_RESULT_MUTE},
        {"other group still plays", 0, 0, [](CDSoundEngine* e) { e->setSourceGroupEnabled(1, false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the row before may have disabled, so that rows do not depend on their order.
        engine->setEnabled(true);
        engine->setSourceGroupEnabled(1, true);
        if (c.prepare) {
            c.prepare(engine);
        }
        const unsigned int result = engine->playSound(c.soundId, c.group, 1.0f, 0.0f, 1.0f, false);
        if (c.expected == 0) {
            EXPECT_TRUE(IsHandle(result)) << std::hex << result;
            // A handle must also name a source, not merely differ from the result codes.
            EXPECT_NE(0u, engine->sourceIdForHandle(result));
        } else {
            EXPECT_EQ(c.expected, result) << std::hex << result;
        }
    }
}

TEST_F(SoundEngineTest, ABufferThatCannotBeAttachedFailsThePlay)
{
    ASSERT_TRUE(Load(0, "first.wav", Tone{kWav16, 1, 22050, 3.0}));
    ASSERT_TRUE(Load(1, "second.wav", Tone{kWav16, 1, 22050, 3.0}));
    // With a single source in the only group, each play lands on the same source and replaces the
    // sound before it.
    ASSERT_TRUE(engine->defineSourceGroups({1}));

    // The OpenAL name of sound 1's buffer, then the one source back on sound 0.
    const unsigned int second = engine->playSound(1, 0, 1.0f, 0.0f, 1.0f, false);
    ASSERT_TRUE(IsHandle(second));
    ALint secondBuffer = 0;
    // The buffer's OpenAL name is read from the source that plays it, as long as the handle is
    // still valid.
    alGetSourcei(engine->sourceIdForHandle(second), AL_BUFFER, &secondBuffer);
    // Looping keeps this sound from ending by itself, so if it is silent later, the failed play
    // must have stopped it. It also detaches sound 1's buffer from the source.
    const unsigned int first = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    ASSERT_TRUE(IsHandle(first));
    const unsigned int source = engine->sourceIdForHandle(first);
    ALint firstBuffer = 0;
    alGetSourcei(source, AL_BUFFER, &firstBuffer);
    ASSERT_NE(firstBuffer, secondBuffer);

    // Sound 1's buffer disappears behind the engine's back: attaching it fails.
    ALuint gone = static_cast<ALuint>(secondBuffer);
    // OpenAL refuses to delete a buffer that is attached to a source, so this works only after
    // sound 0 has taken the source over.
    alDeleteBuffers(1, &gone);
    // Confirms the deletion and leaves no OpenAL error pending, so the error seen after the next
    // play comes from that play.
    ASSERT_EQ(AL_NO_ERROR, alGetError());

    EXPECT_EQ(CD_RESULT_NO_SOURCE, engine->playSound(1, 0, 1.0f, 0.0f, 1.0f, false));
    EXPECT_NE(AL_NO_ERROR, engine->lastErrorCode());
    ALint state = 0;
    // Asks the source directly, because the handle is stale by now and State would give 0 whether
    // or not the source still played.
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_NE(AL_PLAYING, state) << "the previous sound does not play on in its place";
    EXPECT_EQ(0u, engine->sourceIdForHandle(first)) << "the cut-off play's handle is stale";

    // Other sounds still play on the source.
    const unsigned int again = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    ASSERT_TRUE(IsHandle(again));
    EXPECT_EQ(AL_PLAYING, State(again));
}

TEST_F(SoundEngineTest, SourceGroupsTakeSourcesInTurnAndHonourTheirFlags)
{
    ASSERT_TRUE(Load(0, "long.wav", Tone{kWav16, 1, 22050, 3.0}));
    EXPECT_FALSE(engine->defineSourceGroups({20, 20})) << "more sources than exist";
    EXPECT_FALSE(engine->defineSourceGroups({4, -1}));
    // A refused definition changes nothing: the single group from the start is still there after
    // 20 + 20 = 40 sources and after a negative count.
    EXPECT_EQ(1, engine->sourceGroupTotal());
    ASSERT_TRUE(engine->defineSourceGroups({2, 3}));
    ASSERT_EQ(2, engine->sourceGroupTotal());

    // Group 1 cycles over its own three sources.
    std::vector<unsigned int> group1;
    for (int i = 0; i < 4; ++i) {
        // Each handle is turned into its source at once, because the fourth play reuses the first
        // source and makes the first handle stale.
        group1.push_back(engine->sourceIdForHandle(engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, false)));
    }
    EXPECT_EQ(3u, std::set<unsigned int>(group1.begin(), group1.begin() + 3).size());
    // Three sources taken in turn bring the fourth play back to the first.
    EXPECT_EQ(group1[0], group1[3]);

    // A non-interruptible group refuses when all its sources play, and takes a stopped one.
    engine->setSourceGroupNonInterruptible(0, true);
    const unsigned int a = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    const unsigned int b = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    ASSERT_TRUE(IsHandle(a) && IsHandle(b));
    // Both sources of group 0 are playing, so a third play is refused instead of cutting one off.
    EXPECT_EQ(CD_RESULT_NO_SOURCE, engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false));
    // Has to be read before the play below takes the source, since handle a no longer names it
    // after that.
    const unsigned int sourceOfA = engine->sourceIdForHandle(a);
    engine->stopSound(a);
    const unsigned int c = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    EXPECT_EQ(sourceOfA, engine->sourceIdForHandle(c));
    EXPECT_EQ(AL_PLAYING, State(b)) << "the playing source was not interrupted";

    // Disabling a group stops its sources.
    const unsigned int d = engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, false);
    ASSERT_EQ(AL_PLAYING, State(d));
    engine->setSourceGroupEnabled(1, false);
    EXPECT_FALSE(engine->sourceGroupEnabled(1));
    EXPECT_TRUE(engine->sourceGroupEnabled(0));
    // The handle still finds its source after the stop. A handle goes stale when its source is
    // taken again, not when its sound stops.
    EXPECT_EQ(AL_STOPPED, State(d));
}

TEST_F(SoundEngineTest, PauseResumeAndStopAct)
{
    ASSERT_TRUE(Load(0, "long.wav", Tone{kWav16, 1, 22050, 3.0}));
    struct Case {
        const char* name;
        // Receives the handle of a fresh play; rows that act on all sounds or on the group ignore
        // it.
        std::function<void(CDSoundEngine*, unsigned int)> act;
        ALint expected;
    };
    // In OpenAL, playing a stopped source starts it again from the beginning, so resume must act
    // on paused sources only. The row that stops and then resumes checks this.
    const Case cases[] = {
        {"pause", [](CDSoundEngine* e, unsigned int h) { e->pauseSound(h); }, AL_PAUSED},
        {"pause then resume", [](CDSoundEngine* e, unsigned int h) { e->pauseSound(h); e->resumeSound(h); },
         AL_PLAYING},
        {"stop then resume stays stopped",
         [](CDSoundEngine* e, unsigned int h) { e->stopSound(h); e->resumeSound(h); }, AL_STOPPED},
        {"pause all then resume all",
         [](CDSoundEngine* e, unsigned int) { e->pauseAllSounds(); e->resumeAllSounds(); }, AL_PLAYING},
        {"stop all", [](CDSoundEngine* e, unsigned int) { e->stopAllSounds(); }, AL_STOPPED},
        {"stop group", [](CDSoundEngine* e, unsigned int) { e->stopSourceGroup(0); }, AL_STOPPED},
        {"disable", [](CDSoundEngine* e, unsigned int) { e->setEnabled(false); }, AL_STOPPED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed after a row that disables the engine, because a disabled engine gives
        // CD_RESULT_MUTE instead of a handle.
        engine->setEnabled(true);
        const unsigned int handle = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
        ASSERT_TRUE(IsHandle(handle));
        c.act(engine, handle);
        EXPECT_EQ(c.expected, State(handle));
    }
}

TEST_F(SoundEngineTest, BufferTableGrowsChecksDataAndUnloads)
{
    // Ids past the first 64 entries grow the table.
    ASSERT_TRUE(Load(64, "a.wav", Tone{kWav16, 1, 22050, 0.5}));
    ASSERT_TRUE(Load(100, "b.wav", Tone{kWav16, 2, 11025, 1.0}));
    EXPECT_TRUE(engine->validateBufferId(64));
    EXPECT_TRUE(engine->validateBufferId(100));
    // Id 99 lies inside the grown table but was never loaded: growing the table does not make the
    // entries in between valid.
    EXPECT_FALSE(engine->validateBufferId(99));
    EXPECT_NEAR(0.5f, engine->bufferDurationInSeconds(64), 1e-4f);
    EXPECT_NEAR(1.0f, engine->bufferDurationInSeconds(100), 1e-4f);
    // 22050 frames a second at 2 bytes for half a second is 22050 bytes.
    EXPECT_EQ(22050 * 2 / 2, engine->bufferSizeInBytes(64)) << "0.5 s of 16-bit mono";
    EXPECT_EQ(11025, engine->bufferFrequencyInHertz(100));
    // The three queries report -1 for an id that is not loaded, whether it is an empty entry,
    // negative or beyond the table.
    EXPECT_EQ(-1.0f, engine->bufferDurationInSeconds(99));
    EXPECT_EQ(-1, engine->bufferSizeInBytes(-3));
    EXPECT_EQ(-1, engine->bufferFrequencyInHertz(1000));

    // Sound data are checked before they reach OpenAL.
    const short pcm[8] = {};
    struct Case {
        const char* name;
        int soundId;
        const void* data;
        int format;
        int size;
        int rate;
    };
    // Each row breaks one rule and keeps the other values valid. Six bytes, for example, is one
    // and a half frames of 4 bytes in 16-bit stereo.
    const Case refused[] = {
        {"negative id", -1, pcm, CD_FORMAT_MONO16, 16, 22050},
        {"no data", 3, nullptr, CD_FORMAT_MONO16, 16, 22050},
        {"unknown format", 4, pcm, 0x1234, 16, 22050},
        {"size not whole frames", 5, pcm, CD_FORMAT_STEREO16, 6, 22050},
        {"zero size", 6, pcm, CD_FORMAT_MONO8, 0, 22050},
        {"zero rate", 7, pcm, CD_FORMAT_MONO16, 16, 0},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(engine->loadBufferFromData(c.soundId, c.data, c.format, c.size, c.rate));
        // A refused load must leave the id unloaded, so playing it gives the same code as an id
        // that was never used.
        EXPECT_FALSE(engine->validateBufferId(c.soundId));
        EXPECT_EQ(CD_RESULT_MUTE, engine->playSound(c.soundId, 0, 1.0f, 0.0f, 1.0f, false));
    }
    // The 16 bytes make four whole stereo frames, and id 5 was refused above for its size alone.
    EXPECT_TRUE(engine->loadBufferFromData(5, pcm, CD_FORMAT_STEREO16, 16, 22050)) << "a failed entry can load again";

    // Unloading stops and detaches what plays it; the id can be loaded again.
    const unsigned int handle = engine->playSound(64, 0, 1.0f, 0.0f, 1.0f, true);
    ASSERT_EQ(AL_PLAYING, State(handle));
    // Kept so that the source can be examined after the unload without relying on the handle.
    const unsigned int source = engine->sourceIdForHandle(handle);
    ASSERT_TRUE(engine->unloadBuffer(64));
    ALint state = 0;
    // Starts at -1 because 0 is the expected answer, meaning no buffer attached; a failed query
    // could otherwise pass for it.
    ALint attached = -1;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFER, &attached);
    EXPECT_EQ(AL_STOPPED, state);
    EXPECT_EQ(0, attached);
    EXPECT_FALSE(engine->validateBufferId(64));
    EXPECT_EQ(CD_RESULT_MUTE, engine->playSound(64, 0, 1.0f, 0.0f, 1.0f, false));
    EXPECT_FALSE(engine->unloadBuffer(500));
    // The file is still in the folder, so the same id and name load again.
    ASSERT_TRUE(engine->loadBuffer(64, "a.wav"));
    EXPECT_TRUE(IsHandle(engine->playSound(64, 0, 1.0f, 0.0f, 1.0f, false)));
}

TEST_F(SoundEngineTest, MuteAndMasterGainShapeTheMixedOutput)
{
    ASSERT_TRUE(Load(0, "tone.wav", Tone{kWav16, 1, 22050, 0.25, 440.0, 0.5}));
    // Looping makes the 0.25 s tone last through all four phases of 0.4 s: full gain, half gain,
    // muted, quarter gain.
    const unsigned int handle = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    ASSERT_TRUE(IsHandle(handle));
    audiotest::SleepSeconds(0.4);
    engine->setMasterGain(0.5f);
    audiotest::SleepSeconds(0.4);
    engine->setMute(true);
    engine->setMasterGain(0.25f);  // remembered while muted
    EXPECT_FLOAT_EQ(0.25f, engine->masterGain());
    ALfloat listener = -1.0f;
    alGetListenerf(AL_GAIN, &listener);
    // The engine reports the remembered 0.25 while the gain OpenAL really applies is 0, so the two
    // values have to be kept apart.
    EXPECT_EQ(0.0f, listener);
    audiotest::SleepSeconds(0.4);
    // A second mute must not store the current gain of 0 as the one to restore, or unmuting would
    // stay silent.
    engine->setMute(true);  // no change
    engine->setMute(false);
    EXPECT_FLOAT_EQ(0.25f, engine->masterGain());
    audiotest::SleepSeconds(0.4);

    // The engine is released before its output is read back, so that nothing more is written to
    // it. The null pointer keeps TearDown from releasing it twice.
    engine->release();
    engine = nullptr;
    const audiotest::WaveOutput out = audiotest::ReadWaveOutput();
    ASSERT_FALSE(out.empty()) << "no output written to " << audiotest::WaveOutputPath();
    const auto segments = out.Segments();
    ASSERT_GE(segments.size(), 4u) << out.Describe();
    // Later levels are compared with this first segment, so the checks do not depend on how loud
    // the tone comes out of the mixer.
    const double full = segments[0].level;
    EXPECT_GT(full, audiotest::kAudible) << out.Describe();
    // The bounds are 0.42 to 0.58 of the first level; the last segment must lie between 0.19 and
    // 0.31.
    EXPECT_NEAR(0.5, segments[1].level / full, 0.08) << out.Describe();
    EXPECT_LT(segments[2].level, audiotest::kSilent) << out.Describe();
    EXPECT_NEAR(0.25, segments[3].level / full, 0.06) << out.Describe();
}

TEST_F(SoundEngineTest, LockedSourceIsSkippedUntilReleased)
{
    ASSERT_TRUE(Load(0, "long.wav", Tone{kWav16, 1, 22050, 3.0}));
    EXPECT_EQ(nullptr, engine->soundSourceForSound(7, 0)) << "sound not loaded";

    // Fill the pool so that the locked source is the one the first play used.
    std::vector<unsigned int> earlier;
    // 32 plays use each source once, so the next one in turn is the source of play 0.
    for (int i = 0; i < CD_MAX_SOURCES; ++i) {
        earlier.push_back(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false));
    }
    const unsigned int firstSource = engine->sourceIdForHandle(earlier[0]);

    CDSoundSource* locked = engine->soundSourceForSound(0, 0);
    ASSERT_NE(nullptr, locked);
    // Our own reference keeps the object alive apart from the autorelease pool. The source stays
    // locked until both references are gone.
    locked->retain();
    EXPECT_EQ(firstSource, locked->sourceId());
    EXPECT_EQ(0u, engine->sourceIdForHandle(earlier[0])) << "the earlier handle lost the source";
    EXPECT_EQ(0, locked->soundId());
    EXPECT_FLOAT_EQ(1.0f, locked->pitch());
    EXPECT_FALSE(locked->looping());
    EXPECT_NEAR(3.0f, locked->durationInSeconds(), 1e-3f);
    ASSERT_TRUE(locked->play());
    EXPECT_TRUE(locked->isPlaying());
    // The earlier handle names this source no longer, so stopping it must not touch the sound
    // played by the lock's owner.
    engine->stopSound(earlier[0]);
    EXPECT_TRUE(locked->isPlaying());

    // 40 plays are more than a full round of the 32 sources, so the turn is sure to reach the
    // locked one and must pass over it.
    for (int i = 0; i < 40; ++i) {
        const unsigned int handle = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
        ASSERT_NE(locked->sourceId(), engine->sourceIdForHandle(handle));
    }
    EXPECT_TRUE(locked->isPlaying()) << "plays never cut off a locked source";

    // Mute remembers the gain set meanwhile; disabling stops and refuses play.
    locked->setGain(0.6f);
    locked->setMute(true);
    locked->setGain(0.3f);
    ALfloat gain = -1.0f;
    alGetSourcef(locked->sourceId(), AL_GAIN, &gain);
    // The source itself is silent while muted, although 0.3 was set after muting. Unmuting must
    // then give 0.3, not the 0.6 from before.
    EXPECT_EQ(0.0f, gain);
    locked->setMute(false);
    EXPECT_FLOAT_EQ(0.3f, locked->gain());
    locked->setEnabled(false);
    EXPECT_FALSE(locked->isPlaying());
    // Disabling does more than stop the sound: later play calls on this object fail as well.
    EXPECT_FALSE(locked->play());

    // Copied now, because the object must not be used once its last reference is gone.
    const unsigned int lockedSource = locked->sourceId();
    locked->release();  // the retain
    // The pool holds the remaining reference, so the lock ends here and not at the release above.
    cc::CCPoolManager::sharedPoolManager()->pop();  // the autorelease: unlocks
    bool reused = false;
    // One round of 32 plays must come to the freed source. The loop ends as soon as it does.
    for (int i = 0; i < 32 && !reused; ++i) {
        reused = engine->sourceIdForHandle(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false)) == lockedSource;
    }
    EXPECT_TRUE(reused);
}

TEST_F(SoundEngineTest, AsynchronousLoadFillsBuffersAndReportsCompletion)
{
    ASSERT_TRUE(audiotest::WriteTone(dir, "a.wav", Tone{kWav16}));
    ASSERT_TRUE(audiotest::WriteTone(dir, "b.ogg", Tone{SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050}));
    // Atomic because the handler may run on the loading thread while the test runs on its own.
    std::atomic<int> completions{0};
    engine->setNotificationHandler([&completions](const char* name) {
        // The handler is told the name of each notification, so only the one for a finished load
        // is counted.
        if (std::string(name) == kCDN_AsynchLoadComplete) {
            ++completions;
        }
    });
    // The missing file in the middle must not end the batch: the entry after it still loads,
    // progress reaches 1 and completion is reported once. Id 70 also lies past the first 64
    // entries, so the table has to grow during the load.
    engine->loadBuffersAsynchronously({{3, "a.wav"}, {4, "missing.wav"}, {70, "b.ogg"}});
    // The checks below read the buffers and the counter, which are settled only when the load has
    // finished.
    engine->waitForAsynchLoad();
    EXPECT_FLOAT_EQ(1.0f, engine->asynchLoadProgress());
    EXPECT_EQ(1, completions.load());
    EXPECT_TRUE(engine->validateBufferId(3));
    EXPECT_FALSE(engine->validateBufferId(4));
    EXPECT_TRUE(engine->validateBufferId(70));
    EXPECT_TRUE(IsHandle(engine->playSound(70, 0, 1.0f, 0.0f, 1.0f, false)));
    // The handler refers to the local counter, which is gone before TearDown releases the engine,
    // so it has to be removed here.
    engine->setNotificationHandler(nullptr);
}
