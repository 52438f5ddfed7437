// vx::graphics drawing on the headless GLES2 view: textured and solid quads in
// design coordinates (y up), the UI quad batch, tiles, rotation, blend and
// brightness switches, clipping, lines, points and triangle lists. Pixels are
// read back and compared per channel with a small tolerance.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "PngFile.h"
#include "TempDir.h"
#include "km/GL/matrix.h"
#include "km/km.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"
#include "vxGraphics/vxGraphics.h"

namespace vg = vx::graphics;

namespace {

const uint32_t kWhite = 0xFFFFFFFF;
const Rgba kClear = {10, 20, 30, 255};
const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kWhitePx = {255, 255, 255, 255};

struct Point {
    float x;
    float y;
};

struct Sample {
    Point at;
    Rgba expected;
};

// Writes an RGBA PNG whose pixel (column, row from the top) comes from the function.
bool writePng(const std::string& path, unsigned width, unsigned height,
              const std::function<Rgba(unsigned, unsigned)>& pixel)
{
    std::vector<unsigned char> bytes;
    for (unsigned row = 0; row < height; ++row) {
        for (unsigned col = 0; col < width; ++col) {
            const Rgba c = pixel(col, row);
            bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return WriteRgbaPng(path, width, height, bytes);
}

// The view shows a 960 x 640 design area on its 1024 x 768 frame with the
// show-all policy: scaled by 16/15 with bars above and below, so every
// coordinate goes through the scale and the viewport offset.
class QuadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cc::ccGLInvalidateStateCache();  // also resets the matrix stacks: before the projection is set
        view = GLTestContext::attachToDirector();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        ASSERT_FALSE(dir.path().empty());
        view->setDesignResolutionSize(960, 640, cc::kResolutionShowAll);
        vg::Init(nullptr);
        glGetIntegerv(GL_VIEWPORT, viewport);
        ASSERT_GT(viewport[1], 0) << "bars above and below the design area";

        // 64 x 32: top-left red, top-right green, bottom-left blue, bottom-right white.
        const std::string quadrants = dir.file("quadrants.png");
        ASSERT_TRUE(writePng(quadrants, 64, 32, [](unsigned col, unsigned row) {
            if (row < 16)
                return col < 32 ? kRed : kGreen;
            return col < 32 ? kBlue : kWhitePx;
        }));
        texture = vg::CreateTexture(quadrants.c_str());
        ASSERT_NE(texture, 0u);
        clear();
    }

    void TearDown() override
    {
        vg::EndSelfAlphaBlendMode();
        vg::SetCurrentUIBrightAdd(0);
        vg::SetWorldSpaceIDAccess(nullptr, nullptr);
        vg::Destroy();
        cc::CCTextureCache::purgeSharedTextureCache();
        if (view)
            view->setDesignResolutionSize(GLTestContext::kWidth, GLTestContext::kHeight, cc::kResolutionExactFit);
    }

    void clear(const Rgba& c = kClear)
    {
        glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Window pixel of a design point, through the director's viewport.
    void toPixel(Point p, int& x, int& y) const
    {
        x = static_cast<int>(viewport[0] + p.x * viewport[2] / 960.0f);
        y = static_cast<int>(viewport[1] + p.y * viewport[3] / 640.0f);
    }

    Rgba at(Point p) const
    {
        int x = 0, y = 0;
        toPixel(p, x, y);
        return GLTestContext::readPixel(x, y);
    }

    ::testing::AssertionResult near(Point p, const Rgba& expected, int tolerance = 3) const
    {
        return GLTestContext::colorNear(at(p), expected, tolerance)
               << " at design (" << p.x << ", " << p.y << ")";
    }

    // Some pixel of the 3 x 3 block around the point has the colour (thin lines).
    ::testing::AssertionResult touched(Point p, const Rgba& expected) const
    {
        int x = 0, y = 0;
        toPixel(p, x, y);
        for (const Rgba& c : GLTestContext::readPixels(x - 1, y - 1, 3, 3)) {
            if (GLTestContext::colorIsNear(c, expected, 8))
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no pixel near design (" << p.x << ", " << p.y << ") is "
                                             << expected;
    }

    cc::CCEGLView* view = nullptr;
    TempDir dir{"vxquads"};
    unsigned int texture = 0;
    GLint viewport[4] = {0, 0, 0, 0};
};

bool sameMatrix(const kmMat4& a, const kmMat4& b)
{
    return std::memcmp(a.mat, b.mat, sizeof(a.mat)) == 0;
}

TEST_F(QuadTest, TexturesLandWhereDesignCoordinatesSay)
{
    const RECTF bottomRight = {32, 64, 16, 32};
    const RECTF topLeft = {0, 32, 0, 16};
    // Quadrant centres of a 64 x 32 quad at (100, 100); the upper half is the image's first rows.
    const Point TL = {116, 124}, TR = {148, 124}, BL = {116, 108}, BR = {148, 108};
    const struct {
        const char* name;
        std::function<void(unsigned int)> draw;
        std::vector<Sample> samples;
    } cases[] = {
        {"whole texture at its size",
         [](unsigned int h) { vg::RenderTexture(100, 100, kWhite, h, false); },
         {{TL, kRed}, {TR, kGreen}, {BL, kBlue}, {BR, kWhitePx}, {{96, 116}, kClear}, {{168, 116}, kClear},
          {{116, 136}, kClear}, {{116, 96}, kClear}}},
        {"mirrored in x",
         [](unsigned int h) { vg::RenderTexture(100, 100, kWhite, h, true, false, false); },
         {{TL, kGreen}, {TR, kRed}, {BL, kWhitePx}, {BR, kBlue}}},
        {"mirrored in y",
         [](unsigned int h) { vg::RenderTexture(100, 100, kWhite, h, false, true, false); },
         {{TL, kBlue}, {TR, kWhitePx}, {BL, kRed}, {BR, kGreen}}},
        {"stretched to 128 x 64",
         [](unsigned int h) { vg::RenderTexture(100, 100, 128, 64, kWhite, h, false); },
         {{{132, 148}, kRed}, {{196, 148}, kGreen}, {{132, 116}, kBlue}, {{196, 116}, kWhitePx},
          {{236, 116}, kClear}, {{132, 172}, kClear}}},
        {"source part at its own size",
         [&](unsigned int h) { vg::RenderTexture(100, 100, kWhite, h, &bottomRight, false); },
         {{{116, 108}, kWhitePx}, {{140, 108}, kClear}, {{116, 120}, kClear}}},
        {"source part stretched",
         [&](unsigned int h) { vg::RenderTexture(100, 100, 64, 64, kWhite, h, &topLeft, false, false, false); },
         {{{132, 132}, kRed}, {{104, 104}, kRed}, {{172, 132}, kClear}}},
        {"rotated 90 degrees turns clockwise",
         [](unsigned int h) { vg::RenderTextureRotation(100, 100, 64, 64, kWhite, h, 90.0f, false); },
         {{{116, 148}, kBlue}, {{148, 148}, kRed}, {{148, 116}, kGreen}, {{116, 116}, kWhitePx}}},
        {"vertex colour multiplies",
         [](unsigned int h) { vg::RenderTexture(100, 100, 0xFF808080, h, false); },
         {{TL, {128, 0, 0, 255}}, {BR, {128, 128, 128, 255}}}},
        {"gray program",
         [](unsigned int h) { vg::RenderTexture(100, 100, kWhite, h, true); },
         {{TL, {76, 76, 76, 255}}, {TR, {150, 150, 150, 255}}, {BL, {29, 29, 29, 255}}, {BR, kWhitePx}}},
        {"batch of sends with sources and flips",
         [&](unsigned int h) {
             vg::BeginUIQuad(h, false);
             vg::SendUIQuadToCache(100, 100, &topLeft, kWhite);
             vg::SendUIQuadToCache(200, 100, 20, 20, &bottomRight, kWhite);
             vg::SendUIQuadToCacheFlip(300, 100, 64, 32, nullptr, kWhite, true, true);
             vg::EndUIQuad(false);
         },
         {{{116, 108}, kRed}, {{210, 110}, kWhitePx}, {{316, 124}, kWhitePx}, {{348, 108}, kRed},
          {{230, 110}, kClear}}},
        {"handle 0 and empty slots draw nothing in the sizeless forms",
         [](unsigned int) {
             vg::RenderTexture(100, 100, kWhite, 0, false);
             vg::RenderTexture(100, 100, kWhite, 77, false);
             vg::RenderTexture(100, 100, 64, 32, kWhite, 0, false);
             vg::RenderTextureRotation(100, 100, kWhite, 5001, 45.0f, false);
         },
         {{TL, kClear}, {BR, kClear}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.draw(texture);
        for (const Sample& s : c.samples)
            EXPECT_TRUE(near(s.at, s.expected));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(QuadTest, BlendModesAndBrightness)
{
    const Point red = {116, 124};  // the red quadrant of the texture at (100, 100)
    const Point solid = {420, 420};
    const Rgba halfRedOverBlue = {128, 0, 127, 191};
    const struct {
        const char* name;
        std::function<void(unsigned int)> draw;
        Sample sample;
    } cases[] = {
        {"normal blending", [](unsigned int) { vg::RenderSolidQuad(400, 400, 40, 40, 0x80FF0000); },
         {solid, halfRedOverBlue}},
        {"self blend (1, 0) copies textured quads opaquely",
         [](unsigned int h) {
             vg::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
             vg::RenderTexture(100, 100, 0x80FFFFFF, h, false);
         },
         {red, {255, 0, 0, 128}}},
        {"self blend reaches the gray program too",
         [](unsigned int h) {
             vg::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
             vg::RenderTexture(100, 100, 0x80FFFFFF, h, true);
         },
         {red, {76, 76, 76, 128}}},
        {"self blend leaves solid quads blending normally",
         [](unsigned int) {
             vg::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
             vg::RenderSolidQuad(400, 400, 40, 40, 0x80FF0000);
         },
         {solid, halfRedOverBlue}},
        {"additive self blend",
         [](unsigned int h) {
             vg::BeginSelfAlphaBlendMode(GL_ONE, GL_ONE);
             vg::RenderTexture(100, 100, kWhite, h, false);
         },
         {red, {255, 0, 255, 255}}},
        {"end of self blend: normal again",
         [](unsigned int h) {
             vg::BeginSelfAlphaBlendMode(GL_ONE, GL_ZERO);
             vg::EndSelfAlphaBlendMode();
             vg::RenderTexture(100, 100, 0x80FFFFFF, h, false);
         },
         {red, halfRedOverBlue}},
        {"brightness 1.2 uses the bright program",
         [](unsigned int h) {
             vg::SetCurrentUIBrightAdd(0.2f);
             vg::RenderTexture(100, 100, 0xFF808080, h, false);
         },
         {red, {154, 0, 0, 255}}},
        {"brightness within 1.0001 keeps the plain program",
         [](unsigned int h) {
             vg::SetCurrentUIBrightAdd(0.00005f);
             vg::RenderTexture(100, 100, 0xFF808080, h, false);
         },
         {red, {128, 0, 0, 255}}},
        {"brightness 0.5",
         [](unsigned int h) {
             vg::SetCurrentUIBrightAdd(-0.5f);
             vg::RenderTexture(100, 100, kWhite, h, false);
         },
         {red, {128, 0, 0, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear(kBlue);
        c.draw(texture);
        EXPECT_TRUE(near(c.sample.at, c.sample.expected));
        vg::EndSelfAlphaBlendMode();
        vg::SetCurrentUIBrightAdd(0);
    }
}

TEST_F(QuadTest, SolidQuadCornersAndGradients)
{
    // c0 at (left, bottom): with y up that is the upper-left corner on screen.
    const RECTF rect = {200, 400, 100, 300};
    vg::RenderSolidQuad(&rect, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
    EXPECT_TRUE(near({203, 297}, kRed, 12));
    EXPECT_TRUE(near({397, 297}, kGreen, 12));
    EXPECT_TRUE(near({203, 103}, kBlue, 12));
    EXPECT_TRUE(near({397, 103}, kWhitePx, 12));
    EXPECT_TRUE(near({197, 200}, kClear));

    // The two-colour quad form: left to right.
    clear();
    vg::tagRenderQuad quad;
    vg::GenerateQuad(&quad, 500, 100, 200, 50, 0xFF000000, 0xFFFFFFFF, false, false, nullptr, 1, 1);
    vg::RenderQuadArray(vg::MST_POSITION_COLOR, &quad, 1);
    EXPECT_TRUE(near({503, 125}, {0, 0, 0, 255}, 12));
    EXPECT_TRUE(near({600, 125}, {128, 128, 128, 255}, 6));
    EXPECT_TRUE(near({697, 125}, kWhitePx, 12));

    // Types without a program draw nothing; so does an empty array.
    clear();
    const unsigned int drawsBefore = vg::g_uNumberOfDraws;
    for (int type : {-1, 0, 3, 4, 7})
        vg::RenderQuadArray(type, &quad, 1);
    vg::RenderQuadArray(vg::MST_POSITION_COLOR, &quad, 0);
    EXPECT_EQ(vg::g_uNumberOfDraws, drawsBefore);
    EXPECT_TRUE(near({600, 125}, kClear));
}

TEST_F(QuadTest, BatchBeyondItsCapacityDrawsEveryQuadInFullRuns)
{
    const RECTF red = {0, 32, 0, 16};
    const int columns = 44, rows = 25;  // 1,100 quads
    ASSERT_GT(columns * rows, static_cast<int>(vg::MAX_UI_RENDER_QUAD));

    const unsigned int drawsBefore = vg::g_uNumberOfDraws;
    vg::BeginUIQuad(texture, false);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col)
            vg::SendUIQuadToCache(col * 20.0f + 4, row * 20.0f + 4, 12, 12, &red, kWhite);
    }
    vg::EndUIQuad(false);
    EXPECT_EQ(vg::g_uNumberOfDraws - drawsBefore, 2u) << "one full run, then the rest";

    const int width = GLTestContext::kWidth, height = GLTestContext::kHeight;
    const std::vector<Rgba> frame = GLTestContext::readPixels(0, 0, width, height);
    int missing = 0;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            int x = 0, y = 0;
            toPixel({col * 20.0f + 10, row * 20.0f + 10}, x, y);
            if (!GLTestContext::colorIsNear(frame[static_cast<size_t>(y) * width + x], kRed))
                ++missing;
        }
    }
    EXPECT_EQ(missing, 0) << "quads not drawn";
    EXPECT_TRUE(near({22, 22}, kClear)) << "gaps between quads stay clear";

    // Nothing pending: no draw call and no GL state touched.
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    cc::ccGLUseProgram(0);
    vg::EndUIQuad(true);
    GLint after = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &after);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(vg::g_uNumberOfDraws - drawsBefore, 2u);
}

TEST_F(QuadTest, TilesCoverTheAreaWithCutPiecesAtTheEnds)
{
    // 32 x 32: columns 0-3 green; of the rest, rows 0-5 blue and the others red.
    const std::string path = dir.file("tile.png");
    ASSERT_TRUE(writePng(path, 32, 32, [](unsigned col, unsigned row) {
        if (col < 4)
            return kGreen;
        return row < 6 ? kBlue : kRed;
    }));
    unsigned int tile = vg::CreateTexture(path.c_str());
    ASSERT_NE(tile, 0u);

    // 100 x 70 from a 32 x 32 source: 3 x 2 full tiles, a 4-wide column, a 6-high row, a 4 x 6 corner.
    const RECTF source = {0, 32, 0, 32};
    vg::BeginUIQuad(tile, true);
    vg::SendUIQuadToCacheTile(100, 100, 100, 70, &source, kWhite);
    vg::EndUIQuad(false);

    const Sample samples[] = {
        {{120, 110}, kRed},    // inside the first full tile
        {{120, 130}, kBlue},   // its first rows, at its upper edge
        {{102, 110}, kGreen},  // its first columns
        {{150, 142}, kRed},    // second row of full tiles
        {{198, 110}, kGreen},  // the 4-wide column: source columns 0-3
        {{198, 150}, kGreen},
        {{120, 167}, kBlue},   // the 6-high row: source rows 0-5
        {{180, 167}, kBlue},
        {{198, 167}, kGreen},  // the corner
        {{203, 135}, kClear},  // the cover ends at x + w
        {{150, 173}, kClear},  // and at y + h
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(near(s.at, s.expected));

    // A source under one pixel wide covers nothing (and does not divide by zero).
    clear();
    const RECTF thin = {0, 0.5f, 0, 32};
    vg::BeginUIQuad(tile, true);
    vg::SendUIQuadToCacheTile(100, 100, 100, 70, &thin, kWhite);
    vg::EndUIQuad(false);
    EXPECT_TRUE(near({120, 110}, kClear));
    vg::DeleteTexture(tile);
}

int g_worldSpaceID = 0;

TEST_F(QuadTest, ClipRectangleConfinesAndShiftsDrawing)
{
    vg::SetWorldSpaceIDAccess([] { return g_worldSpaceID; }, [](int id) { g_worldSpaceID = id; });
    g_worldSpaceID = 3;
    kmMat4 projectionBefore;
    kmGLGetMatrix(KM_GL_PROJECTION, &projectionBefore);
    GLint viewportBefore[4];
    glGetIntegerv(GL_VIEWPORT, viewportBefore);

    // Clipped drawing may leave depth writes off; the end still clears the depth buffer.
    glClearDepthf(0.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(1.0f);

    const RECTF clip = {200, 300, 100, 150};  // 100 x 50
    vg::BeginClipRectRender(&clip, 7);
    EXPECT_EQ(g_worldSpaceID, 7);
    vg::RenderSolidQuad(-1000, -1000, 3000, 3000, 0xFFFF0000);
    vg::RenderSolidQuad(0, 0, 10, 10, 0xFF00FF00);
    vg::RenderSolidQuad(90, 40, 10, 10, 0xFF0000FF);
    glDepthMask(GL_FALSE);
    vg::EndClipRectRender();

    EXPECT_EQ(g_worldSpaceID, 3);
    EXPECT_EQ(current_stack, &modelview_matrix_stack);
    kmMat4 projectionAfter;
    kmGLGetMatrix(KM_GL_PROJECTION, &projectionAfter);
    EXPECT_TRUE(sameMatrix(projectionBefore, projectionAfter));
    GLint viewportAfter[4];
    glGetIntegerv(GL_VIEWPORT, viewportAfter);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(viewportAfter[i], viewportBefore[i]);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_FALSE(depthWrites) << "the caller's depth mask is kept";

    const Sample samples[] = {
        {{250, 125}, kRed},    {{205, 105}, kGreen}, {{295, 145}, kBlue},
        {{195, 125}, kClear},  {{305, 125}, kClear}, {{250, 95}, kClear}, {{250, 155}, kClear},
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(near(s.at, s.expected));

    // The depth buffer was cleared: a triangle at depth 0.5 passes a LESS test.
    const kmVec3 square[6] = {{600, 100, 0}, {700, 100, 0}, {700, 200, 0},
                              {600, 100, 0}, {700, 200, 0}, {600, 200, 0}};
    const uint32_t yellow[6] = {0xFF00FFFF, 0xFF00FFFF, 0xFF00FFFF, 0xFF00FFFF, 0xFF00FFFF, 0xFF00FFFF};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    vg::RenderTriangleArray(vg::MST_POSITION_COLOR, 6, square, nullptr, yellow, false);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    EXPECT_TRUE(near({650, 150}, {255, 255, 0, 255}));

    // A null rectangle clips nothing and keeps the stacks balanced.
    clear();
    vg::BeginClipRectRender(nullptr, 9);
    vg::RenderSolidQuad(600, 100, 10, 10, 0xFF00FF00);
    vg::EndClipRectRender();
    EXPECT_TRUE(near({605, 105}, kGreen));
    kmGLGetMatrix(KM_GL_PROJECTION, &projectionAfter);
    EXPECT_TRUE(sameMatrix(projectionBefore, projectionAfter));
    EXPECT_EQ(g_worldSpaceID, 3);
}

TEST_F(QuadTest, TriangleListsByType)
{
    vg::RenderSolidQuad(0, 0, 0, 0, 0);  // the first quad drawing fills the program table
    ASSERT_NE(vg::GetShaderProgramByMST(vg::MST_POSITION_TEXTURE_COLOR), nullptr);
    EXPECT_EQ(vg::GetShaderProgramByMST(7), nullptr);
    EXPECT_EQ(vg::GetShaderProgramByMST(-1), nullptr);

    const kmVec3 square[6] = {{300, 300, 0}, {400, 300, 0}, {400, 400, 0},
                              {300, 300, 0}, {400, 400, 0}, {300, 400, 0}};
    // Texture coordinates in the white quadrant.
    const kmVec2 white[6] = {{0.75f, 0.75f}, {0.8f, 0.75f}, {0.8f, 0.8f},
                             {0.75f, 0.75f}, {0.8f, 0.8f},  {0.75f, 0.8f}};
    // Bytes R, G, B, A in memory: 0xFF0000FF is opaque red, 0xFF808080 half grey.
    std::vector<uint32_t> red(6, 0xFF0000FF), grey(6, 0xFF808080), halfAlpha(6, 0x80808080);
    const Rgba greyPx = {128, 128, 128, 255};
    const struct {
        const char* name;
        int type;
        const kmVec2* texcoords;
        const uint32_t* colours;
        bool scaled;
        Rgba expected;
    } cases[] = {
        {"positions only: white", vg::MST_POSITION, nullptr, nullptr, false, kWhitePx},
        {"vertex colours in memory order", vg::MST_POSITION_COLOR, nullptr, red.data(), false, kRed},
        {"colours required", vg::MST_POSITION_COLOR, nullptr, nullptr, false, kClear},
        {"textured", vg::MST_POSITION_TEXTURE_COLOR, white, grey.data(), false, greyPx},
        {"textured, colour doubled", vg::MST_POSITION_TEXTURE_COLOR, white, grey.data(), true, kWhitePx},
        {"textured needs texture coordinates", vg::MST_POSITION_TEXTURE_COLOR, nullptr, grey.data(), false,
         kClear},
        {"alpha test keeps opaque texels", vg::MST_POSITION_TEXTURE_COLOR_ALPHATEST, white, grey.data(), false,
         greyPx},
        {"alpha test drops half-transparent ones", vg::MST_POSITION_TEXTURE_COLOR_ALPHATEST, white,
         halfAlpha.data(), false, kClear},
        {"type 3 draws nothing", vg::MST_POSITION_TEXTURE_COLOR_SCALE, white, grey.data(), true, kClear},
        {"type 5 draws nothing", vg::MST_POSITION_TEXTURE_A8_COLOR, white, grey.data(), false, kClear},
        {"type 6 draws nothing", vg::MST_POSITION_TEXTURE_COLOR_GRAY, white, grey.data(), false, kClear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        vg::SetTexture(0, texture);
        glDisable(GL_DEPTH_TEST);
        cc::ccGLBlendFunc(GL_ONE, GL_ZERO);
        vg::RenderTriangleArray(c.type, 6, square, c.texcoords, c.colours, c.scaled);
        EXPECT_TRUE(near({350, 350}, c.expected));

        clear();
        const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
        vg::RenderTriangleIndexArray(c.type, 6, square, c.texcoords, c.colours, indices, c.scaled);
        EXPECT_TRUE(near({350, 350}, c.expected)) << "indexed";
    }

    // Four shared corners through indices; an index count of 0 draws nothing.
    const kmVec3 corners[4] = {{300, 300, 0}, {400, 300, 0}, {400, 400, 0}, {300, 400, 0}};
    const uint16_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    clear();
    vg::RenderTriangleIndexArray(vg::MST_POSITION_COLOR, 0, corners, nullptr, red.data(), quadIndices, false);
    EXPECT_TRUE(near({350, 350}, kClear));
    vg::RenderTriangleIndexArray(vg::MST_POSITION_COLOR, 6, corners, nullptr, red.data(), quadIndices, false);
    EXPECT_TRUE(near({320, 380}, kRed));
    EXPECT_TRUE(near({380, 320}, kRed));
}

TEST_F(QuadTest, LinesWireQuadsAndPoints)
{
    const Rgba yellow = {255, 255, 0, 255};
    vg::RenderLine(kmVec2{100, 500}, kmVec2{800, 500}, 0xFFFFFF00);
    EXPECT_TRUE(touched({400, 500}, yellow));
    EXPECT_TRUE(near({400, 510}, kClear));

    clear();
    vg::RenderWireQuad(100, 100, 200, 100, 0xFF00FF00);
    for (Point p : {Point{200, 100}, Point{200, 200}, Point{100, 150}, Point{300, 150}})
        EXPECT_TRUE(touched(p, kGreen)) << p.x << ", " << p.y;
    EXPECT_TRUE(near({200, 150}, kClear)) << "only the sides";

    clear();
    vg::RenderLine(kmVec3{100, 300, 0}, kmVec3{800, 300, 0}, 0xFFFF0000, false);
    EXPECT_TRUE(touched({400, 300}, kRed));
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_FALSE(depthWrites);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    // Segment pairs, then points of size 9 with depth writes on.
    clear();
    const kmVec3 segments[4] = {{100, 400, 0}, {300, 400, 0}, {500, 400, 0}, {700, 400, 0}};
    vg::RenderLineArray(segments, 2, 0xFF0000FF, true);
    EXPECT_TRUE(touched({200, 400}, kBlue));
    EXPECT_TRUE(touched({600, 400}, kBlue));
    EXPECT_TRUE(near({400, 400}, kClear)) << "no segment between the pairs";

    clear();
    const kmVec3 points[2] = {{200, 200, 0}, {600, 200, 0}};
    vg::RenderPointArray(points, 2, 0xFFFF00FF, 9.0f);
    EXPECT_TRUE(near({200, 200}, {255, 0, 255, 255}));
    EXPECT_TRUE(near({600, 200}, {255, 0, 255, 255}));
    EXPECT_TRUE(near({400, 200}, kClear));
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

TEST_F(QuadTest, TriangleArraysDrawAsTheFirstDrawingCall)
{
    // Nothing else has drawn since Init: the programs must still be found.
    const kmVec3 square[6] = {{600, 100, 0}, {700, 100, 0}, {700, 200, 0},
                              {600, 100, 0}, {700, 200, 0}, {600, 200, 0}};
    const uint32_t red[6] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    vg::RenderTriangleArray(vg::MST_POSITION_COLOR, 6, square, nullptr, red, false);
    EXPECT_TRUE(near({650, 150}, kRed));
}
