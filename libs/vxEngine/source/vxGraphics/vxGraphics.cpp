// Set-up of vx::graphics: engine configuration and design resolution, the
// texture handle table and the render-target node.

#include "vxGraphics/vxGraphics.h"

#include <GLES2/gl2.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <set>
#include <string>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphicsPrivate.h"
#include "vxResource/vxResource.h"

namespace vx {
namespace graphics {

namespace {

// One slot of the texture table. The table owns `uses` references to the
// texture (one per CreateTexture not yet matched by a DeleteTexture), so a
// texture stays valid while any handle names it, whatever the texture cache does.
struct TextureSlot {
    // Null marks the slot as empty; firstEmptyHandle goes by this field alone.
    cc::CCTexture2D* pTexture;
    // Moves in step with the texture's reference count: each added use retains once, each dropped
    // use releases once.
    unsigned int uses;
    bool blank;  // made by the size form: not in the texture cache
};

// The token belongs to an OES extension, so the core GLES2 header does not define it.
const GLenum kDepth24Stencil8 = 0x88F0;  // GL_DEPTH24_STENCIL8_OES

std::vector<tagDesignResolutionSize> g_vDesignResolutionSize;
// Not a constant: a configuration with a UI element resets it to 960 × 640, and
// GetDesignResolutionSize overwrites it with the nearest listed entry.
tagDesignResolutionSize g_defaultDesignResolutionSize = {0, 0};
tagDesignResolutionSize g_curDesignResolutionSize = {0, 0};
bool g_bFindDesignResolutionSize = false;
uint32_t g_purgeUITimeElapse = 10000;
uint32_t g_purgeModelTimeElapse = 60000;
// Static storage starts zeroed, so every slot is empty before the first Init.
TextureSlot g_vecTextureArray[MAX_TEXTURE_HANDLE];

// Handle 1 maps to index 0 and handle 5000 to index 4999. The slot returned may be empty, so
// callers still have to test pTexture.
TextureSlot* slotOf(unsigned int nHandle)
{
    if (nHandle == 0 || nHandle > MAX_TEXTURE_HANDLE)
        return nullptr;
    return &g_vecTextureArray[nHandle - 1];
}

// Scans from the lowest slot and returns 0 when the table is full. Nothing is reserved: the slot
// stays free until the caller stores a texture in it, so a second call before that returns the
// same handle.
unsigned int firstEmptyHandle()
{
    for (unsigned int i = 0; i < MAX_TEXTURE_HANDLE; ++i) {
        if (!g_vecTextureArray[i].pTexture)
            return i + 1;
    }
    return 0;
}

// Gives up every reference the slot holds and empties it. A file texture also
// leaves the texture cache (when the cache still lists it), which frees it.
void releaseSlot(TextureSlot& slot)
{
    cc::CCTexture2D* texture = slot.pTexture;
    const unsigned int uses = slot.uses;
    const bool blank = slot.blank;
    // The slot is emptied before any reference goes, so the rest works from the local copies and
    // the table never shows a texture that is being freed.
    slot = TextureSlot{nullptr, 0, false};
    if (!texture)
        return;
    // Done while the slot's references are still held, so the texture is alive during the cache's
    // search. Releasing first could leave a dangling pointer to look up.
    if (!blank)
        cc::CCTextureCache::sharedTextureCache()->removeTexture(texture);
    for (unsigned int i = 0; i < uses; ++i)
        texture->release();
}

void releaseAllSlots()
{
    for (TextureSlot& slot : g_vecTextureArray)
        releaseSlot(slot);
}

cc::CCEGLView* glView()
{
    return cc::CCDirector::sharedDirector()->getOpenGLView();
}

}  // namespace

// ---- Set-up and design resolution ----

void Init(const char* pszConfigPath)
{
    // Allocated only when absent, so a repeated Init keeps the same buffer. The allocation can
    // fail and leave the pointer null.
    if (!g_pUIRenderQuadCache)
        g_pUIRenderQuadCache = new (std::nothrow) tagRenderQuad[MAX_UI_RENDER_QUAD];
    g_dwUIRenderQuadCacheUsage = 0;
    // Handles go first, then removeAllTextures drops cached textures that no handle names. Handles
    // given out before this call are void afterwards and may be reissued for other textures.
    releaseAllSlots();
    cc::CCTextureCache::sharedTextureCache()->removeAllTextures();
    LoadDesignResolutionSet(pszConfigPath);
}

// Parses the file, then chooses the resolution from the current frame size, so the GL view should
// exist by now; without one the frame counts as 0 × 0 and no aspect ratio can be compared.
void LoadDesignResolutionSet(const char* pszConfigPath)
{
    g_vDesignResolutionSize.clear();

    tinyxml2::XMLDocument doc;
    if (pszConfigPath && vx::resource::OpenXMLDocument(pszConfigPath, &doc)) {
        const tinyxml2::XMLElement* root = doc.FirstChildElement();
        if (root) {
            unsigned int value = 0;
            // The setting is written only after a successful read, so a missing or malformed
            // attribute keeps the value already in force.
            if (root->QueryUnsignedAttribute("purgeui_timeElapse", &value) == tinyxml2::XML_SUCCESS)
                g_purgeUITimeElapse = value;
            if (root->QueryUnsignedAttribute("purgemodel_timeElapse", &value) == tinyxml2::XML_SUCCESS)
                g_purgeModelTimeElapse = value;

            const tinyxml2::XMLElement* ui = root->FirstChildElement("UI");
            if (ui) {
                // Also discards a nearest match stored by an earlier load. Without a UI element
                // the previous default stays, which is 0 × 0 at start.
                g_defaultDesignResolutionSize = tagDesignResolutionSize{960, 640};
                const tinyxml2::XMLElement* list = ui->FirstChildElement("DesignResolutionSize");
                // The names of the child elements are not checked. A missing w or h reads as 0,
                // and an entry without a height is passed over in the aspect comparison.
                for (const tinyxml2::XMLElement* e = list ? list->FirstChildElement() : nullptr; e;
                     e = e->NextSiblingElement()) {
                    g_vDesignResolutionSize.push_back(tagDesignResolutionSize{e->IntAttribute("w", 0),
                                                                              e->IntAttribute("h", 0)});
                }
            }
        }
    }

    g_curDesignResolutionSize = GetDesignResolutionSize();
}

// More than a getter: it recomputes the choice from the present frame size, may set the found flag
// and may replace the default record. It does not touch the current resolution, which only
// LoadDesignResolutionSet stores.
tagDesignResolutionSize GetDesignResolutionSize()
{
    const int fw = GetWindowWidth();
    const int fh = GetWindowHeight();
    if (g_vDesignResolutionSize.empty())
        return g_defaultDesignResolutionSize;

    for (const tagDesignResolutionSize& size : g_vDesignResolutionSize) {
        if (size.w == fw && size.h == fh) {
            g_bFindDesignResolutionSize = true;
            return size;
        }
    }

    // Nearest aspect ratio; entries (or a frame) without a height have none.
    if (fh <= 0)
        return g_defaultDesignResolutionSize;
    const float frameAspect = static_cast<float>(fw) / static_cast<float>(fh);
    float best = 99999.0f;
    const tagDesignResolutionSize* nearest = nullptr;
    for (const tagDesignResolutionSize& size : g_vDesignResolutionSize) {
        if (size.h <= 0)
            continue;
        // For a 1920 × 1080 frame (1.778), 960 × 640 (1.5) differs by 0.278 and 1136 × 640 (1.775)
        // by 0.003, so the latter is chosen.
        const float diff = std::fabs(static_cast<float>(size.w) / static_cast<float>(size.h) - frameAspect);
        if (diff < best) {
            best = diff;
            nearest = &size;
        }
    }
    // The pick becomes the default record, so a later call that finds no frame height returns it
    // instead of 960 × 640.
    if (nearest)
        g_defaultDesignResolutionSize = *nearest;
    return g_defaultDesignResolutionSize;
}

int GetDesignWidth()
{
    // The value from the last load; a window resized since then does not change it.
    return g_curDesignResolutionSize.w;
}

int GetDesignHeight()
{
    return g_curDesignResolutionSize.h;
}

bool IsFindDesignResolutionSize()
{
    return g_bFindDesignResolutionSize;
}

const std::vector<tagDesignResolutionSize>& GetAllDesignResolutionSet()
{
    return g_vDesignResolutionSize;
}

int GetWindowWidth()
{
    cc::CCEGLView* view = glView();
    return view ? static_cast<int>(view->getFrameSize().width) : 0;
}

int GetWindowHeight()
{
    cc::CCEGLView* view = glView();
    return view ? static_cast<int>(view->getFrameSize().height) : 0;
}

uint32_t GetPurgeUITimeElapse()
{
    return g_purgeUITimeElapse;
}

uint32_t GetPurgeModelTimeElapse()
{
    return g_purgeModelTimeElapse;
}

void Destroy()
{
    delete[] g_pUIRenderQuadCache;
    // Init allocates only when this is null, so clearing it lets the module be set up again after
    // Destroy.
    g_pUIRenderQuadCache = nullptr;
    g_dwUIRenderQuadCacheUsage = 0;
    releaseAllSlots();
    g_vDesignResolutionSize.clear();
    cc::CCTextureCache::sharedTextureCache()->removeAllTextures();
    ReleaseProgramTable();
}

void EnableWireFrame(bool)
{
}

void DmpAllTextureInfo()
{
}

bool IsOpenPremultipLiedAlpha()
{
    return false;
}

// ---- Texture table ----

unsigned int CreateTexture(const char* pszFileName, bool)
{
    if (!pszFileName || !pszFileName[0])
        return 0;

    cc::CCTextureCache* cache = cc::CCTextureCache::sharedTextureCache();
    // The cache is searched by full path, so different spellings that resolve to the same file
    // share one handle.
    const std::string fullPath = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename(pszFileName);
    cc::CCTexture2D* cached = fullPath.empty() ? nullptr : cache->textureForKey(fullPath.c_str());
    if (cached) {
        // A cached texture may have no slot, for instance when other code loaded it; the search
        // then ends without a match and a new slot is taken below.
        for (unsigned int i = 0; i < MAX_TEXTURE_HANDLE; ++i) {
            TextureSlot& slot = g_vecTextureArray[i];
            if (slot.pTexture == cached && !slot.blank) {
                cached->retain();
                ++slot.uses;
                return i + 1;
            }
        }
    }

    // Looked up before loading, so a full table costs no file read. Files already in the table are
    // still shared when it is full, because the search above comes first.
    const unsigned int handle = firstEmptyHandle();
    if (!handle)
        return 0;
    cc::CCTexture2D* texture = cache->addImage(pszFileName);
    if (!texture) {
        // Told once per file: a page draws its pictures every frame.
        static std::set<std::string> s_setMissing;
        if (s_setMissing.insert(pszFileName).second)
            vx::console::OutputEx(12, "CreateTexture Failed [%s] not found or unreadable\n", pszFileName);
        return 0;
    }

    vx::console::OutputEx(11, "CreateTexture Suc[%d] [%s]------------------\n", static_cast<int>(handle),
                          pszFileName);
    // The table's own reference, apart from the cache's, keeps the texture alive if the cache is
    // emptied.
    texture->retain();
    g_vecTextureArray[handle - 1] = TextureSlot{texture, 1, false};
    return handle;
}

unsigned int CreateTexture(unsigned int nWidth, unsigned int nHeight, cc::CCTexture2DPixelFormat eFormat)
{
    const unsigned int handle = firstEmptyHandle();
    if (!handle)
        return 0;
    vx::console::OutputEx(11, "CreateTexture Suc[%d]------------------\n", static_cast<int>(handle));

    const GLint maxSide = cc::CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    // A reported maximum of 0 or less counts as unknown and skips the upper limit.
    if (nWidth == 0 || nHeight == 0 || (maxSide > 0 && (nWidth > static_cast<unsigned int>(maxSide) ||
                                                        nHeight > static_cast<unsigned int>(maxSide)))) {
        return 0;
    }
    // The cast makes the product 64 bits wide: 32768 × 32768 × 4 is 2^32, which would wrap to 0 in
    // 32 bits. The comparison with SIZE_MAX then matters where size_t is 32 bits.
    const uint64_t bytes = static_cast<uint64_t>(nWidth) * nHeight * 4u;
    if (bytes > SIZE_MAX)
        return 0;

    // The trailing parentheses zero the buffer, so the texture does not start with leftover
    // memory.
    unsigned char* pixels = new (std::nothrow) unsigned char[static_cast<size_t>(bytes)]();
    if (!pixels)
        return 0;
    cc::CCTexture2D* texture = new (std::nothrow) cc::CCTexture2D();
    if (!texture) {
        delete[] pixels;
        return 0;
    }
    texture->initWithData(pixels, eFormat, nWidth, nHeight,
                          cc::CCSize(static_cast<float>(nWidth), static_cast<float>(nHeight)));
    delete[] pixels;

    // A new object already carries one reference, which becomes the slot's single use, so there is
    // no retain here. The blank mark keeps the texture out of the file search and the cache
    // removal.
    g_vecTextureArray[handle - 1] = TextureSlot{texture, 1, true};
    return handle;
}

void DeleteTexture(unsigned int& nHandle)
{
    TextureSlot* slot = slotOf(nHandle);
    if (!slot || !slot->pTexture)
        return;
    // Two CreateTexture calls for one file give uses 2: the first delete lowers it to 1 and keeps
    // the slot, the second empties the slot and removes the texture from the cache.
    if (slot->uses > 1) {
        // The caller's use is gone: its handle must not release another
        // owner's use a second time.
        --slot->uses;
        slot->pTexture->release();
        nHandle = 0;
        return;
    }
    vx::console::OutputEx(11, "DeleteTexture Suc[%d]------------------", static_cast<int>(nHandle));
    releaseSlot(*slot);
    // Only the caller's variable is cleared. Other copies of the number keep their value and will
    // name whatever texture next takes the slot.
    nHandle = 0;
}

cc::CCTexture2D* GetTexture(unsigned int nHandle)
{
    TextureSlot* slot = slotOf(nHandle);
    return slot ? slot->pTexture : nullptr;
}

void SetTexture(unsigned int nUnit, unsigned int nHandle)
{
    TextureSlot* slot = slotOf(nHandle);
    if (!slot) {
        cc::ccGLBindTexture2D(0);
        return;
    }
    // Binding goes through the state cache, which can skip a bind it believes current; a direct
    // glBindTexture would leave its record out of date.
    if (slot->pTexture)
        cc::ccGLBindTexture2DN(nUnit, slot->pTexture->getName());
}

void SetSampleTextureByEdge(unsigned int nHandle)
{
    cc::CCTexture2D* texture = GetTexture(nHandle);
    // These parameters belong to the texture object, so they affect every holder of a shared
    // handle. GLES2 samples textures whose sides are not powers of two only with clamping and a
    // filter without mipmaps, as here.
    if (texture)
        texture->setTexParameters(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
}

// ---- Render target ----

CRenderToTexture::CRenderToTexture()
    : m_uTexture(0),
      m_ePixelFormat(cc::kCCTexture2DPixelFormat_Default),
      m_uDepthRenderBufffer(0),
      m_nOldFBO(0),
      m_uFBO(0),
      m_uReserved(0)
{
}

CRenderToTexture::~CRenderToTexture()
{
    // DeleteTexture ignores handle 0 and the GL names are tested, so a node whose Create failed or
    // was never called is destroyed without effect on GL.
    DeleteTexture(m_uTexture);
    if (m_uFBO)
        glDeleteFramebuffers(1, &m_uFBO);
    if (m_uDepthRenderBufffer)
        glDeleteRenderbuffers(1, &m_uDepthRenderBufffer);
}

bool CRenderToTexture::Create(int nWidth, int nHeight, cc::CCTexture2DPixelFormat eFormat,
                              GLenum eDepthStencilFormat)
{
    // A stored handle blocks a second Create, which would otherwise overwrite the GL names and
    // leak them. When CreateTexture fails the handle stays 0, so Create may be tried again.
    if (eFormat == cc::kCCTexture2DPixelFormat_A8 || m_uTexture || nWidth <= 0 || nHeight <= 0)
        return false;

    // Taken once, at creation: GetOldFrameBuffer keeps returning this binding even if another
    // framebuffer is bound by the time the target is used.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    m_ePixelFormat = eFormat;
    const unsigned int handle =
        CreateTexture(static_cast<unsigned int>(nWidth), static_cast<unsigned int>(nHeight), eFormat);
    if (!handle)
        return false;

    GLint oldRBO = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);
    m_uTexture = handle;
    cc::CCTexture2D* texture = GetTexture(handle);

    glGenFramebuffers(1, &m_uFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);

    if (eDepthStencilFormat != 0) {
        glGenRenderbuffers(1, &m_uDepthRenderBufffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBufffer);
        // Sized from the texture's real pixel dimensions, since GLES2 requires all attachments of
        // a framebuffer to have the same width and height.
        glRenderbufferStorage(GL_RENDERBUFFER, eDepthStencilFormat, static_cast<GLsizei>(texture->getPixelsWide()),
                              static_cast<GLsizei>(texture->getPixelsHigh()));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBufffer);
        // GLES2 has no combined depth-stencil attachment point, so the packed buffer is attached a
        // second time for stencil. Other formats serve depth only.
        if (eDepthStencilFormat == kDepth24Stencil8)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBufffer);
    }

    texture->setAliasTexParameters();

    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
    // Without this, drawing after Create would land in the new texture instead of the framebuffer
    // that was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    return true;
}

}  // namespace graphics
}  // namespace vx
