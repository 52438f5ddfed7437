/*
 * Forwards the game's music and effect calls to the platform engine, after turning file names into
 * full paths and clamping volumes to 0-1. Music names are looked up again on each preload or play,
 * while effect names go through m_effectFiles, which keeps the path and a failure mark, so
 * playEffect can answer for a broken file by itself. Effect handles and result codes from the
 * platform engine are passed back unchanged. Nothing here is locked, so the calls must stay on one
 * thread.
 */
#include "SimpleAudioEngine.h"

#include <string>

#include "CDConfig.h"
#include "linux/SimpleAudioEngineLinux.h"
#include "platform/CCFileUtils.h"

namespace ccaudio {

namespace {

SimpleAudioEngine* g_instance = nullptr;

// Empty for a null or empty name; the callers then do nothing, so the platform engine never gets
// an empty path.
std::string FullPath(const char* name)
{
    if (!name || !*name) {
        return std::string();
    }
    return cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

float Clamp01(float value)
{
    if (value > 1.0f) {
        return 1.0f;
    }
    if (value < 0.0f) {
        return 0.0f;
    }
    return value;
}

platform::SimpleAudioEngine* Platform()
{
    return platform::SimpleAudioEngine::sharedEngine();
}

}  // namespace

SimpleAudioEngine::SimpleAudioEngine() = default;

SimpleAudioEngine::~SimpleAudioEngine() = default;

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    if (!g_instance) {
        g_instance = new SimpleAudioEngine();
    }
    return g_instance;
}

// Effect entries and their failure marks go with the instance. Pointers from an earlier
// getInstance dangle afterwards, and the next getInstance starts with an empty map.
void SimpleAudioEngine::end()
{
    delete g_instance;
    g_instance = nullptr;
    platform::SimpleAudioEngine::end();
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* pszFilePath)
{
    const std::string path = FullPath(pszFilePath);
    if (!path.empty()) {
        Platform()->preloadBackgroundMusic(path);
    }
}

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop)
{
    const std::string path = FullPath(pszFilePath);
    if (!path.empty()) {
        Platform()->playBackgroundMusic(path, bLoop);
    }
}

void SimpleAudioEngine::stopBackgroundMusic(bool)
{
    Platform()->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    Platform()->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    Platform()->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    Platform()->rewindBackgroundMusic();
}

bool SimpleAudioEngine::willPlayBackgroundMusic()
{
    return Platform()->willPlayBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    return Platform()->isBackgroundMusicPlaying();
}

float SimpleAudioEngine::getBackgroundMusicVolume()
{
    return Platform()->backgroundMusicVolume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    Platform()->setBackgroundMusicVolume(Clamp01(volume));
}

float SimpleAudioEngine::getEffectsVolume()
{
    return Platform()->effectsVolume();
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    Platform()->setEffectsVolume(Clamp01(volume));
}

// The returned pointer points into the map. Map nodes do not move and no entry is erased, so it
// holds until the instance is deleted.
SimpleAudioEngine::tagEffectFile* SimpleAudioEngine::EffectFile(const char* pszFilePath)
{
    if (!pszFilePath || !*pszFilePath) {
        return nullptr;
    }
    const unsigned int nGeneration = cc::CCFileUtils::sharedFileUtils()->pathGeneration();
    auto it = m_effectFiles.find(pszFilePath);
    if (it == m_effectFiles.end()) {
        it = m_effectFiles.emplace(pszFilePath, tagEffectFile()).first;
    }
    tagEffectFile& file = it->second;
    // A new entry holds generation 0, so its first lookup depends on pathGeneration() returning
    // something else. A changed generation also clears the failure mark, since the name may now
    // lead to another file.
    if (file.nGeneration != nGeneration) {
        file.strFullPath = FullPath(pszFilePath);
        file.nGeneration = nGeneration;
        file.bFailed = false;
    }
    // An empty path stays in the entry, so an unresolved name costs no second lookup until the
    // generation changes.
    return file.strFullPath.empty() ? nullptr : &file;
}

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop, float pitch, float pan, float gain)
{
    tagEffectFile* pFile = EffectFile(pszFilePath);
    if (!pFile) {
        return CD_RESULT_EMPTY_PATH;
    }
    if (pFile->bFailed) {
        return CD_RESULT_MUTE;
    }
    const unsigned int nResult = Platform()->playEffect(pFile->strFullPath, bLoop, pitch, pan, gain);
    // Only CD_RESULT_MUTE sets the mark. After CD_RESULT_NO_SOURCE the next play tries the
    // platform engine again.
    pFile->bFailed = nResult == CD_RESULT_MUTE;
    return nResult;
}

void SimpleAudioEngine::pauseEffect(unsigned int nSoundId)
{
    Platform()->pauseEffect(nSoundId);
}

void SimpleAudioEngine::pauseAllEffects()
{
    Platform()->pauseAllEffects();
}

void SimpleAudioEngine::resumeEffect(unsigned int nSoundId)
{
    Platform()->resumeEffect(nSoundId);
}

void SimpleAudioEngine::resumeAllEffects()
{
    Platform()->resumeAllEffects();
}

void SimpleAudioEngine::stopEffect(unsigned int nSoundId)
{
    Platform()->stopEffect(nSoundId);
}

void SimpleAudioEngine::stopAllEffects()
{
    Platform()->stopAllEffects();
}

void SimpleAudioEngine::preloadEffect(const char* pszFilePath)
{
    if (tagEffectFile* pFile = EffectFile(pszFilePath)) {
        // The outcome of the preload is not recorded: the next playEffect reaches the platform
        // engine and sets the mark itself if it gets CD_RESULT_MUTE.
        pFile->bFailed = false;
        Platform()->preloadEffect(pFile->strFullPath);
    }
}

void SimpleAudioEngine::unloadEffect(const char* pszFilePath)
{
    if (tagEffectFile* pFile = EffectFile(pszFilePath)) {
        // The entry stays in the map with its path, so playing the name later needs no new lookup.
        pFile->bFailed = false;
        Platform()->unloadEffect(pFile->strFullPath);
    }
}

}  // namespace ccaudio
