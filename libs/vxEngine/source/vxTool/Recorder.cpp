/*
 * Records the microphone into a voice file across three threads: the main thread starts and stops,
 * the capture queue's thread pushes sample chunks, and a worker encodes them. startRecording joins
 * the previous worker, opens the capture queue, begins the file, starts capture and only then
 * launches the new worker. stopRecording ends capture first and flags the encoder second, so the
 * worker still finds the queued chunks and drains them before it ends the file.
 */
#include "vxTool/Recorder.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "vxTool/vxTool.h"

namespace cc {

namespace {

// 20 ms of 8 kHz sound: one codec frame per capture buffer.
constexpr uint32_t kRecordBufferFrames = vx::tool::kVoiceFrameSamples;
// Upper limit of one wait for chunks; a push or a stop normally ends the wait sooner.
constexpr int kEncoderPollMs = 50;
constexpr int kMaxCaptureChannels = 8;

std::string RecordFilePath()
{
    std::string folder = CCFileUtils::sharedFileUtils()->getWritablePath();
    // "/a/" and "/a" both give "/a/audiorecordtest.spx", and "/" gives "/audiorecordtest.spx".
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + "/audiorecordtest.spx";
}

}  // namespace

// ---------------------------------------------------------------- chunk queue

void VoiceChunkQueue::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    while (!m_chunks.empty()) {
        m_spare.push_back(std::move(m_chunks.front()));
        m_chunks.pop_front();
    }
}

void VoiceChunkQueue::push(const unsigned char* pcm, size_t frames, int channels)
{
    if (!pcm || frames == 0 || channels < 1) {
        return;
    }
    // The copy or mix-down runs on a local vector outside the lock, which covers only the list
    // changes, so the encoder is not held up meanwhile.
    std::vector<short> chunk;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_spare.empty()) {
            chunk.swap(m_spare.back());
            m_spare.pop_back();
        }
    }
    chunk.resize(frames);
    if (channels == 1) {
        memcpy(chunk.data(), pcm, frames * sizeof(short));
    } else {
        // The encoder takes mono: average the channels of each frame.
        const size_t frameBytes = sizeof(short) * static_cast<size_t>(channels);
        for (size_t f = 0; f < frames; ++f) {
            int sum = 0;
            for (int c = 0; c < channels; ++c) {
                short s;
                memcpy(&s, pcm + f * frameBytes + sizeof(short) * c, sizeof(s));
                sum += s;
            }
            // Stereo samples 100 and -51 sum to 49 and give 24, as the division truncates toward
            // zero. The mean of shorts always fits a short.
            chunk[f] = static_cast<short>(sum / channels);
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_chunks.push_back(std::move(chunk));
    }
    m_cond.notify_one();
}

bool VoiceChunkQueue::popOldest(std::vector<short>& out)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_chunks.empty()) {
        return false;
    }
    out.swap(m_chunks.front());
    // After the swap the front holds the caller's old storage. On a worker's first call that is an
    // empty vector with nothing worth keeping.
    if (m_chunks.front().capacity() > 0) {
        m_spare.push_back(std::move(m_chunks.front()));
    }
    m_chunks.pop_front();
    return true;
}

void VoiceChunkQueue::wait(int timeoutMs, const std::atomic<bool>& stop)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !m_chunks.empty() || stop.load(); });
}

void VoiceChunkQueue::notify()
{
    // Taking the lock orders the caller's stop flag before a waiter's check.
    { std::lock_guard<std::mutex> lock(m_lock); }
    m_cond.notify_all();
}

// ---------------------------------------------------------------- encoder task

void SpeexEncodeOperation::main()
{
    std::vector<short> chunk;
    for (;;) {
        // Read the flag before looking at the queue: every chunk pushed before
        // the stop is then seen.
        const bool stopping = m_stopped.load();
        if (m_queue->popOldest(chunk)) {
            vx::tool::EncodeSound(chunk.data(), static_cast<int>(chunk.size()));
            continue;
        }
        // The queue was empty after the flag had been read as set. stopRecording ends capture
        // before setting it, so no further chunk can arrive.
        if (stopping) {
            break;
        }
        m_queue->wait(kEncoderPollMs, m_stopped);
    }
    vx::tool::EndEncodeSound();
    // Set after the file is ended, because startRecording may join this thread and begin the next
    // file as soon as it reads true.
    m_finished = true;
}

void SpeexEncodeOperation::setToStopped()
{
    m_stopped = true;
    m_queue->notify();
}

// ---------------------------------------------------------------- recorder

Recorder* Recorder::shareMyRecorder()
{
    static Recorder s_recorder;
    return &s_recorder;
}

// Waits until the worker has encoded what is still queued; destroying a std::thread that is still
// joinable would terminate the process.
Recorder::~Recorder()
{
    stopRecording();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool Recorder::startRecording()
{
    if (m_recording) {
        return true;
    }
    if (m_worker.joinable()) {
        if (!m_operation->isFinished()) {
            CCLog("voice: the previous recording is still being encoded");
            return false;
        }
        m_worker.join();
    }
    // Safe to free only after the join above, since the old worker runs on this object.
    m_operation.reset();
    m_queue.clear();

    m_inputQueue = NewAudioInputQueue(vx::tool::kVoiceSampleRate, &Recorder::inputBufferHandler, this);
    if (!m_inputQueue) {
        vx::tool::AbortEncodeSound();
        return false;
    }
    m_format = m_inputQueue->format();
    // The callback and push rely on these checks: two bytes per channel sample, and few enough
    // channels that the int sum in the mix-down cannot overflow.
    if (m_format.channels < 1 || m_format.channels > kMaxCaptureChannels ||
        m_format.bytesPerFrame != 2 * m_format.channels || m_format.sampleRate != vx::tool::kVoiceSampleRate) {
        CCLog("voice: the capture device gives an unusable format (%d Hz, %d channels)", m_format.sampleRate,
              m_format.channels);
        m_inputQueue.reset();
        vx::tool::AbortEncodeSound();
        return false;
    }
    for (AudioQueueBuffer*& buffer : m_buffers) {
        // 160 frames per buffer: 320 bytes in mono, 640 in stereo.
        buffer = m_inputQueue->allocateBuffer(kRecordBufferFrames * static_cast<uint32_t>(m_format.bytesPerFrame));
        m_inputQueue->enqueueBuffer(buffer);
    }

    // Begun here rather than on the worker, so that IsEncodeFinish is false
    // as soon as this returns.
    vx::tool::BeginEncodeSound(RecordFilePath().c_str());

    // Set before start(), since the callback may run at once on the device's thread, and with the
    // flag false it would drop its chunk and not enqueue the buffer again.
    m_recording = true;
    if (!m_inputQueue->start()) {
        m_recording = false;
        m_inputQueue.reset();
        vx::tool::AbortEncodeSound();
        return false;
    }
    // Chunks captured before the worker runs simply wait in m_queue.
    m_operation.reset(new SpeexEncodeOperation(&m_queue));
    m_worker = std::thread(&SpeexEncodeOperation::main, m_operation.get());
    return true;
}

void Recorder::stopRecording()
{
    if (m_recording) {
        // Cleared first, so a callback that begins during the stop neither pushes its chunk nor
        // enqueues its buffer.
        m_recording = false;
        // No callback runs after stop(): every chunk is queued before the
        // encoder sees its stop flag.
        m_inputQueue->stop();
        m_inputQueue.reset();
    }
    // Also reached when nothing is recording; m_operation stays until the next start, and setting
    // its flag twice does no harm.
    if (m_operation) {
        m_operation->setToStopped();
    }
}

void Recorder::inputBufferHandler(void* user, AudioQueue* queue, AudioQueueBuffer* buffer)
{
    Recorder* self = static_cast<Recorder*>(user);
    const int bytesPerFrame = queue->format().bytesPerFrame;
    const uint32_t bytes = std::min(buffer->mAudioDataByteSize, buffer->mAudioDataBytesCapacity);
    const size_t frames = bytesPerFrame > 0 ? bytes / static_cast<uint32_t>(bytesPerFrame) : 0;
    if (frames == 0 || !self->m_recording) {
        return;
    }
    self->m_queue.push(buffer->mAudioData, frames, queue->format().channels);
    queue->enqueueBuffer(buffer);
}

}  // namespace cc
