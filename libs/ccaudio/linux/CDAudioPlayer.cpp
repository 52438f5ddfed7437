/*
 * Streams one sound file to an OpenAL source through four reused buffers. Opening loads the whole
 * file, checks it and claims the source; playing starts a worker thread that wakes about every 20
 * ms to take back finished buffers, refill them from the decoder and notice the end. While that
 * worker runs, mutex_ guards the decoder, the queue and the playback state it shares with the
 * calling thread. The decoder runs ahead of what is heard, so the queue records each buffer's
 * first file frame and length, from which the audible position is worked out.
 */
#include "linux/CDAudioPlayer.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>

#include "CDConfig.h"
#include "CDSoundEngine.h"
#include "linux/CDSndFileStream.h"
#include "platform/CCCommon.h"

namespace ccaudio {

namespace {

// Makes a context current for this thread only, restoring the previous one.
class ThreadContext {
public:
    explicit ThreadContext(void* context) : m_previous(alcGetThreadContext())
    {
        // The initializer has already saved the old context, so replacing it here loses nothing.
        alcSetThreadContext(static_cast<ALCcontext*>(context));
    }
    ~ThreadContext() { alcSetThreadContext(m_previous); }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;

private:
    ALCcontext* m_previous;
};

// At 44100 Hz four buffers of 8192 frames hold about 743 ms, so a 20 ms poll leaves ample time to
// refill.
constexpr auto kServiceInterval = std::chrono::milliseconds(20);

}  // namespace

CDAudioPlayer::CDAudioPlayer() = default;

CDAudioPlayer* CDAudioPlayer::create(const std::string& fullPath, CDSoundEngine* output)
{
    CDAudioPlayer* player = new CDAudioPlayer();
    if (!player->open(fullPath, output)) {
        // A failed open may leave some members set; the destructor run by this release frees just
        // those.
        player->release();
        return nullptr;
    }
    return player;
}

bool CDAudioPlayer::open(const std::string& fullPath, CDSoundEngine* output)
{
    if (!output || !output->functioning() || !output->longSoundContext()) {
        cc::CCLog("audio: no output for music %s", fullPath.c_str());
        return false;
    }
    if (!file_.read(fullPath)) {
        return false;
    }
    // The stream only points into file_, so file_ must keep its bytes until sf_close.
    stream_ = new CDMemoryStream{file_.data(), static_cast<sf_count_t>(file_.size()), 0};
    SF_INFO info;
    SNDFILE* sf = CDOpenSndFile(stream_, &info);
    if (!sf) {
        cc::CCLog("audio: %s is not a decodable sound file (%s)", fullPath.c_str(), sf_strerror(nullptr));
        return false;
    }
    sndfile_ = sf;
    // Later code relies on these limits: the format choice knows only mono and stereo, and
    // currentTime and duration divide by rate_.
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames <= 0) {
        cc::CCLog("audio: %s has %d channels at %d Hz and %ld frames; cannot stream it", fullPath.c_str(),
                  info.channels, info.samplerate, static_cast<long>(info.frames));
        return false;
    }
    channels_ = info.channels;
    rate_ = info.samplerate;
    totalFrames_ = static_cast<long>(info.frames);
    format_ = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    pcm_.assign(static_cast<size_t>(kFramesPerBuffer) * channels_, 0);
    scratch_.assign(static_cast<size_t>(kFramesPerBuffer) * channels_, 0.0f);

    context_ = output->longSoundContext();
    ThreadContext scope(context_);
    // Clears any older error, so that the next check reports on alGenSources alone.
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        // Zero tells the destructor that there is no source to delete.
        source_ = 0;
        cc::CCLog("audio: no OpenAL source for music %s", fullPath.c_str());
        return false;
    }
    alGenBuffers(kBufferCount, buffers_);
    if (alGetError() != AL_NO_ERROR) {
        for (unsigned int& b : buffers_) {
            b = 0;
        }
        cc::CCLog("audio: no OpenAL buffers for music %s", fullPath.c_str());
        return false;
    }
    // All buffers start out free; fillQueue takes them from the end of this list.
    for (int i = 0; i < kBufferCount; ++i) {
        free_[i] = buffers_[i];
    }
    freeCount_ = kBufferCount;
    alSourcef(source_, AL_GAIN, volume_);
    engine_ = output;
    // The reference keeps the engine alive while its context is in use; the destructor gives it
    // back last.
    engine_->retain();
    return true;
}

CDAudioPlayer::~CDAudioPlayer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        // Joined without holding mutex_, because the worker needs the mutex to see quit_ and leave
        // its loop.
        worker_.join();
    }
    if (context_) {
        ThreadContext scope(context_);
        if (source_) {
            // Stop and detach come first: OpenAL refuses to delete a buffer that is still attached
            // to a source.
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
            alDeleteSources(1, &source_);
        }
        if (buffers_[0]) {
            alDeleteBuffers(kBufferCount, buffers_);
        }
        alGetError();
    }
    if (sndfile_) {
        // Closed before stream_ is deleted, since libsndfile reads through it.
        sf_close(sndfile_);
    }
    delete stream_;
    if (engine_) {
        engine_->release();
    }
}

// ---------------------------------------------------------------------------
// Queue (mutex_ held, context current)

bool CDAudioPlayer::fillBuffer(unsigned int buffer)
{
    if (ended_) {
        return false;
    }
    long startFrame = decodeFrame_;
    long got = 0;
    while (got < kFramesPerBuffer) {
        const sf_count_t n = CDReadShortFrames(sndfile_, channels_, pcm_.data() + got * channels_,
                                               kFramesPerBuffer - got, scratch_.data(), kFramesPerBuffer);
        if (n > 0) {
            got += static_cast<long>(n);
            decodeFrame_ += static_cast<long>(n);
            continue;
        }
        // End of the file (or a decode error). Loop only when this pass read something,
        // so that a file that yields nothing cannot spin.
        if (loopsLeft_ != 0 && decodeFrame_ > 0 && sf_seek(sndfile_, 0, SEEK_SET) == 0) {
            // A count of -1 is left alone and so repeats forever.
            if (loopsLeft_ > 0) {
                --loopsLeft_;
            }
            decodeFrame_ = 0;
            if (got == 0) {
                // The decoder stood exactly at the end when this buffer began, so its first frame
                // is frame 0 of the file.
                startFrame = 0;
            }
            continue;
        }
        ended_ = true;
        break;
    }
    if (got == 0) {
        return false;
    }
    alBufferData(buffer, format_, pcm_.data(), static_cast<ALsizei>(got * channels_ * sizeof(short)), rate_);
    alSourceQueueBuffers(source_, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        cc::CCLog("audio: music buffer could not be queued");
        // Marking the end stops further fills, so service winds playback down once the queue is
        // empty.
        ended_ = true;
        return false;
    }
    // First slot after the queued ones, wrapping round: head 3 with 2 queued gives slot 1. A free
    // buffer was needed to get here, so the slot is unused.
    const int slot = (queueHead_ + queueCount_) % kBufferCount;
    queueStart_[slot] = startFrame;
    queueFrames_[slot] = got;
    ++queueCount_;
    return true;
}

void CDAudioPlayer::fillQueue()
{
    // The buffer leaves the free list only after it was queued; on failure it stays there.
    while (freeCount_ > 0 && fillBuffer(free_[freeCount_ - 1])) {
        --freeCount_;
    }
}

// Returns all buffers to the free list but leaves the decoder where it is, ahead of the audible
// position. Callers therefore seek afterwards, and must read currentFrame beforehand if they want
// to keep the position.
void CDAudioPlayer::clearQueue()
{
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alGetError();
    for (int i = 0; i < kBufferCount; ++i) {
        free_[i] = buffers_[i];
    }
    freeCount_ = kBufferCount;
    queueHead_ = 0;
    queueCount_ = 0;
}

void CDAudioPlayer::seekFrame(long frame)
{
    // A position at or past the end starts over at 0 instead of clamping to the last frame.
    if (frame < 0 || frame >= totalFrames_) {
        frame = 0;
    }
    if (sf_seek(sndfile_, frame, SEEK_SET) < 0) {
        frame = 0;
        sf_seek(sndfile_, 0, SEEK_SET);
    }
    decodeFrame_ = frame;
    ended_ = false;
}

// Converts the source's offset, counted from the head of the queue, to a file frame by walking the
// queued buffers. With buffers starting at 0 and 8192, offset 10000 passes the first and leaves
// 1808, giving 8192 + 1808 = 10000. With an empty queue the decoder position is the answer.
long CDAudioPlayer::currentFrame()
{
    if (queueCount_ == 0) {
        return decodeFrame_;
    }
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    long remaining = offset;
    for (int i = 0; i < queueCount_; ++i) {
        const int slot = (queueHead_ + i) % kBufferCount;
        if (remaining < queueFrames_[slot]) {
            return queueStart_[slot] + remaining;
        }
        remaining -= queueFrames_[slot];
    }
    return decodeFrame_;
}

void CDAudioPlayer::service()
{
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && queueCount_ > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        // OpenAL hands buffers back in the order they were queued, so moving the head keeps the
        // slots in step.
        queueHead_ = (queueHead_ + 1) % kBufferCount;
        --queueCount_;
        free_[freeCount_++] = buffer;
    }
    // Refilled before the state check, so a source that ran dry has new data to restart with.
    fillQueue();
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        return;
    }
    if (queueCount_ > 0) {
        alSourcePlay(source_);  // ran dry while the worker was late
    } else if (ended_) {
        // Everything queued was heard and nothing is left to decode: rewind and restore the loop
        // count, so the next play starts afresh.
        clearQueue();
        seekFrame(0);
        loopsLeft_ = numberOfLoops_;
        state_ = State::Stopped;
        finished_.store(true);
    }
    alGetError();
}

void CDAudioPlayer::run()
{
    // The context is set for the thread's whole life, since service and its helpers expect it
    // current.
    alcSetThreadContext(static_cast<ALCcontext*>(context_));
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        if (state_ == State::Playing) {
            service();
            // Both waits release mutex_, letting the other thread pause, seek or stop in between;
            // the loop then checks quit_ and state_ again.
            wake_.wait_for(lock, kServiceInterval);
        } else {
            wake_.wait(lock);
        }
    }
    lock.unlock();
    alcSetThreadContext(nullptr);
}

// ---------------------------------------------------------------------------
// Main-thread operations

bool CDAudioPlayer::prepareToPlay()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ThreadContext scope(context_);
    if (queueCount_ == 0) {
        fillQueue();
    }
    return queueCount_ > 0;
}

bool CDAudioPlayer::play()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ == State::Playing) {
            return true;
        }
        ThreadContext scope(context_);
        if (queueCount_ == 0) {
            // After the end was reached, an empty queue could not be refilled without rewinding.
            if (ended_) {
                seekFrame(0);
            }
            fillQueue();
        }
        if (queueCount_ == 0) {
            return false;
        }
        alGetError();
        alSourcePlay(source_);
        if (alGetError() != AL_NO_ERROR) {
            cc::CCLog("audio: music source does not play");
            return false;
        }
        state_ = State::Playing;
        quit_ = false;
    }
    // The thread survives pause and the natural end of the file, so often the notify below is
    // enough; after stop a new one is needed.
    if (!worker_.joinable()) {
        worker_ = std::thread(&CDAudioPlayer::run, this);
    }
    wake_.notify_all();
    return true;
}

void CDAudioPlayer::pause()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::Playing) {
        return;
    }
    ThreadContext scope(context_);
    // The queue stays in place, so play continues from the same sample.
    alSourcePause(source_);
    state_ = State::Paused;
}

void CDAudioPlayer::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ThreadContext scope(context_);
    // Read before clearQueue: the listener may be at frame 5000 while the decoder is already at
    // 32768.
    const long frame = currentFrame();
    clearQueue();
    seekFrame(frame);
    state_ = State::Stopped;
    quit_ = false;
}

bool CDAudioPlayer::isPlaying() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Playing;
}

float CDAudioPlayer::volume() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
}

void CDAudioPlayer::setVolume(float volume)
{
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = volume < 0.0f ? 0.0f : volume;
    ThreadContext scope(context_);
    alSourcef(source_, AL_GAIN, volume_);
}

int CDAudioPlayer::numberOfLoops() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return numberOfLoops_;
}

void CDAudioPlayer::setNumberOfLoops(int loops)
{
    std::lock_guard<std::mutex> lock(mutex_);
    numberOfLoops_ = loops < -1 ? -1 : loops;
    // Changing the count also restarts it for the playback in progress.
    loopsLeft_ = numberOfLoops_;
    if (loopsLeft_ != 0 && ended_ && decodeFrame_ > 0) {
        ended_ = false;  // the decoder sits at the end of the file: the next fill loops
    }
}

double CDAudioPlayer::currentTime()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ThreadContext scope(context_);
    return static_cast<double>(currentFrame()) / rate_;
}

void CDAudioPlayer::setCurrentTime(double seconds)
{
    std::lock_guard<std::mutex> lock(mutex_);
    ThreadContext scope(context_);
    // clearQueue stops the source, so a playing one must be refilled and started again; otherwise
    // the next play does the filling.
    const bool playing = state_ == State::Playing;
    clearQueue();
    seekFrame(seconds > 0.0 ? static_cast<long>(seconds * rate_) : 0);
    if (playing) {
        fillQueue();
        alSourcePlay(source_);
        alGetError();
    }
}

double CDAudioPlayer::duration() const
{
    // Needs no lock: both values are fixed once open succeeds.
    return static_cast<double>(totalFrames_) / rate_;
}

}  // namespace ccaudio
