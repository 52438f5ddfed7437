/*
 * Wraps one GL texture name together with its pixel size, format, content size and the texture
 * coordinates where the content ends. Images pass a size check, then a choice of pixel format, and
 * are uploaded by initWithData; PVR files instead bring a texture that their reader has already
 * made. Either path replaces a texture held before, and the destructor deletes the last one.
 * Binding, creating and deleting go through the GL state cache, and the calls need a current GL
 * context.
 */
#include "textures/CCTexture2D.h"

#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexturePVR.h"

namespace cc {

namespace {

// Images with alpha become this format; nothing changes it.
const CCTexture2DPixelFormat g_defaultAlphaPixelFormat = kCCTexture2DPixelFormat_Default;

// Whether PVR textures are taken as premultiplied; nothing changes it.
const bool PVRHaveAlphaPremultiplied_ = false;

bool isPowerOfTwo(unsigned int v)
{
    // v & (v - 1) clears the lowest set bit, leaving 0 only for a single bit: 8 & 7 is 0, but 6 &
    // 5 is 4. Zero would pass that test, so it is excluded first.
    return v != 0 && (v & (v - 1)) == 0;
}

// Upload form of an uncompressed pixel format.
struct UploadFormat {
    GLenum format;  // also the internal format
    GLenum type;
    unsigned int bytesPerPixel;
};

// Indexed by CCTexture2DPixelFormat up to RGB5A1.
const UploadFormat kUploadFormats[] = {
    {GL_RGBA, GL_UNSIGNED_BYTE, 4},             // RGBA8888
    {GL_RGB, GL_UNSIGNED_BYTE, 3},              // RGB888
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},       // RGB565
    {GL_ALPHA, GL_UNSIGNED_BYTE, 1},            // A8
    {GL_LUMINANCE, GL_UNSIGNED_BYTE, 1},        // I8
    {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2},  // AI88
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},    // RGBA4444
    {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},    // RGB5A1
};
// Checks the number of entries only; their order has to follow the enum by hand, because the
// format value is the index.
static_assert(sizeof(kUploadFormats) / sizeof(kUploadFormats[0]) == kCCTexture2DPixelFormat_RGB5A1 + 1,
              "one entry per uncompressed format");

// Null for the compressed formats and unknown values.
const UploadFormat* uploadFormatOf(CCTexture2DPixelFormat format)
{
    // As unsigned, a negative value becomes a large one, so a single comparison rejects both ends.
    const unsigned int index = static_cast<unsigned int>(format);
    return index < sizeof(kUploadFormats) / sizeof(kUploadFormats[0]) ? &kUploadFormats[index] : nullptr;
}

} // namespace

CCTexture2D::CCTexture2D()
    : m_ePixelFormat(kCCTexture2DPixelFormat_Default),
      m_uPixelsWide(0),
      m_uPixelsHigh(0),
      m_uName(0),
      m_fMaxS(0.0f),
      m_fMaxT(0.0f),
      m_bHasPremultipliedAlpha(false),
      m_bHasMipmaps(false),
      m_pShaderProgram(nullptr)
{
}

CCTexture2D::~CCTexture2D()
{
    CC_SAFE_RELEASE(m_pShaderProgram);
    if (m_uName)
        ccGLDeleteTexture(m_uName);
}

CCTexture2DPixelFormat CCTexture2D::getPixelFormat()
{
    return m_ePixelFormat;
}

unsigned int CCTexture2D::getPixelsWide()
{
    return m_uPixelsWide;
}

unsigned int CCTexture2D::getPixelsHigh()
{
    return m_uPixelsHigh;
}

GLuint CCTexture2D::getName()
{
    return m_uName;
}

GLfloat CCTexture2D::getMaxS()
{
    return m_fMaxS;
}

void CCTexture2D::setMaxS(GLfloat maxS)
{
    m_fMaxS = maxS;
}

GLfloat CCTexture2D::getMaxT()
{
    return m_fMaxT;
}

void CCTexture2D::setMaxT(GLfloat maxT)
{
    m_fMaxT = maxT;
}

CCSize CCTexture2D::getContentSize()
{
    // The size is stored in pixels and divided on each call: 200 pixels at a scale factor of 2 are
    // reported as 100.
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    return CCSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

CCGLProgram* CCTexture2D::getShaderProgram()
{
    return m_pShaderProgram;
}

void CCTexture2D::setShaderProgram(CCGLProgram* program)
{
    // Retaining before releasing keeps the program alive when the one already held is set again.
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = program;
}

bool CCTexture2D::hasPremultipliedAlpha()
{
    return m_bHasPremultipliedAlpha;
}

// data must hold pixelsHigh rows of pixelsWide pixels in the given format. Null data is allowed by
// GL and reserves storage with undefined contents.
bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat,
                               unsigned int pixelsWide, unsigned int pixelsHigh,
                               const CCSize& contentSize)
{
    // Rows are read 4-byte aligned only when every row really is a multiple of 4 bytes.
    const UploadFormat* upload = uploadFormatOf(pixelFormat);
    const unsigned long rowBytes = static_cast<unsigned long>(pixelsWide) * (upload ? upload->bytesPerPixel : 0);
    const bool potSize = isPowerOfTwo(pixelsWide) && isPowerOfTwo(pixelsHigh);
    // The alignment is global GL state, so it is set for each upload. An RGB888 row 2 pixels wide
    // has 6 bytes; with alignment 4, GL would step 8 bytes per row and shear the picture, whereas
    // a row 4 pixels wide has 12 bytes and fits.
    if (pixelFormat == kCCTexture2DPixelFormat_RGBA8888 || (potSize && rowBytes % 4 == 0))
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    else
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    if (m_uName)
        ccGLDeleteTexture(m_uName);
    ccGLGenTexture(&m_uName);

    // OpenGL ES 2.0 repeats only power-of-two textures; with GL_REPEAT any other size would be
    // incomplete and sample as black.
    const GLuint wrap = potSize ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Also binds the new name, which the upload below depends on.
    setTexParameters(GL_LINEAR, GL_LINEAR, wrap, wrap);

    if (upload) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload->format), static_cast<GLsizei>(pixelsWide),
                     static_cast<GLsizei>(pixelsHigh), 0, upload->format, upload->type, data);
    }

    m_tContentSize = contentSize;
    m_ePixelFormat = pixelFormat;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    // The content may fill only part of the texture: 100 pixels in a width of 128 end at 0.78125.
    // A zero dimension gives 0 instead of dividing by zero.
    m_fMaxS = pixelsWide ? contentSize.width / static_cast<float>(pixelsWide) : 0.0f;
    m_fMaxT = pixelsHigh ? contentSize.height / static_cast<float>(pixelsHigh) : 0.0f;
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    setShaderProgram(
        CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

bool CCTexture2D::initWithImage(CCImage* image)
{
    if (!image || !image->getData())
        return false;

    const unsigned int imageWidth = image->getWidth();
    const unsigned int imageHeight = image->getHeight();
    const GLint maxTextureSize = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // Refused before any GL call, so a texture held from earlier stays usable.
    if (imageWidth > static_cast<unsigned int>(maxTextureSize) ||
        imageHeight > static_cast<unsigned int>(maxTextureSize))
        return false;

    return initPremultipliedATextureWithImage(image, imageWidth, imageHeight);
}

bool CCTexture2D::initPremultipliedATextureWithImage(CCImage* image, unsigned int width,
                                                     unsigned int height)
{
    if (!image || !image->getData())
        return false;

    const unsigned char* pixels = image->getData();
    const bool hasAlpha = image->hasAlpha();
    // The pixels are taken as tightly packed, 4 bytes each with alpha and 3 without, so 100 x 50
    // with alpha needs 20000 bytes.
    const unsigned long pixelCount = static_cast<unsigned long>(width) * height;
    // The pixel array must cover what is uploaded.
    if (pixelCount * (hasAlpha ? 4 : 3) > image->getDataLen())
        return false;

    const CCSize imageSize(static_cast<float>(image->getWidth()),
                           static_cast<float>(image->getHeight()));

    if (hasAlpha) {
        // The pixels are uploaded without conversion, so this relies on the default alpha format
        // describing 4-byte pixels.
        initWithData(pixels, g_defaultAlphaPixelFormat, width, height, imageSize);
    } else if (image->getBitsPerComponent() >= 8) {
        initWithData(pixels, kCCTexture2DPixelFormat_RGB888, width, height, imageSize);
    } else {
        // Packs 3 bytes into 16 bits by keeping the top 5 bits of red, 6 of green and 5 of blue.
        // For example, (255, 128, 8) gives 0xF800 | 0x0400 | 0x0001 = 0xFC01.
        std::vector<unsigned short> packed(pixelCount);
        const unsigned char* in = pixels;
        for (unsigned long i = 0; i < pixelCount; ++i, in += 3) {
            packed[i] = static_cast<unsigned short>(((in[0] << 8) & 0xF800) |
                                                    ((in[1] << 3) & 0x07E0) | (in[2] >> 3));
        }
        // glTexImage2D copies the pixels before it returns, so the local buffer may go out of
        // scope afterwards.
        initWithData(packed.data(), kCCTexture2DPixelFormat_RGB565, width, height, imageSize);
    }

    // Has to come after initWithData, which resets the flag to false.
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

bool CCTexture2D::initWithPVRFile(const char* file)
{
    CCTexturePVR* pvr = new CCTexturePVR();
    // A refused file has already released the reader.
    if (!pvr->initWithContentsOfFile(file))
        return false;

    // Makes the reader leave the GL texture alive when it is released below, since this object
    // takes over the name and deletes it later.
    pvr->setRetainName(true);
    if (m_uName)
        ccGLDeleteTexture(m_uName);
    m_uName = pvr->getName();
    // The picture fills the whole texture here, so the content ends at 1 in both directions.
    // Unlike initWithData, this path leaves the shader program as it was.
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = pvr->getWidth();
    m_uPixelsHigh = pvr->getHeight();
    m_tContentSize = CCSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    m_bHasPremultipliedAlpha = PVRHaveAlphaPremultiplied_;
    m_ePixelFormat = pvr->getFormat();
    // The count includes the base level, so 1 means there are no smaller levels to sample from.
    m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
    pvr->release();
    return true;
}

void CCTexture2D::setTexParameters(GLuint minFilter, GLuint magFilter, GLuint wrapS, GLuint wrapT)
{
    // glTexParameteri changes whichever texture is bound, so this one must be bound first; it is
    // still bound on return.
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapT));
}

void CCTexture2D::setAliasTexParameters()
{
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A mipmap filter on a texture without its smaller levels would make it incomplete, so the
    // filter depends on the flag. The wrap modes stay as they were.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
}

} // namespace cc
