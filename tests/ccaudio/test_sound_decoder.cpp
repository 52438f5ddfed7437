// Sound-file decoding: which files the wave and general loaders accept, the PCM
// format and size they give, damaged input, and packed files read through the
// file layer.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "AudioTestSupport.h"
#include "CDConfig.h"
#include "FileFolders.h"
#include "TempDir.h"
#include "linux/CDAudioDecoder.h"
#include "platform/CCFileUtils.h"

using namespace ccaudio;
using audiotest::Tone;

namespace {

// Holds the result of one decode. A null data means the file was refused, so tests check it before
// they use size, format or rate.
struct Pcm {
    std::unique_ptr<unsigned char[]> data;
    int size = 0;
    int format = 0;
    int rate = 0;
};

Pcm Decode(const std::string& path)
{
    Pcm pcm;
    // The decoder fills size, format and rate through the pointers and hands over the returned
    // array. It is freed with delete[], so it must have been allocated with new[].
    pcm.data.reset(CDGetOpenALAudioData(path.c_str(), &pcm.size, &pcm.format, &pcm.rate));
    return pcm;
}

// Largest sample distance from silence, as a fraction of full scale.
double Peak(const Pcm& pcm)
{
    double peak = 0.0;
    // 8-bit samples are unsigned with silence at 128: a byte of 192 gives 64 / 128 = 0.5, and so
    // does a byte of 64.
    if (pcm.format == CD_FORMAT_MONO8 || pcm.format == CD_FORMAT_STEREO8) {
        for (int i = 0; i < pcm.size; ++i) {
            peak = std::max(peak, std::abs(int(pcm.data[i]) - 128) / 128.0);
        }
    } else {
        // 16-bit samples are signed around 0, so 16384 gives 0.5. Widening to int before abs lets
        // -32768 come out as 1.0 instead of overflowing a short.
        const short* s = reinterpret_cast<const short*>(pcm.data.get());
        for (int i = 0; i < pcm.size / 2; ++i) {
            peak = std::max(peak, std::abs(int(s[i])) / 32768.0);
        }
    }
    return peak;
}

int FrameBytes(int format)
{
    // Mono 16-bit and stereo 8-bit frames both take 2 bytes and share the last branch. An unknown
    // format also gives 2, so the result is never a zero divisor.
    return format == CD_FORMAT_MONO8 ? 1 : format == CD_FORMAT_STEREO16 ? 4 : 2;
}

class SoundDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        UseFileFolders(dir.folder());
    }
    void TearDown() override
    {
        // Runs even when SetUp fails, so the folder setting does not leak into the next test.
        ResetFileFolders();
    }
    TempDir dir{"sfx-decode"};
};

}  // namespace

TEST_F(SoundDecoderTest, LoaderChosenByExtensionAcceptsItsFormats)
{
    constexpr int WAV = SF_FORMAT_WAV;
    struct Case {
        const char* file;
        int sfFormat;
        int channels;
        int expected;  // 0: refused
        // False for lossy codecs, whose decoded length may differ from the written one. Refused
        // rows end before this flag is read.
        bool exactLength;
    };
    // The extension picks the loader and the loader picks the sample width: m8.wav and eight.snd
    // are written alike, yet the first stays 8-bit and the second becomes 16-bit. A name without
    // extension goes the wave way.
    const Case cases[] = {
        {"m8.wav", WAV | SF_FORMAT_PCM_U8, 1, CD_FORMAT_MONO8, true},
        {"m16.wav", WAV | SF_FORMAT_PCM_16, 1, CD_FORMAT_MONO16, true},
        {"s8.wav", WAV | SF_FORMAT_PCM_U8, 2, CD_FORMAT_STEREO8, true},
        {"s16.wav", WAV | SF_FORMAT_PCM_16, 2, CD_FORMAT_STEREO16, true},
        {"ext.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2, CD_FORMAT_STEREO16, true},
        {"upper.WAV", WAV | SF_FORMAT_PCM_U8, 1, CD_FORMAT_MONO8, true},
        {"noextension", WAV | SF_FORMAT_PCM_U8, 1, CD_FORMAT_MONO8, true},
        {"w24.wav", WAV | SF_FORMAT_PCM_24, 1, 0, false},
        {"float.wav", WAV | SF_FORMAT_FLOAT, 1, 0, false},
        {"rifx.wav", WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1, 0, false},
        {"three.wav", WAV | SF_FORMAT_PCM_16, 3, 0, false},
        // Everything else is converted to 16 bits by the general loader.
        {"eight.snd", WAV | SF_FORMAT_PCM_U8, 1, CD_FORMAT_MONO16, true},
        {"float.caf", SF_FORMAT_CAF | SF_FORMAT_FLOAT, 2, CD_FORMAT_STEREO16, true},
        {"m.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, CD_FORMAT_MONO16, false},
        {"s.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, CD_FORMAT_STEREO16, false},
        {"m.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, CD_FORMAT_MONO16, true},
        {"m.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, CD_FORMAT_MONO16, false},
        {"three.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 3, 0, false},
    };
    const int rate = 22050;
    const double seconds = 0.4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(audiotest::WriteTone(dir, c.file, Tone{c.sfFormat, c.channels, rate, seconds}));
        const Pcm pcm = Decode(dir.file(c.file));
        if (c.expected == 0) {
            EXPECT_EQ(nullptr, pcm.data);
            continue;
        }
        ASSERT_NE(nullptr, pcm.data);
        EXPECT_EQ(c.expected, pcm.format) << std::hex << pcm.format;
        EXPECT_EQ(rate, pcm.rate);
        EXPECT_EQ(0, pcm.size % FrameBytes(pcm.format));
        const int frames = pcm.size / FrameBytes(pcm.format);
        if (c.exactLength) {
            // 22050 * 0.4 gives 8820 frames, whatever the channel count, because size was divided
            // by the bytes of a whole frame.
            EXPECT_EQ(int(rate * seconds), frames);
        } else {
            // Allows a tenth of a second, 2205 frames, either way.
            EXPECT_NEAR(rate * seconds, frames, rate * 0.1);
        }
        EXPECT_NEAR(0.5, Peak(pcm), 0.06) << "samples keep their level";
    }
}

TEST_F(SoundDecoderTest, DamagedFilesGiveNoData)
{
    ASSERT_TRUE(audiotest::WriteTone(dir, "good.wav", Tone{SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.5}));
    const std::string good = audiotest::ReadBytes(dir.file("good.wav"));
    // Makes sure that the cuts below really take samples from a valid file: half a second of
    // 16-bit mono is 22050 bytes after the header.
    ASSERT_GT(good.size(), 1000u);

    struct Case {
        const char* file;
        std::string bytes;
    };
    // Covers an empty file, plain text, a false Ogg signature, a wave header with no samples after
    // it, and bytes of no known format.
    const Case refused[] = {
        {"empty.wav", ""},
        {"text.wav", "this is not a sound file"},
        {"text.ogg", "OggS but not really"},
        {"header.wav", good.substr(0, 44)},
        {"cut.ogg", std::string(200, '\x01')},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(dir.write(c.file, c.bytes));
        EXPECT_EQ(nullptr, Decode(dir.file(c.file)).data);
    }
    EXPECT_EQ(nullptr, Decode(dir.file("missing.wav")).data);
    EXPECT_EQ(nullptr, Decode("").data);

    // A wave file cut short announces more samples than it holds: only what is there is read.
    ASSERT_TRUE(dir.write("short.wav", good.substr(0, 44 + 1000)));
    const Pcm shortPcm = Decode(dir.file("short.wav"));
    ASSERT_NE(nullptr, shortPcm.data);
    // At most the 1000 bytes left after the 44-byte header may come back, which is 500 mono
    // frames. The next check rules out an empty success.
    EXPECT_LE(shortPcm.size, 1000);
    EXPECT_GT(shortPcm.size, 0);
}

TEST_F(SoundDecoderTest, PackedSoundsDecodeThroughTheFileLayer)
{
    ASSERT_TRUE(audiotest::WriteTone(dir, "plain.wav", Tone{SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 11025, 0.3}));
    ASSERT_TRUE(audiotest::WriteTone(dir, "plain.ogg", Tone{SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050, 0.3}));
    // Only the packed copies exist under sfx, so a plain name there can be found only through the
    // file layer.
    ASSERT_TRUE(dir.write("sfx/hit.wav.vxzpk", audiotest::PackBytes(audiotest::ReadBytes(dir.file("plain.wav")))));
    ASSERT_TRUE(dir.write("sfx/wind.ogg.vxzpk", audiotest::PackBytes(audiotest::ReadBytes(dir.file("plain.ogg")))));

    const std::string hitPath = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename("sfx/hit.wav");
    ASSERT_EQ(dir.file("sfx/hit.wav.vxzpk"), hitPath);
    const Pcm hit = Decode(hitPath);
    ASSERT_NE(nullptr, hit.data);
    EXPECT_EQ(CD_FORMAT_MONO8, hit.format) << "the wave loader, chosen by the name inside the packed one";
    // 11025 * 0.3 is 3307.5, cut to 3307 frames. At one byte a frame, that is also the size in
    // bytes.
    EXPECT_EQ(int(11025 * 0.3), hit.size);

    // The plain relative name goes straight to the decoder here, so the decoder itself has to find
    // and unpack the file.
    const Pcm wind = Decode("sfx/wind.ogg");
    ASSERT_NE(nullptr, wind.data);
    EXPECT_EQ(CD_FORMAT_STEREO16, wind.format);
    EXPECT_EQ(22050, wind.rate);
}
