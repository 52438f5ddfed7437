#pragma once
// Plays one long sound file in place of the iOS audio player: the file is read
// through the file layer (packed ".vxzpk" files too), decoded by libsndfile on a
// worker thread and queued on an OpenAL source of the engine's long-sound
// context. Offers volume, loop count, pause, resume and seeking; the end of the
// file is reported through takeFinishedEvent. No rate control or metering.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cocoa/CCObject.h"
#include "linux/CDAudioDecoder.h"

struct sf_private_tag;

namespace ccaudio {

class CDSoundEngine;
struct CDMemoryStream;

class CDAudioPlayer : public cc::CCObject {
public:
    // A new player (one reference, owned by the caller) on the engine's device, or
    // null with a console line when the engine has no long-sound context or the
    // file cannot be read or decoded (1 or 2 channels required).
    static CDAudioPlayer* create(const std::string& fullPath, CDSoundEngine* output);
    // Stops playback and joins the worker thread.
    ~CDAudioPlayer() override;

    // Decodes the first buffers so that play starts at once.
    bool prepareToPlay();
    // Starts or continues from the current position.
    bool play();
    void pause();
    // Stops and joins the worker; the position is kept.
    void stop();
    bool isPlaying() const;

    float volume() const;
    void setVolume(float volume);
    // -1 repeats forever; n plays the file n + 1 times.
    int numberOfLoops() const;
    void setNumberOfLoops(int loops);
    // Seconds from the start of the file.
    double currentTime();
    void setCurrentTime(double seconds);
    double duration() const;

    // True once after the file played to its end (playing then stops and the
    // position returns to 0). Main thread.
    bool takeFinishedEvent() { return finished_.exchange(false); }

private:
    enum class State { Stopped, Playing, Paused };
    static constexpr int kBufferCount = 4;
    static constexpr int kFramesPerBuffer = 8192;

    CDAudioPlayer();
    bool open(const std::string& fullPath, CDSoundEngine* output);
    void run();
    // The rest expect mutex_ held and the long-sound context current on this thread.
    bool fillBuffer(unsigned int buffer);
    void fillQueue();
    void service();
    void clearQueue();
    void seekFrame(long frame);
    long currentFrame();

    CDSoundEngine* engine_ = nullptr;
    void* context_ = nullptr;
    CDFileBytes file_;
    CDMemoryStream* stream_ = nullptr;
    sf_private_tag* sndfile_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
    long totalFrames_ = 0;
    int format_ = 0;
    std::vector<short> pcm_;       // one buffer of decoded frames, reused
    std::vector<float> scratch_;  // decoder output before conversion, reused

    unsigned int source_ = 0;
    unsigned int buffers_[kBufferCount] = {};
    unsigned int free_[kBufferCount] = {};
    int freeCount_ = 0;
    // Queued buffers in play order: first frame in the file and frame count.
    long queueStart_[kBufferCount] = {};
    long queueFrames_[kBufferCount] = {};
    int queueHead_ = 0;
    int queueCount_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread worker_;
    bool quit_ = false;
    State state_ = State::Stopped;
    bool ended_ = false;  // decoder reached the last end of the file
    long decodeFrame_ = 0;
    int numberOfLoops_ = 0;
    int loopsLeft_ = 0;
    float volume_ = 1.0f;
    std::atomic<bool> finished_{false};
};

}  // namespace ccaudio
