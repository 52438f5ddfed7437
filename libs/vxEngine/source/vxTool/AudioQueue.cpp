/*
 * Keeps the bookkeeping that audio back-ends share: a fixed pool of PCM buffers, a ring of indices
 * for those waiting for the device, and a count of those not yet handed back. The owner's
 * enqueueBuffer feeds the ring and wakes the device thread, which takes a buffer with takeEnqueued
 * and returns it through complete. One mutex guards the ring, the flags and the count;
 * allocateBuffer takes no lock.
 */
#include "vxTool/AudioQueue.h"

#include <chrono>
#include <cstring>

namespace cc {

namespace {
AudioInputQueueFactory g_inputFactory = nullptr;
AudioOutputQueueFactory g_outputFactory = nullptr;
}

AudioQueue::AudioQueue(const AudioStreamFormat& format, Callback callback, void* user)
    : m_format(format), m_callback(callback), m_user(user)
{
    memset(m_buffers, 0, sizeof(m_buffers));
    memset(m_fifo, 0, sizeof(m_fifo));
}

AudioQueue::~AudioQueue() = default;

AudioQueueBuffer* AudioQueue::allocateBuffer(uint32_t bytes)
{
    if (m_bufferCount >= kMaxBuffers || bytes == 0) {
        return nullptr;
    }
    const int i = m_bufferCount++;
    m_data[i].reset(new unsigned char[bytes]());
    m_buffers[i].mAudioData = m_data[i].get();
    m_buffers[i].mAudioDataBytesCapacity = bytes;
    m_buffers[i].mAudioDataByteSize = 0;
    m_buffers[i].mIndex = i;
    return &m_buffers[i];
}

bool AudioQueue::enqueueBuffer(AudioQueueBuffer* buffer)
{
    if (!buffer || buffer < m_buffers || buffer >= m_buffers + m_bufferCount) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int i = buffer->mIndex;
        // A buffer sits in the ring at most once, so a ring of kMaxBuffers slots cannot overflow.
        if (m_enqueued[i]) {
            return false;
        }
        m_enqueued[i] = true;
        // With head 3 and count 2 the slot is (3 + 2) % 4 = 1: the ring wraps past its end.
        m_fifo[(m_fifoHead + m_fifoCount) % kMaxBuffers] = i;
        ++m_fifoCount;
        ++m_inFlight;
    }
    m_wake.notify_all();
    return true;
}

bool AudioQueue::isBusy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inFlight > 0;
}

AudioQueueBuffer* AudioQueue::takeEnqueued()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fifoCount == 0) {
        return nullptr;
    }
    const int i = m_fifo[m_fifoHead];
    m_fifoHead = (m_fifoHead + 1) % kMaxBuffers;
    --m_fifoCount;
    // Cleared on taking, not on completion, so that the callback can enqueue this buffer again.
    // m_inFlight stays unchanged, as the device still holds the buffer.
    m_enqueued[i] = false;
    return &m_buffers[i];
}

void AudioQueue::complete(AudioQueueBuffer* buffer)
{
    // The callback may enqueue the buffer again: no lock is held here.
    if (m_callback) {
        m_callback(m_user, this, buffer);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted down only after the callback: a lone buffer enqueued again there takes the count
    // from 1 to 2 and back to 1, so isBusy does not read false between two rounds.
    --m_inFlight;
}

bool AudioQueue::waitForWork(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto ready = [this] { return m_stop || m_fifoCount > 0; };
    if (timeoutMs < 0) {
        m_wake.wait(lock, ready);
    } else {
        m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    return !m_stop;
}

bool AudioQueue::pause(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An enqueue notifies m_wake too, but the predicate looks at the stop flag alone, so the wait
    // goes on.
    m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_stop; });
    return !m_stop;
}

void AudioQueue::requestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so a waiter cannot check the flag, miss the change and then sleep
        // through the notification.
        m_stop = true;
    }
    m_wake.notify_all();
}

bool AudioQueue::stopRequested() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stop;
}

void AudioQueue::resetQueue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fifoHead = 0;
    m_fifoCount = 0;
    for (bool& e : m_enqueued) {
        e = false;
    }
    // Dropped buffers never reach complete, so the count is zeroed here. The allocated buffers
    // stay and can be enqueued again.
    m_inFlight = 0;
    m_stop = false;
}

std::unique_ptr<AudioQueue> NewAudioInputQueue(int sampleRate, AudioQueue::Callback callback, void* user)
{
    if (g_inputFactory) {
        return g_inputFactory(sampleRate, callback, user);
    }
    return NewPlatformAudioInputQueue(sampleRate, callback, user);
}

void SetAudioInputQueueFactory(AudioInputQueueFactory factory)
{
    g_inputFactory = factory;
}

std::unique_ptr<AudioQueue> NewAudioOutputQueue(const AudioStreamFormat& format, AudioQueue::Callback callback,
                                                void* user)
{
    if (g_outputFactory) {
        return g_outputFactory(format, callback, user);
    }
    return NewPlatformAudioOutputQueue(format, callback, user);
}

void SetAudioOutputQueueFactory(AudioOutputQueueFactory factory)
{
    g_outputFactory = factory;
}

}  // namespace cc
