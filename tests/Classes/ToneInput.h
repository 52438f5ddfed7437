#pragma once
// Stands in for the microphone behind the engine's capture seam: half a
// second of a 440 Hz tone at 8 kHz into the recorder's enqueued buffers, then
// silence until the recorder stops it. Install with
// cc::SetAudioInputQueueFactory(&tone::NewInput).

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "vxTool/AudioQueue.h"
#include "vxTool/vxTool.h"

namespace tone {

constexpr int kRate = 8000;

// Samples of the tone handed to the recorder since the input last started.
inline std::atomic<int> g_samples{0};
// Set when the recorder starts the input: an encode may follow.
inline std::atomic<bool> g_started{false};

class Input : public cc::AudioQueue {
public:
    Input(Callback callback, void* user) : AudioQueue({kRate, 1, 2}, callback, user) {}
    ~Input() override { stop(); }
    bool start() override
    {
        g_samples = 0;
        g_started = true;
        m_thread = std::thread([this] { run(); });
        return true;
    }
    void stop() override
    {
        if (!m_thread.joinable()) return;
        requestStop();
        m_thread.join();
        resetQueue();
    }

private:
    void run()
    {
        int sample = 0;
        while (sample < kRate / 2 && !stopRequested()) {
            cc::AudioQueueBuffer* buffer = takeEnqueued();
            if (!buffer) {
                waitForWork(20);
                continue;
            }
            const uint32_t frames = buffer->mAudioDataBytesCapacity / 2;
            for (uint32_t i = 0; i < frames; ++i, ++sample) {
                const short v = static_cast<short>(6000.0 * std::sin(2.0 * 3.14159265 * 440.0 * sample / kRate));
                std::memcpy(buffer->mAudioData + 2 * i, &v, sizeof(v));
            }
            buffer->mAudioDataByteSize = frames * 2;
            complete(buffer);
            g_samples = sample;
        }
    }
    std::thread m_thread;
};

inline std::unique_ptr<cc::AudioQueue> NewInput(int, cc::AudioQueue::Callback callback, void* user)
{
    return std::unique_ptr<cc::AudioQueue>(new Input(callback, user));
}

// The microphone runs on its own thread: waits (real time, at most 20 s) until
// it has handed over the whole tone, however busy the machine is.
inline bool WaitForWholeTone()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g_samples < kRate / 2) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Waits (real time, at most 20 s) until the encoder has finished the file.
inline bool WaitForEncoder()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!vx::tool::IsEncodeFinish()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A tear-down's wait: for the encoder only when the input started since the
// last such wait (without a recording the encoder never finishes).
inline bool WaitForStartedEncoder()
{
    return !g_started.exchange(false) || WaitForEncoder();
}

}  // namespace tone
