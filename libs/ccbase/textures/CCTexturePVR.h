#ifndef CC_TEXTURES_CCTEXTUREPVR_H
#define CC_TEXTURES_CCTEXTUREPVR_H

// Reader of PowerVR texture container files (versions 2 and 3, optionally in a
// .ccz or .gz wrapper) that uploads every mipmap level into one GL texture.
// Every header count, length and size is checked against the file's length;
// a damaged or unsupported file is refused with a console line.

#include <GLES2/gl2.h>

#include "cocoa/CCObject.h"
#include "textures/CCTexture2D.h"

namespace cc {

// Levels recorded per file; a file with more is refused.
enum { CC_PVRMIPMAP_MAX = 16 };

struct ccPVRMipmap {
    const unsigned char* address;  // into the file buffer; valid only while loading
    unsigned int len;
};

struct ccPVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    unsigned int bpp;
    bool compressed;
    bool alpha;
    CCTexture2DPixelFormat ccPixelFormat;
};

class CCTexturePVR : public CCObject {
public:
    CCTexturePVR();
    virtual ~CCTexturePVR();

    // Reads, checks and uploads the file. On failure the object releases itself
    // (the caller's reference is gone) and false is returned.
    bool initWithContentsOfFile(const char* path);

    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    GLuint getName() const { return m_uName; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcedPremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }
    CCTexture2DPixelFormat getFormat() const { return m_eFormat; }
    // When set, destruction leaves the GL texture alive (a CCTexture2D took it over).
    bool isRetainName() const { return m_bRetainName; }
    void setRetainName(bool retainName) { m_bRetainName = retainName; }

private:
    CCTexturePVR(const CCTexturePVR&) = delete;
    CCTexturePVR& operator=(const CCTexturePVR&) = delete;

    // Each returns false when the data is not of its version; a file of its version
    // that is damaged or unsupported is also false, with a console line.
    bool unpackPVRv2Data(const unsigned char* data, unsigned long len);
    bool unpackPVRv3Data(const unsigned char* data, unsigned long len);
    // Records one level after checking it lies inside the file and holds a whole image.
    // end is the offset where the level data region ends.
    bool addLevel(const unsigned char* data, unsigned long end, unsigned long offset,
                  unsigned long levelSize, unsigned int width, unsigned int height,
                  unsigned long* consumed);
    bool createGLTexture();

    ccPVRMipmap m_asMipmaps[CC_PVRMIPMAP_MAX];
    unsigned int m_uNumberOfMipmaps;
    unsigned int m_uWidth;
    unsigned int m_uHeight;
    GLuint m_uName;
    bool m_bHasAlpha;
    bool m_bHasPremultipliedAlpha;
    bool m_bForcePremultipliedAlpha;
    CCTexture2DPixelFormat m_eFormat;
    const ccPVRTexturePixelFormatInfo* m_pPixelFormatInfo;
    bool m_bRetainName;
    const char* m_pszPath;  // for console lines while loading
};

} // namespace cc

#endif
