#pragma once
// Short sound effects on OpenAL: each sound is decoded once into a buffer of the
// buffer table (one entry per sound id) and played on a fixed pool of at most 32
// sources, divided into source groups. Main thread, except the asynchronous
// loader, which fills buffers under the buffer lock.
//
// Effect handles: playSound returns (play serial << 5 | source index), never an
// OpenAL name. A handle stays bound to that one play: once the source is reused,
// the old handle no longer reaches it. Handles never equal the CD_RESULT_ codes.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CDConfig.h"
#include "cocoa/CCObject.h"

namespace ccaudio {

class CDSoundSource;

// One entry of the buffer table.
struct _bufferInfo {
    unsigned int bufferId = 0;      // OpenAL buffer name
    int bufferState = CD_BS_EMPTY;  // CD_BS_EMPTY, CD_BS_LOADED or CD_BS_FAILED
    void* bufferData = nullptr;     // always null: the samples live in OpenAL
    int format = 0;                 // CD_FORMAT_*
    int sizeInBytes = 0;
    int frequencyInHertz = 0;
};

// One source of the pool.
struct _sourceInfo {
    bool usable = false;
    unsigned int sourceId = 0;          // OpenAL source name
    unsigned int attachedBufferId = 0;  // 0 when none
    unsigned int playSerial = 0;        // plays started on this source, part of the handle
};

// A run of the pool's sources. Each slot is (source index << 1) | locked bit.
struct _sourceGroup {
    int startIndex = 0;    // where the next search starts
    int currentIndex = 0;  // slot taken last
    int totalSources = 0;
    bool silenced = false;
    bool nonInterruptible = false;
    std::vector<int> sourceStatuses;
};

// One file for loadBuffersAsynchronously.
struct CDBufferLoadRequest {
    int soundId = 0;
    std::string filePath;
};

class CDSoundEngine : public cc::CCObject {
public:
    // Receives kCDN_BadAlContext (main thread) and kCDN_AsynchLoadComplete (loader thread).
    using NotificationHandler = std::function<void(const char* name)>;

    CDSoundEngine();
    // Stops everything, waits for the loader, deletes sources, buffers, contexts and the device.
    ~CDSoundEngine() override;

    // Opens the default device. False when it cannot (functioning() stays false,
    // and every play returns CD_RESULT_MUTE).
    bool init();

    // Mixer output rate for engines opened afterwards (the device runs at it).
    static void setMixerSampleRate(float sampleRate);
    static float mixerSampleRate();

    // Decodes a file (read through the file layer) into the sound id's buffer.
    bool loadBuffer(int soundId, const std::string& filePath);
    // Copies PCM into the sound id's buffer, growing the table in steps of 16.
    // False (entry marked failed) for null data, a bad format, size or rate, or an
    // OpenAL error; false without change for a negative id or when not functioning.
    bool loadBufferFromData(int soundId, const void* soundData, int format, int size, int freq);
    // Stops and detaches every source playing the buffer and gives the entry a
    // fresh OpenAL name. False for an id out of range or an OpenAL error.
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId);
    // -1 for an invalid id; 0 for an unknown format.
    float bufferDurationInSeconds(int soundId);
    int bufferSizeInBytes(int soundId);
    int bufferFrequencyInHertz(int soundId);

    // An effect handle, or CD_RESULT_MUTE / CD_RESULT_NO_SOURCE.
    unsigned int playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    void stopSound(unsigned int handle);
    void pauseSound(unsigned int handle);
    // Plays again only a paused source.
    void resumeSound(unsigned int handle);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int sourceGroupId);
    // OpenAL source name of the play a handle names; 0 once its source was reused or for a bad handle.
    unsigned int sourceIdForHandle(unsigned int handle) const;

    // Listener gain, or the gain to restore while muted.
    float masterGain();
    void setMasterGain(float gain);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    // Disabling stops every sound; plays then return CD_RESULT_MUTE.
    void setEnabled(bool enabled);

    // Replaces the groups (stopping every sound): group k takes the next counts[k]
    // sources. False, groups unchanged, when not functioning, a count is negative
    // or the counts ask for more sources than exist.
    bool defineSourceGroups(const std::vector<int>& counts);
    bool defineSourceGroups(const int* counts, int total);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    // A disabled group is silenced: its sources stop and its plays return CD_RESULT_MUTE.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    bool sourceGroupEnabled(int sourceGroupId) const;
    int sourceGroupTotal() const { return static_cast<int>(_sourceGroups.size()); }

    // Autoreleased handle on a source taken from the group and locked there, with
    // the sound attached; null when not functioning, nothing is free or the sound
    // is not loaded.
    CDSoundSource* soundSourceForSound(int soundId, int sourceGroupId);

    // Reads every file now (file layer, main thread), then decodes and loads them
    // on a worker thread; progress goes 0 -> 1 and kCDN_AsynchLoadComplete is posted.
    // A previous load is waited for first.
    void loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest>& requests);
    // Waits until the current asynchronous load has finished.
    void waitForAsynchLoad();

    void setNotificationHandler(NotificationHandler handler);

    void* openALContext() const { return context; }
    void* openALDevice() const { return device_; }
    // A second context on the same device for streamed long sounds, so that the
    // effects' listener gain does not reach them. Null when it could not be made.
    void* longSoundContext() const { return longSoundContext_; }
    int lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    float asynchLoadProgress() const { return asynchLoadProgress_.load(); }
    void setAsynchLoadProgress(float progress) { asynchLoadProgress_.store(progress); }
    bool getGainWorks() const { return getGainWorks_; }
    int sourceTotal() const { return sourceTotal_; }

private:
    friend class CDSoundSource;

    bool _initOpenAL();
    void _testGetGain();
    void _defineDefaultGroup();
    // Source index chosen by the group rules, or -1.
    int _getSourceIndexForSourceGroup(int sourceGroupId);
    bool _isSourcePlaying(int sourceIndex) const;
    void _lockSource(int sourceIndex, bool lock);
    // Both expect _mutexBufferLoad held.
    bool _unloadBufferLocked(int soundId);
    bool _growBuffers(int soundId);
    // Gives the table entries [from, to) an OpenAL buffer each; an entry that
    // gets none is marked failed.
    void _genBuffers(int from, int to);
    bool _validLocked(int soundId) const;
    // Attaches a loaded sound's buffer to a source, stopping it first; false otherwise.
    bool _attachSound(int sourceIndex, int soundId);
    void _post(const char* name);

    std::vector<_bufferInfo> _buffers;
    _sourceInfo _sources[CD_MAX_SOURCES];
    std::vector<_sourceGroup> _sourceGroups;
    void* context = nullptr;
    int _audioSessionCategory = 0;
    bool _handleAudioSession = false;
    float _preMuteGain = 1.0f;
    std::mutex _mutexBufferLoad;
    bool mute_ = false;
    bool enabled_ = false;
    int lastErrorCode_ = 0;
    bool functioning_ = false;
    std::atomic<float> asynchLoadProgress_{0.0f};
    bool getGainWorks_ = false;
    int sourceTotal_ = 0;
    int bufferTotal = 0;

    void* device_ = nullptr;
    void* longSoundContext_ = nullptr;
    std::thread loader_;
    std::mutex handlerMutex_;
    NotificationHandler handler_;
};

// A handle on one locked source of the engine. Releasing it unlocks the source.
// Keeps the engine alive while it exists.
class CDSoundSource : public cc::CCObject {
public:
    CDSoundSource(CDSoundEngine* engine, int sourceIndex, unsigned int sourceId);
    ~CDSoundSource() override;

    // False while disabled or on an OpenAL error.
    bool play();
    void stop();
    void pause();
    void rewind();
    bool isPlaying();

    float pitch();
    void setPitch(float pitch);
    // x of the source position; y and z stay 0.
    float pan();
    void setPan(float pan);
    // While muted the gain is only remembered.
    float gain();
    void setGain(float gain);
    bool looping();
    void setLooping(bool looping);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    // Disabling stops the source.
    void setEnabled(bool enabled);
    int soundId() const { return _soundId; }
    // Attaches that sound's buffer (stopping the source first); an unloaded id changes nothing.
    void setSoundId(int soundId);
    float durationInSeconds();
    int lastError() const { return lastError_; }
    unsigned int sourceId() const { return _sourceId; }

private:
    friend class CDSoundEngine;

    int lastError_ = 0;
    unsigned int _sourceId;
    int _sourceIndex;
    CDSoundEngine* _engine;
    int _soundId = -1;
    float _preMuteGain = 1.0f;
    bool enabled_ = true;
    bool mute_ = false;
};

}  // namespace ccaudio
