// Bitmap fonts: font files and their glyph sheets, the glyph cache with its
// pages and shared record pool, measuring and line breaking, and text drawn on
// the headless GLES2 view and read back.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "UiTestSupport.h"
#include "TempDir.h"
#include "km/km.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxFont.h"

using vx::ui::TypeFont;
using vx::ui::tagTTFontGlyph;

namespace {

struct GlyphRow {
    unsigned code;
    int left, top, w, h, x, y, adv;
};

// UTF-8 of one UCS-2 code.
std::string utf8(unsigned code)
{
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (code >> 12));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return s;
}

// A glyph sheet of 1,024 x rows: the solid block (0,0)-(20,20) and, at
// (32,0)-(52,20), a block whose left half is inked and right half empty.
std::string sheet(int rows)
{
    std::string s(static_cast<size_t>(rows) * 1024, '\0');
    for (int y = 0; y < 20 && y < rows; ++y) {
        for (int x = 0; x < 20; ++x)
            s[static_cast<size_t>(y) * 1024 + x] = '\xFF';
        for (int x = 32; x < 42; ++x)
            s[static_cast<size_t>(y) * 1024 + x] = '\xFF';
    }
    return s;
}

const unsigned kZhong = 0x4E2D;  // 中
const unsigned kWen = 0x6587;    // 文
const unsigned kZi = 0x5B57;     // 字

// The layout font: size 20; 'A' a solid 10 x 14 block, 'B' inked on its left
// five columns only, letters a-z 10 wide without ink, three CJK characters 20 wide.
std::vector<GlyphRow> layoutGlyphs()
{
    std::vector<GlyphRow> g = {
        {'A', 1, 14, 10, 14, 0, 0, 12},
        {'B', 1, 14, 10, 14, 37, 0, 12},
        {' ', 0, 0, 0, 0, 0, 0, 6},
        {kZhong, 1, 18, 18, 18, 0, 0, 20},
        {kWen, 1, 18, 18, 18, 0, 0, 20},
        {kZi, 1, 18, 18, 18, 0, 0, 20},
    };
    for (unsigned c = 'a'; c <= 'z'; ++c)
        g.push_back({c, 0, 0, 0, 0, 0, 0, 10});
    return g;
}

class FontFiles {
public:
    FontFiles() : dir("vxfont") {}

    // Writes sheet and table; answers the table's path.
    std::string write(const std::string& name, int size, const std::vector<GlyphRow>& glyphs,
                      const std::string& sheetBytes)
    {
        EXPECT_TRUE(dir.write(name + ".dat", sheetBytes));
        std::string xml = "<font fontSize=\"" + std::to_string(size) + "\" fontdata=\"" + dir.file(name + ".dat") +
                          "\">\n";
        for (const GlyphRow& g : glyphs) {
            xml += "<g ucs2code=\"" + std::to_string(g.code) + "\" left=\"" + std::to_string(g.left) + "\" top=\"" +
                   std::to_string(g.top) + "\" w=\"" + std::to_string(g.w) + "\" h=\"" + std::to_string(g.h) +
                   "\" x=\"" + std::to_string(g.x) + "\" y=\"" + std::to_string(g.y) + "\" advancew=\"" +
                   std::to_string(g.adv) + "\"/>\n";
        }
        xml += "</font>\n";
        EXPECT_TRUE(dir.write(name + ".xml", xml));
        return dir.file(name + ".xml");
    }

    TempDir dir;
};

// Pixel-exact 2-D drawing: one unit is one window pixel, y up, cleared to black.
void pixelSpace()
{
    cc::ccGLInvalidateStateCache();
    UseWindowPixelSpace();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

const Rgba kBlack = {0, 0, 0, 255};
const Rgba kWhite = {255, 255, 255, 255};
const uint32_t kWhiteArgb = 0xFFFFFFFF;

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = GLTestContext::view();
        ASSERT_NE(view, nullptr) << "no headless OpenGL ES 2.0 context could be made";
        pixelSpace();
        base = vx::ui::g_curUsedFont;
    }

    void TearDown() override { cc::CCTextureCache::purgeSharedTextureCache(); }

    // A created font from the glyphs (sheet of 24 rows unless given).
    std::unique_ptr<TypeFont> font(int size, const std::vector<GlyphRow>& glyphs, const std::string& bytes = sheet(24))
    {
        std::unique_ptr<TypeFont> f(new TypeFont());
        EXPECT_TRUE(f->CreateFont(files.write("f" + std::to_string(count++), size, glyphs, bytes).c_str()));
        return f;
    }

    cc::CCEGLView* view = nullptr;
    FontFiles files;
    unsigned base = 0;
    int count = 0;
};

// ---- Loading ----

TEST_F(FontTest, GlyphRectanglesAreClampedToTheSheetAndTheCell)
{
    // Size 20: cells of 22. The sheet has 24 rows.
    auto f = font(20, {
                          {'a', 1, 14, 10, 14, 0, 0, 12},      // as written
                          {'b', 0, 0, 500, 500, 1000, 0, 9},   // wider than the cell and the sheet's edge
                          {'c', 0, 0, 30, 30, 0, 0, 9},        // larger than one cell
                          {'d', 0, 0, 10, 10, 0, 20, 9},       // only 4 rows of sheet left
                          {'e', 0, 0, 10, 10, 0, 24, 9},       // below the sheet
                          {'f', 0, 0, -5, 10, -3, 0, 300},     // negative; advance beyond a byte
                          {'g', 0, 0, 10, 10, 1024, 0, 9},     // right of the sheet
                          {70000, 0, 0, 10, 10, 0, 0, 9},      // not a UCS-2 code
                          {'h', 2, 3, 4, 5, 6, 7, 8},          // a repeated code takes the later values
                          {'h', 0, 0, 10, 12, 0, 0, 11},
                      });
    const struct {
        unsigned code;
        float w, h;
        int advance;
    } cases[] = {
        {'a', 10, 14, 12}, {'b', 22, 22, 9}, {'c', 22, 22, 9}, {'d', 10, 4, 9},
        {'e', 0, 0, 9},    {'f', 0, 0, 255}, {'g', 0, 0, 9},   {'h', 10, 12, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.code));
        EXPECT_TRUE(f->IsExistCharacter(static_cast<unsigned short>(c.code)));
        // Caching copies the clamped bitmap into the page (checked by ASan).
        const tagTTFontGlyph* g = f->GetGlyphByCharacter(static_cast<wchar_t>(c.code));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->width, c.w);
        EXPECT_EQ(g->height, c.h);
        EXPECT_EQ(g->advance, c.advance);
    }
    EXPECT_FALSE(f->IsExistCharacter(static_cast<unsigned short>(70000 & 0xFFFF)));
    EXPECT_EQ(f->GetGlyphByCharacter(static_cast<wchar_t>(70000)), nullptr);
    EXPECT_EQ(f->GetGlyphByCharacter(static_cast<wchar_t>(-1)), nullptr);
    // Eight glyph-table records and eight cached copies; the repeated code reused its record.
    EXPECT_EQ(vx::ui::g_curUsedFont, base + 16);
    f->Destroy();
    EXPECT_EQ(vx::ui::g_curUsedFont, base);
}

TEST_F(FontTest, UnreadableFilesGiveAFontWithoutGlyphs)
{
    const struct {
        const char* name;
        std::string xml;  // empty: no file
    } cases[] = {
        {"missing file", ""},
        {"malformed", "<font fontSize=\"20\"><g ucs2code=\"65\""},
        {"font size too large for a page", "<font fontSize=\"300\"><g ucs2code=\"65\" w=\"4\" h=\"4\"/></font>"},
        {"no font size", "<font><g ucs2code=\"65\" w=\"4\" h=\"4\"/></font>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypeFont f;
        std::string path = files.dir.file(std::string("bad") + std::to_string(count++) + ".xml");
        if (!c.xml.empty()) {
            ASSERT_TRUE(files.dir.write(path.substr(files.dir.path().size() + 1), c.xml));
        }
        EXPECT_TRUE(f.CreateFont(path.c_str()));
        EXPECT_FALSE(f.IsExistCharacter('A'));
        EXPECT_EQ(f.GetGlyphByCharacter(L'A'), nullptr);
        f.BeginRenderText();
        f.RenderText(10, 10, "AAA", kWhiteArgb, 1.0f);
        f.EndRenderText();
    }
    EXPECT_EQ(vx::ui::g_curUsedFont, base);
}

TEST_F(FontTest, MissingSheetKeepsAdvancesButDrawsNothing)
{
    TypeFont f;
    ASSERT_TRUE(files.dir.write("nosheet.xml", "<font fontSize=\"20\" fontdata=\"absent.dat\">"
                                               "<g ucs2code=\"65\" left=\"1\" top=\"14\" w=\"10\" h=\"14\" "
                                               "advancew=\"12\"/></font>"));
    ASSERT_TRUE(f.CreateFont(files.dir.file("nosheet.xml").c_str()));
    const tagTTFontGlyph* g = f.GetGlyphByCharacter(L'A');
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->width, 0);
    EXPECT_EQ(f.GetWidthFromString("AA"), 24);
}

// ---- Measuring and line breaking ----

TEST_F(FontTest, WidthsSumAdvancesWithHalfSizeForMissingLatin)
{
    auto f = font(20, layoutGlyphs());
    f->SetKerningWidth(3);  // never counted when measuring
    const std::string longText(1100, 'a');
    const std::vector<unsigned short> u16 = {'a', 'A', kZhong, 'Z', 0x3042};
    const struct {
        const char* name;
        float width;
        float expected;
    } cases[] = {
        {"letters", f->GetWidthFromString("abc"), 30},
        {"CJK and Latin", f->GetWidthFromString(utf8(kZhong).c_str()) + f->GetWidthFromString("A"), 32},
        {"Latin without a glyph: half the size", f->GetWidthFromString("Q"), 10},
        {"CJK without a glyph: the size", f->GetWidthFromString(utf8(0x3042).c_str()), 20},
        {"empty", f->GetWidthFromString(""), 0},
        {"null", f->GetWidthFromString(static_cast<const char*>(nullptr)), 0},
        {"malformed UTF-8", f->GetWidthFromString("ab\xFF"), 0},
        {"first 1,024 characters only", f->GetWidthFromString(longText.c_str()), 10240},
        {"wide text", f->GetWidthFromString(L"ab\u4E2D"), 40},
        {"UTF-16 array", f->GetWidthFromU16Array(u16.data(), 5), 10 + 12 + 20 + 10 + 20},
        {"colour code left out", f->GetRichTextWidth("ab#00ccffcd"), f->GetWidthFromString("abcd")},
        {"code at the end", f->GetRichTextWidth("ab#00cc"), 20},
        {"two codes", f->GetRichTextWidth("#FF0000a#00FF00b"), 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.width, c.expected);
    }
}

TEST_F(FontTest, SplitTextBreaksByWidthParagraphAndCarriesColour)
{
    auto f = font(20, layoutGlyphs());
    const std::string zh = utf8(kZhong), wen = utf8(kWen), zi = utf8(kZi);
    const struct {
        const char* name;
        std::string text;
        float width;
        float scale;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits", "abc", 100, 1, {"abc"}},
        {"exactly full", "abcde", 50, 1, {"abcde"}},
        {"broken by width", "abcdefghijkl", 50, 1, {"abcde", "fghij", "kl"}},
        {"scaled advances", "abcd", 50, 2, {"ab", "cd"}},
        {"CJK", zh + wen + zi, 45, 1, {zh + wen, zi}},
        {"paragraphs even when they fit", "ab#BR#cd", 100, 1, {"ab", "cd"}},
        {"empty paragraph gives no line", "ab#BR##BR#cd", 100, 1, {"ab", "cd"}},
        {"code unmeasured, carried to the next line", "ab#00ccffcdefgh", 50, 1, {"ab#00ccffcde", "#00CCFFfgh"}},
        {"code carried across paragraphs", "#ff0000ab#BR#cd", 100, 1, {"#ff0000ab", "#FF0000cd"}},
        {"later code replaces the earlier", "#ff0000ab#0000ffcdefgh", 50, 1,
         {"#ff0000ab#0000ffcde", "#0000FFfgh"}},
        {"width below the font size", "abc", 19, 1, {}},
        {"empty text", "", 100, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        f->SplitText(c.text.c_str(), c.width, lines, c.scale);
        EXPECT_EQ(lines, c.lines);
    }

    // Lines are appended to what the vector holds.
    std::vector<std::string> lines = {"kept"};
    f->SplitText("ab", 100, lines, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "ab"}));
}

// ---- Drawing ----

struct Probe {
    int x, y;
    Rgba expected;
};

TEST_F(FontTest, TextLandsWhereTheLayoutPutsIt)
{
    auto f = font(20, layoutGlyphs());
    // 'A' at pen (x, y) covers [x+1, x+11) x [y+2, y+16).
    const struct {
        const char* name;
        void (*draw)(TypeFont&);
        std::vector<Probe> probes;
    } cases[] = {
        {"two glyphs advance by 12",
         [](TypeFont& t) { t.RenderText(100, 100, "AA", kWhiteArgb, 1.0f); },
         {{106, 109, kWhite}, {118, 109, kWhite}, {112, 109, kBlack}, {106, 117, kBlack}, {106, 101, kBlack}}},
        {"bitmap rows upright: 'B' inked on its left half",
         [](TypeFont& t) { t.RenderText(100, 100, "B", kWhiteArgb, 1.0f); },
         {{103, 109, kWhite}, {109, 109, kBlack}}},
        {"line feed moves down by the font size",
         [](TypeFont& t) { t.RenderText(100, 300, "A\nA", kWhiteArgb, 1.0f); },
         {{106, 309, kWhite}, {106, 289, kWhite}, {118, 289, kBlack}}},
        {"scale 2 doubles size and offsets",
         [](TypeFont& t) { t.RenderText(100, 100, "A", kWhiteArgb, 2.0f); },
         {{105, 110, kWhite}, {118, 128, kWhite}, {123, 110, kBlack}, {110, 133, kBlack}}},
        {"corner colours",
         [](TypeFont& t) { t.RenderText(100, 100, "A", 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 1.0f); },
         {{106, 115, {247, 0, 8, 255}}, {106, 102, {8, 0, 247, 255}}}},
        {"outline copies around the glyph",
         [](TypeFont& t) { t.RenderText(100, 100, "A", kWhiteArgb, 0xFFFF0000, 2.0f, 1.0f); },
         {{99, 109, {255, 0, 0, 255}}, {112, 109, {255, 0, 0, 255}}, {106, 100, {255, 0, 0, 255}},
          {106, 117, {255, 0, 0, 255}}, {106, 109, kWhite}, {97, 109, kBlack}}},
        {"centred in a rectangle, baseline at its middle",
         [](TypeFont& t) { t.RenderText(RECTF{200, 300, 400, 440}, "AA", kWhiteArgb, 1.0f); },
         {{244, 419, kWhite}, {256, 419, kWhite}, {236, 419, kBlack}, {262, 419, kBlack}}},
        {"clipped to the text window [14, 30]",
         [](TypeFont& t) { t.RenderText(100, 500, "AAAA", RECTF{14, 30, 0, 0}, kWhiteArgb); },
         {{101, 509, kWhite}, {108, 509, kWhite}, {109, 509, kBlack}, {110, 509, kBlack}, {111, 509, kWhite},
          {114, 509, kWhite}, {115, 509, kBlack}}},
        {"kerning added per glyph",
         [](TypeFont& t) {
             t.SetKerningWidth(2);
             t.RenderText(100, 100, "AA", kWhiteArgb, 1.0f);
             t.SetKerningWidth(0);
         },
         {{114, 109, kBlack}, {115, 109, kWhite}, {124, 109, kWhite}}},
        {"wide text rounds advance and kerning up",
         [](TypeFont& t) {
             t.SetKerningWidth(0.4f);
             t.RenderText(100, 100, L"AA", kWhiteArgb, 1.0f);
             t.SetKerningWidth(0);
         },
         {{113, 109, kBlack}, {114, 109, kWhite}}},
        {"colour code colours the following run",
         [](TypeFont& t) { t.RenderTextEx(100, 100, "A#00ccffA", kWhiteArgb, 1.0f); },
         {{106, 109, kWhite}, {118, 109, {0, 204, 255, 255}}}},
        {"a cut-off colour code ends the text",
         [](TypeFont& t) { t.RenderTextEx(100, 100, "A#00ccA", kWhiteArgb, 1.0f); },
         {{106, 109, kWhite}, {118, 109, kBlack}}},
        {"coloured runs outlined",
         [](TypeFont& t) { t.RenderTextShadowEx(100, 100, "#00ff00A", kWhiteArgb, 0xFFFF0000, 2.0f, 1.0f); },
         {{106, 109, {0, 255, 0, 255}}, {99, 109, {255, 0, 0, 255}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        f->BeginRenderText();
        c.draw(*f);
        f->EndRenderText();
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(p.x, p.y), p.expected, 8))
                << "at (" << p.x << ", " << p.y << ")";
        }
    }
}

// The glyph boxes a draw probe is told of.
class FontGlyphProbe : public vx::ui::DrawProbe {
public:
    void DialogBegin(vx::ui::Dialog*) override {}
    void DialogEnd(vx::ui::Dialog*) override {}
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    bool Glyph(unsigned int, float x, float y, float, float, uint32_t, bool) override
    {
        boxes.push_back({x, y});
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void MissingImageSet(unsigned int) override {}
    std::vector<std::pair<float, float>> boxes;
};

TEST_F(FontTest, TheDrawProbeSeesClippedGlyphsWhereTheyShow)
{
    auto f = font(20, layoutGlyphs());
    FontGlyphProbe probe;
    vx::ui::g_pDrawProbe = &probe;
    // The same pen without a clip and inside one at (100, 300), 100 x 100:
    // drawing inside the clip is relative to it; a glyph past its right edge is not seen.
    const RECTF clip{100.0f, 200.0f, 300.0f, 400.0f};
    struct Case {
        const char* name;
        const RECTF* pClip;
        float fPenX;
        size_t nSeen;
        float fDx, fDy;
    } cases[] = {
        {"no clip", nullptr, 10.0f, 1u, 0.0f, 0.0f},
        {"inside the clip", &clip, 10.0f, 1u, 100.0f, 300.0f},
        {"past the clip", &clip, 150.0f, 0u, 0.0f, 0.0f},
    };
    float fBaseX = 0.0f, fBaseY = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe.boxes.clear();
        if (c.pClip) vx::graphics::BeginClipRectRender(c.pClip, 0);
        f->BeginRenderText();
        f->RenderText(c.fPenX, 10.0f, "A", kWhiteArgb, 1.0f);
        f->EndRenderText();
        if (c.pClip) vx::graphics::EndClipRectRender();
        ASSERT_EQ(probe.boxes.size(), c.nSeen);
        if (!c.pClip) {
            fBaseX = probe.boxes[0].first;
            fBaseY = probe.boxes[0].second;
        } else if (c.nSeen) {
            EXPECT_FLOAT_EQ(probe.boxes[0].first, fBaseX + c.fDx);
            EXPECT_FLOAT_EQ(probe.boxes[0].second, fBaseY + c.fDy);
        }
    }
    vx::ui::g_pDrawProbe = nullptr;
    pixelSpace();
}

TEST_F(FontTest, NothingIsDrawnBeforeTheBatchEnds)
{
    auto f = font(20, layoutGlyphs());
    f->BeginRenderText();
    f->RenderText(100, 100, "A", kWhiteArgb, 1.0f);
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(106, 109), kBlack));
    f->EndRenderText();
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(106, 109), kWhite));

    // The batch was drawn once: ending again draws nothing more.
    glClear(GL_COLOR_BUFFER_BIT);
    f->EndRenderText();
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(106, 109), kBlack));
}

// ---- Glyph cache ----

// 'B' and n CJK glyphs drawn from the solid block, sized for the font size.
std::vector<GlyphRow> manyGlyphs(unsigned n, int size)
{
    std::vector<GlyphRow> g = {{'B', 1, 14, 10, 14, 37, 0, 12}};
    for (unsigned i = 0; i < n; ++i)
        g.push_back({0x4E00 + i, 0, static_cast<int>(size) - 4, size - 4, size - 4, 0, 0,
                     static_cast<int>(size)});
    return g;
}

// n CJK characters from 0x4E00 + first, as UTF-8 strings of at most 1,000 characters.
std::vector<std::string> cjkRuns(unsigned first, unsigned n)
{
    std::vector<std::string> runs;
    for (unsigned i = 0; i < n; i += 1000) {
        std::string run;
        for (unsigned k = i; k < n && k < i + 1000; ++k)
            run += utf8(0x4E00 + first + k);
        runs.push_back(run);
    }
    return runs;
}

TEST_F(FontTest, CellsFillPagesInOrderAndTheFullCacheIsRefilled)
{
    auto f = font(22, manyGlyphs(3300, 22));
    const struct {
        unsigned index;  // the index-th distinct glyph cached
        int page, x, y;
    } cells[] = {
        {0, 0, 0, 0},      {9, 0, 216, 0},    {10, 0, 0, 24},  {99, 0, 216, 216},
        {100, 1, 0, 0},    {3199, 31, 216, 216},
        {3200, 0, 0, 0},   // all 32 pages full: the cache is emptied and refilled
        {3201, 0, 24, 0},
    };
    unsigned next = 0;
    for (const auto& c : cells) {
        const tagTTFontGlyph* g = nullptr;
        for (; next <= c.index; ++next)
            g = f->GetGlyphByCharacter(static_cast<wchar_t>(0x4E00 + next));
        SCOPED_TRACE(c.index);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->page, c.page);
        EXPECT_EQ(g->x, c.x);
        EXPECT_EQ(g->y, c.y);
    }
    // A glyph cached before the refill is cached again on its next use.
    const tagTTFontGlyph* first = f->GetGlyphByCharacter(0x4E00);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->page, 0);
    EXPECT_EQ(first->x, 48);
    // Records of the emptied cache went back to the pool.
    EXPECT_EQ(vx::ui::g_curUsedFont, base + 3301 + 3);
}

TEST_F(FontTest, RefillInsideABatchDrawsWhatWasLaidOutBefore)
{
    auto f = font(22, manyGlyphs(3300, 22));
    f->BeginRenderText();
    f->RenderText(100, 100, "B", kWhiteArgb, 1.0f);
    // Enough new glyphs, drawn off screen, to fill every page and refill.
    for (const std::string& run : cjkRuns(0, 3300))
        f->RenderText(-100000, 0, run.c_str(), kWhiteArgb, 1.0f);
    f->RenderText(200, 100, "B", kWhiteArgb, 1.0f);
    f->EndRenderText();

    // Both copies of 'B' show its own bitmap (inked left half), not whatever
    // glyph took its old cell after the refill.
    for (int x : {100, 200}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(x + 3, 109), kWhite));
        EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(x + 9, 109), kBlack));
    }
}

TEST_F(FontTest, UsedUpRecordPoolEmptiesEveryCacheAndKeepsDrawing)
{
    // A second font holding most records in its glyph table and cache.
    auto small = font(20, layoutGlyphs());
    const unsigned sources = 20000;
    auto big = font(6, manyGlyphs(sources, 6));
    ASSERT_GE(vx::ui::MAX_FONT_GLYPH, vx::ui::g_curUsedFont);
    const unsigned room = vx::ui::MAX_FONT_GLYPH - vx::ui::g_curUsedFont;
    ASSERT_LT(room, sources);
    for (unsigned i = 0; i < room; ++i)
        ASSERT_NE(big->GetGlyphByCharacter(static_cast<wchar_t>(0x4E00 + i)), nullptr) << i;
    ASSERT_EQ(vx::ui::g_curUsedFont, vx::ui::MAX_FONT_GLYPH);

    // The small font's first glyph needs a record: all caches are emptied.
    small->BeginRenderText();
    EXPECT_EQ(small->RenderText(100, 100, "A", kWhiteArgb, 1.0f), 1);
    small->EndRenderText();
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(106, 109), kWhite));

    // The big font goes on caching new glyphs, well past where the pool ran dry.
    for (unsigned i = room; i < sources; ++i)
        ASSERT_NE(big->GetGlyphByCharacter(static_cast<wchar_t>(0x4E00 + i)), nullptr) << i;
    big->BeginRenderText();
    EXPECT_EQ(big->RenderText(300, 100, utf8(0x4E00 + sources - 1).c_str(), kWhiteArgb, 1.0f), 1);
    big->EndRenderText();
    EXPECT_TRUE(GLTestContext::colorNear(GLTestContext::readPixel(301, 103), kWhite));

    // Resetting empties the caches; the glyph tables keep their records, and
    // the pool is not freed under live fonts.
    vx::ui::ResetFontGlyphPool();
    EXPECT_EQ(vx::ui::g_curUsedFont, base + sources + 1 + layoutGlyphs().size());
    vx::ui::DestroyFontGlyphPool();
    ASSERT_NE(vx::ui::g_FontGlyphCaches, nullptr);
    EXPECT_NE(small->GetGlyphByCharacter(L'A'), nullptr);

    big.reset();
    small.reset();
    EXPECT_EQ(vx::ui::g_curUsedFont, base);
    if (base == 0) {
        vx::ui::DestroyFontGlyphPool();
        EXPECT_EQ(vx::ui::g_FontGlyphCaches, nullptr);
    }
}

// ---- The bundled font ----

TEST_F(FontTest, BundledFontDrawsChineseAndLatinText)
{
    TypeFont f;
    ASSERT_TRUE(f.CreateFont("font/font_22.xml"));
    ASSERT_EQ(f.GetFontSize(), 22);
    const std::string text = "OK " + utf8(0x786E) + utf8(0x5B9A);  // "OK 确定"
    for (unsigned code : {unsigned('O'), unsigned('K'), 0x786Eu, 0x5B9Au})
        EXPECT_TRUE(f.IsExistCharacter(static_cast<unsigned short>(code))) << code;

    const float width = f.GetWidthFromString(text.c_str());
    EXPECT_GT(width, 2 * 22 * 0.8f);
    EXPECT_LT(width, 2 * 22 + 3 * 22);

    f.BeginRenderText();
    f.RenderText(100, 100, text.c_str(), kWhiteArgb, 1.0f);
    f.EndRenderText();

    // Ink inside the text's box, none beyond its advance.
    const int w = static_cast<int>(width);
    const std::vector<Rgba> box = GLTestContext::readPixels(100, 94, w, 30);
    int inked = 0;
    for (const Rgba& p : box)
        inked += p.r > 128 ? 1 : 0;
    EXPECT_GT(inked, 150);
    const std::vector<Rgba> after = GLTestContext::readPixels(100 + w + 4, 90, 40, 40);
    for (const Rgba& p : after)
        ASSERT_TRUE(GLTestContext::colorNear(p, kBlack));
    // The two Chinese characters are both inked: each has ink in its own half.
    const float latin = f.GetWidthFromString("OK ");
    for (int k = 0; k < 2; ++k) {
        const std::vector<Rgba> cell = GLTestContext::readPixels(100 + static_cast<int>(latin) + 22 * k, 94, 22, 30);
        int n = 0;
        for (const Rgba& p : cell)
            n += p.r > 128 ? 1 : 0;
        EXPECT_GT(n, 20) << "character " << k;
    }
}

}  // namespace
