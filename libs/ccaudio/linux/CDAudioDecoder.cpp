/*
 * Turns sound files into interleaved PCM for OpenAL buffers, with libsndfile reading them from
 * memory through the g_memoryIo callbacks. A file is read whole into CDFileBytes, then its
 * extension picks the loader: one accepts only 8- or 16-bit PCM wave and keeps the sample width,
 * the other takes what libsndfile can open and converts it to 16 bits by way of float. Both
 * loaders return a new[] array that the caller must delete[], or null with the out values
 * untouched. The input bytes are needed only until the loader returns.
 */
#include "linux/CDAudioDecoder.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "CDConfig.h"
#include "linux/CDSndFileStream.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace ccaudio {

namespace {

sf_count_t MemLength(void* user)
{
    return static_cast<CDMemoryStream*>(user)->length;
}

// Positions from 0 to length inclusive are valid; a refused seek returns -1 and leaves the
// position alone.
sf_count_t MemSeek(sf_count_t offset, int whence, void* user)
{
    auto* s = static_cast<CDMemoryStream*>(user);
    sf_count_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = s->position; break;
    case SEEK_END: base = s->length; break;
    default: return -1;
    }
    // Compares against the room left instead of adding first, so a huge offset cannot overflow.
    // With length 100 and position 40, SEEK_CUR accepts +60 (the end) and refuses +61 and -41.
    if ((offset < 0 && offset < -base) || (offset > 0 && offset > s->length - base)) {
        return -1;
    }
    s->position = base + offset;
    return s->position;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user)
{
    auto* s = static_cast<CDMemoryStream*>(user);
    if (count <= 0 || s->position >= s->length) {
        return 0;
    }
    // Shortens a read that crosses the end: with length 100 and position 90, a request for 32
    // bytes copies 10, and the next one returns 0.
    const sf_count_t n = std::min(count, s->length - s->position);
    memcpy(ptr, s->data + s->position, static_cast<size_t>(n));
    s->position += n;
    return n;
}

// Only fills the write slot of the callback table; streams are opened with SFM_READ.
sf_count_t MemWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t MemTell(void* user)
{
    return static_cast<CDMemoryStream*>(user)->position;
}

// The order must match the members of SF_VIRTUAL_IO: length, seek, read, write, tell.
SF_VIRTUAL_IO g_memoryIo = {MemLength, MemSeek, MemRead, MemWrite, MemTell};

// Closes the SNDFILE on every return path.
struct SndFileCloser {
    SNDFILE* sf;
    ~SndFileCloser()
    {
        if (sf) {
            sf_close(sf);
        }
    }
};

bool CheckInput(const char* name, const unsigned char* bytes, unsigned long length)
{
    if (!bytes || length == 0) {
        cc::CCLog("audio: %s has no data", name);
        return false;
    }
    // Keeps the loaders' cast to the signed sf_count_t from turning negative.
    if (length > static_cast<unsigned long>(LONG_MAX)) {
        cc::CCLog("audio: %s is too large to decode", name);
        return false;
    }
    return true;
}

// Buffer for every frame of the file at frameBytes each (size in *outBytes);
// null with a console line when the file holds no samples, decodes to more
// than CD_MAX_PCM_BYTES or memory runs out.
unsigned char* NewPcmBuffer(const char* name, const SF_INFO& info, long frameBytes, long* outBytes)
{
    if (info.frames <= 0 || info.samplerate <= 0) {
        cc::CCLog("audio: %s holds no samples", name);
        return nullptr;
    }
    // The frame count comes from the file, so the limit is divided rather than the count
    // multiplied; the product below then cannot overflow.
    if (info.frames > CD_MAX_PCM_BYTES / frameBytes) {
        cc::CCLog("audio: %s decodes to more than %ld bytes", name, CD_MAX_PCM_BYTES);
        return nullptr;
    }
    const long wanted = static_cast<long>(info.frames) * frameBytes;
    unsigned char* pcm = new (std::nothrow) unsigned char[wanted];
    if (!pcm) {
        cc::CCLog("audio: no memory for %ld bytes of %s", wanted, name);
        return nullptr;
    }
    *outBytes = wanted;
    return pcm;
}

}  // namespace

// The returned SNDFILE keeps using the stream through the callbacks, so the stream and its bytes
// must outlive it. Null when libsndfile cannot open the data.
SNDFILE* CDOpenSndFile(CDMemoryStream* stream, SF_INFO* info)
{
    // For reading, libsndfile expects format to be 0 on entry and fills in the rest.
    memset(info, 0, sizeof(*info));
    stream->position = 0;
    return sf_open_virtual(&g_memoryIo, SFM_READ, info, stream);
}

// Decodes in chunks of at most scratchFrames and returns the frames written, which is fewer than
// asked when the data ends early. out needs room for frames * channels shorts, scratch for
// scratchFrames * channels floats.
sf_count_t CDReadShortFrames(SNDFILE* sf, int channels, short* out, sf_count_t frames, float* scratch,
                             sf_count_t scratchFrames)
{
    sf_count_t done = 0;
    while (done < frames) {
        const sf_count_t want = std::min(frames - done, scratchFrames);
        const sf_count_t got = sf_readf_float(sf, scratch, want);
        if (got <= 0) {
            break;
        }
        short* dst = out + done * channels;
        for (sf_count_t i = 0; i < got * channels; ++i) {
            // Decoded floats can overshoot full scale, and without the clamp the cast to short
            // would go out of range. 1.2 becomes 32767, -1.0 becomes -32767.
            const float v = std::max(-1.0f, std::min(1.0f, scratch[i]));
            dst[i] = static_cast<short>(lrintf(v * 32767.0f));
        }
        done += got;
        if (got < want) {
            break;
        }
    }
    return done;
}

CDFileBytes::~CDFileBytes()
{
    delete[] m_data;
}

// The source is emptied so that the two destructors do not delete the same array.
CDFileBytes::CDFileBytes(CDFileBytes&& other) noexcept : m_data(other.m_data), m_size(other.m_size)
{
    other.m_data = nullptr;
    other.m_size = 0;
}

CDFileBytes& CDFileBytes::operator=(CDFileBytes&& other) noexcept
{
    // Without this check a self-move would delete the array and then lose it.
    if (this != &other) {
        delete[] m_data;
        m_data = other.m_data;
        m_size = other.m_size;
        other.m_data = nullptr;
        other.m_size = 0;
    }
    return *this;
}

// Drops the old contents first, so the object is empty after a failure.
bool CDFileBytes::read(const std::string& path)
{
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;

    unsigned long size = 0;
    unsigned char* bytes = cc::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    // The file layer can answer with its shared cache instead of an array of our own. That cache
    // must not be deleted here, so its bytes are copied below, while any other array is taken over
    // as it is.
    const bool shared = bytes == cc::GetUnCompressBytesCache();
    if (!bytes || size == 0) {
        if (bytes && !shared) {
            delete[] bytes;
        }
        cc::CCLog("audio: cannot read %s", path.c_str());
        return false;
    }
    if (shared) {
        m_data = new (std::nothrow) unsigned char[size];
        if (!m_data) {
            cc::CCLog("audio: no memory for %lu bytes of %s", size, path.c_str());
            return false;
        }
        memcpy(m_data, bytes, size);
    } else {
        m_data = bytes;
    }
    m_size = size;
    return true;
}

// Lower-case extension without the dot, ignoring a packed suffix: "sfx/Hit.WAV.vxzpk" gives "wav".
// The packed suffix itself is matched in lower case only.
std::string CDFileExtension(const std::string& path)
{
    std::string name = path;
    static const char kPacked[] = ".vxzpk";
    const size_t packedLen = sizeof(kPacked) - 1;
    if (name.size() > packedLen && name.compare(name.size() - packedLen, packedLen, kPacked) == 0) {
        name.erase(name.size() - packedLen);
    }
    // The directory goes before the search for a dot; otherwise "a.b/c" would give "b/c" instead
    // of no extension.
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) {
        return std::string();
    }
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) {
        // tolower is undefined for negative values, which a plain char can hold in non-ASCII
        // names.
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

unsigned char* CDGetOpenALAudioData(const char* path, int* outSize, int* outFormat, int* outRate)
{
    if (!path || !*path) {
        return nullptr;
    }
    CDFileBytes file;
    if (!file.read(path)) {
        return nullptr;
    }
    return CDGetOpenALAudioDataFromMemory(path, file.data(), file.size(), outSize, outFormat, outRate);
}

unsigned char* CDGetOpenALAudioDataFromMemory(const char* name, const unsigned char* bytes, unsigned long length,
                                              int* outSize, int* outFormat, int* outRate)
{
    const std::string ext = CDFileExtension(name ? name : "");
    // A name without an extension counts as wave. There is no second try: a wave file the first
    // loader refuses is not passed to the other.
    if (ext.empty() || ext == "wav") {
        return CDloadWaveAudioData(name, bytes, length, outSize, outFormat, outRate);
    }
    return CDloadCafAudioData(name, bytes, length, outSize, outFormat, outRate);
}

unsigned char* CDloadWaveAudioData(const char* name, const unsigned char* bytes, unsigned long length,
                                   int* outSize, int* outFormat, int* outRate)
{
    if (!name) {
        name = "";
    }
    if (!CheckInput(name, bytes, length)) {
        return nullptr;
    }
    CDMemoryStream stream{bytes, static_cast<sf_count_t>(length), 0};
    SF_INFO info;
    // Declared after stream, so it is destroyed first and the SNDFILE closes while its stream
    // still exists.
    SndFileCloser sf{CDOpenSndFile(&stream, &info)};
    if (!sf.sf) {
        // With no handle to ask, a null argument fetches the error of the failed open.
        cc::CCLog("audio: %s is not a readable wave file (%s)", name, sf_strerror(nullptr));
        return nullptr;
    }
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int sub = info.format & SF_FORMAT_SUBMASK;
    const int endian = info.format & SF_FORMAT_ENDMASK;
    const bool wave = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX;
    const bool pcm = sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16;
    if (!wave || !pcm || endian == SF_ENDIAN_BIG || info.channels < 1 || info.channels > 2) {
        cc::CCLog("audio: %s is not 8- or 16-bit little-endian PCM wave with 1 or 2 channels", name);
        return nullptr;
    }
    const int bytesPerSample = sub == SF_FORMAT_PCM_U8 ? 1 : 2;
    const long frameBytes = static_cast<long>(bytesPerSample) * info.channels;
    long wanted = 0;
    unsigned char* pcm8 = NewPcmBuffer(name, info, frameBytes, &wanted);
    if (!pcm8) {
        return nullptr;
    }
    long got = 0;
    // 8-bit samples are copied raw, because wave files and OpenAL both use unsigned bytes for
    // them; reading them as shorts would widen them. The 16-bit call returns frames, hence the
    // multiplication to get bytes.
    if (bytesPerSample == 1) {
        got = static_cast<long>(sf_read_raw(sf.sf, pcm8, wanted));
    } else {
        got = static_cast<long>(sf_readf_short(sf.sf, reinterpret_cast<short*>(pcm8), info.frames)) * frameBytes;
    }
    // Drops a partial last frame: 1001 bytes of 8-bit stereo become 1000. The size reported is
    // what was read, not what the header promised.
    got -= got % frameBytes;
    if (got <= 0) {
        cc::CCLog("audio: cannot read the samples of %s", name);
        delete[] pcm8;
        return nullptr;
    }
    *outSize = static_cast<int>(got);
    *outFormat = bytesPerSample == 1 ? (info.channels == 2 ? CD_FORMAT_STEREO8 : CD_FORMAT_MONO8)
                                     : (info.channels == 2 ? CD_FORMAT_STEREO16 : CD_FORMAT_MONO16);
    *outRate = info.samplerate;
    return pcm8;
}

// Not limited to one container: whatever libsndfile opens with 1 or 2 channels comes out as 16-bit
// PCM.
unsigned char* CDloadCafAudioData(const char* name, const unsigned char* bytes, unsigned long length,
                                  int* outSize, int* outFormat, int* outRate)
{
    if (!name) {
        name = "";
    }
    if (!CheckInput(name, bytes, length)) {
        return nullptr;
    }
    CDMemoryStream stream{bytes, static_cast<sf_count_t>(length), 0};
    SF_INFO info;
    SndFileCloser sf{CDOpenSndFile(&stream, &info)};
    if (!sf.sf) {
        cc::CCLog("audio: %s is not a decodable sound file (%s)", name, sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2) {
        cc::CCLog("audio: %s has %d channels; 1 or 2 are supported", name, info.channels);
        return nullptr;
    }
    const long frameBytes = 2L * info.channels;
    long wanted = 0;
    unsigned char* pcm = NewPcmBuffer(name, info, frameBytes, &wanted);
    if (!pcm) {
        return nullptr;
    }
    // Holds 4096 mono or 2048 stereo frames per chunk, so 5000 stereo frames take reads of 2048,
    // 2048 and 904.
    float scratch[4096];
    const sf_count_t frames = CDReadShortFrames(sf.sf, info.channels, reinterpret_cast<short*>(pcm), info.frames,
                                                scratch, 4096 / info.channels);
    // A file that breaks off midway still succeeds with the frames decoded so far; only a result
    // without frames is an error.
    if (frames <= 0) {
        cc::CCLog("audio: cannot decode %s (%s)", name, sf_strerror(sf.sf));
        delete[] pcm;
        return nullptr;
    }
    *outSize = static_cast<int>(frames * frameBytes);
    *outFormat = info.channels == 2 ? CD_FORMAT_STEREO16 : CD_FORMAT_MONO16;
    *outRate = info.samplerate;
    return pcm;
}

}  // namespace ccaudio
