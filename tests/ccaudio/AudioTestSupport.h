#pragma once
// Helpers of the audio tests: sound fixtures written with libsndfile, packed
// copies, and the output OpenAL Soft's wave driver wrote.
//
// Every test process mixes into a wave file: OpenAL Soft reads its settings once
// per process, at the first device, so a global environment switches the driver
// to "wave" before any test runs. Each device opened truncates the file; it is
// complete once the device is closed.

#include <string>
#include <vector>

class TempDir;

namespace audiotest {

// A sine tone. format: libsndfile major|subtype (|endian) flags.
struct Tone {
    int format;
    int channels = 1;
    int rate = 22050;
    double seconds = 0.5;
    double frequency = 440.0;
    double amplitude = 0.5;
};

// Writes the tone to dir/rel (creating folders); false when libsndfile refuses the format.
bool WriteTone(const TempDir& dir, const std::string& rel, const Tone& tone);
// The bytes of a file, and those bytes as a ".vxzpk" packed file.
std::string ReadBytes(const std::string& path);
std::string PackBytes(const std::string& bytes);

// Path of the wave file this process mixes into.
std::string WaveOutputPath();

// The mixed output, read after the device was closed.
struct WaveOutput {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved

    bool empty() const { return samples.empty(); }
    double seconds() const { return rate && channels ? double(samples.size()) / channels / rate : 0.0; }
    // Root mean square over [from, to) seconds, all channels.
    double Rms(double from, double to) const;

    // Steady stretches of the output in order, silence at the start dropped.
    // The wave driver may skip output when the machine is busy, so tests read the
    // order and levels of what was played rather than its exact times.
    struct Segment {
        double level;    // mean RMS
        double seconds;  // length
    };
    std::vector<Segment> Segments() const;
    // Segments as text for failure messages, e.g. "0.21x0.40s 0.00x0.30s".
    std::string Describe() const;
};
WaveOutput ReadWaveOutput();
// Sleeps the calling thread.
void SleepSeconds(double seconds);

// Loudness levels for a 0.5-amplitude tone.
constexpr double kSilent = 0.01;
constexpr double kAudible = 0.05;

}  // namespace audiotest
