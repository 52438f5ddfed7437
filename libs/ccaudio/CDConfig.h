#pragma once
// Constants shared by the sound-effect engine, the music channels and the facade.

namespace ccaudio {

// Play results that are not effect handles.
constexpr unsigned int CD_RESULT_MUTE = 0xFEEDFAB;       // disabled, not loaded, group silenced, undecodable
constexpr unsigned int CD_RESULT_NO_SOURCE = 0xFEEDFAC;  // no free source, bad group, OpenAL failure
constexpr unsigned int CD_RESULT_EMPTY_PATH = 0xFFFFFFFF;  // facade: the name resolved to nothing

// Source pool and buffer table sizes.
constexpr int CD_MAX_SOURCES = 32;
constexpr int CD_BUFFERS_START = 64;
constexpr int CD_BUFFERS_INCREMENT = 16;

// Mixer output rate used unless setMixerSampleRate chose another before the engine opened.
constexpr float CD_DEFAULT_MIXER_RATE = 44100.0f;

// Largest PCM block one sound may decode to; larger files are refused.
constexpr long CD_MAX_PCM_BYTES = 64L * 1024 * 1024;

// OpenAL PCM formats (same values as the AL enums).
constexpr int CD_FORMAT_MONO8 = 0x1100;
constexpr int CD_FORMAT_MONO16 = 0x1101;
constexpr int CD_FORMAT_STEREO8 = 0x1102;
constexpr int CD_FORMAT_STEREO16 = 0x1103;

// Event names passed to the engine's notification handler.
constexpr const char kCDN_BadAlContext[] = "kCDN_BadAlContext";
constexpr const char kCDN_AsynchLoadComplete[] = "kCDN_AsynchLoadComplete";

// Buffer load states.
enum {
    CD_BS_EMPTY = 0,
    CD_BS_LOADED = 1,
    CD_BS_FAILED = 2,
};

}  // namespace ccaudio
