#pragma once
// The platform side of the audio facade, in place of the iOS one: music through
// the shared audio manager, effects through its sound-effect engine and a
// buffer manager, always in source group 0. Main thread.

#include <string>

#include "cocoa/CCObject.h"

namespace ccaudio {

class CDSoundSource;

namespace platform {

class SimpleAudioEngine : public cc::CCObject {
public:
    // Created under a lock on first call, with the shared audio manager (created
    // if needed), its engine and a new buffer manager.
    static SimpleAudioEngine* sharedEngine();
    // Forgets the manager, ends the shared audio manager, releases the buffer
    // manager and the singleton. The next call creates everything anew.
    static void end();

    void preloadBackgroundMusic(const std::string& filePath);
    // Loops forever.
    void playBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic();

    // Pitch 1, pan 0, gain 1.
    unsigned int playEffect(const std::string& filePath, bool loop);
    // Decodes the file on first use. An effect handle, CD_RESULT_MUTE when the file
    // cannot be loaded, or the engine's result.
    unsigned int playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(unsigned int handle);
    void pauseEffect(unsigned int handle);
    void pauseAllEffects();
    void resumeEffect(unsigned int handle);
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);

    float backgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float effectsVolume();
    void setEffectsVolume(float volume);

    // Autoreleased locked source with the file's sound attached; null on failure.
    CDSoundSource* soundSourceForFile(const std::string& filePath);

    bool mute() const { return mute_; }
    // Stores the flag and, when it changes, passes it to the audio manager.
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine() override;

    bool mute_ = false;
    bool enabled_ = true;
};

}  // namespace platform
}  // namespace ccaudio
