#pragma once
// In place of the iOS recorder and its operation queue: a plain worker thread,
// and no audio session categories.
//
// Voice recording: the capture queue's callback appends 20 ms chunks of mono
// samples to a locked chunk queue, and an encoder thread drains them into the
// voice file "audiorecordtest.spx" in the writable folder. One recording at a
// time; the next starts once the previous one's encoder has finished.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vxTool/AudioQueue.h"

namespace cc {

// Chunks of mono 16-bit samples from the capture thread to the encoder.
// Spent chunks are kept for reuse, so a warmed-up recording does not allocate.
class VoiceChunkQueue {
public:
    void clear();
    // Appends frames of interleaved 16-bit PCM, mixed down to mono.
    void push(const unsigned char* pcm, size_t frames, int channels);
    // Moves the oldest chunk into out; out's old storage is kept for reuse.
    // False when the queue is empty.
    bool popOldest(std::vector<short>& out);
    // Waits until a chunk is queued, stop is set (see notify) or timeoutMs pass.
    void wait(int timeoutMs, const std::atomic<bool>& stop);
    // Wakes a waiter after its stop flag was set.
    void notify();

private:
    std::mutex m_lock;
    std::condition_variable m_cond;
    std::deque<std::vector<short>> m_chunks;
    std::vector<std::vector<short>> m_spare;
};

// The encoder task: drains the chunk queue into the open voice file until it
// is stopped and the queue is empty, then ends the file (vx::tool).
class SpeexEncodeOperation {
public:
    explicit SpeexEncodeOperation(VoiceChunkQueue* queue) : m_queue(queue) {}

    // Worker thread. The voice file was begun before the thread started.
    void main();
    // Any thread: finish once every queued chunk is encoded.
    void setToStopped();
    bool isFinished() const { return m_finished; }
    VoiceChunkQueue* recordQueue() { return m_queue; }

private:
    VoiceChunkQueue* m_queue;
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_finished{false};
};

class Recorder {
public:
    // The process-wide recorder, created on first use.
    static Recorder* shareMyRecorder();
    ~Recorder();

    // Main thread. Starts capture at 8 kHz and a new encoder task writing
    // "<writable folder>/audiorecordtest.spx". False (with a console line, and
    // vx::tool::IsEncodeFailed true once finished) when there is no capture
    // device or the previous recording is still being encoded.
    bool startRecording();
    // Main thread. Stops capture at once; the encoder finishes the file in the
    // background and then vx::tool::IsEncodeFinish turns true.
    void stopRecording();
    bool isRecording() const { return m_recording; }
    VoiceChunkQueue* recordQueue() { return &m_queue; }

private:
    Recorder() = default;
    static void inputBufferHandler(void* user, AudioQueue* queue, AudioQueueBuffer* buffer);

    static constexpr int kRecordBuffers = 3;

    VoiceChunkQueue m_queue;
    std::unique_ptr<SpeexEncodeOperation> m_operation;
    std::thread m_worker;
    std::unique_ptr<AudioQueue> m_inputQueue;
    AudioQueueBuffer* m_buffers[kRecordBuffers] = {};
    AudioStreamFormat m_format = {0, 0, 0};
    std::atomic<bool> m_recording{false};
};

}  // namespace cc
