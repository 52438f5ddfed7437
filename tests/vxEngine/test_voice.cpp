// Voice messages: recording through a capture queue into Speex voice files,
// and playback of voice files through OpenAL (null driver, or the wave
// driver writing a WAV file that the test measures).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "platform/linux/LinuxPaths.h"
#include "vxConsole.h"
#include "vxTool/AudioQueue.h"
#include "vxTool/Recorder.h"
#include "vxTool/SpeexPlayer.h"
#include "vxTool/VoiceMessage.h"
#include "vxTool/vxTool.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The voice sample rate. A frame of 160 samples lasts 20 ms at this rate, which is where the 50
// records per second in the tests come from.
constexpr int kRate = 8000;

// ---------------------------------------------------------------- signals

std::vector<short> Tone(double hz, double seconds, int channels, double amplitude = 8000.0)
{
    // A frame is one instant over all channels: one second of stereo gives 8000 frames but 16000
    // samples. A length of 0 s gives an empty vector.
    const size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<short> pcm(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        // The default amplitude is about a quarter of the 16-bit range, far from clipping. Every
        // channel gets the same sample, so mixing down to mono returns the same tone.
        const short s = static_cast<short>(amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(i) / kRate));
        for (int c = 0; c < channels; ++c) {
            pcm[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = s;
        }
    }
    return pcm;
}

// Goertzel power of one frequency.
double Power(const std::vector<float>& x, int rate, double hz)
{
    // The filter is a two-term recurrence tuned to hz by this one factor, so testing a frequency
    // costs one pass over the samples and no full transform.
    const double coeff = 2.0 * std::cos(2.0 * kPi * hz / rate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (float v : x) {
        const double s0 = v + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The squared magnitude follows from the last two states, so phase doesn't matter. It is not
    // scaled by length, so values can be compared just between frequencies over the same samples.
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

// The strongest frequency between 100 Hz and 3,500 Hz, in 5 Hz steps.
double DominantHz(const std::vector<float>& x, int rate)
{
    // Starting below zero lets the first frequency win at once, and ties keep the lower one.
    // Silence or an empty input therefore reports 100 Hz, not 0. The upper limit stays below 4000
    // Hz, half the voice rate.
    double best = 0.0;
    double bestPower = -1.0;
    for (double hz = 100.0; hz <= 3500.0; hz += 5.0) {
        const double p = Power(x, rate, hz);
        if (p > bestPower) {
            bestPower = p;
            best = hz;
        }
    }
    return best;
}

// ---------------------------------------------------------------- voice files

std::string ReadFile(const std::string& path)
{
    // A file that can't be opened gives the same empty string as an empty file; tests that need
    // the difference have to check it themselves.
    std::string bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        return bytes;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
        bytes.append(buf, n);
    }
    fclose(f);
    return bytes;
}

// Builds the length field of a record, lowest byte first whatever the host's byte order: 1001 is
// 0x3E9 and becomes E9 03 00 00.
std::string Le32(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) {
        s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
    return s;
}

// Splits a voice file into its packets; false when a length field does not
// match the bytes that follow it.
bool Records(const std::string& file, std::vector<std::string>* packets)
{
    // A record is a 4-byte length, lowest byte first, followed by that many bytes. An empty file
    // is valid and has no packets. Packets read before damage is met stay in the vector even
    // though the result is false.
    size_t pos = 0;
    while (pos < file.size()) {
        if (file.size() - pos < 4) {
            return false;
        }
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i) {
            // The byte goes through unsigned char first; a negative char would otherwise set all
            // the higher bits of the length.
            n |= static_cast<uint32_t>(static_cast<unsigned char>(file[pos + static_cast<size_t>(i)])) << (8 * i);
        }
        pos += 4;
        // The length is compared with what is left, not added to pos, so a huge value can't wrap
        // around. A length of zero also counts as damage.
        if (n == 0 || n > file.size() - pos) {
            return false;
        }
        packets->push_back(file.substr(pos, n));
        pos += n;
    }
    return true;
}

// Decodes the packets in file order and joins the frames, one frame of samples per packet, as
// floats for the frequency search.
std::vector<float> Decode(const std::vector<std::string>& packets)
{
    std::vector<float> out;
    short frame[vx::tool::kVoiceFrameSamples];
    for (const std::string& p : packets) {
        // Cleared for each packet, so one that decodes to nothing adds silence and not a repeat of
        // the frame before it.
        memset(frame, 0, sizeof(frame));
        vx::tool::DecodeSound(reinterpret_cast<const unsigned char*>(p.data()), static_cast<int>(p.size()), frame);
        out.insert(out.end(), frame, frame + vx::tool::GetDecodeFrameSize());
    }
    return out;
}

// Encodes samples into a voice file through the codec functions.
std::string EncodeFile(const TempDir& dir, const char* name, const std::vector<short>& pcm)
{
    // No handle passes between these calls, so the codec keeps the open file itself: they must
    // come in this order, one file at a time. The bytes are read back after the end call, when the
    // file is complete.
    const std::string path = dir.file(name);
    EXPECT_TRUE(vx::tool::BeginEncodeSound(path.c_str()));
    vx::tool::EncodeSound(pcm.data(), static_cast<int>(pcm.size()));
    vx::tool::EndEncodeSound();
    return ReadFile(path);
}

// Polls every 5 ms until done() holds or the time is up. The condition is tested before the clock,
// so one that already holds succeeds at once. The steady clock is unaffected by changes of the
// system time.
template <typename Pred>
bool WaitFor(Pred done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Counts matches that don't overlap, as the search resumes behind each one. The text searched for
// must not be empty, or the position would not advance.
size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

// ---------------------------------------------------------------- test capture

// Stands in for the capture device: a thread that fills each enqueued buffer
// from s_feedPcm (interleaved, s_feedChannels channels) until it runs out.
std::vector<short> s_feedPcm;
// This and the sample vector are plain variables: a test sets them before StartRecord starts the
// thread that reads them and must leave them alone while it runs.
int s_feedChannels = 1;
// Atomic, since the feeding thread sets it while the test polls it. It stays true after a
// recording, so a test has to clear it before the next one.
std::atomic<bool> s_feedDone{false};

// run() takes a buffer the recorder has enqueued, fills it and hands it back through complete(),
// until the samples are used up or a stop is requested.
class FeedInputQueue : public cc::AudioQueue {
public:
    FeedInputQueue(int channels, Callback callback, void* user)
        : AudioQueue({kRate, channels, 2 * channels}, callback, user)
    {
    }
    // The thread must have ended before the object goes: run() uses its members, and destroying a
    // std::thread that is still joinable ends the process.
    ~FeedInputQueue() override { stop(); }

    bool start() override
    {
        m_thread = std::thread([this] { run(); });
        return true;
    }
    void stop() override
    {
        // Makes stop() repeatable. After the join the thread is no longer joinable, so the call
        // from the destructor does nothing if the queue was already stopped.
        if (!m_thread.joinable()) {
            return;
        }
        // The order counts: ask the thread to stop, wait for it, and then reset the queue.
        // Resetting earlier could take away a buffer that run() is still filling.
        requestStop();
        m_thread.join();
        resetQueue();
    }

private:
    void run()
    {
        const size_t channels = static_cast<size_t>(format().channels);
        size_t pos = 0;
        // With no samples the loop is not entered and the feed reports itself done at once, which
        // is what the zero-length recording case uses.
        while (pos < s_feedPcm.size() && !stopRequested()) {
            cc::AudioQueueBuffer* buffer = takeEnqueued();
            if (!buffer) {
                // No buffer is free yet. The wait is bounded, so the loop comes back to check for
                // a stop request even if no buffer arrives.
                waitForWork(100);
                continue;
            }
            // Takes as many whole frames as fit in the buffer or remain, whichever is less.
            // Counting in frames keeps a stereo pair from being split between two buffers.
            const size_t frames =
                std::min<size_t>(buffer->mAudioDataBytesCapacity / (2 * channels), (s_feedPcm.size() - pos) / channels);
            memcpy(buffer->mAudioData, s_feedPcm.data() + pos, frames * channels * sizeof(short));
            // The last buffer may be partly filled; this size tells the receiver how much of it
            // counts.
            buffer->mAudioDataByteSize = static_cast<uint32_t>(frames * channels * sizeof(short));
            pos += frames * channels;
            complete(buffer);
        }
        // Set after the last complete(), so a test that sees it true knows the samples have been
        // handed over and may stop without losing the end of the tone.
        s_feedDone = true;
    }

    std::thread m_thread;
};

// Matches the signature of the input factory. The requested rate is ignored because the feed is
// always made at kRate; the channel count comes from the test, which lets it offer stereo.
std::unique_ptr<cc::AudioQueue> NewFeedQueue(int /*sampleRate*/, cc::AudioQueue::Callback callback, void* user)
{
    return std::unique_ptr<cc::AudioQueue>(new FeedInputQueue(s_feedChannels, callback, user));
}

// A private writable folder for the recorder; restored on exit.
class VoiceTest : public testing::Test {
protected:
    // The recorder writes into the writable folder, so pointing that at the temporary folder keeps
    // recordings out of real user data and lets RecordFile() find them.
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        cc::platform::SetWritableFolderOverride(m_dir.folder());
        // No sound card: OpenAL's null driver, unless a test chose another.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    void TearDown() override
    {
        // Recorder and player are shared by the whole process and may have threads running. They
        // are stopped first, while the factories and the folder they use are still in place.
        cc::StopRecord();
        cc::SpeexPlayer::shareMySpeexPlayer()->stopPlay();
        cc::SetAudioInputQueueFactory(nullptr);
        cc::SetAudioOutputQueueFactory(nullptr);
        cc::platform::SetWritableFolderOverride("");
        vx::console::EnableConsole(false);
    }

    // Must match the file name the recorder uses inside the writable folder.
    std::string RecordFile() const { return m_dir.file("audiorecordtest.spx"); }

    TempDir m_dir{"voice"};
};

// ---------------------------------------------------------------- playback

struct WavData {
    // Stays 0 until a format chunk has been read; ReadWav takes a rate of 0 as failure.
    int rate = 0;
    std::vector<float> mono;
};

// Reads 16-bit or float PCM (plain or extensible) and mixes it to mono.
bool ReadWav(const std::string& bytes, WavData* wav)
{
    // These readers do not check the length. Each use below has to make sure first that the bytes
    // exist.
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return false;
    }
    // These stay 0 until the format chunk is found, so a data chunk that comes before it is
    // refused by the test for zero channels.
    unsigned tag = 0, channels = 0, bits = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::string id = bytes.substr(pos, 4);
        size_t size = u32(pos + 4);
        pos += 8;
        if (id == "fmt " && size >= 16 && pos + size <= bytes.size()) {
            tag = u16(pos);
            channels = u16(pos + 2);
            wav->rate = static_cast<int>(u32(pos + 4));
            bits = u16(pos + 14);
            // The extensible form keeps the real sample type in the first two bytes of an
            // identifier at offset 24, so the chunk has to be at least 26 bytes long.
            if (tag == 0xFFFE && size >= 26) {
                tag = u16(pos + 24);
            }
        } else if (id == "data") {
            // Sizes may not be final; take what is there.
            if (size == 0 || size > bytes.size() - pos) {
                size = bytes.size() - pos;
            }
            if (channels == 0 || (bits != 16 && bits != 32)) {
                return false;
            }
            // 16-bit stereo takes 2 * 16 / 8 = 4 bytes a frame. An incomplete frame at the end of
            // the data is left out.
            const size_t frameBytes = channels * bits / 8;
            for (size_t f = 0; f + frameBytes <= size; f += frameBytes) {
                float sum = 0.0f;
                for (unsigned c = 0; c < channels; ++c) {
                    const size_t at = pos + f + c * bits / 8;
                    // Each sample type is brought to the range of -1 to 1: 16-bit values by 32768,
                    // 32-bit integers by 2^31, while tag 3 marks floats that are used as they are.
                    if (bits == 16) {
                        sum += static_cast<float>(static_cast<int16_t>(u16(at))) / 32768.0f;
                    } else if (tag == 3) {
                        float v;
                        // Copied byte by byte because the sample may lie at an address not aligned
                        // for a float.
                        memcpy(&v, bytes.data() + at, sizeof(v));
                        sum += v;
                    } else {
                        sum += static_cast<float>(static_cast<int32_t>(u32(at))) / 2147483648.0f;
                    }
                }
                // The mean of the channels and not their sum, so the loudness threshold in the
                // test means the same for any channel count.
                wav->mono.push_back(sum / static_cast<float>(channels));
            }
            return wav->rate > 0;
        }
        // Chunks are padded to an even length, and the padding is not part of the size: a chunk of
        // 5 bytes moves the position by 6.
        pos += size + (size & 1);
    }
    return false;
}

TEST_F(VoiceTest, PlaysAVoiceFileThroughOpenALAsTheRecordedTone)
{
    // The wave driver writes what the device plays to a file. It must be
    // chosen before OpenAL starts in this process: CTest runs each test in a
    // process of its own, and this test comes first for a whole-binary run.
    // The folder lives as long as the process: later tests' devices write there too.
    static TempDir s_waveDir("voicewav");
    const std::string wavPath = s_waveDir.file("out.wav");
    // The output rate differs from the 8000 Hz of the voice file, so OpenAL has to resample. A
    // player that passed on the wrong rate would show up as a wrong pitch or length.
    ASSERT_TRUE(s_waveDir.write("alsoft.conf", "drivers = wave\nchannels = mono\nsample-type = int16\n"
                                               "frequency = 22050\n[wave]\nfile = " + wavPath + "\n"));
    // Both calls replace existing values; SetUp has already set the driver to null when none was
    // given from outside.
    setenv("ALSOFT_CONF", s_waveDir.file("alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    const std::string voice = m_dir.file("tone.spx");
    const std::string bytes = EncodeFile(m_dir, "tone.spx", Tone(440.0, 1.0, 1));
    ASSERT_FALSE(bytes.empty());

    cc::SpeexPlayer* player = cc::SpeexPlayer::shareMySpeexPlayer();
    cc::PlaySpxSound(voice.c_str());
    EXPECT_TRUE(player->isPlaying());
    // The sound lasts one second. Ten leave room for a slow machine without letting a stalled
    // player hang the run.
    ASSERT_TRUE(WaitFor([&] { return !player->isPlaying(); }, 10000));
    player->stopPlay();  // closes the device: the WAV file is complete

    WavData wav;
    ASSERT_TRUE(ReadWav(ReadFile(wavPath), &wav)) << "no WAV from the wave driver at " << wavPath;
    // The sound: from the first to the last loud sample.
    size_t first = wav.mono.size(), last = 0;
    // The tone peaks near 0.24, so 0.02 separates it from silence and faint noise. If no sample is
    // loud, first stays at the end and last at 0, and the assertion below fails instead of
    // measuring an empty range.
    for (size_t i = 0; i < wav.mono.size(); ++i) {
        if (std::fabs(wav.mono[i]) > 0.02f) {
            first = std::min(first, i);
            last = i;
        }
    }
    ASSERT_LT(first, last) << "nothing audible was played";
    const double seconds = static_cast<double>(last - first) / wav.rate;
    EXPECT_NEAR(1.0, seconds, 0.15);
    // Leaves out the silence before and after the sound, so that the frequency search sees the
    // tone alone.
    std::vector<float> sound(wav.mono.begin() + static_cast<long>(first), wav.mono.begin() + static_cast<long>(last));
    EXPECT_NEAR(440.0, DominantHz(sound, wav.rate), 10.0);
}

// A playback back-end without a device: what the player enqueues is handed
// back when the test plays it out, on the test's thread, its PCM kept.
class CollectingOutput : public cc::AudioQueue {
public:
    CollectingOutput(const cc::AudioStreamFormat& format, Callback callback, void* user)
        : AudioQueue(format, callback, user)
    {
    }
    // Starts no thread; it just makes itself reachable for the test, which then plays the part of
    // the device through PlayOut().
    bool start() override
    {
        s_started = this;
        return true;
    }
    void stop() override
    {
        // Cleared just when this object is the registered one, so a late stop of an older queue
        // doesn't hide a newer one.
        if (s_started == this) {
            s_started = nullptr;
        }
        resetQueue();
    }
    static void PlayOut()
    {
        // Handing a buffer back lets the player refill and enqueue it, so the loop goes on until
        // nothing is queued. s_started is read again on each pass because a stop in between sets
        // it to null.
        while (cc::AudioQueueBuffer* buffer = s_started ? s_started->takeEnqueued() : nullptr) {
            const short* pcm = reinterpret_cast<const short*>(buffer->mAudioData);
            // The samples are copied before complete() gives the buffer back, since after that its
            // contents may be overwritten.
            s_played.insert(s_played.end(), pcm, pcm + buffer->mAudioDataByteSize / sizeof(short));
            s_started->complete(buffer);
        }
    }
    static std::unique_ptr<cc::AudioQueue> New(const cc::AudioStreamFormat& format, Callback callback, void* user)
    {
        return std::unique_ptr<cc::AudioQueue>(new CollectingOutput(format, callback, user));
    }
    // Static because the player owns the queue made by the factory, and the test has no other way
    // to reach it or its samples.
    static CollectingOutput* s_started;
    static std::vector<short> s_played;
};
CollectingOutput* CollectingOutput::s_started = nullptr;
std::vector<short> CollectingOutput::s_played;

TEST_F(VoiceTest, PlaysThroughAReplacedOutputBackEndAndBackThroughOpenAL)
{
    const std::string voice = m_dir.file("tone.spx");
    ASSERT_FALSE(EncodeFile(m_dir, "tone.spx", Tone(440.0, 1.0, 1)).empty());
    cc::SpeexPlayer* player = cc::SpeexPlayer::shareMySpeexPlayer();

    // The factory has to be in place before playback starts, which is when a queue is made.
    cc::SetAudioOutputQueueFactory(&CollectingOutput::New);
    CollectingOutput::s_played.clear();
    cc::PlaySpxSound(voice.c_str());
    ASSERT_NE(nullptr, CollectingOutput::s_started);
    // No buffer has been handed back yet, so the player must still count as busy; it may become
    // idle just after PlayOut() has drained the queue.
    EXPECT_TRUE(player->isPlaying());
    CollectingOutput::PlayOut();
    EXPECT_FALSE(player->isPlaying());
    // The whole second: 50 frames of 160 samples, the recorded tone.
    ASSERT_EQ(50u * 160u, CollectingOutput::s_played.size());
    // Skips the first 800 samples, or 100 ms, where the codec is still settling.
    std::vector<float> sound(CollectingOutput::s_played.begin() + kRate / 10, CollectingOutput::s_played.end());
    for (float& v : sound) {
        v /= 32768.0f;
    }
    EXPECT_NEAR(440.0, DominantHz(sound, kRate), 10.0);
    player->stopPlay();
    EXPECT_EQ(nullptr, CollectingOutput::s_started);

    // Restored: the platform's device plays the file on its own thread.
    cc::SetAudioOutputQueueFactory(nullptr);
    // Emptied so that the last check of this test can show that no sample went through the
    // replaced back-end again.
    CollectingOutput::s_played.clear();
    cc::PlaySpxSound(voice.c_str());
    EXPECT_EQ(nullptr, CollectingOutput::s_started);
    ASSERT_TRUE(WaitFor([&] { return !player->isPlaying(); }, 10000));
    player->stopPlay();
    EXPECT_TRUE(CollectingOutput::s_played.empty());
}

// ---------------------------------------------------------------- recording

TEST_F(VoiceTest, RecordedToneBecomesFiftyRecordsPerSecondThatDecodeToTheTone)
{
    // records is the length in seconds times 50. The stereo row feeds 16000 samples but must give
    // the same 50 records as mono.
    struct Case {
        const char* what;
        int channels;
        double seconds;
        size_t records;
    };
    const Case cases[] = {
        {"mono capture", 1, 1.0, 50},
        // Mixed down to mono, not encoded as two seconds at half pitch.
        {"stereo capture", 2, 1.0, 50},
        {"stopped right after starting", 1, 0.0, 0},
    };
    cc::SetAudioInputQueueFactory(&NewFeedQueue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The feed has to be set up before StartRecord, because its thread begins to read as soon
        // as the queue starts.
        s_feedPcm = Tone(440.0, c.seconds, c.channels);
        s_feedChannels = c.channels;
        s_feedDone = false;

        ASSERT_TRUE(cc::StartRecord());
        EXPECT_TRUE(cc::Recorder::shareMyRecorder()->isRecording());
        EXPECT_FALSE(vx::tool::IsEncodeFinish());
        // Stopping before the feed has run dry would cut the tone short and make the number of
        // records depend on timing.
        ASSERT_TRUE(WaitFor([] { return s_feedDone.load(); }, 10000));
        cc::StopRecord();
        EXPECT_FALSE(cc::Recorder::shareMyRecorder()->isRecording());
        // Encoding may go on after StopRecord returns, so the file is read after the encoder
        // reports that it has finished.
        ASSERT_TRUE(WaitFor([] { return vx::tool::IsEncodeFinish(); }, 10000));
        EXPECT_FALSE(vx::tool::IsEncodeFailed());

        const std::string file = ReadFile(RecordFile());
        std::vector<std::string> packets;
        ASSERT_TRUE(Records(file, &packets));
        EXPECT_EQ(c.records, packets.size());
        if (packets.empty()) {
            continue;
        }
        // Skip the codec's and the gain control's first 100 ms.
        std::vector<float> decoded = Decode(packets);
        // Removes 800 samples, which is 5 of the 50 decoded frames.
        decoded.erase(decoded.begin(), decoded.begin() + kRate / 10);
        EXPECT_NEAR(440.0, DominantHz(decoded, kRate), 10.0);
    }
}

TEST_F(VoiceTest, RecordingWithoutCaptureDeviceFailsWithConsoleLine)
{
    // The null driver (and the wave driver) has no capture device.
    testing::internal::CaptureStdout();
    // No input factory is set here, so the recorder asks the platform for a device, and that
    // request has to fail.
    const bool started = cc::StartRecord();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(started);
    EXPECT_NE(std::string::npos, out.find("no audio capture device")) << out;
    EXPECT_FALSE(cc::Recorder::shareMyRecorder()->isRecording());
    // A waiting chat page sees a finished, failed recording: nothing to send.
    EXPECT_TRUE(vx::tool::IsEncodeFinish());
    EXPECT_TRUE(vx::tool::IsEncodeFailed());
    // Stopping after a start that failed is part of the test: there is no recording to end.
    cc::StopRecord();
}

TEST_F(VoiceTest, EncoderRefusesAFileItCannotOpen)
{
    // Directly: no such folder.
    testing::internal::CaptureStdout();
    const std::string missing = m_dir.file("no/such/folder/x.spx");
    EXPECT_FALSE(vx::tool::BeginEncodeSound(missing.c_str()));
    const std::vector<short> tone = Tone(440.0, 0.1, 1);
    // Encoding and ending after a refused start must be harmless, and must leave the state at
    // finished and failed.
    vx::tool::EncodeSound(tone.data(), static_cast<int>(tone.size()));
    vx::tool::EndEncodeSound();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("cannot open")) << out;
    EXPECT_TRUE(vx::tool::IsEncodeFinish());
    EXPECT_TRUE(vx::tool::IsEncodeFailed());

    // Through the recorder: the record file's name is taken by a folder.
    ASSERT_TRUE(m_dir.write("audiorecordtest.spx/keep", "x"));
    cc::SetAudioInputQueueFactory(&NewFeedQueue);
    s_feedPcm = Tone(440.0, 0.2, 1);
    s_feedChannels = 1;
    s_feedDone = false;
    testing::internal::CaptureStdout();
    // Starting succeeds here although the record file can't be opened: capture runs, and the
    // failure is seen through IsEncodeFailed once encoding has ended.
    ASSERT_TRUE(cc::StartRecord());
    ASSERT_TRUE(WaitFor([] { return s_feedDone.load(); }, 10000));
    cc::StopRecord();
    ASSERT_TRUE(WaitFor([] { return vx::tool::IsEncodeFinish(); }, 10000));
    // Read after the encoder has finished, so its message is in the captured text even if it was
    // printed late.
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(vx::tool::IsEncodeFailed());
    EXPECT_NE(std::string::npos, out.find("audiorecordtest.spx")) << out;

    // A later good recording is not marked failed.
    const std::string good = m_dir.file("good.spx");
    // The failure flag is still set from the recording before. Beginning a new file has to clear
    // it, and the finished state has to stay false until the end call.
    EXPECT_TRUE(vx::tool::BeginEncodeSound(good.c_str()));
    EXPECT_FALSE(vx::tool::IsEncodeFinish());
    vx::tool::EndEncodeSound();
    EXPECT_FALSE(vx::tool::IsEncodeFailed());
}

TEST_F(VoiceTest, EachStartedFrameOfAChunkBecomesOneRecord)
{
    // The count is samples / 160 rounded up: 161 needs a second record for one sample, and 1000 is
    // 6.25 frames and so gives 7. No samples give no record.
    struct Case {
        int samples;
        size_t records;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {160, 1}, {161, 2}, {320, 2}, {1000, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        const std::vector<short> pcm = Tone(440.0, 1.0, 1);
        const std::string path = m_dir.file("chunk.spx");
        ASSERT_TRUE(vx::tool::BeginEncodeSound(path.c_str()));
        // Passes just the first part of a full second, so a case may ask for up to 8000 samples.
        vx::tool::EncodeSound(pcm.data(), c.samples);
        vx::tool::EndEncodeSound();
        std::vector<std::string> packets;
        ASSERT_TRUE(Records(ReadFile(path), &packets));
        EXPECT_EQ(c.records, packets.size());
    }
}

// ---------------------------------------------------------------- damaged files

TEST_F(VoiceTest, DamagedVoiceFilesStopPlaybackWithConsoleLine)
{
    const std::string good = EncodeFile(m_dir, "good.spx", Tone(440.0, 0.06, 1));
    std::vector<std::string> packets;
    ASSERT_TRUE(Records(good, &packets));
    // The table below is built on this: 0.06 s is 480 samples, or three frames of 160, so the good
    // bytes must yield exactly three played frames.
    ASSERT_EQ(3u, packets.size());

    // playedFrames is how many frames must come out before playback ends, and damaged says whether
    // the console has to report the file.
    struct Case {
        const char* what;
        std::string bytes;
        size_t playedFrames;
        bool damaged;
    };
    // 1001 is the first length over the limit, while the length of 4 GiB would wrap if it were
    // added to a 32-bit position. In the last row good records follow the bad one; three frames
    // and not six are expected, so playback must not pick up again behind the damage.
    const Case cases[] = {
        {"three good records", good, 3, false},
        {"no records", "", 0, false},
        {"zero length", Le32(0) + std::string(40, 'x'), 0, true},
        {"length over 1,000", Le32(1001) + std::string(1001, 'x'), 0, true},
        {"length of 4 GiB", Le32(0xFFFFFFFFu) + std::string(64, 'x'), 0, true},
        {"length past the end", good + Le32(50) + std::string(10, 'x'), 3, true},
        {"truncated header", good + std::string(2, '\x10'), 3, true},
        {"bad record after good ones", good + Le32(2000) + std::string(2000, 'x') + good, 3, true},
    };
    cc::SpeexPlayer* player = cc::SpeexPlayer::shareMySpeexPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_dir.write("in.spx", c.bytes));
        // The console has to be on because the frames are counted from its lines.
        vx::console::EnableConsole(true);
        testing::internal::CaptureStdout();
        cc::PlaySpxSound(m_dir.file("in.spx").c_str());
        const bool ended = WaitFor([&] { return !player->isPlaying(); }, 10000);
        // Playback is stopped before the captured text is fetched, so that lines printed while it
        // ends are still included.
        player->stopPlay();
        const std::string out = testing::internal::GetCapturedStdout();
        vx::console::EnableConsole(false);

        EXPECT_TRUE(ended);
        // The player prints this line for each frame it decodes, which makes the number of lines
        // the number of frames played.
        EXPECT_EQ(c.playedFrames, Occurrences(out, "read raw data size = 160"));
        // Compared both ways: a damaged file must be reported, and a good or empty one must not
        // be.
        EXPECT_EQ(c.damaged, out.find("is damaged") != std::string::npos) << out;
    }

    // Nothing to play: no file, no path.
    testing::internal::CaptureStdout();
    // One capture spans both calls. A missing file and a null path must each leave the player
    // idle, and the message has to appear at least once.
    cc::PlaySpxSound(m_dir.file("missing.spx").c_str());
    cc::PlaySpxSound(nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NE(std::string::npos, out.find("cannot open")) << out;
}

}  // namespace
