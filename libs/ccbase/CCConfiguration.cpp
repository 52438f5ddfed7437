#include "CCConfiguration.h"

#include <GLES2/gl2ext.h>

namespace cc {

CCConfiguration* CCConfiguration::s_sharedConfiguration = nullptr;

namespace {

// Reads one integer limit; a query the context rejects leaves 0 and no pending error.
GLint queryInt(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    if (glGetError() != GL_NO_ERROR)
        value = 0;
    return value;
}

} // namespace

CCConfiguration::CCConfiguration()
    : m_nMaxTextureSize(0),
      m_nMaxModelviewStackDepth(0),
      m_bSupportsPVRTC(false),
      m_bSupportsNPOT(false),
      m_bSupportsBGRA8888(false),
      m_bSupportsDiscardFramebuffer(false),
      m_bSupportsShareableVAO(false),
      m_nMaxSamplesAllowed(0),
      m_nMaxTextureUnits(0)
{
}

CCConfiguration* CCConfiguration::sharedConfiguration()
{
    if (!s_sharedConfiguration) {
        s_sharedConfiguration = new CCConfiguration();
        s_sharedConfiguration->init();
    }
    return s_sharedConfiguration;
}

void CCConfiguration::purgeConfiguration()
{
    CC_SAFE_RELEASE_NULL(s_sharedConfiguration);
}

bool CCConfiguration::init()
{
    // Drop errors left by earlier code so the limit queries below read cleanly.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    m_sGLExtensions = extensions ? reinterpret_cast<const char*>(extensions) : "";

    m_nMaxTextureSize = queryInt(GL_MAX_TEXTURE_SIZE);
    m_nMaxModelviewStackDepth = 0;
    m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    m_bSupportsNPOT = true;
    // Apple and Imagination devices name BGRA uploads one way, Mesa the other.
    m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888") ||
                          checkForGLExtension("GL_EXT_texture_format_BGRA8888");
    m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    m_bSupportsShareableVAO = checkForGLExtension("vertex_array_object");
    m_nMaxSamplesAllowed = queryInt(GL_MAX_SAMPLES_APPLE);
    m_nMaxTextureUnits = queryInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    return true;
}

bool CCConfiguration::checkForGLExtension(const std::string& searchName) const
{
    return !searchName.empty() && m_sGLExtensions.find(searchName) != std::string::npos;
}

} // namespace cc
