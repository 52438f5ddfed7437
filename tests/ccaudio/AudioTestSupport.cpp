/*
 * Makes the sound files the audio tests play and measures what OpenAL Soft mixed in reply. A
 * global test environment, registered during static initialisation, writes a settings file into a
 * temporary folder and points the process environment at it, so it must run before the first
 * device opens. The mixer's out.wav lands in that folder, and ReadWaveOutput loads it once the
 * device is closed. Segments then cuts the samples into short windows, measures each with Rms and
 * joins similar neighbours, and Describe prints the result. The temporary folder is the one piece
 * of shared state.
 */
#include "AudioTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <zlib.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "TempDir.h"

namespace audiotest {

namespace {

// Set only between the environment's SetUp and TearDown; outside that span WaveOutputPath returns
// an empty string.
std::unique_ptr<TempDir> g_waveDir;

class WaveDriverEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_waveDir = std::make_unique<TempDir>("audio-wave");
        ASSERT_FALSE(g_waveDir->path().empty());
        const std::string conf =
            "drivers=wave\n"
            "channels=stereo\n"
            "sample-type=int16\n"
            "frequency=44100\n"
            "[wave]\n"
            "file=" + g_waveDir->file("out.wav") + "\n";
        ASSERT_TRUE(g_waveDir->write("alsoft.conf", conf));
        // The driver list in the environment outranks the one in the settings file.
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", g_waveDir->file("alsoft.conf").c_str(), 1);
    }
    void TearDown() override { g_waveDir.reset(); }
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new WaveDriverEnvironment);

}  // namespace

bool WriteTone(const TempDir& dir, const std::string& rel, const Tone& tone)
{
    if (!dir.write(rel, "")) {  // creates the parent folders
        return false;
    }
    SF_INFO info{};
    info.samplerate = tone.rate;
    info.channels = tone.channels;
    info.format = tone.format;
    SNDFILE* sf = sf_open(dir.file(rel).c_str(), SFM_WRITE, &info);
    if (!sf) {
        return false;
    }
    // The cast drops a partial frame: 0.25 s at 22050 Hz is 5512.5, so 5512 frames are written.
    const long frames = static_cast<long>(tone.seconds * tone.rate);
    std::vector<float> data(static_cast<size_t>(frames) * tone.channels);
    for (long i = 0; i < frames; ++i) {
        const float v = static_cast<float>(tone.amplitude * std::sin(2.0 * M_PI * tone.frequency * i / tone.rate));
        // Each channel gets the same sample, so the RMS over all channels does not depend on how
        // many there are.
        for (int c = 0; c < tone.channels; ++c) {
            data[static_cast<size_t>(i) * tone.channels + c] = v;
        }
    }
    const sf_count_t written = sf_writef_float(sf, data.data(), frames);
    sf_close(sf);
    return written == frames;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The layout is two 32-bit lengths, unpacked then packed, low byte first, followed by the zlib
// stream. A 300-byte input (0x12C) therefore starts with 2C 01 00 00.
std::string PackBytes(const std::string& bytes)
{
    uLongf len = compressBound(bytes.size());
    std::string stream(len, '\0');
    EXPECT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(&stream[0]), &len,
                              reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 6));
    // compressBound gave only an upper limit; compress2 has put the real length in len, and the
    // spare bytes must go.
    stream.resize(len);
    std::string out;
    for (uint32_t v : {static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(len)}) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    }
    return out + stream;
}

std::string WaveOutputPath()
{
    return g_waveDir ? g_waveDir->file("out.wav") : std::string();
}

// Times become frame numbers, clamped to the recording, and an empty range gives 0. At 44100 Hz, 0
// to 0.05 s covers frames 0 to 2204. A full sine of amplitude 0.5 measures about 0.354.
double WaveOutput::Rms(double from, double to) const
{
    if (!rate || !channels) {
        return 0.0;
    }
    const long total = static_cast<long>(samples.size()) / channels;
    long a = std::max(0L, static_cast<long>(from * rate));
    long b = std::min(total, static_cast<long>(to * rate));
    if (b <= a) {
        return 0.0;
    }
    double sum = 0.0;
    for (long i = a * channels; i < b * channels; ++i) {
        sum += double(samples[i]) * samples[i];
    }
    return std::sqrt(sum / double((b - a) * channels));
}

WaveOutput ReadWaveOutput()
{
    WaveOutput out;
    SF_INFO info{};
    SNDFILE* sf = sf_open(WaveOutputPath().c_str(), SFM_READ, &info);
    if (!sf) {
        return out;
    }
    out.rate = info.samplerate;
    out.channels = info.channels;
    out.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t got = sf_readf_float(sf, out.samples.data(), info.frames);
    // Keeps only the frames really read, in case the header promised more.
    out.samples.resize(static_cast<size_t>(got) * info.channels);
    sf_close(sf);
    return out;
}

std::vector<WaveOutput::Segment> WaveOutput::Segments() const
{
    constexpr double kWindow = 0.05;
    constexpr int kMinWindows = 3;  // shorter runs are transitions
    // Two levels match when they differ by at most 15% of the louder one, or by 0.005 near
    // silence. 0.20 and 0.23 match, as 0.03 is below 0.0345.
    auto similar = [](double a, double b) {
        return std::fabs(a - b) <= std::max(0.15 * std::max(a, b), kSilent / 2);
    };

    std::vector<Segment> runs;
    std::vector<int> counts;
    for (double t = 0.0; t + kWindow <= seconds(); t += kWindow) {
        const double level = Rms(t, t + kWindow);
        if (!runs.empty() && similar(runs.back().level, level)) {
            const int n = counts.back();
            // Running mean over the windows so far: three at 0.20 and one at 0.22 give 0.205.
            runs.back().level = (runs.back().level * n + level) / (n + 1);
            runs.back().seconds += kWindow;
            ++counts.back();
        } else {
            runs.push_back({level, kWindow});
            counts.push_back(1);
        }
    }
    std::vector<Segment> out;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (counts[i] < kMinWindows) {
            continue;
        }
        // Dropping a short run can leave two like runs side by side. They become one, keeping the
        // first one's level and leaving the dropped time out of the length.
        if (!out.empty() && similar(out.back().level, runs[i].level)) {
            out.back().seconds += runs[i].seconds;
        } else {
            out.push_back(runs[i]);
        }
    }
    // Only leading silence goes; silence between and after sounds stays, and tests count on it.
    while (!out.empty() && out.front().level < kSilent) {
        out.erase(out.begin());
    }
    return out;
}

std::string WaveOutput::Describe() const
{
    std::string text;
    char buf[64];
    for (const Segment& s : Segments()) {
        snprintf(buf, sizeof(buf), "%.3fx%.2fs ", s.level, s.seconds);
        text += buf;
    }
    return text.empty() ? "(silence)" : text;
}

void SleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace audiotest
