#pragma once
// The game's one audio interface: background music by file name, sound effects
// by file name with pitch, pan and gain, two volumes and preloading. Names go
// through the file layer's lookup (packed ".vxzpk" sounds play too). Main thread.

#include <functional>
#include <map>
#include <string>

namespace ccaudio {

class SimpleAudioEngine {
public:
    // Created on first call.
    static SimpleAudioEngine* getInstance();
    // Destroys the facade (when it exists), then always ends the platform side
    // (music stopped, effects unloaded, device closed).
    static void end();

    virtual ~SimpleAudioEngine();

    virtual void preloadBackgroundMusic(const char* pszFilePath);
    // Loops forever with bLoop; plays only when music is allowed.
    virtual void playBackgroundMusic(const char* pszFilePath, bool bLoop = false);
    // bReleaseData has no effect.
    virtual void stopBackgroundMusic(bool bReleaseData = false);
    virtual void pauseBackgroundMusic();
    // Only when music is allowed, not muted and paused.
    virtual void resumeBackgroundMusic();
    // Restarts the music from the beginning.
    virtual void rewindBackgroundMusic();
    virtual bool willPlayBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    // Clamped to 0-1.
    virtual void setBackgroundMusicVolume(float volume);
    virtual float getEffectsVolume();
    // Clamped to 0-1.
    virtual void setEffectsVolume(float volume);
    // An effect handle; CD_RESULT_EMPTY_PATH for an empty name, CD_RESULT_MUTE when
    // the file is missing or undecodable, CD_RESULT_NO_SOURCE when nothing can play it.
    virtual unsigned int playEffect(const char* pszFilePath, bool bLoop = false, float pitch = 1.0f,
                                    float pan = 0.0f, float gain = 1.0f);
    // The handle calls do nothing once the handle's source plays another effect.
    virtual void pauseEffect(unsigned int nSoundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int nSoundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int nSoundId);
    virtual void stopAllEffects();
    // Decodes the file now so that the first play costs no file access.
    virtual void preloadEffect(const char* pszFilePath);
    // Stops what plays the file and frees its buffer.
    virtual void unloadEffect(const char* pszFilePath);

protected:
    SimpleAudioEngine();

private:
    // An effect name's full path and whether its file could not be decoded:
    // playing a known effect looks nothing up, and a missing or broken file is
    // not read again on every play. Looked up again when the file layer's
    // search paths change; preloading or unloading the name retries it.
    struct tagEffectFile {
        std::string strFullPath;
        unsigned int nGeneration = 0;
        bool bFailed = false;
    };
    // Null for an empty or refused name.
    tagEffectFile* EffectFile(const char* pszFilePath);

    std::map<std::string, tagEffectFile, std::less<>> m_effectFiles;
};

}  // namespace ccaudio
