#pragma once
// libsndfile over bytes in memory, shared by the effect decoder and the music
// player. Internal to the audio library: only its .cpp files include this.

#include <sndfile.h>

namespace ccaudio {

// Read-only view of a file image; the bytes must outlive the SNDFILE.
struct CDMemoryStream {
    const unsigned char* data = nullptr;
    sf_count_t length = 0;
    sf_count_t position = 0;
};

// Opens the bytes for reading. Null when libsndfile does not recognise them;
// info is filled on success.
SNDFILE* CDOpenSndFile(CDMemoryStream* stream, SF_INFO* info);

// Reads up to frames frames as 16-bit samples, whatever the file's sample type
// (float sources keep their level: -1..1 maps to the full range), through a
// caller-supplied scratch buffer of scratchFrames frames. Returns frames read.
sf_count_t CDReadShortFrames(SNDFILE* sf, int channels, short* out, sf_count_t frames, float* scratch,
                             sf_count_t scratchFrames);

}  // namespace ccaudio
