#ifndef CC_TEXTURES_CCTEXTURE2D_H
#define CC_TEXTURES_CCTEXTURE2D_H

// One GL texture with its pixel size, content size, pixel format and the
// program it is drawn with. Main thread only (uploads need the GL context).

#include <GLES2/gl2.h>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace cc {

class CCGLProgram;
class CCImage;

typedef enum {
    kCCTexture2DPixelFormat_RGBA8888 = 0,
    kCCTexture2DPixelFormat_RGB888 = 1,
    kCCTexture2DPixelFormat_RGB565 = 2,
    kCCTexture2DPixelFormat_A8 = 3,
    kCCTexture2DPixelFormat_I8 = 4,
    kCCTexture2DPixelFormat_AI88 = 5,
    kCCTexture2DPixelFormat_RGBA4444 = 6,
    kCCTexture2DPixelFormat_RGB5A1 = 7,
    kCCTexture2DPixelFormat_PVRTC4 = 8,
    kCCTexture2DPixelFormat_PVRTC2 = 9,

    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
} CCTexture2DPixelFormat;

class CCTexture2D : public CCObject {
public:
    CCTexture2D();
    virtual ~CCTexture2D();

    virtual CCTexture2DPixelFormat getPixelFormat();
    virtual unsigned int getPixelsWide();
    virtual unsigned int getPixelsHigh();
    virtual GLuint getName();
    virtual GLfloat getMaxS();
    virtual void setMaxS(GLfloat maxS);
    virtual GLfloat getMaxT();
    virtual void setMaxT(GLfloat maxT);
    // Content size in points (content size over the director's scale factor).
    virtual CCSize getContentSize();
    virtual CCGLProgram* getShaderProgram();
    // Retains the new program and releases the old one.
    virtual void setShaderProgram(CCGLProgram* program);

    // Uploads pixelsWide x pixelsHigh pixels of the given format as level 0 (data
    // must hold that many pixels; null leaves the texture uninitialised, as for
    // render targets). Formats 8 and 9 upload nothing. True.
    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat,
                      unsigned int pixelsWide, unsigned int pixelsHigh,
                      const CCSize& contentSize);
    // False for a null image, one without pixels, or one beyond the GL maximum texture size.
    bool initWithImage(CCImage* image);
    bool initPremultipliedATextureWithImage(CCImage* image, unsigned int pixelsWide,
                                            unsigned int pixelsHigh);
    // Takes over the GL texture of a PVR file. False when the file is refused.
    bool initWithPVRFile(const char* file);

    void setTexParameters(GLuint minFilter, GLuint magFilter, GLuint wrapS, GLuint wrapT);
    void setAliasTexParameters();

    bool hasPremultipliedAlpha();
    bool hasMipmaps() const { return m_bHasMipmaps; }

private:
    CCTexture2D(const CCTexture2D&) = delete;
    CCTexture2D& operator=(const CCTexture2D&) = delete;

    CCTexture2DPixelFormat m_ePixelFormat;
    unsigned int m_uPixelsWide;
    unsigned int m_uPixelsHigh;
    GLuint m_uName;
    GLfloat m_fMaxS;
    GLfloat m_fMaxT;
    CCSize m_tContentSize;
    bool m_bHasPremultipliedAlpha;
    bool m_bHasMipmaps;
    CCGLProgram* m_pShaderProgram;
};

} // namespace cc

#endif
