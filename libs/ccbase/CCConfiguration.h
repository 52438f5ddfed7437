#ifndef CC_CCCONFIGURATION_H
#define CC_CCCONFIGURATION_H

// The GL capabilities the engine consults, read once from the current context.

#include <string>

#include <GLES2/gl2.h>

#include "cocoa/CCObject.h"

namespace cc {

class CCConfiguration : public CCObject {
public:
    // Created and filled on first use; needs a current GL context then (without
    // one every limit reads 0 and no extension is reported).
    static CCConfiguration* sharedConfiguration();
    static void purgeConfiguration();

    bool init();

    GLint getMaxTextureSize() const { return m_nMaxTextureSize; }
    GLint getMaxModelviewStackDepth() const { return m_nMaxModelviewStackDepth; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return m_bSupportsShareableVAO; }
    GLint getMaxSamplesAllowed() const { return m_nMaxSamplesAllowed; }
    GLint getMaxTextureUnits() const { return m_nMaxTextureUnits; }
    const std::string& getGLExtensions() const { return m_sGLExtensions; }

    // True when the extensions text contains the name anywhere.
    bool checkForGLExtension(const std::string& searchName) const;

private:
    CCConfiguration();

    GLint m_nMaxTextureSize;
    GLint m_nMaxModelviewStackDepth;
    bool m_bSupportsPVRTC;
    bool m_bSupportsNPOT;
    bool m_bSupportsBGRA8888;
    bool m_bSupportsDiscardFramebuffer;
    bool m_bSupportsShareableVAO;
    GLint m_nMaxSamplesAllowed;
    GLint m_nMaxTextureUnits;
    std::string m_sGLExtensions;

    static CCConfiguration* s_sharedConfiguration;
};

} // namespace cc

#endif
