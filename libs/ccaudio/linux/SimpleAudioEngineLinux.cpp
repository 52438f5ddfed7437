/*
 * Forwards music calls to the audio manager and effect calls to the sound engine, with the buffer
 * manager turning file names into sound ids first. These three helpers are file-level pointers,
 * set when the singleton is built and cleared by end. The forwarding methods use them without a
 * null check, so sharedEngine must come first, and an engine pointer kept from before end must not
 * be used afterwards.
 */
#include "linux/SimpleAudioEngineLinux.h"

#include <mutex>

#include "CDAudioManager.h"
#include "CDBufferManager.h"
#include "CDConfig.h"
#include "CDSoundEngine.h"

namespace ccaudio {
namespace platform {

namespace {

// Guards only the singleton pointer; the three helper pointers below rely on use from one thread.
std::mutex g_engineMutex;
SimpleAudioEngine* g_sharedEngine = nullptr;
CDAudioManager* am = nullptr;
CDSoundEngine* soundEngine = nullptr;
CDBufferManager* bufferManager = nullptr;

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    std::lock_guard<std::mutex> lock(g_engineMutex);
    if (!g_sharedEngine) {
        // The constructor runs with the mutex held and must not call sharedEngine itself, as
        // std::mutex is not recursive.
        g_sharedEngine = new SimpleAudioEngine();
    }
    return g_sharedEngine;
}

SimpleAudioEngine::SimpleAudioEngine()
{
    // The order matters: the engine comes from the manager, and the buffer manager is built on the
    // engine.
    am = CDAudioManager::sharedManager();
    soundEngine = am->soundEngine();
    bufferManager = new CDBufferManager(soundEngine);
}

SimpleAudioEngine::~SimpleAudioEngine() = default;

void SimpleAudioEngine::end()
{
    SimpleAudioEngine* engine = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_engineMutex);
        engine = g_sharedEngine;
        // Detached under the lock but released after it, so the teardown does not run with the
        // mutex held.
        g_sharedEngine = nullptr;
    }
    am = nullptr;
    CDAudioManager::end();
    soundEngine = nullptr;
    CC_SAFE_RELEASE_NULL(bufferManager);
    if (engine) {
        engine->release();
    }
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath)
{
    am->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath)
{
    am->playBackgroundMusic(filePath, true);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop)
{
    am->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic()
{
    am->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    am->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    am->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    am->rewindBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    return am->isBackgroundMusicPlaying();
}

bool SimpleAudioEngine::willPlayBackgroundMusic()
{
    return am->willPlayBackgroundMusic();
}

unsigned int SimpleAudioEngine::playEffect(const std::string& filePath, bool loop)
{
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

unsigned int SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain)
{
    const int soundId = bufferManager->bufferForFile(filePath, true);
    // A negative id means the file gave no usable sound, so the engine is not asked to play it.
    if (soundId < 0) {
        return CD_RESULT_MUTE;
    }
    return soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(unsigned int handle)
{
    soundEngine->stopSound(handle);
}

void SimpleAudioEngine::pauseEffect(unsigned int handle)
{
    soundEngine->pauseSound(handle);
}

void SimpleAudioEngine::pauseAllEffects()
{
    soundEngine->pauseAllSounds();
}

void SimpleAudioEngine::resumeEffect(unsigned int handle)
{
    soundEngine->resumeSound(handle);
}

void SimpleAudioEngine::resumeAllEffects()
{
    soundEngine->resumeAllSounds();
}

void SimpleAudioEngine::stopAllEffects()
{
    soundEngine->stopAllSounds();
}

void SimpleAudioEngine::preloadEffect(const std::string& filePath)
{
    // The id is dropped, so a failed load is not reported to the caller here.
    bufferManager->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& filePath)
{
    bufferManager->releaseBufferForFile(filePath);
}

float SimpleAudioEngine::backgroundMusicVolume()
{
    // Music volume is kept by the manager's source for channel 0, not in this class.
    return am->audioSourceForChannel(0)->volume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    am->audioSourceForChannel(0)->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume()
{
    return soundEngine->masterGain();
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    soundEngine->setMasterGain(volume);
}

CDSoundSource* SimpleAudioEngine::soundSourceForFile(const std::string& filePath)
{
    const int soundId = bufferManager->bufferForFile(filePath, true);
    if (soundId < 0) {
        return nullptr;
    }
    return soundEngine->soundSourceForSound(soundId, 0);
}

void SimpleAudioEngine::setMute(bool mute)
{
    // Only real changes reach the manager. The flag starts as false in each new engine, so
    // setMute(false) on a fresh one does nothing.
    if (mute == mute_) {
        return;
    }
    mute_ = mute;
    am->setMute(mute);
}

void SimpleAudioEngine::setEnabled(bool enabled)
{
    // Works like setMute, but starts as true: the first call that has an effect is
    // setEnabled(false).
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    am->setEnabled(enabled);
}

}  // namespace platform
}  // namespace ccaudio
