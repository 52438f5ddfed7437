/*
 * Turns recorded sound into a file of length-prefixed Speex packets, and single packets back into
 * samples. A recording is BeginEncodeSound, a run of EncodeSound calls, then EndEncodeSound, or
 * AbortEncodeSound to end it as failed. These share one output file pointer and two atomic flags,
 * while decoding uses its own codec state and bit buffer. The functions that need the codec set it
 * up themselves through LayzInitSpeex.
 */
#include "vxTool/vxTool.h"

#include <speex/speex.h>
#include <speex/speex_preprocess.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/CCCommon.h"
#include "vxConsole.h"

namespace vx {
namespace tool {

namespace {

// Plain data only: the state must stay valid while threads end at exit.
std::once_flag g_initOnce;
void* g_pEncodeState = nullptr;
void* g_pDecodeState = nullptr;
SpeexBits g_encodeBits;
SpeexBits g_decodeBits;
int g_EncodeFrame_size = kVoiceFrameSamples;
int g_DecodeFrame_size = kVoiceFrameSamples;
SpeexPreprocessState* g_pPreprocess = nullptr;

// Null when no recording is open or a write has failed. EncodeSound then still runs the codec but
// stores nothing.
FILE* g_pOutFile = nullptr;
// Atomic so that one thread can poll the flags while another records.
std::atomic<bool> g_bEncodeFinish{false};
std::atomic<bool> g_bEncodeFailed{false};

constexpr int kEncodeQuality = 5;
// Bytes, not samples: the size of the stack buffer for one packet, and below kMaxVoicePacketBytes.
constexpr int kMaxEncodedBytes = 160;

void InitOnce()
{
    g_pEncodeState = speex_encoder_init(&speex_nb_mode);
    g_pDecodeState = speex_decoder_init(&speex_nb_mode);
    int quality = kEncodeQuality;
    speex_encoder_ctl(g_pEncodeState, SPEEX_SET_QUALITY, &quality);
    // EncodeSound copies frames of this size into a stack buffer of kVoiceFrameSamples, so the
    // reported size must not exceed 160. Changing the codec mode means changing that constant too.
    speex_encoder_ctl(g_pEncodeState, SPEEX_GET_FRAME_SIZE, &g_EncodeFrame_size);
    speex_decoder_ctl(g_pDecodeState, SPEEX_GET_FRAME_SIZE, &g_DecodeFrame_size);
    speex_bits_init(&g_encodeBits);
    speex_bits_init(&g_decodeBits);

    // Must follow the frame size query, because the preprocessor has to work on frames as long as
    // the encoder's.
    g_pPreprocess = speex_preprocess_state_init(g_EncodeFrame_size, kVoiceSampleRate);
    int on = 1;
    speex_preprocess_ctl(g_pPreprocess, SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(g_pPreprocess, SPEEX_PREPROCESS_SET_AGC, &on);

    vx::console::OutputEx(10, "g_DecodeFrame_size:%d g_EncodeFrame_size[%d]\n", g_DecodeFrame_size,
                          g_EncodeFrame_size);
}

void CloseOutFile()
{
    if (!g_pOutFile) {
        return;
    }
    // Buffered bytes are flushed here, so a full disk may show up only now; that is why a failed
    // close also marks the recording as failed.
    if (fclose(g_pOutFile) != 0) {
        cc::CCLog("voice: closing the recorded file failed: %s", strerror(errno));
        g_bEncodeFailed = true;
    }
    // Cleared even after a failed close, since the stream may not be used again in either case.
    g_pOutFile = nullptr;
}

}  // namespace

void LayzInitSpeex()
{
    std::call_once(g_initOnce, InitOnce);
}

bool BeginEncodeSound(const char* path)
{
    g_bEncodeFinish = false;
    g_bEncodeFailed = false;
    LayzInitSpeex();
    CloseOutFile();
    g_pOutFile = path ? fopen(path, "wb") : nullptr;
    if (!g_pOutFile) {
        cc::CCLog("voice: cannot open %s for writing: %s", path ? path : "(null)",
                  path ? strerror(errno) : "no path");
        g_bEncodeFailed = true;
        return false;
    }
    return true;
}

void EncodeSound(const short* samples, int count)
{
    if (!samples || count <= 0) {
        return;
    }
    LayzInitSpeex();
    const int frameSize = g_EncodeFrame_size;
    // Rounds up without computing count + frameSize, which could overflow. With 160-sample frames,
    // 160 samples give 159 / 160 + 1 = 1 frame and 161 give 160 / 160 + 1 = 2.
    const int frames = (count - 1) / frameSize + 1;
    vx::console::Output("EncodeSound[%d]->[%d]\n", frameSize, count);

    spx_int16_t frame[kVoiceFrameSamples];
    char packet[kMaxEncodedBytes];
    speex_bits_reset(&g_encodeBits);
    for (int i = 0; i < frames; ++i) {
        const int offset = i * frameSize;
        const int n = count - offset < frameSize ? count - offset : frameSize;
        memcpy(frame, samples + offset, sizeof(spx_int16_t) * n);
        if (n < frameSize) {
            memset(frame + n, 0, sizeof(spx_int16_t) * (frameSize - n));
        }
        // Rewrites the frame in place, which is why the samples are copied first and the caller's
        // buffer stays const.
        speex_preprocess_run(g_pPreprocess, frame);
        speex_bits_insert_terminator(&g_encodeBits);
        speex_encode_int(g_pEncodeState, frame, &g_encodeBits);
        const int bytes = speex_bits_write(&g_encodeBits, packet, kMaxEncodedBytes);
        if (g_pOutFile && bytes > 0) {
            // The bytes are split by shifts so that the file is little-endian on any platform. A
            // 38-byte packet gets the prefix 26 00 00 00 in hex.
            const unsigned char length[4] = {
                static_cast<unsigned char>(bytes & 0xff), static_cast<unsigned char>((bytes >> 8) & 0xff),
                static_cast<unsigned char>((bytes >> 16) & 0xff), static_cast<unsigned char>((bytes >> 24) & 0xff)};
            if (fwrite(length, 1, sizeof(length), g_pOutFile) != sizeof(length) ||
                fwrite(packet, 1, static_cast<size_t>(bytes), g_pOutFile) != static_cast<size_t>(bytes)) {
                cc::CCLog("voice: writing the recorded file failed");
                g_bEncodeFailed = true;
                fclose(g_pOutFile);
                // Stops output after the first failed write, so nothing is appended behind a
                // broken record; the closing call then finds no file and leaves the failed flag
                // set.
                g_pOutFile = nullptr;
            }
        }
        // Empties the buffer so that the next packet holds its own frame only.
        speex_bits_reset(&g_encodeBits);
    }
}

void EndEncodeSound()
{
    CloseOutFile();
    // Set last, so that a thread that sees the finished flag finds the file closed and the failed
    // flag settled.
    g_bEncodeFinish = true;
}

void AbortEncodeSound()
{
    CloseOutFile();
    g_bEncodeFailed = true;
    g_bEncodeFinish = true;
}

bool IsEncodeFinish()
{
    return g_bEncodeFinish;
}

bool IsEncodeFailed()
{
    return g_bEncodeFailed;
}

int GetDecodeFrameSize()
{
    LayzInitSpeex();
    return g_DecodeFrame_size;
}

int DecodeSound(const unsigned char* packet, int size, short* output)
{
    if (!packet || size <= 0 || !output) {
        // Bad arguments give the same value as the decoder's end of stream.
        return -1;
    }
    LayzInitSpeex();
    // Replaces whatever the bit buffer held, so no reset is needed between packets.
    speex_bits_read_from(&g_decodeBits, reinterpret_cast<const char*>(packet), size);
    return speex_decode_int(g_pDecodeState, &g_decodeBits, output);
}

}  // namespace tool
}  // namespace vx
