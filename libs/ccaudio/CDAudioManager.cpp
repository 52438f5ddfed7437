/*
 * Plays long sounds on two channels beside a sound-effect engine and ties them to the audio
 * session and the OpenAL context. Requests go down from the manager to a channel and on to its
 * player, while the end of a sound comes back by polling: the channel asks its player, tells its
 * delegate, and the manager calls the listener. The shared manager is built under a mutex, either
 * by the first caller or by a worker thread, and is taken down by end. Resigning and interruption
 * save state that their counterparts use to restore playback, so those calls work in pairs.
 */
#include "CDAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "CDConfig.h"
#include "CDSoundEngine.h"
#include "linux/CDAudioPlayer.h"
#include "linux/CDAudioSession.h"
#include "linux/CDUtilities.h"

namespace ccaudio {

namespace {

// Guards the shared pointer and the configured mode. The manager is constructed while this is held
// and the mutex is not recursive, so nothing the constructor runs may call sharedManager or
// configure.
std::mutex g_managerMutex;
CDAudioManager* g_sharedManager = nullptr;
int g_configuredMode = kCDModeMusicIfNoOtherAudio;
bool g_configured = false;
// Atomic so that the state can be read without waiting for a creation that holds the mutex.
std::atomic<int> g_managerState{kCDManagerNotCreated};
// Must be joined before it is assigned again or destroyed: std::thread terminates the program if
// it is still joinable then.
std::thread g_initThread;

// Ten retries 500 ms apart can hold the calling thread for about five seconds.
constexpr int kSessionRetries = 10;
constexpr auto kSessionRetryDelay = std::chrono::milliseconds(500);

}  // namespace

// ---------------------------------------------------------------------------
// CDLongAudioSource

CDLongAudioSource::CDLongAudioSource(CDSoundEngine* output) : output_(output)
{
    if (output_) {
        output_->retain();
    }
}

// The player goes before the engine reference, since it plays on that engine's device.
CDLongAudioSource::~CDLongAudioSource()
{
    CC_SAFE_RELEASE(audioSourcePlayer_);
    if (output_) {
        output_->release();
    }
}

// Loading "a" and then "a" again only seeks to 0; loading "b" drops the old player and opens
// another. state_ becomes 1 even when no player could be made, so the same path again does not
// open the file a second time.
void CDLongAudioSource::load(const std::string& path)
{
    if (state_ == 1 && path == audioSourceFilePath_) {
        // Same file: back to its start; a playing channel keeps playing.
        if (audioSourcePlayer_) {
            audioSourcePlayer_->setCurrentTime(0.0);
        }
    } else {
        CC_SAFE_RELEASE_NULL(audioSourcePlayer_);
        audioSourceFilePath_ = path;
        const std::string fullPath = CDUtilities::fullPathFromRelativePath(path);
        audioSourcePlayer_ = CDAudioPlayer::create(fullPath, output_);
        if (audioSourcePlayer_) {
            audioSourcePlayer_->prepareToPlay();
            if (delegate_) {
                delegate_->cdAudioSourceFileDidChange(this);
            }
        }
    }
    if (audioSourcePlayer_) {
        // A new player knows nothing of the channel's settings, so the stored volume and loop
        // count are handed over on each load. Mute is volume 0 and leaves volume_ intact.
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
    }
    state_ = 1;
}

void CDLongAudioSource::play()
{
    if (!enabled_) {
        return;
    }
    systemPaused_ = false;
    paused_ = false;
    stopped_ = false;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->play();
    }
}

// systemPaused_ is deliberately not touched: applicationWillResignActive sets it just before
// calling stop and needs it when the application returns.
void CDLongAudioSource::stop()
{
    paused_ = false;
    stopped_ = true;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->stop();
    }
}

// paused_ is set even without a player; resumeBackgroundMusic goes by this flag.
void CDLongAudioSource::pause()
{
    paused_ = true;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->pause();
    }
}

void CDLongAudioSource::rewind()
{
    paused_ = false;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->setCurrentTime(0.0);
        audioSourcePlayer_->play();
    }
    // Clearing the flag lets a later pause and resume work after a stop; resume refuses while it
    // is set.
    stopped_ = false;
}

void CDLongAudioSource::resume()
{
    if (stopped_) {
        return;
    }
    paused_ = false;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->play();
    }
}

bool CDLongAudioSource::isPlaying()
{
    if (state_ == 0 || !audioSourcePlayer_) {
        return false;
    }
    return audioSourcePlayer_->isPlaying();
}

// The value is kept even when the player is not told. Setting 0.5 while muted leaves the player at
// 0, and unmuting then sends 0.5.
void CDLongAudioSource::setVolume(float volume)
{
    volume_ = volume;
    if (state_ == 1 && !mute_ && audioSourcePlayer_) {
        audioSourcePlayer_->setVolume(volume);
    }
}

void CDLongAudioSource::setMute(bool mute)
{
    if (mute == mute_) {
        return;
    }
    mute_ = mute;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
    }
}

// Disabling pauses and then seeks to the start. Enabling only lifts the bar on play; it does not
// restart the sound.
void CDLongAudioSource::setEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled_) {
        pause();
        if (audioSourcePlayer_) {
            audioSourcePlayer_->setCurrentTime(0.0);
        }
    }
}

void CDLongAudioSource::setNumberOfLoops(int loops)
{
    if (audioSourcePlayer_) {
        audioSourcePlayer_->setNumberOfLoops(loops);
    }
    numberOfLoops_ = loops;
}

void CDLongAudioSource::audioPlayerDidFinishPlaying()
{
    if (delegate_) {
        delegate_->cdAudioSourceDidFinishPlaying(this);
    }
}

// The music channel stays silent if the shared manager's mode rules out music; the other channel
// skips that test.
void CDLongAudioSource::audioPlayerEndInterruption()
{
    if (backgroundMusic_ && g_sharedManager && !g_sharedManager->willPlayBackgroundMusic()) {
        return;
    }
    if (audioSourcePlayer_) {
        audioSourcePlayer_->play();
    }
}

// The delegate runs on whichever thread calls this, which is the scheduler's when it comes through
// pollChannels.
void CDLongAudioSource::deliverPlayerEvents()
{
    if (audioSourcePlayer_ && audioSourcePlayer_->takeFinishedEvent()) {
        audioPlayerDidFinishPlaying();
    }
}

// ---------------------------------------------------------------------------
// CDAudioManager: shared instance

CDAudioManager* CDAudioManager::sharedManager()
{
    std::lock_guard<std::mutex> lock(g_managerMutex);
    if (!g_sharedManager) {
        // The state turns to created only after the constructor has returned, so a reader never
        // sees it for a half-built manager.
        g_sharedManager = new CDAudioManager(g_configured ? g_configuredMode : kCDModeMusicIfNoOtherAudio);
        g_managerState.store(kCDManagerCreated);
    }
    return g_sharedManager;
}

int CDAudioManager::sharedManagerState()
{
    return g_managerState.load();
}

void CDAudioManager::configure(int mode)
{
    std::lock_guard<std::mutex> lock(g_managerMutex);
    g_configuredMode = mode;
    g_configured = true;
}

void CDAudioManager::initAsynchronously(int mode)
{
    int expected = kCDManagerNotCreated;
    // Only the caller that moves the state from not created to creating goes on. Later calls
    // return at once and their mode is ignored.
    if (!g_managerState.compare_exchange_strong(expected, kCDManagerCreating)) {
        return;
    }
    // The mode is stored before the thread starts. If another thread reaches sharedManager first,
    // it creates the manager in this mode and the worker just finds it.
    configure(mode);
    if (g_initThread.joinable()) {
        g_initThread.join();
    }
    g_initThread = std::thread([] { sharedManager(); });
}

void CDAudioManager::end()
{
    // Joined before the mutex is taken: the worker needs that mutex in sharedManager, so waiting
    // for it with the lock held would deadlock.
    if (g_initThread.joinable()) {
        g_initThread.join();
    }
    CDAudioManager* manager = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_managerMutex);
        manager = g_sharedManager;
        g_sharedManager = nullptr;
        // Allows a later creation. The configured mode is kept and applies to it unless configure
        // is called again.
        g_managerState.store(kCDManagerNotCreated);
    }
    if (manager) {
        // The scheduler holds a reference while a completion listener is set.
        manager->setBackgroundMusicCompletionListener(nullptr, nullptr);
        manager->release();
    }
}

// ---------------------------------------------------------------------------
// CDAudioManager: instance

CDAudioManager::CDAudioManager(int mode)
{
    _mode = mode;
    _mute = false;
    _resigned = false;
    _interrupted = false;
    _audioSessionActive = false;
    enabled_ = true;
    // Comes before the engine is created, so that in mode 2 the question about other audio is
    // asked before this manager has an engine of its own.
    setMode(mode);

    soundEngine_ = new CDSoundEngine();
    soundEngine_->init();
    // The handler captures this without a reference, so the destructor has to clear it before the
    // engine is released.
    soundEngine_->setNotificationHandler([this](const char* name) {
        if (strcmp(name, kCDN_BadAlContext) == 0) {
            badAlContextHandler();
        }
    });

    // Only channel 0 is marked as music and given the manager as delegate, so only its end reaches
    // the completion listener by default.
    for (int i = 0; i < 2; ++i) {
        audioSourceChannels_[i] = new CDLongAudioSource(soundEngine_);
        audioSourceChannels_[i]->setBackgroundMusic(i == 0);
    }
    backgroundMusic_ = audioSourceChannels_[0];
    backgroundMusic_->setDelegate(this);
}

CDAudioManager::~CDAudioManager()
{
    stopBackgroundMusic();
    soundEngine_->setNotificationHandler(nullptr);
    // Channels first: their players stream on the engine's device.
    for (CDLongAudioSource*& channel : audioSourceChannels_) {
        // The delegate is a plain pointer and a channel retained elsewhere may outlive the
        // manager, so it is cleared before the release.
        channel->setDelegate(nullptr);
        channel->release();
        channel = nullptr;
    }
    backgroundMusic_ = nullptr;
    soundEngine_->release();
    soundEngine_ = nullptr;
    audioSessionSetActive(false);
}

void CDAudioManager::setMode(int mode)
{
    _mode = mode;
    switch (mode) {
    case kCDModeEffectsOnly:
        _audioSessionCategory = kCDAudioSessionCategoryAmbient;
        willPlayBackgroundMusic_ = false;
        break;
    case kCDModeEffectsAndMusic:
        _audioSessionCategory = kCDAudioSessionCategorySoloAmbient;
        willPlayBackgroundMusic_ = true;
        break;
    case kCDModeMediaPlayback:
        _audioSessionCategory = kCDAudioSessionCategoryPlayback;
        willPlayBackgroundMusic_ = true;
        break;
    case kCDModePlayAndRecord:
        _audioSessionCategory = kCDAudioSessionCategoryPlayAndRecord;
        willPlayBackgroundMusic_ = true;
        break;
    default:
        // Reached by mode 2 and by unknown values. applicationDidBecomeActive calls setMode again,
        // so the choice is made anew on each return, not just at creation.
        if (isOtherAudioPlaying()) {
            _audioSessionCategory = kCDAudioSessionCategoryAmbient;
            willPlayBackgroundMusic_ = false;
        } else {
            _audioSessionCategory = kCDAudioSessionCategorySoloAmbient;
            willPlayBackgroundMusic_ = true;
        }
        break;
    }
    audioSessionSetCategory(_audioSessionCategory);
}

bool CDAudioManager::audioSessionSetCategory(const char* category)
{
    return CDAudioSession::setCategory(category);
}

bool CDAudioManager::audioSessionSetActive(bool active)
{
    if (!CDAudioSession::setActive(active)) {
        return false;
    }
    // Changes only on success; after a refusal the flag still shows the last accepted request.
    _audioSessionActive = active;
    return true;
}

bool CDAudioManager::isOtherAudioPlaying()
{
    return CDAudioSession::isOtherAudioPlaying();
}

bool CDAudioManager::isDeviceMuted()
{
    const char* route = CDAudioSession::currentRoute();
    // A null or empty route counts as muted.
    return !route || !*route;
}

// ---------------------------------------------------------------------------
// Music

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath)
{
    backgroundMusic_->load(filePath);
}

// The file is loaded and its loop count set even when music may not sound, so the channel is ready
// for a later play. A loop count of -1 repeats without end, 0 plays once.
void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop)
{
    backgroundMusic_->load(filePath);
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    if (willPlayBackgroundMusic_ && !_mute) {
        backgroundMusic_->play();
    }
}

void CDAudioManager::stopBackgroundMusic()
{
    backgroundMusic_->stop();
}

void CDAudioManager::pauseBackgroundMusic()
{
    backgroundMusic_->pause();
}

void CDAudioManager::rewindBackgroundMusic()
{
    backgroundMusic_->rewind();
}

void CDAudioManager::resumeBackgroundMusic()
{
    if (!willPlayBackgroundMusic_ || _mute || !backgroundMusic_->paused()) {
        return;
    }
    backgroundMusic_->resume();
}

bool CDAudioManager::isBackgroundMusicPlaying()
{
    return backgroundMusic_->isPlaying();
}

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel)
{
    return channel == 0 || channel == 1 ? audioSourceChannels_[channel] : nullptr;
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, int channel)
{
    CDLongAudioSource* source = audioSourceForChannel(channel);
    if (source) {
        source->load(filePath);
    }
    return source;
}

// Muting turns the channels' volume to 0 without pausing them, so a playing sound runs on unheard.
// Music requested during mute is loaded but not started, and unmuting does not start it.
void CDAudioManager::setMute(bool mute)
{
    if (mute == _mute) {
        return;
    }
    _mute = mute;
    soundEngine_->setMute(mute);
    for (CDLongAudioSource* channel : audioSourceChannels_) {
        channel->setMute(mute);
    }
}

void CDAudioManager::setEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    soundEngine_->setEnabled(enabled);
    for (CDLongAudioSource* channel : audioSourceChannels_) {
        channel->setEnabled(enabled);
    }
}

void CDAudioManager::setBackgroundMusicCompletionListener(cc::CCObject* listener, cc::SEL_CallFuncO selector)
{
    backgroundMusicCompletionListener = listener;
    backgroundMusicCompletionSelector = selector;
    const bool wanted = listener && selector;
    // The scheduler is touched only when polling has to start or end. Replacing one listener by
    // another keeps the existing schedule.
    if (wanted == polling_) {
        return;
    }
    cc::CCScheduler* scheduler = cc::CCDirector::sharedDirector()->getScheduler();
    if (wanted) {
        scheduler->scheduleSelector(schedule_selector(CDAudioManager::pollChannels), this, 0.0f, false);
    } else {
        scheduler->unscheduleSelector(schedule_selector(CDAudioManager::pollChannels), this);
    }
    polling_ = wanted;
}

// Both channels are asked; each reports to its own delegate, if it has one.
void CDAudioManager::pollChannels(float)
{
    for (CDLongAudioSource* channel : audioSourceChannels_) {
        channel->deliverPlayerEvents();
    }
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource*)
{
    if (backgroundMusicCompletionListener && backgroundMusicCompletionSelector) {
        (backgroundMusicCompletionListener->*backgroundMusicCompletionSelector)(this);
    }
}

// ---------------------------------------------------------------------------
// Application events and interruptions

void CDAudioManager::setResignBehavior(int behavior, bool autoHandle)
{
    // No application notifications are posted on this platform; the application
    // controller calls the three handlers below itself when it wants them.
    if (autoHandle && !_isObservingAppEvents) {
        _isObservingAppEvents = true;
    }
    _resignBehavior = behavior;
}

void CDAudioManager::applicationWillResignActive()
{
    audioSessionSetCategory(kCDAudioSessionCategoryAmbient);
    _resigned = true;
    switch (_resignBehavior) {
    case kCDResignStop:
        for (CDLongAudioSource* channel : audioSourceChannels_) {
            channel->stop();
        }
        break;
    case kCDResignPauseAndResume:
        for (CDLongAudioSource* channel : audioSourceChannels_) {
            // State and position are taken before stop. A channel playing at 12.5 s saves true and
            // 12.5 and is later sought there and played; a silent one saves false and is left
            // alone.
            channel->systemPaused_ = channel->isPlaying();
            channel->systemPauseLocation_ =
                channel->audioSourcePlayer_ ? channel->audioSourcePlayer_->currentTime() : 0.0;
            channel->stop();
        }
        break;
    default:
        break;
    }
}

void CDAudioManager::applicationDidBecomeActive()
{
    if (!_resigned) {
        return;
    }
    _resigned = false;
    // Puts back the category that resigning replaced with ambient, and settles
    // willPlayBackgroundMusic_ before the test below. If music is ruled out, neither channel is
    // restarted.
    setMode(_mode);
    if (_resignBehavior != kCDResignPauseAndResume || !willPlayBackgroundMusic_) {
        return;
    }
    for (CDLongAudioSource* channel : audioSourceChannels_) {
        if (channel->systemPaused_) {
            if (channel->audioSourcePlayer_) {
                channel->audioSourcePlayer_->setCurrentTime(channel->systemPauseLocation_);
            }
            // Follows the seek, so the sound continues from the saved place. An enabled channel
            // also clears systemPaused_ here.
            channel->play();
        }
    }
}

void CDAudioManager::applicationWillTerminate()
{
    stopBackgroundMusic();
}

void CDAudioManager::audioSessionInterrupted()
{
    if (_interrupted) {
        return;
    }
    _interrupted = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext()) {
        // Detaches the context without destroying it; the engine keeps it for audioSessionResumed.
        // Reading the error afterwards clears it, so a later check does not pick it up.
        alcMakeContextCurrent(nullptr);
        alcGetError(nullptr);
    }
}

void CDAudioManager::audioSessionResumed()
{
    if (!_interrupted) {
        return;
    }
    // Cleared before the retries, so a further call returns at once. The context is put back even
    // if the session could not be activated.
    _interrupted = false;
    bool active = audioSessionSetActive(true);
    for (int attempt = 0; !active && attempt < kSessionRetries; ++attempt) {
        std::this_thread::sleep_for(kSessionRetryDelay);
        active = audioSessionSetActive(true);
    }
    if (!alcGetCurrentContext() && soundEngine_->openALContext()) {
        alcMakeContextCurrent(static_cast<ALCcontext*>(soundEngine_->openALContext()));
    }
}

// Reached through the engine's notification. It recovers only when an interruption is pending and
// no context is current; otherwise the notice is ignored.
void CDAudioManager::badAlContextHandler()
{
    if (_interrupted && !alcGetCurrentContext()) {
        audioSessionResumed();
    }
}

}  // namespace ccaudio
