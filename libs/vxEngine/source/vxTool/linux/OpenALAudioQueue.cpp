// OpenAL Soft in place of the iOS audio input and output queues for voice
// messages: capture through alcCaptureOpenDevice, playback through a
// streaming source on a device of its own. No audio session categories.
//
// Index: OpenALInputQueue, OpenALOutputQueue, factories.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <future>
#include <thread>

#include "platform/CCCommon.h"
#include "vxTool/AudioQueue.h"

namespace cc {

namespace {

constexpr int kPollMs = 5;

// ---------------------------------------------------------------- capture

// Polls the capture device and fills the oldest enqueued buffer once a whole
// buffer of samples is there. Mono when the device allows it, else stereo.
class OpenALInputQueue : public AudioQueue {
public:
    OpenALInputQueue(ALCdevice* device, const AudioStreamFormat& format, Callback callback, void* user)
        : AudioQueue(format, callback, user), m_device(device)
    {
    }

    ~OpenALInputQueue() override
    {
        stop();
        alcCaptureCloseDevice(m_device);
    }

    bool start() override
    {
        if (m_thread.joinable()) {
            return true;
        }
        alcCaptureStart(m_device);
        if (alcGetError(m_device) != ALC_NO_ERROR) {
            CCLog("voice: the capture device does not start");
            return false;
        }
        m_thread = std::thread(&OpenALInputQueue::run, this);
        return true;
    }

    void stop() override
    {
        if (!m_thread.joinable()) {
            return;
        }
        requestStop();
        m_thread.join();
        alcCaptureStop(m_device);
        resetQueue();
    }

private:
    void run()
    {
        const int bytesPerFrame = format().bytesPerFrame;
        AudioQueueBuffer* pending = nullptr;
        while (!stopRequested()) {
            if (!pending) {
                pending = takeEnqueued();
                if (!pending) {
                    waitForWork(50);
                    continue;
                }
            }
            const ALCsizei frames = static_cast<ALCsizei>(pending->mAudioDataBytesCapacity / bytesPerFrame);
            ALCint available = 0;
            alcGetIntegerv(m_device, ALC_CAPTURE_SAMPLES, 1, &available);
            if (available < frames) {
                pause(kPollMs);
                continue;
            }
            alcCaptureSamples(m_device, pending->mAudioData, frames);
            pending->mAudioDataByteSize = static_cast<uint32_t>(frames * bytesPerFrame);
            complete(pending);
            pending = nullptr;
        }
    }

    ALCdevice* m_device;
    std::thread m_thread;
};

// ---------------------------------------------------------------- playback

// One streaming source whose AL buffers mirror the queue's buffers. Every AL
// call runs on the queue's thread with the device's context made current for
// that thread only, so the effects engine's context is left alone.
class OpenALOutputQueue : public AudioQueue {
public:
    OpenALOutputQueue(ALCdevice* device, ALCcontext* context, PFNALCSETTHREADCONTEXTPROC setThreadContext,
                      const AudioStreamFormat& format, Callback callback, void* user)
        : AudioQueue(format, callback, user), m_device(device), m_context(context), m_setThreadContext(setThreadContext)
    {
    }

    ~OpenALOutputQueue() override
    {
        stop();
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }

    bool start() override
    {
        if (m_thread.joinable()) {
            return true;
        }
        std::promise<bool> ready;
        std::future<bool> started = ready.get_future();
        m_thread = std::thread(&OpenALOutputQueue::run, this, &ready);
        if (!started.get()) {
            m_thread.join();
            resetQueue();
            return false;
        }
        return true;
    }

    void stop() override
    {
        if (!m_thread.joinable()) {
            return;
        }
        requestStop();
        m_thread.join();
        resetQueue();
    }

private:
    // ready: set once the source exists (true) or cannot be made (false).
    void run(std::promise<bool>* ready)
    {
        if (!m_setThreadContext(m_context)) {
            CCLog("voice: the playback context cannot be made current");
            ready->set_value(false);
            return;
        }
        ALuint source = 0;
        ALuint names[kMaxBuffers] = {};
        alGetError();
        alGenSources(1, &source);
        alGenBuffers(kMaxBuffers, names);
        if (alGetError() != AL_NO_ERROR) {
            CCLog("voice: no playback source");
            if (alIsSource(source)) {
                alDeleteSources(1, &source);
            }
            alDeleteBuffers(kMaxBuffers, names);
            m_setThreadContext(nullptr);
            ready->set_value(false);
            return;
        }
        ready->set_value(true);
        const ALenum alFormat = format().channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        int queued = 0;
        // Each pass: hand back what has played, queue what was refilled, and
        // restart the source at once if it ran dry. A stopped source counts
        // every queued buffer as processed, so buffers are never queued onto
        // a stopped source without playing it in the same pass.
        while (!stopRequested()) {
            ALint processed = 0;
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            for (ALint i = 0; i < processed; ++i) {
                ALuint name = 0;
                alSourceUnqueueBuffers(source, 1, &name);
                --queued;
                for (int b = 0; b < bufferCount(); ++b) {
                    if (names[b] == name) {
                        complete(bufferAt(b));
                        break;
                    }
                }
            }

            for (int n = 0; n < kMaxBuffers; ++n) {
                AudioQueueBuffer* buffer = takeEnqueued();
                if (!buffer) {
                    break;
                }
                if (buffer->mAudioDataByteSize < static_cast<uint32_t>(format().bytesPerFrame)) {
                    complete(buffer);
                    continue;
                }
                const ALuint name = names[buffer->mIndex];
                alBufferData(name, alFormat, buffer->mAudioData, static_cast<ALsizei>(buffer->mAudioDataByteSize),
                             format().sampleRate);
                alSourceQueueBuffers(source, 1, &name);
                ++queued;
            }

            if (queued > 0) {
                ALint state = AL_STOPPED;
                alGetSourcei(source, AL_SOURCE_STATE, &state);
                if (state != AL_PLAYING) {
                    alSourcePlay(source);
                }
                pause(kPollMs);
            } else {
                waitForWork(-1);
            }
        }
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        alDeleteBuffers(kMaxBuffers, names);
        m_setThreadContext(nullptr);
    }

    ALCdevice* m_device;
    ALCcontext* m_context;
    PFNALCSETTHREADCONTEXTPROC m_setThreadContext;
    std::thread m_thread;
};

}  // namespace

// ---------------------------------------------------------------- factories

std::unique_ptr<AudioQueue> NewPlatformAudioInputQueue(int sampleRate, AudioQueue::Callback callback, void* user)
{
    // Room for one second in the device's ring.
    const ALCsizei ringFrames = sampleRate;
    AudioStreamFormat format = {sampleRate, 1, 2};
    ALCdevice* device = alcCaptureOpenDevice(nullptr, static_cast<ALCuint>(sampleRate), AL_FORMAT_MONO16, ringFrames);
    if (!device) {
        format = {sampleRate, 2, 4};
        device = alcCaptureOpenDevice(nullptr, static_cast<ALCuint>(sampleRate), AL_FORMAT_STEREO16, ringFrames);
    }
    if (!device) {
        CCLog("voice: no audio capture device, recording is not possible");
        return nullptr;
    }
    return std::unique_ptr<AudioQueue>(new OpenALInputQueue(device, format, callback, user));
}

std::unique_ptr<AudioQueue> NewPlatformAudioOutputQueue(const AudioStreamFormat& format,
                                                        AudioQueue::Callback callback, void* user)
{
    if (format.channels < 1 || format.channels > 2 || format.sampleRate <= 0) {
        CCLog("voice: unsupported playback format");
        return nullptr;
    }
    if (!alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) {
        CCLog("voice: OpenAL lacks thread-local contexts, no voice playback");
        return nullptr;
    }
    auto setThreadContext =
        reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    if (!setThreadContext) {
        CCLog("voice: OpenAL lacks thread-local contexts, no voice playback");
        return nullptr;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        CCLog("voice: no audio output device");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        CCLog("voice: cannot create a playback context");
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<AudioQueue>(
        new OpenALOutputQueue(device, context, setThreadContext, format, callback, user));
}

}  // namespace cc
