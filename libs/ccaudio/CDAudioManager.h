#pragma once
// The one owner of the game's audio: chooses the audio mode, creates the
// sound-effect engine, keeps two long-sound channels (channel 0 is the
// background music) and restores audio after an interruption. Main thread,
// except creation, which is locked so that the asynchronous initialiser and the
// main thread cannot create two managers.

#include <string>

#include "cocoa/CCObject.h"

namespace ccaudio {

class CDAudioPlayer;
class CDLongAudioSource;
class CDSoundEngine;

// Audio modes.
enum {
    kCDModeEffectsOnly = 0,          // ambient; no music
    kCDModeEffectsAndMusic = 1,      // solo ambient; music
    kCDModeMusicIfNoOtherAudio = 2,  // music unless other audio played at creation
    kCDModeMediaPlayback = 3,        // playback; music
    kCDModePlayAndRecord = 4,        // play and record; music
};

// Shared manager states.
enum {
    kCDManagerNotCreated = 0,
    kCDManagerCreating = 1,
    kCDManagerCreated = 2,
};

// What resigning active does to the channels.
enum {
    kCDResignKeepPlaying = 0,
    kCDResignPauseAndResume = 1,  // stop, then play again from the same place
    kCDResignStop = 2,
};

// Told about a channel's file and end of playback.
class CDLongAudioSourceDelegate {
public:
    virtual ~CDLongAudioSourceDelegate() {}
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) { (void)source; }
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource* source) { (void)source; }
};

// One long-sound channel: a file streamed by a player, with volume, mute, loop count.
// A file that cannot be opened leaves the channel without a player: play, pause
// and volume then have no effect.
class CDLongAudioSource : public cc::CCObject {
public:
    // Players play on output's device; output is retained.
    explicit CDLongAudioSource(CDSoundEngine* output);
    ~CDLongAudioSource() override;

    // A new path opens a new player. The loaded path again returns to the start of
    // the file without changing whether it plays.
    void load(const std::string& path);
    // Nothing while disabled.
    void play();
    void stop();
    void pause();
    // Back to the start, playing.
    void rewind();
    // Nothing when stopped.
    void resume();
    bool isPlaying();

    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    // Disabling pauses the channel at the start of its file.
    void setEnabled(bool enabled);
    int numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int loops);

    CDAudioPlayer* audioSourcePlayer() const { return audioSourcePlayer_; }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    CDLongAudioSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool backgroundMusic) { backgroundMusic_ = backgroundMusic; }
    bool paused() const { return paused_; }
    bool stopped() const { return stopped_; }
    int state() const { return state_; }

    // Player events.
    void audioPlayerDidFinishPlaying();
    void audioPlayerBeginInterruption() {}
    void audioPlayerEndInterruption();
    // Passes on a finished player on the calling (main) thread.
    void deliverPlayerEvents();

private:
    friend class CDAudioManager;

    CDAudioPlayer* audioSourcePlayer_ = nullptr;
    std::string audioSourceFilePath_;
    int numberOfLoops_ = 0;
    float volume_ = 1.0f;
    CDLongAudioSourceDelegate* delegate_ = nullptr;
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool paused_ = false;
    bool stopped_ = false;
    bool systemPaused_ = false;
    double systemPauseLocation_ = 0.0;
    int state_ = 0;  // 0 nothing loaded, 1 loaded
    CDSoundEngine* output_;
};

class CDAudioManager : public cc::CCObject, public CDLongAudioSourceDelegate {
public:
    // Created on first call, under a lock, in the configured mode (2 when none).
    static CDAudioManager* sharedManager();
    static int sharedManagerState();
    // Mode for the first creation.
    static void configure(int mode);
    // When nothing was created yet: configures the mode and creates the manager on a
    // worker thread, joined by end.
    static void initAsynchronously(int mode);
    // Releases the shared manager.
    static void end();

    explicit CDAudioManager(int mode);
    ~CDAudioManager() override;

    void setMode(int mode);
    int mode() const { return _mode; }
    const char* audioSessionCategory() const { return _audioSessionCategory; }
    bool audioSessionSetCategory(const char* category);
    bool audioSessionSetActive(bool active);
    bool isOtherAudioPlaying();
    bool isDeviceMuted();

    void preloadBackgroundMusic(const std::string& filePath);
    // Loops forever with loop; plays only when music is allowed and not muted.
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void rewindBackgroundMusic();
    // Only when music is allowed, not muted and the channel is paused.
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }

    // Null for an index other than 0 or 1.
    CDLongAudioSource* audioSourceForChannel(int channel);
    CDLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);

    bool mute() const { return _mute; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Called with this manager on the main thread when the background music ends.
    // The listener is not retained: clear it before the listener dies.
    void setBackgroundMusicCompletionListener(cc::CCObject* listener, cc::SEL_CallFuncO selector);
    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) override;
    // Frame step while a completion listener is set: passes on finished players.
    void pollChannels(float dt);

    void setResignBehavior(int behavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler();
    bool interrupted() const { return _interrupted; }

    CDSoundEngine* soundEngine() const { return soundEngine_; }

private:
    CDSoundEngine* soundEngine_ = nullptr;
    CDLongAudioSource* backgroundMusic_ = nullptr;
    CDLongAudioSource* audioSourceChannels_[2] = {nullptr, nullptr};
    const char* _audioSessionCategory = "";
    bool _audioWasPlayingAtStartup = false;
    int _mode = kCDModeMusicIfNoOtherAudio;
    cc::SEL_CallFuncO backgroundMusicCompletionSelector = nullptr;
    cc::CCObject* backgroundMusicCompletionListener = nullptr;
    bool willPlayBackgroundMusic_ = false;
    bool _mute = false;
    bool _resigned = false;
    bool _interrupted = false;
    bool _audioSessionActive = false;
    bool enabled_ = true;
    bool _isObservingAppEvents = false;
    int _resignBehavior = kCDResignKeepPlaying;
    bool polling_ = false;
};

}  // namespace ccaudio
