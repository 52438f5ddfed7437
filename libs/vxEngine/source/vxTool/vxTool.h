#pragma once
// Speex narrowband voice codec shared by the recorder and the player.
//
// Voice file: records of a 4-byte little-endian packet length followed by one
// Speex narrowband frame (160 samples of 8 kHz mono 16-bit sound, quality 5);
// no header, no trailer.
//
// The codec state is process-wide. Encoding (one recording at a time) and
// decoding use separate states and may run on different threads at once;
// each side must be driven by one thread at a time.

#include <cstdint>

namespace vx {
namespace tool {

// Samples of one frame, and the largest packet a voice file may hold.
constexpr int kVoiceFrameSamples = 160;
constexpr int kVoiceSampleRate = 8000;
constexpr uint32_t kMaxVoicePacketBytes = 1000;

// Creates the encoder, decoder and preprocessor (denoise and gain control on)
// once; later calls do nothing. Safe to call from any thread.
void LayzInitSpeex();

// Starts a voice file at path, replacing an existing one. Clears the finished
// and failed flags. False (with a console line, and the failed flag set) when
// the file cannot be opened: frames encoded until EndEncodeSound are dropped.
bool BeginEncodeSound(const char* path);
// Encodes count mono samples into ceil(count / 160) records; the last frame
// is padded with silence. Nothing for count <= 0.
void EncodeSound(const short* samples, int count);
// Closes the file (when open) and sets the finished flag.
void EndEncodeSound();
// Marks the current recording finished and failed without output (no
// recording could be made). Closes a file still open.
void AbortEncodeSound();
// True once the last recording has ended; false from BeginEncodeSound on.
bool IsEncodeFinish();
// True when the last recording's file could not be opened or fully written,
// or no recording was made: its file must not be sent.
bool IsEncodeFailed();

// The decoder's frame size in samples (160).
int GetDecodeFrameSize();
// Decodes one packet into GetDecodeFrameSize() samples at output. Returns
// the decoder's result code (0 ok, -1 end of stream, -2 corrupt packet).
int DecodeSound(const unsigned char* packet, int size, short* output);

}  // namespace tool
}  // namespace vx
