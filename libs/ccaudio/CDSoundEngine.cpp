/*
 * Plays short sounds through a fixed pool of OpenAL sources. Sound data is decoded, checked and
 * copied into a table of buffers indexed by sound id; playSound then picks a source from a source
 * group, attaches the buffer and returns a handle made of the source index and a play serial. A
 * CDSoundSource instead locks one source for its owner, so that playSound passes over it. The
 * buffer table is shared with the loader thread and guarded by _mutexBufferLoad, while groups and
 * playback controls take no lock of their own. init must succeed before anything can load or play.
 */
#include "CDSoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <utility>

#include "linux/CDAudioDecoder.h"
#include "linux/CDUtilities.h"
#include "platform/CCCommon.h"

namespace ccaudio {

namespace {

float g_mixerSampleRate = CD_DEFAULT_MIXER_RATE;

// Handle layout: low 5 bits source index, the rest the play serial (1 .. 2^22-1),
// so handles stay below 2^27 and never meet the CD_RESULT_ codes.
constexpr unsigned int kHandleIndexBits = 5;
constexpr unsigned int kHandleIndexMask = (1u << kHandleIndexBits) - 1;
constexpr unsigned int kSerialLimit = 1u << 22;

static_assert(CD_MAX_SOURCES <= (1 << kHandleIndexBits), "source index must fit the handle");
static_assert((kSerialLimit << kHandleIndexBits) <= CD_RESULT_MUTE, "handles must stay below the result codes");

unsigned int NextSerial(unsigned int serial)
{
    // Wraps from 4194303 back to 1. Serial 0 is skipped because sourceIdForHandle treats it as no
    // play at all.
    return serial + 1 >= kSerialLimit ? 1 : serial + 1;
}

unsigned int MakeHandle(unsigned int serial, int index)
{
    // Serial 3 on source 5 gives (3 << 5) | 5 = 101; sourceIdForHandle splits it again into 101 &
    // 31 = 5 and 101 >> 5 = 3.
    return (serial << kHandleIndexBits) | static_cast<unsigned int>(index);
}

int BytesPerFrame(int format)
{
    switch (format) {
    case CD_FORMAT_MONO8: return 1;
    case CD_FORMAT_MONO16: return 2;
    case CD_FORMAT_STEREO8: return 2;
    case CD_FORMAT_STEREO16: return 4;
    // 0 marks an unknown format; loadBufferFromData refuses such data before it would divide by
    // this value.
    default: return 0;
    }
}

ALint SourceState(ALuint source)
{
    // Preset to stopped, so a failed query does not leave the state undefined.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Calls action on every source of the table that is in state `from`.
void SwitchSources(const _sourceInfo* sources, int count, ALint from, void (*action)(ALuint))
{
    for (int i = 0; i < count; ++i) {
        if (SourceState(sources[i].sourceId) == from) {
            action(sources[i].sourceId);
        }
    }
}

// Stops the source if it plays and gives it the buffer; the OpenAL error of
// doing so.
ALenum AttachBuffer(ALuint source, ALuint buffer)
{
    // OpenAL keeps an error until it is read, so an old one is cleared here; otherwise the result
    // could blame this attach for an earlier call.
    alGetError();
    if (SourceState(source) == AL_PLAYING) {
        alSourceStop(source);
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    return alGetError();
}

}  // namespace

// ---------------------------------------------------------------------------
// Set-up and tear-down

CDSoundEngine::CDSoundEngine() = default;

CDSoundEngine::~CDSoundEngine()
{
    // The loader thread works on this object's buffers and handler, so it must finish before any
    // of them goes away.
    waitForAsynchLoad();
    if (!device_) {
        return;
    }
    ALCcontext* ctx = static_cast<ALCcontext*>(context);
    ALCcontext* previous = alcGetCurrentContext();
    if (ctx) {
        // OpenAL calls act on the current context, so the engine's own must be current while its
        // sources and buffers are deleted.
        alcMakeContextCurrent(ctx);
        for (int i = 0; i < sourceTotal_; ++i) {
            alSourceStop(_sources[i].sourceId);
        }
        _sourceGroups.clear();
        for (int i = 0; i < sourceTotal_; ++i) {
            // Sources let go of their buffers first, because OpenAL refuses to delete a buffer
            // that is still attached to a source.
            alSourcei(_sources[i].sourceId, AL_BUFFER, 0);
            alDeleteSources(1, &_sources[i].sourceId);
            _sources[i] = _sourceInfo();
        }
        for (_bufferInfo& info : _buffers) {
            if (info.bufferId) {
                alDeleteBuffers(1, &info.bufferId);
            }
        }
        _buffers.clear();
        alGetError();
    }
    alcMakeContextCurrent(previous == ctx ? nullptr : previous);
    if (longSoundContext_) {
        alcDestroyContext(static_cast<ALCcontext*>(longSoundContext_));
    }
    if (ctx) {
        alcDestroyContext(ctx);
    }
    // The device comes last: OpenAL does not close a device that still has contexts.
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void CDSoundEngine::setMixerSampleRate(float sampleRate)
{
    if (sampleRate > 0.0f) {
        g_mixerSampleRate = sampleRate;
    }
}

float CDSoundEngine::mixerSampleRate()
{
    return g_mixerSampleRate;
}

bool CDSoundEngine::init()
{
    asynchLoadProgress_.store(0.0f);
    bufferTotal = CD_BUFFERS_START;
    // The table has its full start size before _initOpenAL runs, because that call generates one
    // OpenAL buffer for each entry.
    _buffers.assign(bufferTotal, _bufferInfo());
    if (!_initOpenAL()) {
        functioning_ = false;
        return false;
    }
    _defineDefaultGroup();
    functioning_ = true;
    mute_ = false;
    enabled_ = true;
    alGetListenerf(AL_GAIN, &_preMuteGain);
    _testGetGain();
    return true;
}

bool CDSoundEngine::_initOpenAL()
{
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        cc::CCLog("audio: no OpenAL output device");
        return false;
    }
    // The device mixes at the chosen output rate (in place of a mixer-rate extension).
    const ALCint attrs[] = {ALC_FREQUENCY, static_cast<ALCint>(g_mixerSampleRate), 0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        cc::CCLog("audio: cannot create an OpenAL context");
        if (ctx) {
            alcDestroyContext(ctx);
        }
        alcCloseDevice(dev);
        return false;
    }
    device_ = dev;
    context = ctx;
    // Made now: adding a context later resets a running device.
    longSoundContext_ = alcCreateContext(dev, attrs);
    if (!longSoundContext_) {
        cc::CCLog("audio: no OpenAL context for music; music stays silent");
    }
    // Clears old errors so that _genBuffers does not mark its first entry as failed for something
    // that happened earlier.
    alGetError();
    _genBuffers(0, static_cast<int>(_buffers.size()));

    sourceTotal_ = 0;
    for (int i = 0; i < CD_MAX_SOURCES; ++i) {
        ALuint name = 0;
        alGenSources(1, &name);
        // A device may offer fewer sources than CD_MAX_SOURCES. The first failure ends the loop,
        // and sourceTotal_ keeps the number obtained, which bounds the later loops over _sources.
        const ALenum err = alGetError();
        if (err != AL_NO_ERROR) {
            lastErrorCode_ = err;
            break;
        }
        alSourcei(name, AL_BUFFER, 0);
        _sources[i].usable = true;
        _sources[i].sourceId = name;
        _sources[i].attachedBufferId = 0;
        ++sourceTotal_;
    }
    for (int i = sourceTotal_; i < CD_MAX_SOURCES; ++i) {
        _sources[i] = _sourceInfo();
    }
    return true;
}

void CDSoundEngine::_testGetGain()
{
    if (sourceTotal_ == 0) {
        getGainWorks_ = false;
        return;
    }
    const ALuint source = _sources[0].sourceId;
    // Writes 0 and then 0.7, so reading back about 0.7 shows that the driver reports the value set
    // last. The tolerance allows for float rounding. Source 0 is left at gain 0.7, which does not
    // matter to playSound because it sets the gain on each play.
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcef(source, AL_GAIN, 0.7f);
    ALfloat value = 0.0f;
    alGetSourcef(source, AL_GAIN, &value);
    getGainWorks_ = std::fabs(value - 0.7f) < 0.001f;
    alGetError();
}

void CDSoundEngine::_defineDefaultGroup()
{
    _sourceGroups.assign(1, _sourceGroup());
    _sourceGroup& group = _sourceGroups[0];
    group.totalSources = sourceTotal_;
    for (int i = 0; i < sourceTotal_; ++i) {
        // A slot holds the source index shifted left by one, with the low bit as the lock flag:
        // source 5 is 10 when free and 11 when locked.
        group.sourceStatuses.push_back(i << 1);
    }
}

void CDSoundEngine::setNotificationHandler(NotificationHandler handler)
{
    std::lock_guard<std::mutex> lock(handlerMutex_);
    handler_ = std::move(handler);
}

void CDSoundEngine::_post(const char* name)
{
    NotificationHandler handler;
    {
        std::lock_guard<std::mutex> lock(handlerMutex_);
        // The handler is copied under the lock and called after it is released, so it may itself
        // call setNotificationHandler without a deadlock. It runs on the posting thread, which is
        // the loader thread for kCDN_AsynchLoadComplete.
        handler = handler_;
    }
    if (handler) {
        handler(name);
    }
}

// ---------------------------------------------------------------------------
// Buffer table

bool CDSoundEngine::_validLocked(int soundId) const
{
    return soundId >= 0 && soundId < bufferTotal && _buffers[soundId].bufferState == CD_BS_LOADED;
}

bool CDSoundEngine::_growBuffers(int soundId)
{
    // Rounds the growth up to whole increments: with 64 entries, id 70 misses 7 and grows the
    // table to 80, while id 80 misses 17 and grows it to 96. The caller must hold
    // _mutexBufferLoad, since the resize can move the entries.
    const int missing = soundId + 1 - bufferTotal;
    const int increments = (missing + CD_BUFFERS_INCREMENT - 1) / CD_BUFFERS_INCREMENT;
    const int newTotal = bufferTotal + increments * CD_BUFFERS_INCREMENT;
    _buffers.resize(newTotal);
    alGetError();
    _genBuffers(bufferTotal, newTotal);
    bufferTotal = newTotal;
    return true;
}

void CDSoundEngine::_genBuffers(int from, int to)
{
    for (int i = from; i < to; ++i) {
        _bufferInfo& info = _buffers[i];
        alGenBuffers(1, &info.bufferId);
        const ALenum err = alGetError();
        if (err != AL_NO_ERROR) {
            lastErrorCode_ = err;
            // A failed entry keeps id 0 and the failed state. A later load into it goes through
            // _unloadBufferLocked, which tries to generate a buffer again.
            info.bufferId = 0;
            info.bufferState = CD_BS_FAILED;
        }
    }
}

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath)
{
    const std::string fullPath = CDUtilities::fullPathFromRelativePath(filePath);
    int size = 0;
    int format = 0;
    int rate = 0;
    // Decoding happens before the lock is taken, so a slow file does not hold up playSound. If
    // decoding yields null, loadBufferFromData marks the id as failed, and delete[] accepts the
    // null.
    unsigned char* data = CDGetOpenALAudioData(fullPath.c_str(), &size, &format, &rate);
    const bool ok = loadBufferFromData(soundId, data, format, size, rate);
    delete[] data;
    return ok;
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* soundData, int format, int size, int freq)
{
    // Both the main thread and the loader thread come through here. The lock covers the table
    // growth as well as the OpenAL upload, so playSound cannot see a half-filled entry.
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (!functioning_ || soundId < 0) {
        return false;
    }
    if (soundId >= bufferTotal) {
        _growBuffers(soundId);
    }
    // Taken only after _growBuffers, because a resize would leave an earlier reference dangling.
    _bufferInfo& info = _buffers[soundId];
    if (!soundData) {
        info.bufferState = CD_BS_FAILED;
        return false;
    }
    const int frameBytes = BytesPerFrame(format);
    // The data must consist of whole frames: 6 bytes of 16-bit stereo leave 6 % 4 = 2 and are
    // refused.
    if (frameBytes == 0 || size <= 0 || size % frameBytes != 0 || freq <= 0) {
        cc::CCLog("audio: refused sound data for id %d (format 0x%x, %d bytes, %d Hz)", soundId, format, size, freq);
        info.bufferState = CD_BS_FAILED;
        return false;
    }
    // Loading into a used id first stops and detaches the sources playing it and gets a fresh
    // OpenAL buffer. An empty entry already has an unused one.
    if (info.bufferState != CD_BS_EMPTY && !_unloadBufferLocked(soundId)) {
        return false;
    }
    alGetError();
    // OpenAL copies the samples during this call, so the caller may free its data as soon as the
    // method returns.
    alBufferData(info.bufferId, format, soundData, size, freq);
    const ALenum err = alGetError();
    if (err != AL_NO_ERROR) {
        lastErrorCode_ = err;
        info.bufferState = CD_BS_FAILED;
        return false;
    }
    info.format = format;
    info.sizeInBytes = size;
    info.frequencyInHertz = freq;
    info.bufferState = CD_BS_LOADED;
    return true;
}

bool CDSoundEngine::unloadBuffer(int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return _unloadBufferLocked(soundId);
}

bool CDSoundEngine::_unloadBufferLocked(int soundId)
{
    if (!functioning_ || soundId < 0 || soundId >= bufferTotal) {
        return false;
    }
    _bufferInfo& info = _buffers[soundId];
    alGetError();
    if (info.bufferId != 0) {
        // Each source using the buffer is stopped and detached, locked ones included, since OpenAL
        // will not delete a buffer in use.
        for (int i = 0; i < sourceTotal_; ++i) {
            if (_sources[i].attachedBufferId == info.bufferId) {
                alSourceStop(_sources[i].sourceId);
                alSourcei(_sources[i].sourceId, AL_BUFFER, 0);
                _sources[i].attachedBufferId = 0;
            }
        }
        alDeleteBuffers(1, &info.bufferId);
    }
    info.bufferId = 0;
    info.format = 0;
    info.sizeInBytes = 0;
    info.frequencyInHertz = 0;
    ALenum err = alGetError();
    if (err == AL_NO_ERROR) {
        // The entry gets a new buffer at once, so an empty entry is ready for the next load
        // without further set-up.
        alGenBuffers(1, &info.bufferId);
        err = alGetError();
    }
    if (err != AL_NO_ERROR) {
        lastErrorCode_ = err;
        info.bufferState = CD_BS_FAILED;
        return false;
    }
    info.bufferState = CD_BS_EMPTY;
    return true;
}

bool CDSoundEngine::validateBufferId(int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return _validLocked(soundId);
}

float CDSoundEngine::bufferDurationInSeconds(int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (!_validLocked(soundId)) {
        return -1.0f;
    }
    const _bufferInfo& info = _buffers[soundId];
    const int frameBytes = BytesPerFrame(info.format);
    if (frameBytes == 0 || info.frequencyInHertz <= 0) {
        return 0.0f;
    }
    // 176400 bytes of 16-bit stereo at 44100 Hz are 176400 / 4 = 44100 frames, or 1 second. An id
    // that is not loaded has already returned -1.
    return static_cast<float>(info.sizeInBytes) / frameBytes / info.frequencyInHertz;
}

int CDSoundEngine::bufferSizeInBytes(int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return _validLocked(soundId) ? _buffers[soundId].sizeInBytes : -1;
}

int CDSoundEngine::bufferFrequencyInHertz(int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return _validLocked(soundId) ? _buffers[soundId].frequencyInHertz : -1;
}

// ---------------------------------------------------------------------------
// Playing

bool CDSoundEngine::_isSourcePlaying(int sourceIndex) const
{
    return SourceState(_sources[sourceIndex].sourceId) == AL_PLAYING;
}

int CDSoundEngine::_getSourceIndexForSourceGroup(int sourceGroupId)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal()) {
        return -1;
    }
    _sourceGroup& group = _sourceGroups[sourceGroupId];
    if (group.totalSources <= 0) {
        return -1;
    }
    // Searches the group as a ring, beginning after the slot chosen last: with 3 slots and
    // startIndex 2 the order is 2, 0, 1. Locked slots are passed over. An interruptible group
    // gives its first unlocked slot even if that is playing, so the new sound cuts off the old
    // one; a non-interruptible group accepts only a slot that is not playing.
    const int start = group.startIndex;
    int cursor = start;
    do {
        const int slot = group.sourceStatuses[cursor];
        if ((slot & 1) == 0) {
            const int index = slot >> 1;
            if (!group.nonInterruptible || !_isSourcePlaying(index)) {
                group.currentIndex = cursor;
                group.startIndex = (cursor + 1) % group.totalSources;
                return index;
            }
        }
        cursor = (cursor + 1) % group.totalSources;
    } while (cursor != start);
    // One full turn found nothing: the slots are locked or, in a non-interruptible group, still
    // playing.
    return -1;
}

void CDSoundEngine::_lockSource(int sourceIndex, bool lock)
{
    for (_sourceGroup& group : _sourceGroups) {
        for (int& slot : group.sourceStatuses) {
            // The shift drops the lock bit, so the source is found whether or not it is locked
            // already.
            if ((slot >> 1) == sourceIndex) {
                slot = lock ? (slot | 1) : (slot & ~1);
            }
        }
    }
}

unsigned int CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop)
{
    if (!enabled_ || !functioning_) {
        return CD_RESULT_MUTE;
    }
    bool badContext = false;
    unsigned int result = CD_RESULT_NO_SOURCE;
    {
        // Held from the id check until the sound has started, so the loader thread cannot replace
        // the buffer in between.
        std::lock_guard<std::mutex> lock(_mutexBufferLoad);
        if (!_validLocked(soundId)) {
            return CD_RESULT_MUTE;
        }
        if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal()) {
            return CD_RESULT_NO_SOURCE;
        }
        if (_sourceGroups[sourceGroupId].silenced) {
            return CD_RESULT_MUTE;
        }
        const int index = _getSourceIndexForSourceGroup(sourceGroupId);
        if (index < 0) {
            return CD_RESULT_NO_SOURCE;
        }
        _sourceInfo& source = _sources[index];
        const ALuint bufferId = _buffers[soundId].bufferId;
        // A new serial first: handles of the sound cut off here stop reaching this source.
        source.playSerial = NextSerial(source.playSerial);

        // A buffer that cannot be attached fails the play: the source would
        // otherwise sound whatever it held before.
        ALenum err = AttachBuffer(source.sourceId, bufferId);
        if (err == AL_NO_ERROR) {
            source.attachedBufferId = bufferId;
            alSourcef(source.sourceId, AL_PITCH, pitch);
            alSourcei(source.sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            alSourcef(source.sourceId, AL_GAIN, gain);
            // Pan is the x coordinate of the source, negative to the left with the default
            // listener. OpenAL positions only mono buffers, so stereo sounds do not react to it.
            alSource3f(source.sourceId, AL_POSITION, pan, 0.0f, 0.0f);
            alSourcePlay(source.sourceId);
            err = alGetError();
        }
        if (err == AL_NO_ERROR) {
            result = MakeHandle(source.playSerial, index);
        } else {
            lastErrorCode_ = err;
            badContext = alcGetCurrentContext() == nullptr;
        }
    }
    // Posted after the lock is released, because the handler may call engine methods that take the
    // same non-recursive mutex.
    if (badContext) {
        _post(kCDN_BadAlContext);
    }
    return result;
}

unsigned int CDSoundEngine::sourceIdForHandle(unsigned int handle) const
{
    const int index = static_cast<int>(handle & kHandleIndexMask);
    const unsigned int serial = handle >> kHandleIndexBits;
    // Also turns away the result codes of playSound: CD_RESULT_MUTE >> 5 is 8353533, above the
    // serial limit of 4194304. Callers may therefore pass on any result without checking it.
    if (!functioning_ || serial == 0 || serial >= kSerialLimit || index >= sourceTotal_) {
        return 0;
    }
    const _sourceInfo& source = _sources[index];
    // A handle stops matching once its source is given to another sound, so an old handle cannot
    // stop or pause the newer one.
    return source.playSerial == serial ? source.sourceId : 0;
}

void CDSoundEngine::stopSound(unsigned int handle)
{
    if (const unsigned int source = sourceIdForHandle(handle)) {
        alSourceStop(source);
    }
}

void CDSoundEngine::pauseSound(unsigned int handle)
{
    if (const unsigned int source = sourceIdForHandle(handle)) {
        alSourcePause(source);
    }
}

void CDSoundEngine::resumeSound(unsigned int handle)
{
    const unsigned int source = sourceIdForHandle(handle);
    // Only a paused source is resumed; alSourcePlay would start a stopped or playing one from the
    // beginning.
    if (source && SourceState(source) == AL_PAUSED) {
        alSourcePlay(source);
    }
}

void CDSoundEngine::stopAllSounds()
{
    if (!functioning_) {
        return;
    }
    for (int i = 0; i < sourceTotal_; ++i) {
        alSourceStop(_sources[i].sourceId);
    }
}

void CDSoundEngine::pauseAllSounds()
{
    if (functioning_) {
        SwitchSources(_sources, sourceTotal_, AL_PLAYING, [](ALuint source) { alSourcePause(source); });
    }
}

void CDSoundEngine::resumeAllSounds()
{
    if (functioning_) {
        // Resumes every source in the paused state, including those paused singly through
        // pauseSound.
        SwitchSources(_sources, sourceTotal_, AL_PAUSED, [](ALuint source) { alSourcePlay(source); });
    }
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId)
{
    if (!functioning_ || sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal()) {
        return;
    }
    for (int slot : _sourceGroups[sourceGroupId].sourceStatuses) {
        // The shift removes the lock bit, so sources held by a CDSoundSource are stopped along
        // with the rest.
        alSourceStop(_sources[slot >> 1].sourceId);
    }
}

// ---------------------------------------------------------------------------
// Gain, mute, enable, groups

float CDSoundEngine::masterGain()
{
    // While muted the listener gain is 0, so the remembered value is the one to report.
    // setMasterGain stores into it in the same case, and unmuting applies it.
    if (mute_ || !functioning_) {
        return _preMuteGain;
    }
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void CDSoundEngine::setMasterGain(float gain)
{
    if (mute_ || !functioning_) {
        _preMuteGain = gain;
        return;
    }
    alListenerf(AL_GAIN, gain);
}

void CDSoundEngine::setMute(bool mute)
{
    if (mute == mute_) {
        return;
    }
    if (mute) {
        // Must run before mute_ is set: once that flag is true, masterGain returns _preMuteGain
        // itself and the current gain would be lost.
        _preMuteGain = masterGain();
        mute_ = true;
        if (functioning_) {
            alListenerf(AL_GAIN, 0.0f);
        }
    } else {
        mute_ = false;
        if (functioning_) {
            alListenerf(AL_GAIN, _preMuteGain);
        }
    }
}

void CDSoundEngine::setEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled_) {
        // Sounds cut off here do not come back when the engine is enabled again; they have to be
        // played anew.
        stopAllSounds();
    }
}

bool CDSoundEngine::defineSourceGroups(const std::vector<int>& counts)
{
    return defineSourceGroups(counts.data(), static_cast<int>(counts.size()));
}

bool CDSoundEngine::defineSourceGroups(const int* counts, int total)
{
    if (!functioning_ || !counts || total <= 0) {
        return false;
    }
    long needed = 0;
    // All counts are checked before anything is stopped, so a refused call leaves the sounds and
    // the old groups as they were. A count of 0 is allowed and makes a group that cannot play.
    for (int k = 0; k < total; ++k) {
        if (counts[k] < 0) {
            return false;
        }
        needed += counts[k];
    }
    if (needed > sourceTotal_) {
        cc::CCLog("audio: source groups ask for %ld sources, %d exist", needed, sourceTotal_);
        return false;
    }
    stopAllSounds();
    std::vector<_sourceGroup> groups(static_cast<size_t>(total));
    int next = 0;
    for (int k = 0; k < total; ++k) {
        groups[k].totalSources = counts[k];
        for (int i = 0; i < counts[k]; ++i) {
            // Groups take consecutive sources: counts 8, 8 and 16 get sources 0-7, 8-15 and 16-31.
            // Sources beyond the sum belong to no group and are not used by playSound.
            groups[k].sourceStatuses.push_back((next++) << 1);
        }
    }
    _sourceGroups.swap(groups);
    return true;
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible)
{
    if (sourceGroupId >= 0 && sourceGroupId < sourceGroupTotal()) {
        _sourceGroups[sourceGroupId].nonInterruptible = isNonInterruptible;
    }
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal()) {
        return;
    }
    // The flag makes playSound return CD_RESULT_MUTE for the group. What already plays has to be
    // stopped separately, as below.
    _sourceGroups[sourceGroupId].silenced = !enabled;
    if (!enabled) {
        stopSourceGroup(sourceGroupId);
    }
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) const
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal()) {
        return false;
    }
    return !_sourceGroups[sourceGroupId].silenced;
}

// ---------------------------------------------------------------------------
// Locked sources

bool CDSoundEngine::_attachSound(int sourceIndex, int soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    // Checked under the same lock as the attach, so the loader thread cannot unload the buffer
    // between the two steps.
    if (!_validLocked(soundId)) {
        return false;
    }
    _sourceInfo& source = _sources[sourceIndex];
    const ALuint bufferId = _buffers[soundId].bufferId;
    const ALenum err = AttachBuffer(source.sourceId, bufferId);
    if (err != AL_NO_ERROR) {
        lastErrorCode_ = err;
        return false;
    }
    source.attachedBufferId = bufferId;
    return true;
}

CDSoundSource* CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId)
{
    if (!functioning_ || !validateBufferId(soundId)) {
        return nullptr;
    }
    const int index = _getSourceIndexForSourceGroup(sourceGroupId);
    if (index < 0 || !_attachSound(index, soundId)) {
        return nullptr;
    }
    // What played here was stopped: its handle must not reach the locked source.
    _sources[index].playSerial = NextSerial(_sources[index].playSerial);
    _lockSource(index, true);
    CDSoundSource* source = new CDSoundSource(this, index, _sources[index].sourceId);
    source->_soundId = soundId;
    // The source still has the settings of its last play, so each one is put back to a neutral
    // value.
    source->setPitch(1.0f);
    source->setPan(0.0f);
    source->setGain(1.0f);
    source->setLooping(false);
    // The caller must retain the result to keep it beyond the current autorelease cycle; its
    // destructor unlocks the source again.
    source->autorelease();
    return source;
}

// ---------------------------------------------------------------------------
// Asynchronous loading

void CDSoundEngine::waitForAsynchLoad()
{
    if (loader_.joinable()) {
        loader_.join();
    }
}

void CDSoundEngine::loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest>& requests)
{
    // Batches do not overlap: a second call blocks until the first batch is done. Assigning to a
    // std::thread that is still joinable would end the program.
    waitForAsynchLoad();
    asynchLoadProgress_.store(0.0f);

    struct Job {
        int soundId;
        std::string path;
        CDFileBytes bytes;
    };
    // The file layer is main-thread only: read everything here, decode on the worker.
    std::vector<Job> jobs;
    jobs.reserve(requests.size());
    for (const CDBufferLoadRequest& request : requests) {
        Job job{request.soundId, CDUtilities::fullPathFromRelativePath(request.filePath), CDFileBytes()};
        job.bytes.read(job.path);
        jobs.push_back(std::move(job));
    }
    loader_ = std::thread([this, jobs = std::move(jobs)]() {
        // Four jobs add 0.25 each. An empty batch avoids the division by zero, reaches 1 at once
        // and still posts the completion event.
        const float step = jobs.empty() ? 1.0f : 1.0f / static_cast<float>(jobs.size());
        for (const Job& job : jobs) {
            int size = 0;
            int format = 0;
            int rate = 0;
            unsigned char* data = nullptr;
            // A file without bytes leaves data null, so loadBufferFromData marks its id as failed
            // and the batch goes on.
            if (job.bytes.data()) {
                data = CDGetOpenALAudioDataFromMemory(job.path.c_str(), job.bytes.data(), job.bytes.size(), &size,
                                                      &format, &rate);
            }
            loadBufferFromData(job.soundId, data, format, size, rate);
            delete[] data;
            asynchLoadProgress_.store(asynchLoadProgress_.load() + step);
        }
        // Sets exactly 1, since the added steps can miss it by rounding, and does so before the
        // event so that the handler sees the finished value.
        asynchLoadProgress_.store(1.0f);
        _post(kCDN_AsynchLoadComplete);
    });
}

// ---------------------------------------------------------------------------
// CDSoundSource

CDSoundSource::CDSoundSource(CDSoundEngine* engine, int sourceIndex, unsigned int sourceId)
    : _sourceId(sourceId), _sourceIndex(sourceIndex), _engine(engine)
{
    // Keeps the engine, and with it the OpenAL source, alive as long as this object, which calls
    // the engine even in its destructor.
    _engine->retain();
}

CDSoundSource::~CDSoundSource()
{
    // Unlocks before the release, which may drop the last reference to the engine. After this
    // playSound can take the source again.
    _engine->_lockSource(_sourceIndex, false);
    _engine->release();
}

bool CDSoundSource::play()
{
    if (!enabled_) {
        return false;
    }
    // Drops errors left by earlier calls, so lastError_ describes this play alone.
    alGetError();
    alSourcePlay(_sourceId);
    lastError_ = alGetError();
    if (lastError_ != AL_NO_ERROR) {
        if (!alcGetCurrentContext()) {
            _engine->_post(kCDN_BadAlContext);
        }
        return false;
    }
    return true;
}

void CDSoundSource::stop()
{
    alSourceStop(_sourceId);
}

void CDSoundSource::pause()
{
    alSourcePause(_sourceId);
}

void CDSoundSource::rewind()
{
    alSourceRewind(_sourceId);
}

bool CDSoundSource::isPlaying()
{
    return SourceState(_sourceId) == AL_PLAYING;
}

float CDSoundSource::pitch()
{
    ALfloat value = 1.0f;
    alGetSourcef(_sourceId, AL_PITCH, &value);
    return value;
}

void CDSoundSource::setPitch(float pitch)
{
    alSourcef(_sourceId, AL_PITCH, pitch);
}

float CDSoundSource::pan()
{
    ALfloat x = 0.0f;
    ALfloat y = 0.0f;
    ALfloat z = 0.0f;
    alGetSource3f(_sourceId, AL_POSITION, &x, &y, &z);
    // Only x carries the pan; setPan writes 0 to the other two coordinates.
    return x;
}

void CDSoundSource::setPan(float pan)
{
    alSource3f(_sourceId, AL_POSITION, pan, 0.0f, 0.0f);
}

float CDSoundSource::gain()
{
    if (mute_) {
        return _preMuteGain;
    }
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, AL_GAIN, &value);
    return value;
}

void CDSoundSource::setGain(float gain)
{
    if (mute_) {
        // While muted, a new gain is only remembered, so a fade can run on silently and unmuting
        // picks up its latest value.
        _preMuteGain = gain;
    } else {
        alSourcef(_sourceId, AL_GAIN, gain);
    }
}

bool CDSoundSource::looping()
{
    ALint value = AL_FALSE;
    alGetSourcei(_sourceId, AL_LOOPING, &value);
    return value == AL_TRUE;
}

void CDSoundSource::setLooping(bool looping)
{
    alSourcei(_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void CDSoundSource::setMute(bool mute)
{
    if (mute == mute_) {
        return;
    }
    if (mute) {
        // Reads the gain before mute_ is set, because afterwards gain would return the old
        // _preMuteGain.
        _preMuteGain = gain();
        mute_ = true;
        alSourcef(_sourceId, AL_GAIN, 0.0f);
    } else {
        mute_ = false;
        alSourcef(_sourceId, AL_GAIN, _preMuteGain);
    }
}

void CDSoundSource::setEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (!enabled_) {
        // Enabling does not restart the sound; it only lets play work again.
        stop();
    }
}

void CDSoundSource::setSoundId(int soundId)
{
    // Attaching stops the source if it is playing, and the new sound waits for play. On failure
    // _soundId keeps the previous id.
    if (_engine->_attachSound(_sourceIndex, soundId)) {
        _soundId = soundId;
    } else {
        lastError_ = _engine->lastErrorCode();
    }
}

float CDSoundSource::durationInSeconds()
{
    // Gives -1 once the id is no longer loaded, and takes no account of the pitch.
    return _engine->bufferDurationInSeconds(_soundId);
}

}  // namespace ccaudio
