/*
 * Turns a PVR file into one GL texture in three stages driven by initWithContentsOfFile: read or
 * inflate the file into a buffer, parse the header, upload. The version 2 and version 3 parsers
 * translate their own format codes into an index into the shared kPVRFormats table, then walk the
 * image data through addLevel, which records a pointer and length for each mipmap level.
 * createGLTexture uploads those recorded levels. The pointers lead into the file buffer, so the
 * upload has to finish before the buffer is freed. A failure at any stage makes the object release
 * itself.
 */
#include "textures/CCTexturePVR.h"

#include <GLES2/gl2ext.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "CCConfiguration.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "shaders/ccGLStateCache.h"
#include "textures/ZipUtils.h"

namespace cc {

namespace {

// Row numbers of kPVRFormats: the order here and the order of the rows there must match, or files
// are uploaded with another format's settings.
enum {
    kPVRFormat_BGRA8888,
    kPVRFormat_RGBA8888,
    kPVRFormat_RGBA4444,
    kPVRFormat_RGBA5551,
    kPVRFormat_RGB565,
    kPVRFormat_RGB888,
    kPVRFormat_A8,
    kPVRFormat_L8,
    kPVRFormat_LA88,
    kPVRFormat_PVRTC2,
    kPVRFormat_PVRTC4,
};

// Columns follow ccPVRTexturePixelFormatInfo: internal format, format, type, bits per pixel,
// compressed, alpha, engine format. The PVRTC rows have 0 for format and type because
// glCompressedTexImage2D takes only the internal format.
const ccPVRTexturePixelFormatInfo kPVRFormats[] = {
    {GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kCCTexture2DPixelFormat_RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kCCTexture2DPixelFormat_RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kCCTexture2DPixelFormat_RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kCCTexture2DPixelFormat_RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true,
     kCCTexture2DPixelFormat_AI88},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 2, true, true, kCCTexture2DPixelFormat_PVRTC2},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 4, true, true, kCCTexture2DPixelFormat_PVRTC4},
};

// Pairs the low byte of a version 2 flags word with a row number of kPVRFormats.
struct PVRv2Format {
    unsigned int flagByte;
    int format;
};

// Version-2 format bytes, searched in this order.
const PVRv2Format kPVRv2Formats[] = {
    {0x1A, kPVRFormat_BGRA8888}, {0x12, kPVRFormat_RGBA8888}, {0x10, kPVRFormat_RGBA4444},
    {0x11, kPVRFormat_RGBA5551}, {0x13, kPVRFormat_RGB565},   {0x15, kPVRFormat_RGB888},
    {0x1B, kPVRFormat_A8},       {0x16, kPVRFormat_L8},       {0x17, kPVRFormat_LA88},
    {0x18, kPVRFormat_PVRTC2},   {0x19, kPVRFormat_PVRTC4},
};

// Version-3 pixel format: channel letters in the low word, bits per channel in
// the high word, one byte each in channel order.
constexpr uint64_t pvr3Format(char c0, char c1, char c2, char c3, unsigned b0, unsigned b1,
                              unsigned b2, unsigned b3)
{
    // Each part is widened to 64 bits before shifting, since shifting a 32-bit value by 32 or more
    // is undefined. For 'r','g','b',0 with 5,6,5,0 the low word is 0x00626772 and the high word
    // 0x00050605, giving 0x0005060500626772.
    return static_cast<uint64_t>(static_cast<unsigned char>(c0)) |
           static_cast<uint64_t>(static_cast<unsigned char>(c1)) << 8 |
           static_cast<uint64_t>(static_cast<unsigned char>(c2)) << 16 |
           static_cast<uint64_t>(static_cast<unsigned char>(c3)) << 24 |
           static_cast<uint64_t>(b0) << 32 | static_cast<uint64_t>(b1) << 40 |
           static_cast<uint64_t>(b2) << 48 | static_cast<uint64_t>(b3) << 56;
}

// Pairs a whole 64-bit version 3 pixel format with a row number of kPVRFormats; letters, their
// order and the bit counts must all match.
struct PVRv3Format {
    uint64_t pixelFormat;
    int format;
};

const PVRv3Format kPVRv3Formats[] = {
    {pvr3Format('b', 'g', 'r', 'a', 8, 8, 8, 8), kPVRFormat_BGRA8888},
    {pvr3Format('r', 'g', 'b', 'a', 8, 8, 8, 8), kPVRFormat_RGBA8888},
    {pvr3Format('r', 'g', 'b', 'a', 4, 4, 4, 4), kPVRFormat_RGBA4444},
    {pvr3Format('r', 'g', 'b', 'a', 5, 5, 5, 1), kPVRFormat_RGBA5551},
    {pvr3Format('r', 'g', 'b', 0, 5, 6, 5, 0), kPVRFormat_RGB565},
    {pvr3Format('r', 'g', 'b', 0, 8, 8, 8, 0), kPVRFormat_RGB888},
    {pvr3Format('a', 0, 0, 0, 8, 0, 0, 0), kPVRFormat_A8},
    {pvr3Format('l', 0, 0, 0, 8, 0, 0, 0), kPVRFormat_L8},
    {pvr3Format('l', 'a', 0, 0, 8, 8, 0, 0), kPVRFormat_LA88},
};

const unsigned long kPVRHeaderSize = 52;  // both versions
const uint32_t kPVRv2Tag = 0x21525650;    // "PVR!"
const uint32_t kPVRv3Version = 0x03525650; // "PVR\3"
// Larger sides than any GL accepts; keeps the size arithmetic far from overflow.
const unsigned int kPVRMaxSide = 65536;

// Assembles the value byte by byte, so it works at any alignment and on any host byte order. The
// file bytes 50 56 52 03 (hex) come out as 0x03525650. The caller must make sure that four bytes
// are there.
uint32_t readLE32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Next mipmap side, rounded down but never below 1: 5 gives 2, then 1, then stays 1. An 8 x 2
// image therefore goes on as 4 x 1, 2 x 1, 1 x 1.
unsigned int halve(unsigned int v)
{
    return v > 1 ? v >> 1 : 1;
}

// Bytes one level of w x h occupies in the file. PVRTC levels are whole blocks,
// at least 2 x 2 of them; uncompressed levels are exactly w x h pixels.
uint64_t levelSize(const ccPVRTexturePixelFormatInfo& info, unsigned int w, unsigned int h)
{
    uint64_t blockSize = 1;
    uint64_t widthBlocks = w;
    uint64_t heightBlocks = h;
    // A block covers 4 x 4 pixels at 4 bits each or 8 x 4 pixels at 2 bits each, so both kinds
    // take 8 bytes per block.
    if (info.ccPixelFormat == kCCTexture2DPixelFormat_PVRTC4) {
        blockSize = 4 * 4;
        widthBlocks = w / 4;
        heightBlocks = h / 4;
    } else if (info.ccPixelFormat == kCCTexture2DPixelFormat_PVRTC2) {
        blockSize = 8 * 4;
        widthBlocks = w / 8;
        heightBlocks = h / 4;
    }
    // Small levels still occupy the minimum: a 4 x 4 PVRTC4 level counts as 1 x 1 block, is raised
    // to 2 x 2 and takes 32 bytes, the same as an 8 x 8 one.
    if (info.compressed) {
        if (widthBlocks < 2)
            widthBlocks = 2;
        if (heightBlocks < 2)
            heightBlocks = 2;
    }
    // For uncompressed data a block is one pixel: 64 x 32 at 16 bits gives 64 * 32 * 2 = 4096
    // bytes.
    return widthBlocks * heightBlocks * ((blockSize * info.bpp) / 8);
}

} // namespace

CCTexturePVR::CCTexturePVR()
    : m_uNumberOfMipmaps(0),
      m_uWidth(0),
      m_uHeight(0),
      m_uName(0),
      m_bHasAlpha(false),
      m_bHasPremultipliedAlpha(false),
      m_bForcePremultipliedAlpha(false),
      m_eFormat(kCCTexture2DPixelFormat_Default),
      m_pPixelFormatInfo(nullptr),
      m_bRetainName(false),
      m_pszPath(nullptr)
{
    for (ccPVRMipmap& level : m_asMipmaps)
        level = ccPVRMipmap{nullptr, 0};
}

CCTexturePVR::~CCTexturePVR()
{
    // A name of 0 means no texture was made. With m_bRetainName set, another object has taken the
    // texture over and deletes it.
    if (m_uName && !m_bRetainName)
        ccGLDeleteTexture(m_uName);
}

bool CCTexturePVR::addLevel(const unsigned char* data, unsigned long end, unsigned long offset,
                            unsigned long size, unsigned int width, unsigned int height,
                            unsigned long* consumed)
{
    // Guards the fixed array. The version 2 parser relies on this check, as its header loop has no
    // level count to test beforehand.
    if (m_uNumberOfMipmaps >= CC_PVRMIPMAP_MAX) {
        CCLog("PVR: %s has more than %d mipmap levels", m_pszPath, CC_PVRMIPMAP_MAX);
        return false;
    }
    // An offset at or past the end yields 0 rather than a wrapped unsigned difference, and the
    // packet is then cut to what is left.
    const unsigned long available = offset < end ? end - offset : 0;
    const unsigned long packet = size < available ? size : available;
    // Uncompressed uploads read w x h pixels whatever the record says.
    const uint64_t needed = m_pPixelFormatInfo->compressed
                                ? 1
                                : static_cast<uint64_t>(width) * height * m_pPixelFormatInfo->bpp / 8;
    // needed is at least 1 for the nonzero sides the parsers pass in, so a successful call
    // consumes at least one byte and the version 2 loop always moves forward.
    if (packet < needed) {
        CCLog("PVR: %s is truncated at mipmap level %u", m_pszPath, m_uNumberOfMipmaps);
        return false;
    }
    m_asMipmaps[m_uNumberOfMipmaps].address = data + offset;
    m_asMipmaps[m_uNumberOfMipmaps].len = static_cast<unsigned int>(packet);
    ++m_uNumberOfMipmaps;
    *consumed = packet;
    return true;
}

bool CCTexturePVR::unpackPVRv2Data(const unsigned char* data, unsigned long len)
{
    // The length test comes first, because the tag occupies bytes 44 to 47. A wrong tag is no
    // error here, so it returns without a console line and the version 3 parser gets its turn.
    if (len < kPVRHeaderSize || readLE32(data + 44) != kPVRv2Tag)
        return false;

    const uint32_t height = readLE32(data + 4);
    const uint32_t width = readLE32(data + 8);
    const uint32_t flags = readLE32(data + 16);
    const uint32_t dataLength = readLE32(data + 20);
    const uint32_t alphaMask = readLE32(data + 40);

    // Only the low byte of the flags selects the format; the other bits are ignored.
    const unsigned int formatByte = flags & 0xFF;
    int format = -1;
    for (const PVRv2Format& entry : kPVRv2Formats) {
        if (entry.flagByte == formatByte) {
            format = entry.format;
            break;
        }
    }
    if (format < 0) {
        CCLog("PVR: %s has the unsupported format 0x%02x", m_pszPath, formatByte);
        return false;
    }
    if (width == 0 || height == 0 || width > kPVRMaxSide || height > kPVRMaxSide) {
        CCLog("PVR: %s has the invalid size %ux%u", m_pszPath, width, height);
        return false;
    }
    // The subtraction cannot wrap, since len was found to be at least the header size above.
    if (dataLength > len - kPVRHeaderSize) {
        CCLog("PVR: %s announces %u data bytes but holds %lu", m_pszPath, dataLength,
              len - kPVRHeaderSize);
        return false;
    }
    // BGRA upload depends on a GL extension, so it is refused here instead of failing during the
    // upload.
    if (format == kPVRFormat_BGRA8888 && !CCConfiguration::sharedConfiguration()->supportsBGRA8888()) {
        CCLog("PVR: %s is BGRA8888, which this GL does not take", m_pszPath);
        return false;
    }

    m_pPixelFormatInfo = &kPVRFormats[format];
    m_uNumberOfMipmaps = 0;
    m_uWidth = width;
    m_uHeight = height;
    // Version 2 takes alpha from the file's own alpha mask, whereas version 3 takes it from the
    // format table.
    m_bHasAlpha = alphaMask != 0;
    m_eFormat = m_pPixelFormatInfo->ccPixelFormat;

    const unsigned long end = kPVRHeaderSize + dataLength;
    unsigned long offset = kPVRHeaderSize;
    unsigned int w = width;
    unsigned int h = height;
    // Levels are found by walking until the data region is used up, largest first. A 4 x 4
    // RGBA8888 file with 84 data bytes has end 136 and levels at 52, 116 and 132 of 64, 16 and 4
    // bytes.
    while (offset < end) {
        unsigned long consumed = 0;
        if (!addLevel(data, end, offset, levelSize(*m_pPixelFormatInfo, w, h), w, h, &consumed))
            return false;
        offset += consumed;
        w = halve(w);
        h = halve(h);
    }
    return true;
}

bool CCTexturePVR::unpackPVRv3Data(const unsigned char* data, unsigned long len)
{
    // Version 3 has its tag in the first word, not at byte 44.
    if (len < kPVRHeaderSize || readLE32(data) != kPVRv3Version)
        return false;

    const uint32_t flags = readLE32(data + 4);
    // The word at byte 8 holds the channel letters and the one at 12 the bit counts, joined in the
    // layout that pvr3Format builds.
    const uint64_t pixelFormat =
        static_cast<uint64_t>(readLE32(data + 8)) | static_cast<uint64_t>(readLE32(data + 12)) << 32;
    const uint32_t height = readLE32(data + 24);
    const uint32_t width = readLE32(data + 28);
    const uint32_t mipmapCount = readLE32(data + 44);
    const uint32_t metadataLength = readLE32(data + 48);

    int format = -1;
    for (const PVRv3Format& entry : kPVRv3Formats) {
        if (entry.pixelFormat == pixelFormat) {
            format = entry.format;
            break;
        }
    }
    if (format < 0) {
        CCLog("PVR: %s has the unsupported pixel format 0x%016llx", m_pszPath,
              static_cast<unsigned long long>(pixelFormat));
        return false;
    }
    if (format == kPVRFormat_BGRA8888 && !CCConfiguration::sharedConfiguration()->supportsBGRA8888()) {
        CCLog("PVR: %s is BGRA8888, which this GL does not take", m_pszPath);
        return false;
    }
    // Checked before any level is walked, so an absurd count is reported as such rather than as a
    // truncated file.
    if (mipmapCount > CC_PVRMIPMAP_MAX) {
        CCLog("PVR: %s has %u mipmap levels, more than %d", m_pszPath, mipmapCount,
              CC_PVRMIPMAP_MAX);
        return false;
    }
    if (metadataLength > len - kPVRHeaderSize) {
        CCLog("PVR: %s announces %u metadata bytes but holds %lu", m_pszPath, metadataLength,
              len - kPVRHeaderSize);
        return false;
    }

    m_pPixelFormatInfo = &kPVRFormats[format];
    m_bHasAlpha = m_pPixelFormatInfo->alpha;
    // Only version 3 sets these two alpha flags; for version 2 they keep the false given by
    // initWithContentsOfFile. Bit value 2 of the flags marks colours already multiplied by alpha.
    m_bForcePremultipliedAlpha = true;
    m_bHasPremultipliedAlpha = (flags & 2) != 0;
    m_eFormat = m_pPixelFormatInfo->ccPixelFormat;
    m_uWidth = width;
    m_uHeight = height;
    m_uNumberOfMipmaps = 0;
    // A header without levels is accepted before its size is checked, and createGLTexture then has
    // nothing to upload.
    if (mipmapCount == 0)
        return true;

    if (width == 0 || height == 0 || width > kPVRMaxSide || height > kPVRMaxSide) {
        CCLog("PVR: %s has the invalid size %ux%u", m_pszPath, width, height);
        return false;
    }

    // Level data starts after the metadata: with 15 metadata bytes the first level is at 52 + 15 =
    // 67.
    unsigned long offset = kPVRHeaderSize + metadataLength;
    unsigned int w = width;
    unsigned int h = height;
    for (uint32_t i = 0; i < mipmapCount; ++i) {
        unsigned long consumed = 0;
        // The region ends at the end of the file here, as version 3 is walked by level count;
        // bytes after the last level are ignored.
        if (!addLevel(data, len, offset, levelSize(*m_pPixelFormatInfo, w, h), w, h, &consumed))
            return false;
        offset += consumed;
        w = halve(w);
        h = halve(h);
    }
    return true;
}

bool CCTexturePVR::createGLTexture()
{
    // Succeeds without touching GL, so on a fresh object getName stays 0.
    if (m_uNumberOfMipmaps == 0)
        return true;

    if (m_pPixelFormatInfo->compressed && !CCConfiguration::sharedConfiguration()->supportsPVRTC()) {
        CCLog("PVR: %s is PVRTC compressed, which this GL does not take", m_pszPath);
        return false;
    }

    // Frees the texture of an earlier load on the same object before its name is overwritten.
    if (m_uName)
        ccGLDeleteTexture(m_uName);
    // Rows in the file are packed without padding. With GL's default alignment of 4, a 3-pixel
    // RGB888 row of 9 bytes would be read as 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Errors left by earlier code must not be taken for upload failures.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }

    // Once generated, the name belongs to the object, so when an upload below fails the destructor
    // deletes the half-filled texture.
    ccGLGenTexture(&m_uName);
    ccGLBindTexture2D(m_uName);
    // A mipmapping filter on a texture that has only its base level leaves it incomplete, and
    // sampling it gives black; hence plain linear for one level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // OpenGL ES 2.0 without extensions allows only clamping for sides that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    const ccPVRTexturePixelFormatInfo& info = *m_pPixelFormatInfo;
    unsigned int w = m_uWidth;
    unsigned int h = m_uHeight;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
        const ccPVRMipmap& level = m_asMipmaps[i];
        if (info.compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), info.internalFormat,
                                   static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0,
                                   static_cast<GLsizei>(level.len), level.address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i),
                         static_cast<GLint>(info.internalFormat), static_cast<GLsizei>(w),
                         static_cast<GLsizei>(h), 0, info.format, info.type, level.address);
        }
        // Read after each level so that the console line names the level that failed.
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            CCLog("PVR: %s: GL error 0x%04x uploading mipmap level %u", m_pszPath, error, i);
            return false;
        }
        // Must shrink in the same way as in the parsers, otherwise the dimensions no longer fit
        // the recorded data.
        w = halve(w);
        h = halve(h);
    }
    return true;
}

bool CCTexturePVR::initWithContentsOfFile(const char* path)
{
    if (!path) {
        release();
        return false;
    }
    // Borrowed, not copied, and used only for console lines; it is cleared again before returning.
    m_pszPath = path;

    std::string lowerCase(path);
    for (char& c : lowerCase)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    unsigned char* buffer = nullptr;
    long length = -1;
    // The wrapper is recognised by name alone: "a.pvr.ccz" and "a.pvr.gz" are inflated, other
    // files are read as they are.
    if (lowerCase.find(".ccz") != std::string::npos) {
        length = ZipUtils::ccInflateCCZFile(path, &buffer);
    } else if (lowerCase.find(".gz") != std::string::npos) {
        length = ZipUtils::ccInflateGZipFile(path, &buffer);
    } else {
        unsigned long size = 0;
        buffer = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
        length = buffer ? static_cast<long>(size) : -1;
    }
    if (length < 0 || !buffer) {
        m_pszPath = nullptr;
        release();
        return false;
    }

    // Clears what an earlier load left behind. m_uName is kept on purpose of deletion:
    // createGLTexture needs it to free the old texture.
    m_uNumberOfMipmaps = 0;
    m_uWidth = m_uHeight = 0;
    m_pPixelFormatInfo = nullptr;
    m_bHasAlpha = m_bHasPremultipliedAlpha = m_bForcePremultipliedAlpha = false;

    const unsigned long len = static_cast<unsigned long>(length);
    // The length is tested first because the tag reads reach up to byte 47.
    const bool recognised = len >= kPVRHeaderSize &&
                            (readLE32(buffer + 44) == kPVRv2Tag || readLE32(buffer) == kPVRv3Version);
    if (!recognised)
        CCLog("PVR: %s is not a PVR file", path);
    // Evaluation stops at the first failure, so GL is touched only after a parser has accepted the
    // file. If the version 2 parser refuses, the version 3 one returns at once unless the first
    // word is its tag.
    const bool ok = recognised &&
                    (unpackPVRv2Data(buffer, len) || unpackPVRv3Data(buffer, len)) &&
                    createGLTexture();

    // GL has copied the pixels by now, so the buffer can go, unless it is the shared decompression
    // buffer, which must not be deleted here.
    if (buffer != GetUnCompressBytesCache())
        delete[] buffer;
    // The recorded addresses point into the buffer just given up, so they are cleared; the lengths
    // and the level count remain.
    for (ccPVRMipmap& level : m_asMipmaps)
        level.address = nullptr;
    m_pszPath = nullptr;

    if (!ok) {
        release();
        return false;
    }
    return true;
}

} // namespace cc
