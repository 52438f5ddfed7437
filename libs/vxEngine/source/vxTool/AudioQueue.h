#pragma once
// In place of the iOS audio queue services for voice messages: linear 16-bit
// PCM only, no packet descriptions, no audio session.
//
// Buffer queues between voice code and the sound device: a fixed set of PCM
// buffers cycled between their owner and the device. The owner enqueues a
// buffer; the device fills it (input) or plays it (output) and hands it back
// through the callback on the device's thread, where the owner may enqueue it
// again. Back-ends live in linux/.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace cc {

// Linear PCM, signed 16-bit, interleaved.
struct AudioStreamFormat {
    int sampleRate;
    int channels;
    int bytesPerFrame;  // 2 x channels
};

struct AudioQueueBuffer {
    unsigned char* mAudioData;
    uint32_t mAudioDataBytesCapacity;
    uint32_t mAudioDataByteSize;
    int mIndex;  // 0 .. kMaxBuffers - 1, in allocation order
};

class AudioQueue {
public:
    // Runs on the device's thread for each buffer the device is done with.
    typedef void (*Callback)(void* user, AudioQueue* queue, AudioQueueBuffer* buffer);
    static constexpr int kMaxBuffers = 4;

    virtual ~AudioQueue();
    AudioQueue(const AudioQueue&) = delete;
    AudioQueue& operator=(const AudioQueue&) = delete;

    const AudioStreamFormat& format() const { return m_format; }

    // A zeroed buffer of bytes capacity owned by the queue; null past
    // kMaxBuffers. Allocate before start().
    AudioQueueBuffer* allocateBuffer(uint32_t bytes);
    // Hands the buffer to the device. False for a buffer of another queue or
    // one already enqueued.
    bool enqueueBuffer(AudioQueueBuffer* buffer);
    // True while any buffer is with the device or inside the callback.
    bool isBusy() const;

    // False (with a console line) when the device cannot start.
    virtual bool start() = 0;
    // Stops at once and drops what is enqueued; no callback runs after it returns.
    virtual void stop() = 0;

protected:
    AudioQueue(const AudioStreamFormat& format, Callback callback, void* user);

    // The oldest enqueued buffer, now owned by the device; null when none.
    AudioQueueBuffer* takeEnqueued();
    // Gives a buffer taken with takeEnqueued back through the callback.
    void complete(AudioQueueBuffer* buffer);
    // Waits until a buffer is enqueued, stop is requested or timeoutMs pass
    // (timeoutMs < 0: no limit). False once stop was requested.
    bool waitForWork(int timeoutMs);
    // Waits timeoutMs unless stop is requested first. False once stop was requested.
    bool pause(int timeoutMs);
    AudioQueueBuffer* bufferAt(int index) { return index >= 0 && index < m_bufferCount ? &m_buffers[index] : nullptr; }
    int bufferCount() const { return m_bufferCount; }
    void requestStop();
    bool stopRequested() const;
    // Forgets enqueued buffers and a stop request (after the device thread ended).
    void resetQueue();

private:
    AudioStreamFormat m_format;
    Callback m_callback;
    void* m_user;
    std::unique_ptr<unsigned char[]> m_data[kMaxBuffers];
    AudioQueueBuffer m_buffers[kMaxBuffers];
    int m_bufferCount = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_fifo[kMaxBuffers];
    int m_fifoHead = 0;
    int m_fifoCount = 0;
    bool m_enqueued[kMaxBuffers] = {};
    int m_inFlight = 0;
    bool m_stop = false;
};

// Makes a capture queue at sampleRate Hz; the channel count in its format is
// the device's. Null (with a console line) when there is no capture device.
typedef std::unique_ptr<AudioQueue> (*AudioInputQueueFactory)(int sampleRate, AudioQueue::Callback callback,
                                                                void* user);
std::unique_ptr<AudioQueue> NewAudioInputQueue(int sampleRate, AudioQueue::Callback callback, void* user);
// Replaces the capture back-end (tests feed PCM this way); null restores the platform's.
void SetAudioInputQueueFactory(AudioInputQueueFactory factory);

// Makes a playback queue for format. Null (with a console line) when no
// output device can be opened.
typedef std::unique_ptr<AudioQueue> (*AudioOutputQueueFactory)(const AudioStreamFormat& format,
                                                                 AudioQueue::Callback callback, void* user);
std::unique_ptr<AudioQueue> NewAudioOutputQueue(const AudioStreamFormat& format, AudioQueue::Callback callback,
                                                void* user);
// Replaces the playback back-end; null restores the platform's.
void SetAudioOutputQueueFactory(AudioOutputQueueFactory factory);

// Platform back-ends (linux/).
std::unique_ptr<AudioQueue> NewPlatformAudioInputQueue(int sampleRate, AudioQueue::Callback callback, void* user);
std::unique_ptr<AudioQueue> NewPlatformAudioOutputQueue(const AudioStreamFormat& format,
                                                        AudioQueue::Callback callback, void* user);

}  // namespace cc
