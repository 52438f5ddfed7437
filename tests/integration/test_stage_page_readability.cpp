// The team copy room page and the stage detail page it opens, as a player
// meets them from the town bar: the room card's boss head carries its sign,
// the stage page's objectives stand on their plate (and no empty plate stands
// where a stage has none), and both pass the gallery's readability checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FrameCapture.h"
#include "GalleryCheckLines.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/dungeons/TeamCopyroomSelectPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "scene/SceneConfigMgr.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxDrawProbe.h"

namespace {

// The glyphs a frame draws: their quads and colours, outline copies apart.
class GlyphProbe : public vx::ui::DrawProbe {
public:
    // Only drawn glyph rectangles are kept, in the same design units as the control rectangles, so
    // the two can be compared without scaling.
    struct Quad {
        RECTF box;
        uint32_t color;
        bool outline;
    };
    // Quads in draw order. Nothing empties the list, so each measurement needs a fresh probe or it
    // would mix frames.
    std::vector<Quad> glyphs;

    void DialogBegin(vx::ui::Dialog*) override {}
    void DialogEnd(vx::ui::Dialog*) override {}
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    // The rectangle is filled as left, right, top, bottom: a glyph at (10, 20) of 8 x 12 is stored
    // as {10, 18, 20, 32}.
    bool Glyph(unsigned int, float x, float y, float w, float h, uint32_t dwColor, bool bOutline) override
    {
        glyphs.push_back({RECTF{x, x + w, y, y + h}, dwColor, bOutline});
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void MissingImageSet(unsigned int) override {}
};

// WCAG relative luminance of 0-255 channels, from 0 for black to 1 for white.
double Luminance(uint32_t r, uint32_t g, uint32_t b)
{
    // Undoes the sRGB curve, which is a straight line near black: 10 / 255 = 0.0392 still takes
    // the division, 11 takes the power.
    auto lin = [](uint32_t c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// WCAG contrast ratio, the same whichever colour comes first. The 0.05 keeps black from dividing
// by zero and caps the ratio at 1.05 / 0.05 = 21.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Alpha is dropped, so a translucent glyph is judged by its full colour.
double LuminanceOf(uint32_t argb) { return Luminance((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

class integration_stage_page_readability : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // The scene table is read only when stage 1301 is not there yet, so a table already loaded
        // is used as it is.
        if (!SceneConfigMgr::GetInstance()->getSceneConfig(1301, ESCENELEVEL_EASY)) {
            ReadSceneConfig();
        }
        m_rooms = m_pInterface->GetTeamCopyroomSelectPage();
        m_stage = m_pInterface->GetNewSceneSelectPage();
        m_stage->Close(false);
        m_main->SaveVarInt("VIT_POINT", 100);
    }
    void TearDown() override
    {
        // The pages are closed while the base fixture's interface still stands.
        m_stage->Close(false);
        m_rooms->Close();
        ShopPageTest::TearDown();
    }
    // The two section headings on their gold strips (which carry a white
    // gleam): the letters stand out 3:1 from their outline, or without one
    // from both the strip's gold (read at its plain left end) and white.
    void ExpectHeadingsRead()
    {
        GlyphProbe probe;
        // The global points at a local, so it is cleared before the first ASSERT below, which may
        // return from this function.
        vx::ui::g_pDrawProbe = &probe;
        Tick(16);
        Frame();
        vx::ui::g_pDrawProbe = nullptr;
        FrameImage image;
        ASSERT_TRUE(ReadFrame(image));
        // Captured pixels per design unit: a 1920 wide capture of a 960 wide design gives 2.
        const float sx = static_cast<float>(image.width) / vx::graphics::GetDesignWidth();
        const float sy = static_cast<float>(image.height) / vx::graphics::GetDesignHeight();
        for (unsigned int nID : {1008u, 1009u}) {
            SCOPED_TRACE(nID);
            const RECTF strip = hud::Rect(m_stage, nID);
            double r = 0, g = 0, b = 0;
            int n = 0;
            // The sampled patch is 12 units wide and leaves out 8 at the top and bottom: a strip
            // 30 high at scale 1 gives 12 x 14 = 168 pixels.
            for (int y = static_cast<int>((strip.top + 8.0f) * sy); y < static_cast<int>((strip.bottom - 8.0f) * sy); ++y) {
                for (int x = static_cast<int>((strip.left + 3.0f) * sx); x < static_cast<int>((strip.left + 15.0f) * sx); ++x) {
                    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    ++n;
                }
            }
            // A strip 16 units high or less leaves no rows to sample, and the averages below would
            // divide by zero.
            ASSERT_GT(n, 0);
            const double gold = Luminance(static_cast<uint32_t>(r / n), static_cast<uint32_t>(g / n),
                                          static_cast<uint32_t>(b / n));
            // A glyph counts only if its whole quad fits. The slack of 4 above and 6 below admits
            // quads taller than the strip.
            auto inside = [&](const RECTF& q) {
                return q.left >= strip.left && q.right <= strip.right && q.top >= strip.top - 4.0f &&
                       q.bottom <= strip.bottom + 6.0f;
            };
            std::vector<uint32_t> fills, outlines;
            for (const GlyphProbe::Quad& q : probe.glyphs) {
                if (inside(q.box)) (q.outline ? outlines : fills).push_back(q.color);
            }
            ASSERT_FALSE(fills.empty()) << "the heading is drawn";
            // With an outline, only the first fill and first outline colours are compared, and the
            // background no longer matters.
            if (!outlines.empty()) {
                EXPECT_GE(Contrast(LuminanceOf(fills.front()), LuminanceOf(outlines.front())), 3.0) << "its outline";
                continue;
            }
            // To reach 3:1 against white a fill's luminance may be at most 1.05 / 3 - 0.05 = 0.30,
            // so light letters without an outline fail whatever the gold is.
            for (uint32_t c : fills) {
                EXPECT_GE(Contrast(LuminanceOf(c), gold), 3.0) << std::hex << c << " on the gold";
                EXPECT_GE(Contrast(LuminanceOf(c), 1.0), 3.0) << std::hex << c << " on the gleam";
            }
        }
    }

    // Both pages belong to the interface; the fixture only borrows them.
    CTeamCopyroomSelectPage* m_rooms = nullptr;
    CNewSceneSelectPage* m_stage = nullptr;
};

TEST_F(integration_stage_page_readability, the_room_card_shows_a_signed_boss_head)
{
    m_rooms->Open(false);
    ASSERT_TRUE(m_rooms->IsVisible());
    ASSERT_EQ(m_rooms->m_mapRooms.count(1301), 1u);
    Tick(16);
    const std::string out = GalleryCheckLines(m_rooms, 115, m_writable.file("page.png"), [&] { Tick(16); });
    // Proves that the check reported on this page; without it, empty output would pass as having
    // no findings.
    EXPECT_NE(out.find("gallery 115 "), std::string::npos) << out;
    EXPECT_EQ(out.find("finding "), std::string::npos) << out;

    // The first card's head, where the page draws it: a plain square has no
    // light caption pixels on it.
    Tick(16);
    // Draws again, because the gallery check may have moved the page on.
    Frame();
    FrameImage image;
    ASSERT_TRUE(ReadFrame(image));
    const RECTF strip = hud::Rect(m_rooms, 2001);
    const RECTF head = hud::Rect(m_rooms, 4100);
    const float w = hud::Width(hud::Rect(m_rooms, 3000));
    // The head is centred in its card and moves with the scroll offset: strip at 100, offset 0,
    // card 200 and head 80 wide give 100 + 60 = 160.
    const float left = strip.left + m_rooms->m_fOffset + (w - hud::Width(head)) / 2.0f;
    const float sx = static_cast<float>(image.width) / vx::graphics::GetDesignWidth();
    const float sy = static_cast<float>(image.height) / vx::graphics::GetDesignHeight();
    int light = 0, all = 0;
    // Two pixels are left out on each side so that the head's edges do not count.
    for (int y = static_cast<int>(head.top * sy) + 2; y < static_cast<int>(head.bottom * sy) - 2; ++y) {
        for (int x = static_cast<int>(left * sx) + 2; x < static_cast<int>((left + hud::Width(head)) * sx) - 2; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            ++all;
            // The darkest channel must exceed 200, so a bright but saturated colour such as (255,
            // 220, 60) is not taken for caption.
            light += std::min({p[0], p[1], p[2]}) > 200 ? 1 : 0;
        }
    }
    ASSERT_GT(all, 0);
    // More than one pixel in a hundred must be light: a head of 6400 pixels needs at least 65.
    EXPECT_GT(light * 100, all) << "the boss head carries a caption: " << light << " light of " << all;
}

TEST_F(integration_stage_page_readability, stage_pages_read_and_show_no_empty_plate)
{
    const struct {
        const char* name;
        int scene, origin;
        size_t goals;
    } cases[] = {
        {"the team copy from its room page", 1301, CNewSceneSelectPage::PAGEOPENFROM_TEAMCOPY, 2},
        {"a campaign stage without objectives", 1003, 0, 0},
        {"a campaign stage with one objective and a locked sweep", 1002, 0, 1},
        {"a campaign stage with two objectives and a locked sweep", 1001, 0, 2},
    };
    // One page object serves all cases in turn, so what a case leaves behind would show in the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_stage->Open(c.scene, 0, 1, 0, c.origin);
        ASSERT_TRUE(m_stage->IsVisible());
        Tick(16);
        EXPECT_EQ(m_stage->m_vecGoals.size(), c.goals);
        // Checked both ways: the plate must show with one or two objectives and be hidden with
        // none.
        EXPECT_EQ(Shown(m_stage, 4016), c.goals != 0) << "the objectives' plate stands under objectives only";
        const std::string out = GalleryCheckLines(m_stage, 181, m_writable.file("page.png"), [&] { Tick(16); });
        EXPECT_NE(out.find("gallery 181 "), std::string::npos) << out;
        EXPECT_EQ(out.find("finding "), std::string::npos) << out;
        ExpectHeadingsRead();
        // Closed so that the next case opens afresh; if an ASSERT leaves the loop early, TearDown
        // closes it.
        m_stage->Close(false);
    }
}

}  // namespace
