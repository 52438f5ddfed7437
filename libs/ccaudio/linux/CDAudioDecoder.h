#pragma once
// Sound-file decoding with libsndfile in place of the iOS audio-file readers.
// Every file is read through the file layer, so sounds stored only as packed
// ".vxzpk" files decode too. No sample-rate conversion; at most two channels.

#include <string>

namespace ccaudio {

// A whole file read through the file layer, owned by this object.
class CDFileBytes {
public:
    CDFileBytes() = default;
    ~CDFileBytes();
    CDFileBytes(const CDFileBytes&) = delete;
    CDFileBytes& operator=(const CDFileBytes&) = delete;
    CDFileBytes(CDFileBytes&& other) noexcept;
    CDFileBytes& operator=(CDFileBytes&& other) noexcept;

    // Reads path (a full path or a resource name). Returns false, with a console
    // line, when the file is missing, empty or unreadable. The file layer's shared
    // buffer is copied, so the bytes stay valid across later reads.
    bool read(const std::string& path);

    const unsigned char* data() const { return m_data; }
    unsigned long size() const { return m_size; }

private:
    unsigned char* m_data = nullptr;
    unsigned long m_size = 0;
};

// Decoded PCM: the out values are set only on success. The result is a new[]
// buffer the caller frees with delete[]; null on failure, with a console line.

// Chooses the loader by extension: "wav" (any case) or none -> CDloadWaveAudioData,
// anything else -> CDloadCafAudioData. A trailing ".vxzpk" is ignored.
unsigned char* CDGetOpenALAudioData(const char* path, int* outSize, int* outFormat, int* outRate);
// The same for a file already in memory; name chooses the loader and labels messages.
unsigned char* CDGetOpenALAudioDataFromMemory(const char* name, const unsigned char* bytes, unsigned long length,
                                              int* outSize, int* outFormat, int* outRate);

// Linear PCM WAV only: little-endian, 1 or 2 channels, 8 (unsigned) or 16 bits.
// Format CD_FORMAT_MONO8/MONO16/STEREO8/STEREO16.
unsigned char* CDloadWaveAudioData(const char* name, const unsigned char* bytes, unsigned long length,
                                   int* outSize, int* outFormat, int* outRate);
// Any format libsndfile decodes (WAV, OGG, FLAC, MP3, ...), 1 or 2 channels,
// converted to 16-bit native-endian: CD_FORMAT_MONO16 or CD_FORMAT_STEREO16.
unsigned char* CDloadCafAudioData(const char* name, const unsigned char* bytes, unsigned long length,
                                  int* outSize, int* outFormat, int* outRate);

// Extension of the last path component after a trailing ".vxzpk" is removed,
// in lower case; empty when there is none.
std::string CDFileExtension(const std::string& path);

}  // namespace ccaudio
