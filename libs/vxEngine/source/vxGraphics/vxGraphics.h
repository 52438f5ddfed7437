#pragma once
// vx::graphics: the engine's drawing layer over the platform's textures and
// shaders. Set-up chooses the design resolution from the engine configuration;
// textures are shared through numbered handles; every page, image set, font,
// particle system and model draws through the quad batch and the immediate
// operations below. Main thread only, inside the frame.
//
// Index
//   set-up and design resolution
//   texture table
//   render target
//   quads, program table, UI quad batch, immediate drawing
//   lines, points, triangle lists
//   blend, brightness, clipping

#include <GLES2/gl2.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "base_nodes/CCNode.h"
#include "km/km.h"
#include "textures/CCTexture2D.h"
#include "vxMath/vxMath.h"

namespace cc {
class CCGLProgram;
}

namespace vx {
namespace graphics {

// ---- Set-up and design resolution ----

struct tagDesignResolutionSize {
    int32_t w;
    int32_t h;
};

// Allocates the UI quad batch once, ends any texture left in the table, empties
// the texture cache, then LoadDesignResolutionSet (config path; null reads nothing).
void Init(const char* pszConfigPath);
// Reads the purge settings and the design-resolution list of the engine
// configuration and sets the current design resolution. A file that cannot be
// opened leaves the list empty and the current resolution at the default record.
void LoadDesignResolutionSet(const char* pszConfigPath);
// The listed resolution equal to the frame size (setting the found flag), else
// the nearest by aspect ratio (earliest wins ties), else the default record.
tagDesignResolutionSize GetDesignResolutionSize();
int GetDesignWidth();
int GetDesignHeight();
// True once a listed resolution matched the frame size exactly; never cleared.
bool IsFindDesignResolutionSize();
const std::vector<tagDesignResolutionSize>& GetAllDesignResolutionSet();
// The director's GL view frame size, truncated; 0 without a view.
int GetWindowWidth();
int GetWindowHeight();
// Milliseconds: UI image-set purge (10000 unless configured) and model purge (60000).
uint32_t GetPurgeUITimeElapse();
uint32_t GetPurgeModelTimeElapse();
// Frees the quad batch, ends every texture of the table, clears the resolution
// list and empties the texture cache.
void Destroy();
void EnableWireFrame(bool bEnable);
void DmpAllTextureInfo();
bool IsOpenPremultipLiedAlpha();

// ---- Texture table ----
// Handle h in 1..MAX_TEXTURE_HANDLE names slot h − 1; 0 and anything above
// MAX_TEXTURE_HANDLE are "no texture" everywhere. Freed slots are reused,
// lowest first, so handles are reused too.

const unsigned int MAX_TEXTURE_HANDLE = 5000;

// Handle of the file's texture, shared by every caller of the same file and
// counted per call. 0 for a null or empty name, a full table or a file that
// cannot be loaded. The bool is not used.
unsigned int CreateTexture(const char* pszFileName, bool bUnused = false);
// Handle of a new zero-filled texture (render targets); not shared. 0 when the
// table is full, a side is 0 or beyond GL's maximum texture size, or memory runs out.
unsigned int CreateTexture(unsigned int nWidth, unsigned int nHeight, cc::CCTexture2DPixelFormat eFormat);
// Drops one use of the handle; the last use frees the texture and sets the
// caller's handle to 0. Invalid handles and empty slots change nothing.
void DeleteTexture(unsigned int& nHandle);
// The slot's texture, or null for an invalid handle or an empty slot.
cc::CCTexture2D* GetTexture(unsigned int nHandle);
// Binds the handle's texture on the unit; an invalid handle binds texture name
// 0 on unit 0; an empty slot binds nothing.
void SetTexture(unsigned int nUnit, unsigned int nHandle);
// Linear filtering, clamp-to-edge in s and t; nothing for an invalid handle or empty slot.
void SetSampleTextureByEdge(unsigned int nHandle);

// ---- Render target ----

// A node owning a blank texture with a framebuffer (and optionally a
// depth/stencil renderbuffer) that draws into it. Bind GetFrameBuffer() to
// draw into the texture, then rebind the previous framebuffer.
class CRenderToTexture : public cc::CCNode {
public:
    CRenderToTexture();
    // Deletes the texture handle, the framebuffer and the renderbuffer.
    ~CRenderToTexture() override;

    // Texture of width × height in the format with a framebuffer around it; a
    // depth/stencil format other than 0 adds a renderbuffer of that format
    // (GL_DEPTH24_STENCIL8_OES also as stencil). False for the A8 format, when
    // no texture can be made, or when called a second time. The GL framebuffer
    // and renderbuffer bindings are left as they were.
    bool Create(int nWidth, int nHeight, cc::CCTexture2DPixelFormat eFormat, GLenum eDepthStencilFormat);

    unsigned int GetTextureHandle() const { return m_uTexture; }
    GLuint GetFrameBuffer() const { return m_uFBO; }
    GLuint GetOldFrameBuffer() const { return static_cast<GLuint>(m_nOldFBO); }

private:
    unsigned int m_uTexture;
    cc::CCTexture2DPixelFormat m_ePixelFormat;
    GLuint m_uDepthRenderBufffer;
    GLint m_nOldFBO;
    GLuint m_uFBO;
    uint32_t m_uReserved;
};

// ---- Quads ----

// One quad vertex: position, texture coordinate, colour bytes R, G, B, A.
struct tagRenderQuadVertex {
    float x;
    float y;
    float u;
    float v;
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

// One quad as two triangles. With the corners A (x, y+h), B (x+w, y+h),
// C (x, y), D (x+w, y) the vertices are A, D, B, A, C, D; vT lies on the upper edge.
struct tagRenderQuad {
    tagRenderQuadVertex v[6];
};

static_assert(sizeof(tagRenderQuadVertex) == 20, "quad vertex is 20 bytes");
static_assert(sizeof(tagRenderQuad) == 120, "quad is 120 bytes");

// Program table slots; also the type of RenderQuadArray and the triangle lists.
enum MULTI_STREAM_TYPE {
    MST_POSITION = 0,                     // "ShaderPosition_uColor"
    MST_POSITION_COLOR = 1,               // "ShaderPositionColor"
    MST_POSITION_TEXTURE_COLOR = 2,       // "ShaderPositionTextureColor"
    MST_POSITION_TEXTURE_COLOR_SCALE = 3, // "Shader_PositionTextureColor_Scale"
    MST_POSITION_TEXTURE_COLOR_ALPHATEST = 4,
    MST_POSITION_TEXTURE_A8_COLOR = 5,
    MST_POSITION_TEXTURE_COLOR_GRAY = 6,
    MST_COUNT = 7,
};

// Quads of the UI batch; a full batch is drawn and a new run started.
const unsigned int MAX_UI_RENDER_QUAD = 1024;

// Draw calls issued by this module and by the model renderer.
extern unsigned int g_uNumberOfDraws;

// Always 1: in 2-D drawing y grows upwards, in design units.
int Get2DScreenCoordinatesMode();

// Colours are 0xAARRGGBB; c0..c3 go to the corners A, B, C, D.
void GenerateQuad(tagRenderQuad* pQuad, float x, float y, float w, float h, uint32_t c0, uint32_t c1,
                  uint32_t c2, uint32_t c3, float uL, float uR, float vT, float vB);
// Texture coordinates from the source rectangle in texture pixels (whole
// texture when null), mirrored as asked.
void GenerateQuad(tagRenderQuad* pQuad, float x, float y, float w, float h, uint32_t c0, uint32_t c1,
                  uint32_t c2, uint32_t c3, bool bFlipX, bool bFlipY, const RECTF* pSrc, float fTexW,
                  float fTexH);
// Left-to-right gradient: corners (cLeft, cRight, cLeft, cRight).
void GenerateQuad(tagRenderQuad* pQuad, float x, float y, float w, float h, uint32_t cLeft, uint32_t cRight,
                  bool bFlipX, bool bFlipY, const RECTF* pSrc, float fTexW, float fTexH);

// Draws count quads with the program of the type (1 solid, 2 textured, 5
// alpha-only texture, 6 gray) and the texture bound on unit 0. One draw call;
// count 0, any other type or a missing program draws nothing.
void RenderQuadArray(int nType, const tagRenderQuad* pQuads, unsigned int nCount);

// The program of a table slot, null for values outside 0..6 or a slot not yet filled.
cc::CCGLProgram* GetShaderProgramByMST(int nType);

// ---- UI quad batch ----
// BeginUIQuad, any number of Send calls, EndUIQuad. Every Send uses one colour
// for the four corners and the batch texture's pixel size for texture
// coordinates. When MAX_UI_RENDER_QUAD quads are pending the next Send draws
// them (as type 2) and starts a new run, so nothing is dropped.

// Resets the batch; binds the handle's texture on unit 0 with linear filtering
// and repeat (tile) or clamp-to-edge wrapping, and takes its pixel size; an
// invalid handle or empty slot binds texture name 0 and keeps the previous size.
void BeginUIQuad(unsigned int nHandle, bool bTile);
// A quad of the source's size (whole texture when null) at (x, y).
void SendUIQuadToCache(float x, float y, const RECTF* pSrc, uint32_t dwColor);
void SendUIQuadToCacheFlip(float x, float y, const RECTF* pSrc, uint32_t dwColor, bool bFlipX, bool bFlipY);
// A quad stretched to w × h; a null source takes the whole texture.
void SendUIQuadToCache(float x, float y, float w, float h, const RECTF* pSrc, uint32_t dwColor);
void SendUIQuadToCacheFlip(float x, float y, float w, float h, const RECTF* pSrc, uint32_t dwColor, bool bFlipX,
                           bool bFlipY);
// Rotated about the quad's centre by angle degrees (clockwise on screen).
void SendUIQuadToCacheRotate(float x, float y, float fAngle, const RECTF* pSrc, uint32_t dwColor);
void SendUIQuadToCacheRotate(float x, float y, float w, float h, float fAngle, const RECTF* pSrc,
                             uint32_t dwColor);
// Rotated, then texture coordinates moved: u = uOffset + uScale·u, v = vOffset + vScale·v.
void SendUIQuadToCacheRotateUVAnim(float x, float y, float w, float h, float fAngle, const RECTF* pSrc,
                                   uint32_t dwColor, float fUOffset, float fVOffset, float fUScale,
                                   float fVScale);
// Covers w × h with copies of the source, the last row and column cut to fit.
void SendUIQuadToCacheTile(float x, float y, float w, float h, const RECTF* pSrc, uint32_t dwColor);
// Draws the pending quads (gray program when asked) and empties the batch;
// nothing pending changes no GL state.
void EndUIQuad(bool bGray);

// ---- Immediate textures ----
// Each restarts the UI batch: never call between BeginUIQuad and EndUIQuad.
// Forms without a size draw nothing for an invalid handle or an empty slot;
// forms with a size draw nothing for handle 0 and draw with texture name 0 for
// other invalid handles or empty slots.

void RenderTexture(float x, float y, uint32_t dwColor, unsigned int nHandle, bool bGray);
void RenderTexture(float x, float y, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc, bool bGray);
void RenderTexture(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, bool bGray);
void RenderTexture(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc,
                   bool bGray);
void RenderTexture(float x, float y, uint32_t dwColor, unsigned int nHandle, bool bFlipX, bool bFlipY, bool bGray);
void RenderTexture(float x, float y, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc, bool bFlipX,
                   bool bFlipY, bool bGray);
void RenderTexture(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, bool bFlipX,
                   bool bFlipY, bool bGray);
void RenderTexture(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc,
                   bool bFlipX, bool bFlipY, bool bGray);
// Angles in degrees.
void RenderTextureRotation(float x, float y, uint32_t dwColor, unsigned int nHandle, float fAngle, bool bGray);
void RenderTextureRotation(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, float fAngle,
                           bool bGray);
void RenderTextureRotation(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle,
                           const RECTF* pSrc, float fAngle, bool bGray);
// The source part drawn at the texture's full pixel size, rotated.
void RenderTextureRotation(float x, float y, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc,
                           float fAngle, bool bGray);

// ---- Solid rectangles ----

void RenderSolidQuad(const RECTF* pRect, uint32_t dwColor);
void RenderSolidQuad(float x, float y, float w, float h, uint32_t dwColor);
// c0 at (left, bottom), c1 at (right, bottom), c2 at (left, top), c3 at (right, top).
void RenderSolidQuad(const RECTF* pRect, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3);
// Whole-number coordinates: without this, RenderSolidQuad(0, 0, w, h, colour)
// would be ambiguous with the rectangle form (0 is also a null pointer).
template <typename X, typename Y, typename W, typename H,
          typename = std::enable_if_t<std::is_arithmetic<X>::value && std::is_arithmetic<Y>::value &&
                                      std::is_arithmetic<W>::value && std::is_arithmetic<H>::value>>
inline void RenderSolidQuad(X x, Y y, W w, H h, uint32_t dwColor)
{
    RenderSolidQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                    dwColor);
}

// ---- Lines, points, triangle lists ----

// 2-D segment, normal blending, depth state untouched.
void RenderLine(const kmVec2& a, const kmVec2& b, uint32_t dwColor);
// Sides bottom, top, left, right as four segments.
void RenderWireQuad(float x, float y, float w, float h, uint32_t dwColor);
// 3-D segment with depth test; bDepth also writes depth (LEQUAL). Normal blending.
void RenderLine(const kmVec3& a, const kmVec3& b, uint32_t dwColor, bool bDepth);
// nSegments segments from 2·nSegments points; depth as above; blending untouched.
void RenderLineArray(const kmVec3* pPoints, unsigned int nSegments, uint32_t dwColor, bool bDepth);
// Points with depth test, depth writes and LEQUAL.
void RenderPointArray(const kmVec3* pPoints, unsigned int nCount, uint32_t dwColor, float fSize);
// Type 0 positions (white), 1 positions and colours, 2 textured (colour doubled
// when bScaled), 4 textured with alpha test. Colours are read as bytes R, G, B,
// A in memory. Other types, a missing array or an unfilled program slot draw
// nothing. Depth and blend state stay as the caller set them.
void RenderTriangleArray(int nType, unsigned int nVertexCount, const kmVec3* pPositions, const kmVec2* pTexCoords,
                         const uint32_t* pColors, bool bScaled);
// The same with nIndexCount 16-bit indices; 0 draws nothing.
void RenderTriangleIndexArray(int nType, unsigned int nIndexCount, const kmVec3* pPositions,
                              const kmVec2* pTexCoords, const uint32_t* pColors, const uint16_t* pIndices,
                              bool bScaled);

// ---- Blend, brightness and clipping ----

// Textured quads (types 2 and 6) blend with this GL pair until EndSelfAlphaBlendMode.
void BeginSelfAlphaBlendMode(GLenum eSrc, GLenum eDest);
void EndSelfAlphaBlendMode();
// UI brightness = 1 + x; textured quads use the bright program away from 1.
void SetCurrentUIBrightAdd(float x);

// The model manager's current world-space id, read and set around clipped
// drawing. The model manager installs both; until then the ids are ignored.
typedef int (*PFN_GetWorldSpaceID)();
typedef void (*PFN_SetWorldSpaceID)(int nID);
void SetWorldSpaceIDAccess(PFN_GetWorldSpaceID pfnGet, PFN_SetWorldSpaceID pfnSet);

// Until EndClipRectRender, drawing at 0..w × 0..h (the rectangle's size) lands
// on the rectangle's screen area and nothing outside it is drawn. Leaves the
// projection stack selected. Does not nest. A null rectangle changes no
// clipping but saves the state as usual, so the end call stays balanced.
void BeginClipRectRender(const RECTF* pRect, int nWorldSpaceID);
// Full viewport again, projection popped, model-view stack selected, depth
// buffer cleared, world-space id restored.
void EndClipRectRender();

}  // namespace graphics
}  // namespace vx
