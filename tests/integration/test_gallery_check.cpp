// The page gallery's checks over a small page drawn headless: a text written in
// a clipped window of the page (its own viewport and origin, as scrolling
// lists draw) is judged where it shows on the screen, a text painted over in
// that window is still found covered, and one wholly outside it (above,
// below or beside) is not drawn;
// a page that draws only a turned icon draws something;
// a text drawn again a pixel or two around itself in a dark colour is one
// outlined text, judged by its outline (also when the font lays it out whole
// in outline passes, beside a text of the outline's colour or over two
// lines); a caption drawn again centred over itself at another size is one
// text; a plain plate with its caption drawn beside it is a blank plate; a
// page's large frame whose inside the layers below show through is found, and
// so is a page over the whole screen whose panels leave the screen open; a
// popup over a page of its own lets that page show around its panels, not
// between them, and the page must be shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GalleryCheckLines.h"
#include "GameTestSupport.h"
#include "vxGraphics/vxGraphics.h"
#include "interface/hud/HudDraw.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"
#include "vxUI/vxUIManager.h"

namespace {

// A test page: a dark panel over its rectangle, then what the page draws over it.
class GalleryPanelPage : public vx::ui::Dialog {
public:
    explicit GalleryPanelPage(const RECTF& rc)
    {
        m_rect = rc;
        ShowWindow(true);
    }
    void Render() override
    {
        vx::graphics::RenderSolidQuad(&m_rect, 0xFF202430u);
        if (vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0)) {
            DrawOver(pFont);
        }
    }

protected:
    virtual void DrawOver(vx::ui::TypeFont* pFont) = 0;
};

// A page with a dark panel and, in a clipped window over it, one white text
// at window coordinates (its left at fTextX, its baseline at fTextY);
// optionally a plate drawn over the text afterwards.
class GalleryClipPage : public GalleryPanelPage {
public:
    GalleryClipPage(const RECTF& window, float fTextX, float fTextY, bool bCoverText)
        : GalleryPanelPage(RECTF{30.0f, 860.0f, 100.0f, 540.0f}), m_window(window), m_fTextX(fTextX),
          m_fTextY(fTextY), m_bCoverText(bCoverText)
    {
    }

protected:
    void DrawOver(vx::ui::TypeFont* pFont) override
    {
        RECTF clip = m_window;
        vx::graphics::BeginClipRectRender(&clip, 90);
        pFont->BeginRenderText();
        pFont->RenderText(m_fTextX, m_fTextY, "CLIPPED", 0xFFFFFFFFu, 1.0f);
        pFont->EndRenderText();
        if (m_bCoverText) {
            vx::graphics::RenderSolidQuad(0.0f, 0.0f, m_window.right - m_window.left, m_window.bottom - m_window.top,
                                          0xFF202430u);
        }
        vx::graphics::EndClipRectRender();
    }

private:
    RECTF m_window;
    float m_fTextX;
    float m_fTextY;
    bool m_bCoverText;
};

// A page with a dark panel and one text outlined the way the pages draw an
// outline by hand: the text four times in black, a pixel around, then in
// white in the middle.
class GalleryOutlinePage : public GalleryPanelPage {
public:
    explicit GalleryOutlinePage(const char* pszText)
        : GalleryPanelPage(RECTF{300.0f, 660.0f, 200.0f, 440.0f}), m_pszText(pszText)
    {
    }

protected:
    void DrawOver(vx::ui::TypeFont* pFont) override
    {
        const float x = 400.0f;
        const float y = 300.0f;
        const float offsets[4][2] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
        pFont->BeginRenderText();
        for (const auto& o : offsets) {
            pFont->RenderText(x + o[0], y + o[1], m_pszText, 0xFF000000u, 2.0f);
        }
        pFont->RenderText(x, y, m_pszText, 0xFFFFFFFFu, 2.0f);
        pFont->EndRenderText();
    }

private:
    const char* m_pszText;
};

// A page with a dark panel and a tab caption drawn by its control, then, as
// the current tab, an opaque plate and the caption again at another size
// (fScale2), centred on the first or moved by fShift; or another text.
class GalleryTabPage : public GalleryPanelPage {
public:
    GalleryTabPage(const char* pszAgain, float fScale2, float fShift, uint32_t nColor)
        : GalleryPanelPage(RECTF{300.0f, 660.0f, 200.0f, 440.0f}), m_pszAgain(pszAgain), m_fScale2(fScale2),
          m_fShift(fShift), m_nColor(nColor)
    {
    }

protected:
    void DrawOver(vx::ui::TypeFont* pFont) override
    {
        const RECTF tab{330.0f, 630.0f, 280.0f, 330.0f};
        pFont->BeginRenderText();
        pFont->RenderText(tab, "FIRST CHAPTER", 0xFFFFFFFFu, 1.0f);
        pFont->EndRenderText();
        vx::graphics::RenderSolidQuad(&tab, 0xFF6A4A20u);
        const RECTF moved{tab.left + m_fShift, tab.right + m_fShift, tab.top, tab.bottom};
        pFont->BeginRenderText();
        pFont->RenderText(moved, m_pszAgain, m_nColor, m_fScale2);
        pFont->EndRenderText();
    }

private:
    const char* m_pszAgain;
    float m_fScale2;
    float m_fShift;
    uint32_t m_nColor;
};

// A page with a light slate panel and pale texts outlined in black by the
// font's outline passes: after a black text on the same line (the pale text
// starts where the black one ends), or alone (a text of two lines).
class GalleryOutlinePassPage : public vx::ui::Dialog {
public:
    GalleryOutlinePassPage(const char* pszBlack, const char* pszPale)
        : m_pszBlack(pszBlack), m_pszPale(pszPale)
    {
        m_rect = RECTF{300.0f, 660.0f, 200.0f, 440.0f};
        ShowWindow(true);
    }
    void Render() override
    {
        vx::graphics::RenderSolidQuad(&m_rect, 0xFF858FA3u);
        vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
        if (!pFont) {
            return;
        }
        float x = 400.0f;
        pFont->BeginRenderText();
        if (*m_pszBlack) {
            pFont->RenderText(x, 300.0f, m_pszBlack, 0xFF000000u, 1.0f);
            x += pFont->GetWidthFromString(m_pszBlack);
        }
        pFont->RenderText(x, 300.0f, m_pszPale, 0xFFEFE3D0u, 0xFF000000u, 1.0f, 1.0f);
        pFont->EndRenderText();
    }

private:
    const char* m_pszBlack;
    const char* m_pszPale;
};

// A page with a dark panel and a plain plate (a solid icon of image set 12)
// with its caption, light and outlined, below the plate, on it, or a text far
// from any plate.
class GalleryPlatePage : public GalleryPanelPage {
public:
    enum Where { kBelow, kOn, kFar };
    explicit GalleryPlatePage(Where eWhere) : GalleryPanelPage(RECTF{300.0f, 660.0f, 200.0f, 440.0f}), m_eWhere(eWhere) {}

protected:
    void DrawOver(vx::ui::TypeFont* pFont) override
    {
        const RECTF plate{400.0f, 490.0f, 300.0f, 350.0f};
        hud::Icon(12, 31, plate);
        const float fs = static_cast<float>(pFont->GetFontSize()) * 0.8f;
        const float w = pFont->GetWidthFromString("UP") * 0.8f;
        const float x = (plate.left + plate.right - w) / 2.0f;
        const float y = m_eWhere == kBelow ? plate.top - fs : m_eWhere == kOn ? (plate.top + plate.bottom - fs) / 2.0f
                                                                               : plate.top - 80.0f;
        pFont->BeginRenderText();
        pFont->RenderText(x, y, "UP", 0xFFFED7A7u, 0xFF000000u, 1.0f, 0.8f);
        pFont->EndRenderText();
    }

private:
    Where m_eWhere;
};

// A page without a background of its own that draws a large frame of a style
// as its backdrop: the group box's (a border, open inside) or the slate
// panel's (filled).
class GalleryFramePage : public vx::ui::Dialog {
public:
    explicit GalleryFramePage(const char* pszStyle)
    {
        m_rect = RECTF{100.0f, 860.0f, 100.0f, 540.0f};
        vx::ui::Static::QueryStyleImageRectIndex(0, pszStyle, m_wStyle);
        ShowWindow(true);
    }
    void Render() override { hud::Frame(0, m_wStyle, RECTF{120.0f, 840.0f, 120.0f, 520.0f}); }

private:
    unsigned short m_wStyle[9] = {};
};

// A page over the whole screen drawn as two filled panels side by side, the
// screen around and between them left open, or under a backdrop of its own
// first (the dark slate over the whole screen).
class GalleryPanelsPage : public vx::ui::Dialog {
public:
    explicit GalleryPanelsPage(bool bBackdrop) : m_bBackdrop(bBackdrop)
    {
        m_rect = RECTF{0.0f, 960.0f, 0.0f, 640.0f};
        vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStyle);
        ShowWindow(true);
    }
    void Render() override
    {
        if (m_bBackdrop) {
            vx::graphics::RenderSolidQuad(&m_rect, 0xFF262A33u);
        }
        hud::Frame(0, m_wStyle, RECTF{40.0f, 470.0f, 90.0f, 560.0f});
        hud::Frame(0, m_wStyle, RECTF{490.0f, 920.0f, 90.0f, 560.0f});
    }

private:
    bool m_bBackdrop;
    unsigned short m_wStyle[9] = {};
};

// A popup laid out over the whole screen that draws filled panels, the
// screen around them left to the page it opens over.
class GalleryPopupPage : public vx::ui::Dialog {
public:
    explicit GalleryPopupPage(std::vector<RECTF> panels) : m_vPanels(std::move(panels))
    {
        m_rect = RECTF{0.0f, 960.0f, 0.0f, 640.0f};
        vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStyle);
        ShowWindow(true);
    }
    void Render() override
    {
        for (const RECTF& panel : m_vPanels) {
            hud::Frame(0, m_wStyle, panel);
        }
    }

private:
    std::vector<RECTF> m_vPanels;
    unsigned short m_wStyle[9] = {};
};

// A page drawn as a filled panel with a button of its own (a close), laid out
// on the panel or beside it on the open screen.
class GalleryCloseAtPage : public vx::ui::Dialog {
public:
    explicit GalleryCloseAtPage(const char* pszRect)
    {
        m_rect = RECTF{0.0f, 960.0f, 0.0f, 640.0f};
        vx::ui::Static::QueryStyleImageRectIndex(0, "StaticNormal1", m_wStyle);
        AddControl("Button", "9", pszRect, "", "0", "X", "HWS_VISIBLE,", "0xffffffff", "1", "0");
        ShowWindow(true);
    }
    ~GalleryCloseAtPage() override { Destroy(); }
    void Render() override
    {
        hud::Frame(0, m_wStyle, RECTF{120.0f, 840.0f, 120.0f, 520.0f});
        vx::ui::Dialog::Render();
    }

private:
    unsigned short m_wStyle[9] = {};
};

// A page whose only drawing is a small icon, upright or turned (a busy
// overlay's spinner).
class GallerySpinnerPage : public vx::ui::Dialog {
public:
    explicit GallerySpinnerPage(float fAngle) : m_fAngle(fAngle)
    {
        m_rect = RECTF{0.0f, 960.0f, 0.0f, 640.0f};
        ShowWindow(true);
    }
    void Render() override
    {
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        pUI->DrawIconBegin(0, false);
        pUI->DrawIconRotation(448.0f, 288.0f, 64.0f, 64.0f, 0xFFFFFFFFu, 189, m_fAngle);
        pUI->DrawIconEnd();
    }

private:
    float m_fAngle;
};

// A page over the whole screen that draws one icon as small as a dot.
class GalleryDotPage : public vx::ui::Dialog {
public:
    GalleryDotPage()
    {
        m_rect = RECTF{0.0f, 960.0f, 0.0f, 640.0f};
        ShowWindow(true);
    }
    void Render() override
    {
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        pUI->DrawIconBegin(0, false);
        pUI->DrawIcon(448.0f, 288.0f, 2.0f, 2.0f, 0xFFFFFFFFu, 189);
        pUI->DrawIconEnd();
    }
};

// What lies below a page: a green ground over the whole screen.
class GalleryGround : public vx::ui::Dialog {
public:
    GalleryGround()
    {
        m_rect = RECTF{0.0f, 960.0f, 0.0f, 640.0f};
        ShowWindow(true);
    }
    void Render() override { vx::graphics::RenderSolidQuad(&m_rect, 0xFF20A040u); }
};

class integration_gallery_check : public GameTest {
protected:
    // The check's printed lines for the page, drawn over a few frames.
    // pUnder: the page it is checked as a popup over.
    std::string CheckLines(vx::ui::Dialog& page, vx::ui::Dialog* pUnder = nullptr, bool bInPlace = false)
    {
        vx::ui::Manager::GetInstance()->AddDialog(&page);
        const std::string out =
            GalleryCheckLines(&page, 0, m_writable.file("check.png"), [&] { Tick(16); }, pUnder, bInPlace);
        auto& list = vx::ui::Manager::GetInstance()->GetDialogList();
        list.erase(std::find(list.begin(), list.end(), &page));
        return out;
    }
};

TEST_F(integration_gallery_check, clipped_text_is_judged_where_it_shows)
{
    struct Case {
        const char* name;
        RECTF window;
        float fTextX;
        float fTextY;
        bool bCover;
        bool bCovered;  // "is covered" expected
    };
    // Windows far from the origin: read at window coordinates, the text would
    // lie over the bare frame's corner instead of the page's panel.
    const Case cases[] = {
        {"window in the middle", RECTF{400.0f, 700.0f, 250.0f, 350.0f}, 10.0f, 20.0f, false, false},
        {"window at the upper right", RECTF{600.0f, 850.0f, 420.0f, 520.0f}, 10.0f, 20.0f, false, false},
        {"text painted over in its window", RECTF{400.0f, 700.0f, 250.0f, 350.0f}, 10.0f, 20.0f, true, true},
        // A row scrolled away below the window, a card scrolled away left of
        // it (past the screen's edge): clipped away, not a text.
        {"text wholly below its window", RECTF{400.0f, 700.0f, 250.0f, 350.0f}, 10.0f, -80.0f, false, false},
        {"text wholly left of its window", RECTF{40.0f, 340.0f, 250.0f, 350.0f}, -150.0f, 20.0f, false, false},
        // A marquee's text entering its strip at the screen's left edge: its
        // start lies left of the screen, clipped away; the rest shows.
        {"text partly left of its window and of the screen", RECTF{10.0f, 310.0f, 250.0f, 350.0f}, -60.0f, 20.0f,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GalleryClipPage page(c.window, c.fTextX, c.fTextY, c.bCover);
        const std::string out = CheckLines(page);
        EXPECT_NE(out.find("gallery 0 "), std::string::npos) << out;
        EXPECT_EQ(out.find("runs off the screen"), std::string::npos) << out;
        EXPECT_EQ(out.find("has contrast"), std::string::npos) << out;
        EXPECT_EQ(out.find("\"CLIPPED\" is covered") != std::string::npos, c.bCovered) << out;
    }
}

TEST_F(integration_gallery_check, hand_drawn_outline_is_one_text)
{
    // One narrow letter (its copies in place would read as "1111") and two.
    for (const char* pszText : {"1", "42"}) {
        SCOPED_TRACE(pszText);
        GalleryOutlinePage page(pszText);
        const std::string out = CheckLines(page);
        EXPECT_NE(out.find("gallery 0 "), std::string::npos) << out;
        EXPECT_EQ(out.find("finding "), std::string::npos) << out;
    }
}

TEST_F(integration_gallery_check, text_outlined_by_the_fonts_outline_passes_is_one_text)
{
    struct Case {
        const char* name;
        const char* black;
        const char* pale;
    } cases[] = {
        {"a bracket after a black value", "+100", "("},
        {"a word after a black label", "QUALITY: ", "PLAIN"},
        {"two lines", "", "FIRST\nSECOND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GalleryOutlinePassPage page(c.black, c.pale);
        const std::string out = CheckLines(page);
        EXPECT_NE(out.find("gallery 0 "), std::string::npos) << out;
        EXPECT_EQ(out.find("finding "), std::string::npos) << out;
    }
}

TEST_F(integration_gallery_check, caption_drawn_again_over_itself_is_one_text)
{
    struct Case {
        const char* name;
        const char* again;
        float scale;
        float shift;
        uint32_t color;
        bool overlaps;
    } cases[] = {
        {"the same caption larger, centred", "FIRST CHAPTER", 1.1f, 0.0f, 0xFFFFBA36u, false},
        {"the same caption moved aside", "FIRST CHAPTER", 1.1f, 20.0f, 0xFFFFBA36u, true},
        {"another text in its place", "FIRST CHAPTEX", 1.1f, 0.0f, 0xFFFFBA36u, true},
        // A row's key (a list row's id as its clear window text) under what
        // the row shows: nothing of it is seen.
        {"a clear key under a text", "501", 1.0f, 0.0f, 0x00FFFFFFu, false},
        {"a faint text under a text", "501", 1.0f, 0.0f, 0x60FFFFFFu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GalleryTabPage page(c.again, c.scale, c.shift, c.color);
        const std::string out = CheckLines(page);
        EXPECT_NE(out.find("gallery 0 "), std::string::npos) << out;
        EXPECT_EQ(out.find("overlaps") != std::string::npos, c.overlaps) << out;
    }
}

// A plain plate whose caption is drawn beside it (below it, touching) is a
// blank plate; with the caption on it, or a text away from it, it is not.
TEST_F(integration_gallery_check, blank_plate_with_its_caption_beside_it)
{
    const struct {
        const char* name;
        GalleryPlatePage::Where where;
        bool finding;
    } cases[] = {
        {"caption below the plate", GalleryPlatePage::kBelow, true},
        {"caption on the plate", GalleryPlatePage::kOn, false},
        {"a text away from the plate", GalleryPlatePage::kFar, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GalleryPlatePage page(c.where);
        const std::string out = CheckLines(page);
        EXPECT_NE(out.find("gallery 0 "), std::string::npos) << out;
        EXPECT_EQ(out.find("is a blank plate, its caption \"UP\" drawn beside it") != std::string::npos, c.finding)
            << out;
    }
}

// A page's large frame whose inside the layers below show through (a border
// style without its fill) is found; a filled one is not.
TEST_F(integration_gallery_check, backdrop_frame_the_layers_below_show_through)
{
    const struct {
        const char* style;
        bool finding;
    } cases[] = {{"GroupBoxNormal", true}, {"StaticNormal1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        GalleryGround ground;
        vx::ui::Manager::GetInstance()->AddDialog(&ground);
        GalleryFramePage page(c.style);
        const std::string out = CheckLines(page);
        auto& list = vx::ui::Manager::GetInstance()->GetDialogList();
        list.erase(std::find(list.begin(), list.end(), &ground));
        EXPECT_NE(out.find("gallery 0 "), std::string::npos) << out;
        EXPECT_EQ(out.find("the page's frame over 120,120 720x400 leaves") != std::string::npos, c.finding) << out;
    }
}

// A page over the whole screen drawn as panels, the screen around them open,
// is found; the same panels over a backdrop of the page's own are not.
TEST_F(integration_gallery_check, panels_that_leave_the_screen_see_through)
{
    for (bool bBackdrop : {false, true}) {
        SCOPED_TRACE(bBackdrop ? "backdrop" : "panels only");
        GalleryGround ground;
        vx::ui::Manager::GetInstance()->AddDialog(&ground);
        GalleryPanelsPage page(bBackdrop);
        const std::string out = CheckLines(page);
        auto& list = vx::ui::Manager::GetInstance()->GetDialogList();
        list.erase(std::find(list.begin(), list.end(), &ground));
        EXPECT_NE(out.find("gallery 0 "), std::string::npos) << out;
        EXPECT_EQ(out.find("the page's panels leave") != std::string::npos, !bBackdrop) << out;
    }
}

// A popup over its opener: the screen around its panels is the opener's;
// open screen between its panels, or an opener that is not shown, is found.
// Checked as a page of its own, the same popup leaves the screen see-through.
TEST_F(integration_gallery_check, popup_over_its_opener_is_judged_by_its_panels)
{
    const RECTF centred{240.0f, 720.0f, 120.0f, 520.0f};
    const struct {
        const char* name;
        std::vector<RECTF> panels;
        bool over;
        bool openerShown;
        const char* finding;  // expected, or null for none
    } cases[] = {
        {"one panel over its opener", {centred}, true, true, nullptr},
        {"two panels with open screen between", {{40.0f, 300.0f, 90.0f, 560.0f}, {660.0f, 920.0f, 90.0f, 560.0f}},
         true, true, "the popup's panels leave"},
        {"its opener hidden", {centred}, true, false, "the page it is a popup over is not shown"},
        {"checked as a page of its own", {centred}, false, true, "the page's panels leave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GalleryGround ground;
        ground.ShowWindow(c.openerShown);
        vx::ui::Manager::GetInstance()->AddDialog(&ground);
        GalleryPopupPage page(c.panels);
        const std::string out = CheckLines(page, c.over ? &ground : nullptr);
        auto& list = vx::ui::Manager::GetInstance()->GetDialogList();
        list.erase(std::find(list.begin(), list.end(), &ground));
        EXPECT_NE(out.find("gallery 0 "), std::string::npos) << out;
        if (c.finding) {
            EXPECT_NE(out.find(c.finding), std::string::npos) << out;
        } else {
            EXPECT_EQ(out.find("finding "), std::string::npos) << out;
        }
    }
}

// A page that draws only a turned icon draws something.
TEST_F(integration_gallery_check, turned_icon_is_drawn)
{
    for (float fAngle : {0.0f, 45.0f}) {
        SCOPED_TRACE(fAngle);
        GallerySpinnerPage page(fAngle);
        const std::string out = CheckLines(page);
        EXPECT_NE(out.find("gallery 0 "), std::string::npos) << out;
        EXPECT_EQ(out.find("the page draws nothing"), std::string::npos) << out;
    }
}

// A fault met while the page draws (an icon drawn as a dot) is told after the
// line naming the page's picture, as the checks of the finished frame are: a
// report reading the lines in order names its picture, not the one before.
TEST_F(integration_gallery_check, a_finding_met_while_drawing_follows_its_pictures_line)
{
    GalleryDotPage page;
    const std::string out = CheckLines(page);
    const size_t picture = out.find("gallery 0 ");
    const size_t dot = out.find("finding 0 -1 icon 189 of image set 0 is ");
    ASSERT_NE(picture, std::string::npos) << out;
    ASSERT_NE(dot, std::string::npos) << out;
    EXPECT_LT(picture, dot) << out;
}

}  // namespace

// Checked where a player meets the page, a close laid out beside its page's
// panel stands among what lies under it (another page's icons show all round
// it); on the panel it does not. The gallery's own check (the page opened
// by itself) leaves it alone.
TEST_F(integration_gallery_check, button_standing_outside_its_pages_panels)
{
    const struct {
        const char* rect;
        bool inPlace;
        bool finding;
    } cases[] = {{"890,20,40,40", true, true}, {"760,140,40,40", true, false}, {"890,20,40,40", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rect) + (c.inPlace ? " in place" : " alone"));
        GalleryGround ground;
        vx::ui::Manager::GetInstance()->AddDialog(&ground);
        GalleryCloseAtPage page(c.rect);
        ASSERT_NE(page.GetControl(9), nullptr);
        const std::string out = CheckLines(page, nullptr, c.inPlace);
        auto& list = vx::ui::Manager::GetInstance()->GetDialogList();
        list.erase(std::find(list.begin(), list.end(), &ground));
        EXPECT_NE(out.find("gallery 0 "), std::string::npos) << out;
        EXPECT_EQ(out.find("finding 0 9 button stands outside its page's panels") != std::string::npos, c.finding)
            << out;
    }
}
