// Drawing half of vx::graphics: quad generation, the UI quad batch, immediate
// textures and solid quads, lines, points, triangle lists, blend and
// brightness switches and the clip rectangle.
//
// Nothing here allocates: quads are generated straight into the batch buffer
// (or a quad on the stack), vertex pointers name client memory, and every
// program, blend, bind and attribute change goes through the GL state cache.

#include <GLES2/gl2.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "CCDirector.h"
#include "km/GL/matrix.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "vxGraphics/vxGraphics.h"
#include "vxGraphics/vxGraphicsPrivate.h"

namespace vx {
namespace graphics {

// Goes up by one per glDraw call actually issued, so a batch of 500 quads counts once and a
// drawing that returns early counts nothing. Nothing in this half sets it back to zero.
unsigned int g_uNumberOfDraws = 0;
tagRenderQuad* g_pUIRenderQuadCache = nullptr;
// Quads filled so far and also the index of the next free one. nextUIQuad keeps it within
// MAX_UI_RENDER_QUAD, and BeginUIQuad, EndUIQuad and the immediate textures all set it back to
// zero.
unsigned int g_dwUIRenderQuadCacheUsage = 0;

namespace {

const int g_2dScreenCoordinatesMode = 1;
// Pi / 180.
const float kDegreesToRadians = 0.0174532917f;

// Indexed by the MST_ values, because lazy_initgraphics stores the program for key i in slot i. A
// new or moved MST_ value needs the same change here, or drawings pick the wrong shader.
const char* const kProgramKeys[MST_COUNT] = {
    kCCShader_Position_uColor,
    kCCShader_PositionColor,
    kCCShader_PositionTextureColor,
    kCCShader_PositionTextureColor_Scale,
    kCCShader_PositionTextureColorAlphaTest,
    kCCShader_PositionTextureA8Color,
    kCCShader_PositionTextureColor_Gray,
};

// Program table; each entry holds a reference so a purged shader cache cannot
// leave it dangling.
cc::CCGLProgram* g_shaderCache[MST_COUNT] = {};
// Kept out of the table because it has no MST_ slot: RenderQuadArray swaps it in for the plain
// textured program while the brightness is not neutral.
cc::CCGLProgram* s_pBrightProgram = nullptr;
bool s_bInitialized = false;
bool s_bBrightLookedUp = false;
// Uniform locations belong to one linked program, so they are looked up together with it and reset
// with it. At -1, which is also what GL returns for an unknown name, setting the uniform is
// silently ignored.
GLint s_nColorLocation = -1;
GLint s_nPointSizeLocation = -1;
GLint s_nColorScaleLocation = -1;
GLint s_nBrightLocation = -1;

// Pixel size of the texture last given to BeginUIQuad. It turns source rectangles into texture
// coordinates and stands in for the size when no source is given.
float g_nCurBeginUIQuadTexW = 1.0f;
float g_nCurBeginUIQuadTexH = 1.0f;
GLenum g_srcAlpha = GL_SRC_ALPHA;
GLenum g_destAlpha = GL_ONE_MINUS_SRC_ALPHA;
bool g_bSelfBlendMode = false;
// Factor for the textured quads, 1 being neutral. It is read when a batch is drawn, not when a
// quad is queued.
float g_curUIBright = 1.0f;
// A single slot filled by BeginClipRectRender and read back by EndClipRectRender, so a second
// begin before the end overwrites the outer id.
int g_oldWorldSpaceID = 0;
PFN_GetWorldSpaceID s_pfnGetWorldSpaceID = nullptr;
PFN_SetWorldSpaceID s_pfnSetWorldSpaceID = nullptr;

// Runs ahead of each use of the table by the drawing code and does its work once, until
// ReleaseProgramTable clears the flag. It needs a current GL context for the location queries.
void lazy_initgraphics()
{
    if (s_bInitialized)
        return;
    cc::CCShaderCache* shaders = cc::CCShaderCache::sharedShaderCache();
    for (int i = 0; i < MST_COUNT; ++i) {
        g_shaderCache[i] = shaders->programForKey(kProgramKeys[i]);
        if (g_shaderCache[i])
            g_shaderCache[i]->retain();
    }
    if (cc::CCGLProgram* p = g_shaderCache[MST_POSITION]) {
        s_nColorLocation = glGetUniformLocation(p->getProgram(), "u_color");
        s_nPointSizeLocation = glGetUniformLocation(p->getProgram(), "u_pointSize");
    }
    // Each location is asked of the very program that will receive the value; the same name in
    // another program may sit elsewhere.
    if (cc::CCGLProgram* p = g_shaderCache[MST_POSITION_TEXTURE_COLOR_SCALE])
        s_nColorScaleLocation = glGetUniformLocation(p->getProgram(), "f_colorScale");
    // Set even when some keys gave no program. Such slots stay null and their drawings are
    // skipped, rather than searched for again on each draw.
    s_bInitialized = true;
}

// Looked up on first need, apart from the main table, so nothing is spent on it while the
// brightness stays neutral.
cc::CCGLProgram* brightProgram()
{
    if (!s_bBrightLookedUp) {
        // Marked before the lookup so that a missing program is also remembered and not searched
        // for on each batch.
        s_bBrightLookedUp = true;
        s_pBrightProgram = cc::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor_Bright);
        if (s_pBrightProgram) {
            s_pBrightProgram->retain();
            s_nBrightLocation = glGetUniformLocation(s_pBrightProgram->getProgram(), "CC_bright_value");
        }
    }
    return s_pBrightProgram;
}

void normalBlend()
{
    cc::ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// 0xAARRGGBB to the four floats of a colour uniform.
void setColorUniform(cc::CCGLProgram* program, uint32_t argb)
{
    program->setUniformLocationWith4f(s_nColorLocation, ((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                                      (argb & 0xFF) / 255.0f, ((argb >> 24) & 0xFF) / 255.0f);
}

// Program 0 in use with its uniforms, position attribute only; null when the slot is empty.
cc::CCGLProgram* useUniformColorProgram(uint32_t argb)
{
    // Must come before the table is read, since the first drawing of all may be a line or a point.
    lazy_initgraphics();
    cc::CCGLProgram* program = g_shaderCache[MST_POSITION];
    if (!program)
        return nullptr;
    program->use();
    program->setUniformsForBuiltins();
    setColorUniform(program, argb);
    // With only the position enabled, colour or texture pointers left by an earlier drawing, whose
    // memory may be gone, are not read.
    cc::ccGLEnableVertexAttribs(cc::kCCVertexAttribFlag_Position);
    // With a buffer bound, GL would take the callers' vertex pointers as offsets into it instead
    // of as client addresses.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return program;
}

// The casts keep the low eight bits of each shift. The colour is stored as separate bytes because
// the attribute pointer starts at r and reads four bytes as red, green, blue, alpha, whatever the
// byte order of the machine.
void setVertex(tagRenderQuadVertex& v, float x, float y, float u, float t, uint32_t argb)
{
    v.x = x;
    v.y = y;
    v.u = u;
    v.v = t;
    v.r = static_cast<uint8_t>(argb >> 16);
    v.g = static_cast<uint8_t>(argb >> 8);
    v.b = static_cast<uint8_t>(argb);
    v.a = static_cast<uint8_t>(argb >> 24);
}

// Next free quad of the UI batch; a full batch is drawn first. Null before Init.
tagRenderQuad* nextUIQuad()
{
    if (!g_pUIRenderQuadCache)
        return nullptr;
    if (g_dwUIRenderQuadCacheUsage >= MAX_UI_RENDER_QUAD) {
        // The early draw uses the texture, blend mode and brightness in force at this moment, so
        // they must not change between BeginUIQuad and the last quad.
        RenderQuadArray(MST_POSITION_TEXTURE_COLOR, g_pUIRenderQuadCache, g_dwUIRenderQuadCacheUsage);
        g_dwUIRenderQuadCacheUsage = 0;
    }
    return &g_pUIRenderQuadCache[g_dwUIRenderQuadCacheUsage++];
}

// Turns the corners about the centre of the rectangle, clockwise for positive angles when y points
// up. The rectangle must be the one the quad was generated from. With x = y = 0, w = 10, h = 20
// and 90 degrees, the corner (10, 20) lies (5, 10) from the centre (5, 10) and lands on (5 + 10,
// 10 - 5) = (15, 5).
void rotateQuad(tagRenderQuad* quad, float x, float y, float w, float h, float angleDegrees)
{
    kmMat4 rotation;
    kmMat4RotationZ(&rotation, angleDegrees * kDegreesToRadians);
    // The matrix is stored by columns, so its first two elements are the cosine and the sine.
    const float c = rotation.mat[0];
    const float s = rotation.mat[1];
    const float cx = x + w / 2;
    const float cy = y + h / 2;
    for (tagRenderQuadVertex& v : quad->v) {
        const float dx = v.x - cx;
        const float dy = v.y - cy;
        v.x = cx + dx * c + dy * s;
        v.y = cy - dx * s + dy * c;
    }
}

// Stretched quad into the batch; a null source takes the whole texture.
tagRenderQuad* sendQuad(float x, float y, float w, float h, const RECTF* pSrc, uint32_t dwColor, bool bFlipX,
                        bool bFlipY)
{
    tagRenderQuad* quad = nextUIQuad();
    if (quad) {
        GenerateQuad(quad, x, y, w, h, dwColor, dwColor, dwColor, dwColor, bFlipX, bFlipY, pSrc,
                     g_nCurBeginUIQuadTexW, g_nCurBeginUIQuadTexH);
    }
    return quad;
}

float sourceWidth(const RECTF* pSrc)
{
    return pSrc ? pSrc->right - pSrc->left : g_nCurBeginUIQuadTexW;
}

float sourceHeight(const RECTF* pSrc)
{
    return pSrc ? pSrc->bottom - pSrc->top : g_nCurBeginUIQuadTexH;
}

// Draws what the immediate forms put into the batch and empties it.
void flushImmediate(bool bGray)
{
    RenderQuadArray(bGray ? MST_POSITION_TEXTURE_COLOR_GRAY : MST_POSITION_TEXTURE_COLOR, g_pUIRenderQuadCache,
                    g_pUIRenderQuadCache ? g_dwUIRenderQuadCacheUsage : 0);
    g_dwUIRenderQuadCacheUsage = 0;
}

// Whole texture or source part at its own size (sizeless forms); nothing without a texture.
void renderSized(float x, float y, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc, bool bFlipX,
                 bool bFlipY, bool bGray)
{
    cc::CCTexture2D* texture = GetTexture(nHandle);
    if (!texture)
        return;
    const float w = pSrc ? pSrc->right - pSrc->left : static_cast<float>(texture->getPixelsWide());
    const float h = pSrc ? pSrc->bottom - pSrc->top : static_cast<float>(texture->getPixelsHigh());
    BeginUIQuad(nHandle, false);
    sendQuad(x, y, w, h, pSrc, dwColor, bFlipX, bFlipY);
    flushImmediate(bGray);
}

// Stretched forms: nothing for handle 0; other invalid handles draw with texture name 0.
void renderStretched(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc,
                     bool bFlipX, bool bFlipY, bool bGray)
{
    if (nHandle == 0)
        return;
    BeginUIQuad(nHandle, false);
    sendQuad(x, y, w, h, pSrc, dwColor, bFlipX, bFlipY);
    flushImmediate(bGray);
}

// Does not test the handle, so its callers decide what an invalid one means: the sizeless forms
// need a texture, the sized ones only refuse handle 0.
void renderRotated(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc,
                   float fAngle, bool bGray)
{
    BeginUIQuad(nHandle, false);
    SendUIQuadToCacheRotate(x, y, w, h, fAngle, pSrc, dwColor);
    flushImmediate(bGray);
}

// Depth state of the 3-D lines and points.
void depthForLines(bool bDepth)
{
    glEnable(GL_DEPTH_TEST);
    if (bDepth) {
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDepthMask(GL_FALSE);
    }
}

}  // namespace

// The flags matter as much as the releases: left set, they would keep lazy_initgraphics and
// brightProgram from ever filling the emptied slots. The locations go too, since a program built
// later may place its uniforms elsewhere.
void ReleaseProgramTable()
{
    for (cc::CCGLProgram*& program : g_shaderCache) {
        if (program)
            program->release();
        program = nullptr;
    }
    if (s_pBrightProgram)
        s_pBrightProgram->release();
    s_pBrightProgram = nullptr;
    s_bInitialized = false;
    s_bBrightLookedUp = false;
    s_nColorLocation = s_nPointSizeLocation = s_nColorScaleLocation = s_nBrightLocation = -1;
}

int Get2DScreenCoordinatesMode()
{
    return g_2dScreenCoordinatesMode;
}

// ---- Quads ----

void GenerateQuad(tagRenderQuad* pQuad, float x, float y, float w, float h, uint32_t c0, uint32_t c1, uint32_t c2,
                  uint32_t c3, float uL, float uR, float vT, float vB)
{
    tagRenderQuadVertex* v = pQuad->v;
    setVertex(v[0], x, y + h, uL, vT, c0);      // A
    setVertex(v[1], x + w, y, uR, vB, c3);      // D
    setVertex(v[2], x + w, y + h, uR, vT, c1);  // B
    // Copied so that both triangles have identical values along the diagonal and no seam can open.
    v[3] = v[0];                                // A
    setVertex(v[4], x, y, uL, vB, c2);          // C
    v[5] = v[1];                                // D
}

// Turns a source in pixels into texture coordinates: left 16 and right 48 in a texture 64 wide
// give 0.25 and 0.75. Without a source the size is not used. Flipping swaps the coordinates after
// that, so it mirrors the chosen part and not the whole texture.
void GenerateQuad(tagRenderQuad* pQuad, float x, float y, float w, float h, uint32_t c0, uint32_t c1, uint32_t c2,
                  uint32_t c3, bool bFlipX, bool bFlipY, const RECTF* pSrc, float fTexW, float fTexH)
{
    float uL = 0.0f, uR = 1.0f, vT = 0.0f, vB = 1.0f;
    if (pSrc) {
        // A texture without a size maps pixels 1:1 rather than dividing by zero.
        const float tw = fTexW > 0.0f ? fTexW : 1.0f;
        const float th = fTexH > 0.0f ? fTexH : 1.0f;
        uL = pSrc->left / tw;
        uR = pSrc->right / tw;
        vT = pSrc->top / th;
        vB = pSrc->bottom / th;
    }
    if (bFlipX) {
        const float t = uL;
        uL = uR;
        uR = t;
    }
    if (bFlipY) {
        const float t = vT;
        vT = vB;
        vB = t;
    }
    GenerateQuad(pQuad, x, y, w, h, c0, c1, c2, c3, uL, uR, vT, vB);
}

// One colour for each side: A and C are the left corners, B and D the right ones, giving a
// horizontal gradient.
void GenerateQuad(tagRenderQuad* pQuad, float x, float y, float w, float h, uint32_t cLeft, uint32_t cRight,
                  bool bFlipX, bool bFlipY, const RECTF* pSrc, float fTexW, float fTexH)
{
    GenerateQuad(pQuad, x, y, w, h, cLeft, cRight, cLeft, cRight, bFlipX, bFlipY, pSrc, fTexW, fTexH);
}

// Draws nCount quads as one triangle list straight from the given memory, which is free again on
// return because GL reads client arrays during the draw call. Textured types sample whatever is
// bound, so the caller binds first. The depth test is left off.
void RenderQuadArray(int nType, const tagRenderQuad* pQuads, unsigned int nCount)
{
    if (nCount == 0 || !pQuads)
        return;
    // Six vertices a quad must fit the signed count GL takes; the excess is cut off rather than
    // allowed to overflow.
    if (nCount > static_cast<unsigned int>(INT_MAX / 6))
        nCount = INT_MAX / 6;

    glDisable(GL_DEPTH_TEST);
    if (g_bSelfBlendMode)
        cc::ccGLBlendFunc(g_srcAlpha, g_destAlpha);
    else
        normalBlend();
    // Has to precede the switch, which copies pointers out of the table.
    lazy_initgraphics();

    cc::CCGLProgram* program = nullptr;
    unsigned int attribs = cc::kCCVertexAttribFlag_PosColorTex;
    bool bright = false;
    switch (nType) {
    case MST_POSITION_COLOR:
        // Overrides the self blend mode chosen above: flat colours, like the A8 type below, blend
        // normally at all times.
        normalBlend();
        program = g_shaderCache[MST_POSITION_COLOR];
        attribs = cc::kCCVertexAttribFlag_Position | cc::kCCVertexAttribFlag_Color;
        break;
    case MST_POSITION_TEXTURE_COLOR:
        // The small band round 1 absorbs rounding in 1 + x, so a neutral brightness keeps the
        // plain program. Only this type reacts to brightness; grey quads do not.
        if (g_curUIBright < 0.9999f || g_curUIBright > 1.0001f) {
            program = brightProgram();
            bright = true;
        } else {
            program = g_shaderCache[MST_POSITION_TEXTURE_COLOR];
        }
        break;
    case MST_POSITION_TEXTURE_A8_COLOR:
        normalBlend();
        program = g_shaderCache[MST_POSITION_TEXTURE_A8_COLOR];
        break;
    case MST_POSITION_TEXTURE_COLOR_GRAY:
        program = g_shaderCache[MST_POSITION_TEXTURE_COLOR_GRAY];
        break;
    default:
        return;
    }
    if (!program)
        return;

    // Uniform values go to the program in use, so this comes before any of them is set.
    program->use();
    program->setUniformsForBuiltins();
    if (bright)
        program->setUniformLocationWith1f(s_nBrightLocation, g_curUIBright);

    cc::ccGLEnableVertexAttribs(attribs);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const tagRenderQuadVertex* first = pQuads->v;
    const GLsizei stride = sizeof(tagRenderQuadVertex);
    glVertexAttribPointer(cc::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride, &first->x);
    // The colour-only program has no texture coordinates enabled, so their pointer is left alone.
    if (attribs & cc::kCCVertexAttribFlag_TexCoords)
        glVertexAttribPointer(cc::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, &first->u);
    glVertexAttribPointer(cc::kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &first->r);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(nCount * 6));
    ++g_uNumberOfDraws;
}

// Gives a borrowed pointer that is good until ReleaseProgramTable. It does not fill the table, so
// the answer is null before the first drawing as well as for an empty slot.
cc::CCGLProgram* GetShaderProgramByMST(int nType)
{
    if (nType < 0 || nType >= MST_COUNT)
        return nullptr;
    return g_shaderCache[nType];
}

// ---- UI quad batch ----

void BeginUIQuad(unsigned int nHandle, bool bTile)
{
    g_dwUIRenderQuadCacheUsage = 0;
    cc::CCTexture2D* texture = GetTexture(nHandle);
    if (!texture) {
        cc::ccGLBindTexture2D(0);
        return;
    }
    // Repeat lets coordinates outside 0 to 1 wrap round, as a source larger than the texture or a
    // moving UV offset produces; clamp holds the edge texel instead and keeps the opposite edge
    // from bleeding in under linear filtering.
    const GLuint wrap = bTile ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    texture->setTexParameters(GL_LINEAR, GL_LINEAR, wrap, wrap);
    g_nCurBeginUIQuadTexW = static_cast<float>(texture->getPixelsWide());
    g_nCurBeginUIQuadTexH = static_cast<float>(texture->getPixelsHigh());
    SetTexture(0, nHandle);
}

void SendUIQuadToCache(float x, float y, const RECTF* pSrc, uint32_t dwColor)
{
    sendQuad(x, y, sourceWidth(pSrc), sourceHeight(pSrc), pSrc, dwColor, false, false);
}

void SendUIQuadToCacheFlip(float x, float y, const RECTF* pSrc, uint32_t dwColor, bool bFlipX, bool bFlipY)
{
    sendQuad(x, y, sourceWidth(pSrc), sourceHeight(pSrc), pSrc, dwColor, bFlipX, bFlipY);
}

void SendUIQuadToCache(float x, float y, float w, float h, const RECTF* pSrc, uint32_t dwColor)
{
    sendQuad(x, y, w, h, pSrc, dwColor, false, false);
}

void SendUIQuadToCacheFlip(float x, float y, float w, float h, const RECTF* pSrc, uint32_t dwColor, bool bFlipX,
                           bool bFlipY)
{
    sendQuad(x, y, w, h, pSrc, dwColor, bFlipX, bFlipY);
}

void SendUIQuadToCacheRotate(float x, float y, float fAngle, const RECTF* pSrc, uint32_t dwColor)
{
    SendUIQuadToCacheRotate(x, y, sourceWidth(pSrc), sourceHeight(pSrc), fAngle, pSrc, dwColor);
}

void SendUIQuadToCacheRotate(float x, float y, float w, float h, float fAngle, const RECTF* pSrc, uint32_t dwColor)
{
    tagRenderQuad* quad = sendQuad(x, y, w, h, pSrc, dwColor, false, false);
    if (quad)
        rotateQuad(quad, x, y, w, h, fAngle);
}

// Offset and scale act on coordinates already divided by the texture size, so an offset of 1 is a
// whole texture and not a pixel: u = 0.5 with scale 2 and offset 0.25 becomes 1.25. Results beyond
// 1 wrap only if the batch was begun with bTile.
void SendUIQuadToCacheRotateUVAnim(float x, float y, float w, float h, float fAngle, const RECTF* pSrc,
                                   uint32_t dwColor, float fUOffset, float fVOffset, float fUScale, float fVScale)
{
    tagRenderQuad* quad = sendQuad(x, y, w, h, pSrc, dwColor, false, false);
    if (!quad)
        return;
    rotateQuad(quad, x, y, w, h, fAngle);
    for (tagRenderQuadVertex& v : quad->v) {
        v.u = fUOffset + fUScale * v.u;
        v.v = fVOffset + fVScale * v.v;
    }
}

// Fills the area with whole tiles, then cut ones for the remainder. An area of 100 by 50 with 32
// by 32 tiles has nx = 3, ny = 1, rw = 4 and rh = 18: three whole tiles, one 4 wide, three 18 high
// and a 4 by 18 corner, eight quads in all. Long runs may empty the batch several times on the
// way.
void SendUIQuadToCacheTile(float x, float y, float w, float h, const RECTF* pSrc, uint32_t dwColor)
{
    // RECTF lists left, right, top, bottom, not left, top, right, bottom; the rectangles built
    // below rely on that order.
    const RECTF whole = {0.0f, g_nCurBeginUIQuadTexW, 0.0f, g_nCurBeginUIQuadTexH};
    const RECTF& src = pSrc ? *pSrc : whole;
    const float tw = src.right - src.left;
    const float th = src.bottom - src.top;
    // Tiles under one pixel would never cover the area (and the remainders divide by them).
    if (!(tw >= 1.0f) || !(th >= 1.0f) || !(w > 0.0f) || !(h > 0.0f))
        return;
    // The area is held as window geometry is (sizes within 2^24, where every
    // whole number converts), and the tiles drawn to kMaxTiles a call, the
    // top-left ones: a script's size would otherwise loop for ever.
    const float kMaxSize = 16777216.0f;
    const int kMaxTiles = 65536;
    // Keeps the conversion of the tile size to int, needed for the remainders, within range.
    if (!(tw <= kMaxSize) || !(th <= kMaxSize))
        return;
    // Even an infinite size becomes finite here; converting a float too large for int is
    // undefined.
    w = std::min(w, kMaxSize);
    h = std::min(h, kMaxSize);
    // x == x fails only for NaN, which is placed at 0; other values are clamped.
    x = x == x ? std::max(-kMaxSize, std::min(x, kMaxSize)) : 0.0f;
    y = y == y ? std::max(-kMaxSize, std::min(y, kMaxSize)) : 0.0f;

    int nx = static_cast<int>(w / tw);
    int ny = static_cast<int>(h / th);
    // The divisor is at least 1 because tiles below one pixel were turned away. Remainders are
    // whole pixels, so a fraction of a pixel at the edge stays uncovered.
    int rw = static_cast<int>(w) % static_cast<int>(tw);
    int rh = static_cast<int>(h) % static_cast<int>(th);
    // A remainder costs one more column. An area narrower than a pixel gives 0 columns, which must
    // return before the division below.
    const int nCols = std::min(nx + (rw != 0 ? 1 : 0), kMaxTiles);
    if (nCols == 0)
        return;
    // Columns are settled first and rows get what is left of the limit. A 10000 by 10000 area with
    // 10 by 10 tiles has 1000 columns and so 65536 / 1000 = 65 rows, 65000 tiles in all.
    const int nRows = std::min(ny + (rh != 0 ? 1 : 0), kMaxTiles / nCols);
    // True when the limit cut the columns or there was no remainder. Either way the partial column
    // must go, or it would come on top of the limit; the rows below follow the same rule.
    if (nCols <= nx) {
        nx = nCols;
        rw = 0;
    }
    if (nRows <= ny) {
        ny = nRows;
        rh = 0;
    }

    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j)
            sendQuad(x + tw * i, y + th * j, tw, th, &src, dwColor, false, false);
    }
    if (rw != 0) {
        // The source is narrowed by the same number of pixels as the quad, so the last column is
        // cut off and not squeezed.
        const RECTF column = {src.left, src.left + rw, src.top, src.bottom};
        for (int j = 0; j < ny; ++j)
            sendQuad(x + tw * nx, y + th * j, static_cast<float>(rw), th, &column, dwColor, false, false);
    }
    if (rh != 0) {
        const RECTF row = {src.left, src.right, src.top, src.top + rh};
        for (int i = 0; i < nx; ++i)
            sendQuad(x + tw * i, y + th * ny, tw, static_cast<float>(rh), &row, dwColor, false, false);
        if (rw != 0) {
            const RECTF corner = {src.left, src.left + rw, src.top, src.top + rh};
            sendQuad(x + tw * nx, y + th * ny, static_cast<float>(rw), static_cast<float>(rh), &corner, dwColor,
                     false, false);
        }
    }
}

// Reads the blend mode and brightness now, so both must still be set here. An empty batch costs no
// draw call, and the count is cleared in either case so nothing is drawn twice.
void EndUIQuad(bool bGray)
{
    if (g_pUIRenderQuadCache && g_dwUIRenderQuadCacheUsage) {
        RenderQuadArray(bGray ? MST_POSITION_TEXTURE_COLOR_GRAY : MST_POSITION_TEXTURE_COLOR, g_pUIRenderQuadCache,
                        g_dwUIRenderQuadCacheUsage);
    }
    g_dwUIRenderQuadCacheUsage = 0;
}

// ---- Immediate textures ----

void RenderTexture(float x, float y, uint32_t dwColor, unsigned int nHandle, bool bGray)
{
    renderSized(x, y, dwColor, nHandle, nullptr, false, false, bGray);
}

void RenderTexture(float x, float y, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc, bool bGray)
{
    renderSized(x, y, dwColor, nHandle, pSrc, false, false, bGray);
}

void RenderTexture(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, bool bGray)
{
    renderStretched(x, y, w, h, dwColor, nHandle, nullptr, false, false, bGray);
}

void RenderTexture(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc,
                   bool bGray)
{
    renderStretched(x, y, w, h, dwColor, nHandle, pSrc, false, false, bGray);
}

void RenderTexture(float x, float y, uint32_t dwColor, unsigned int nHandle, bool bFlipX, bool bFlipY, bool bGray)
{
    renderSized(x, y, dwColor, nHandle, nullptr, bFlipX, bFlipY, bGray);
}

void RenderTexture(float x, float y, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc, bool bFlipX,
                   bool bFlipY, bool bGray)
{
    renderSized(x, y, dwColor, nHandle, pSrc, bFlipX, bFlipY, bGray);
}

void RenderTexture(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, bool bFlipX,
                   bool bFlipY, bool bGray)
{
    renderStretched(x, y, w, h, dwColor, nHandle, nullptr, bFlipX, bFlipY, bGray);
}

void RenderTexture(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc,
                   bool bFlipX, bool bFlipY, bool bGray)
{
    renderStretched(x, y, w, h, dwColor, nHandle, pSrc, bFlipX, bFlipY, bGray);
}

// The texture is fetched here because its size is needed for the rectangle whose centre is the
// pivot.
void RenderTextureRotation(float x, float y, uint32_t dwColor, unsigned int nHandle, float fAngle, bool bGray)
{
    cc::CCTexture2D* texture = GetTexture(nHandle);
    if (!texture)
        return;
    renderRotated(x, y, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()),
                  dwColor, nHandle, nullptr, fAngle, bGray);
}

void RenderTextureRotation(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle, float fAngle,
                           bool bGray)
{
    if (nHandle == 0)
        return;
    renderRotated(x, y, w, h, dwColor, nHandle, nullptr, fAngle, bGray);
}

void RenderTextureRotation(float x, float y, float w, float h, uint32_t dwColor, unsigned int nHandle,
                           const RECTF* pSrc, float fAngle, bool bGray)
{
    if (nHandle == 0)
        return;
    renderRotated(x, y, w, h, dwColor, nHandle, pSrc, fAngle, bGray);
}

void RenderTextureRotation(float x, float y, uint32_t dwColor, unsigned int nHandle, const RECTF* pSrc, float fAngle,
                           bool bGray)
{
    cc::CCTexture2D* texture = GetTexture(nHandle);
    if (!texture)
        return;
    renderRotated(x, y, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()),
                  dwColor, nHandle, pSrc, fAngle, bGray);
}

// ---- Solid rectangles ----

void RenderSolidQuad(const RECTF* pRect, uint32_t dwColor)
{
    RenderSolidQuad(pRect, dwColor, dwColor, dwColor, dwColor);
}

void RenderSolidQuad(float x, float y, float w, float h, uint32_t dwColor)
{
    const RECTF rect = {x, x + w, y, y + h};
    RenderSolidQuad(&rect, dwColor, dwColor, dwColor, dwColor);
}

// Uses a quad on the stack and leaves the UI batch and its texture alone, so it may be called
// while a batch is being filled, though it then appears beneath the quads still waiting. c0 and c1
// colour the left and right corners at pRect->bottom, c2 and c3 those at pRect->top.
void RenderSolidQuad(const RECTF* pRect, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3)
{
    if (!pRect)
        return;
    tagRenderQuad quad;
    GenerateQuad(&quad, pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top, c0, c1, c2,
                 c3, 0.0f, 1.0f, 0.0f, 1.0f);
    RenderQuadArray(MST_POSITION_COLOR, &quad, 1);
}

// ---- Lines, points, triangle lists ----

void RenderLine(const kmVec2& a, const kmVec2& b, uint32_t dwColor)
{
    normalBlend();
    if (!useUniformColorProgram(dwColor))
        return;
    const GLfloat vertices[4] = {a.x, a.y, b.x, b.y};
    glVertexAttribPointer(cc::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(GL_LINES, 0, 2);
    ++g_uNumberOfDraws;
}

void RenderWireQuad(float x, float y, float w, float h, uint32_t dwColor)
{
    normalBlend();
    if (!useUniformColorProgram(dwColor))
        return;
    // Four separate segments rather than a line strip, so each pair of points is one edge and the
    // frame takes a single draw call.
    const GLfloat vertices[16] = {
        x, y,     x + w, y,      // bottom
        x, y + h, x + w, y + h,  // top
        x, y,     x, y + h,      // left
        x + w, y, x + w, y + h,  // right
    };
    glVertexAttribPointer(cc::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(GL_LINES, 0, 8);
    ++g_uNumberOfDraws;
}

void RenderLine(const kmVec3& a, const kmVec3& b, uint32_t dwColor, bool bDepth)
{
    depthForLines(bDepth);
    normalBlend();
    if (!useUniformColorProgram(dwColor))
        return;
    const GLfloat vertices[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    glVertexAttribPointer(cc::kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(GL_LINES, 0, 2);
    ++g_uNumberOfDraws;
}

// Points are taken in pairs, so pPoints must hold 2 * nSegments of them: three segments read six
// points and are not joined. A count whose double would overflow is refused, not shortened. The
// blend function stays as it was.
void RenderLineArray(const kmVec3* pPoints, unsigned int nSegments, uint32_t dwColor, bool bDepth)
{
    if (!pPoints || nSegments == 0 || nSegments > static_cast<unsigned int>(INT_MAX / 2))
        return;
    depthForLines(bDepth);
    if (!useUniformColorProgram(dwColor))
        return;
    glVertexAttribPointer(cc::kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, sizeof(kmVec3), pPoints);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(nSegments * 2));
    ++g_uNumberOfDraws;
}

// Always tests and writes depth. The size goes to the same program as the colour, after that
// program has been put in use.
void RenderPointArray(const kmVec3* pPoints, unsigned int nCount, uint32_t dwColor, float fSize)
{
    if (!pPoints || nCount == 0 || nCount > static_cast<unsigned int>(INT_MAX))
        return;
    depthForLines(true);
    cc::CCGLProgram* program = useUniformColorProgram(dwColor);
    if (!program)
        return;
    program->setUniformLocationWith1f(s_nPointSizeLocation, fSize);
    glVertexAttribPointer(cc::kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, sizeof(kmVec3), pPoints);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(nCount));
    ++g_uNumberOfDraws;
}

namespace {

// Program in use and attributes pointed for a triangle list; false when the
// type, its arrays or its program are missing.
bool prepareTriangles(int nType, const kmVec3* pPositions, const kmVec2* pTexCoords, const uint32_t* pColors,
                      bool bScaled)
{
    if (!pPositions)
        return false;
    lazy_initgraphics();
    cc::CCGLProgram* program = nullptr;
    unsigned int attribs = cc::kCCVertexAttribFlag_Position;
    switch (nType) {
    case MST_POSITION:
        program = g_shaderCache[MST_POSITION];
        break;
    case MST_POSITION_COLOR:
        if (!pColors)
            return false;
        program = g_shaderCache[MST_POSITION_COLOR];
        attribs |= cc::kCCVertexAttribFlag_Color;
        break;
    case MST_POSITION_TEXTURE_COLOR:
    case MST_POSITION_TEXTURE_COLOR_ALPHATEST:
        if (!pColors || !pTexCoords)
            return false;
        // bScaled matters only for this type. The scale program is reached only this way, since
        // its own MST_ value ends in the default branch.
        if (nType == MST_POSITION_TEXTURE_COLOR && bScaled)
            program = g_shaderCache[MST_POSITION_TEXTURE_COLOR_SCALE];
        else
            program = g_shaderCache[nType];
        attribs = cc::kCCVertexAttribFlag_PosColorTex;
        break;
    default:
        return false;
    }
    if (!program)
        return false;

    program->use();
    program->setUniformsForBuiltins();
    // This type has no colour argument, and the uniform may still hold the colour of the last
    // line, so it is set to opaque white.
    if (nType == MST_POSITION)
        program->setUniformLocationWith4f(s_nColorLocation, 1.0f, 1.0f, 1.0f, 1.0f);
    else if (program == g_shaderCache[MST_POSITION_TEXTURE_COLOR_SCALE])
        program->setUniformLocationWith1f(s_nColorScaleLocation, 2.0f);

    cc::ccGLEnableVertexAttribs(attribs);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(cc::kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, sizeof(kmVec3), pPositions);
    // Colours are read as bytes in memory, red first. On a little-endian machine 0xFF0000FF is
    // therefore opaque red here, unlike the 0xAARRGGBB colours of the quads and lines.
    if (attribs & cc::kCCVertexAttribFlag_Color)
        glVertexAttribPointer(cc::kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(uint32_t), pColors);
    if (attribs & cc::kCCVertexAttribFlag_TexCoords)
        glVertexAttribPointer(cc::kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, sizeof(kmVec2), pTexCoords);
    return true;
}

}  // namespace

void RenderTriangleArray(int nType, unsigned int nVertexCount, const kmVec3* pPositions, const kmVec2* pTexCoords,
                         const uint32_t* pColors, bool bScaled)
{
    if (nVertexCount == 0 || nVertexCount > static_cast<unsigned int>(INT_MAX))
        return;
    if (!prepareTriangles(nType, pPositions, pTexCoords, pColors, bScaled))
        return;
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(nVertexCount));
    ++g_uNumberOfDraws;
}

// Indices are 16 bits wide, so one call reaches at most 65536 vertices. They are not checked
// against the arrays, whose length is not passed in; each index must lie within them.
void RenderTriangleIndexArray(int nType, unsigned int nIndexCount, const kmVec3* pPositions, const kmVec2* pTexCoords,
                              const uint32_t* pColors, const uint16_t* pIndices, bool bScaled)
{
    if (nIndexCount == 0 || !pIndices || nIndexCount > static_cast<unsigned int>(INT_MAX))
        return;
    if (!prepareTriangles(nType, pPositions, pTexCoords, pColors, bScaled))
        return;
    // As with the vertex arrays, a bound index buffer would turn pIndices into an offset.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(nIndexCount), GL_UNSIGNED_SHORT, pIndices);
    ++g_uNumberOfDraws;
}

// ---- Blend, brightness and clipping ----

void BeginSelfAlphaBlendMode(GLenum eSrc, GLenum eDest)
{
    g_srcAlpha = eSrc;
    g_destAlpha = eDest;
    g_bSelfBlendMode = true;
}

void EndSelfAlphaBlendMode()
{
    g_bSelfBlendMode = false;
}

// Takes a difference from neutral, so 0.5 gives the factor 1.5 and 0 switches the effect off. It
// stays in force until the next call.
void SetCurrentUIBrightAdd(float x)
{
    g_curUIBright = 1.0f + x;
}

// Either function may be null: without a getter the id to put back is taken as 0, without a setter
// the ids are left alone.
void SetWorldSpaceIDAccess(PFN_GetWorldSpaceID pfnGet, PFN_SetWorldSpaceID pfnSet)
{
    s_pfnGetWorldSpaceID = pfnGet;
    s_pfnSetWorldSpaceID = pfnSet;
}

// Clips by geometry and not by scissor: the rectangle becomes the whole projection and the
// viewport shrinks to it on screen, so what lies outside falls off the view volume. Coordinates
// inside then start at 0, 0 in the rectangle's corner. Must be paired with EndClipRectRender.
void BeginClipRectRender(const RECTF* pRect, int nWorldSpaceID)
{
    g_oldWorldSpaceID = s_pfnGetWorldSpaceID ? s_pfnGetWorldSpaceID() : 0;
    if (s_pfnSetWorldSpaceID)
        s_pfnSetWorldSpaceID(nWorldSpaceID);

    kmGLMatrixMode(KM_GL_PROJECTION);
    // Pushed before the null test, so the pop in EndClipRectRender is balanced even when there is
    // no rectangle and projection and viewport stay as they are.
    kmGLPushMatrix();
    if (!pRect)
        return;

    const float w = pRect->right - pRect->left;
    const float h = pRect->bottom - pRect->top;
    kmGLLoadIdentity();
    // An empty rectangle keeps the identity (no division by zero) and a zero viewport draws nothing.
    const bool empty = !(w > 0.0f) || !(h > 0.0f);
    if (!empty) {
        kmMat4 ortho;
        kmGLMultMatrix(kmMat4OrthographicProjection(&ortho, 0.0f, w, 0.0f, h, -1024.0f, 1024.0f));
    }

    cc::CCEGLView* view = cc::CCDirector::sharedDirector()->getOpenGLView();
    if (!view)
        return;
    const float sx = view->getScaleX();
    const float sy = view->getScaleY();
    const cc::CCPoint origin = view->getVisibleOrigin();
    // From design units to window pixels: left 100 with a visible origin of 20 and a scale of 1.5
    // gives 120. Under the other resolution policies the offset of the view's own viewport is
    // added, say 40 for a side bar, giving 160.
    float vx = sx * (pRect->left - origin.x);
    float vy = sy * (pRect->top - origin.y);
    if (view->GetResolutionPolicy() != cc::kResolutionNoBorder) {
        vx += view->getViewPortRect().origin.x;
        vy += view->getViewPortRect().origin.y;
    }
    glViewport(static_cast<GLint>(vx), static_cast<GLint>(vy), empty ? 0 : static_cast<GLsizei>(w * sx),
               empty ? 0 : static_cast<GLsizei>(h * sy));
}

// Undoes the begin: full viewport, projection from the stack, then the saved world space id. The
// matrix mode is set before the pop, as the clipped drawing may have changed it, and is left on
// the model view.
void EndClipRectRender()
{
    cc::CCDirector::sharedDirector()->setViewport();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);

    // A depth buffer left read-only by the clipped drawing would ignore the clear.
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if (!depthWrites)
        glDepthMask(GL_TRUE);
    // A viewport does not limit a clear, so without a scissor the whole depth buffer is emptied
    // and later drawing is not hidden by depth written before. The write mask is then put back as
    // it was found.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!depthWrites)
        glDepthMask(GL_FALSE);

    if (s_pfnSetWorldSpaceID)
        s_pfnSetWorldSpaceID(g_oldWorldSpaceID);
}

}  // namespace graphics
}  // namespace vx
