#pragma once
// Voice message playback: the file's records are decoded one frame at a time
// into four 20 ms buffers of an output queue; each buffer is refilled when it
// has played. Voice files come from other players: every record length is
// checked before it is read, and a damaged record ends playback.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "vxTool/AudioQueue.h"
#include "vxTool/vxTool.h"

namespace cc {

class SpeexPlayer {
public:
    // The process-wide player, created on first use.
    static SpeexPlayer* shareMySpeexPlayer();
    ~SpeexPlayer();

    // Main thread. Stops what is playing and plays the voice file at path.
    // A null path does nothing; a file that cannot be opened plays nothing.
    void startPlay(const char* path);
    // Main thread. Stops at once and closes the file.
    void stopPlay();
    // True from startPlay until the last decoded frame has been played.
    bool isPlaying() const;

private:
    SpeexPlayer() = default;
    static void AudioPlayerAQInputCallback(void* user, AudioQueue* queue, AudioQueueBuffer* buffer);
    // Decodes the next record into buffer and enqueues it; at the end of the
    // file or at a damaged record the buffer is left out. Takes m_lock.
    void readPCMAndPlay(AudioQueue* queue, AudioQueueBuffer* buffer);
    void closeFile();

    static constexpr int kPlayBuffers = 4;
    static constexpr uint32_t kPlayBufferBytes = vx::tool::kVoiceFrameSamples * 2;

    std::mutex m_lock;
    unsigned char m_packet[vx::tool::kMaxVoicePacketBytes] = {};
    FILE* m_file = nullptr;
    std::string m_path;
    uint64_t m_fileSize = 0;
    uint64_t m_readPos = 0;
    bool m_ended = false;
    std::unique_ptr<AudioQueue> m_queue;
    AudioQueueBuffer* m_buffers[kPlayBuffers] = {};
    const AudioStreamFormat m_format = {vx::tool::kVoiceSampleRate, 1, 2};
};

}  // namespace cc
