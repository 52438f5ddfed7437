// The effect overlays and the rules popup: the scripted fade and pulse, the
// 3D effects with their tint and viewport, and the rules text's drag and
// fling, driven on the pinned clock with real Lua, touches through the real
// UI manager and headless GL pixels.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "GuideOverlayTest.h"
#include "interface/hud/BossDescPage.h"
#include "interface/hud/EffectPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/SpecialEffectPage.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxScrollbar.h"

namespace {

using EffectOverlayTest = GuideOverlayTest;

Rgba Tint(uint32_t c)
{
    return Rgba{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 255};
}

// Pixels of the rectangle that are near the colour.
int Near(const std::vector<Rgba>& pixels, const Rgba& c)
{
    int n = 0;
    for (const Rgba& p : pixels) n += GLTestContext::colorIsNear(p, c, 8);
    return n;
}

TEST_F(EffectOverlayTest, FadeIsBlackAfterFivePointOneSecondsAndPulseWrapsToOneHundred)
{
    CEffectPage* page = m_pInterface->GetEffectPage();
    Lua("OpenEffectPage()");
    ASSERT_TRUE(page->IsVisible());
    Lua("StartPageEffect(7)");
    for (unsigned int n = 1; n <= 3; ++n) EXPECT_FALSE(page->IsEffectRunning(n)) << "other types do nothing";
    Lua("SetEffectPageTalk(11357)");
    EXPECT_TRUE(page->GetControl(50002)->IsVisible());
    Lua("StartPageEffect(2)");
    for (int i = 0; i < 50; ++i) Tick(100);
    EXPECT_FLOAT_EQ(page->m_fFadeAlpha, 250.0f) << "5.0 s";
    Tick(100);
    EXPECT_FLOAT_EQ(page->m_fFadeAlpha, 255.0f) << "5.1 s";
    const std::vector<Rgba> corner = ReadDesignRect(10.0f, 10.0f, 60.0f, 60.0f);
    EXPECT_EQ(Near(corner, Rgba{0, 0, 0, 255}), static_cast<int>(corner.size())) << "black";
    for (int i = 0; i < 20; ++i) Tick(100);
    EXPECT_FLOAT_EQ(page->m_fFadeAlpha, 255.0f) << "stays black";

    // Opening again turns every effect off.
    Lua("OpenEffectPage()");
    EXPECT_FALSE(page->IsEffectRunning(2));
    EXPECT_FLOAT_EQ(page->m_fFadeAlpha, 0.0f);
    EXPECT_FALSE(page->GetControl(50002)->IsVisible());

    // The pulse grows by growing steps and falls back to 100 past 255.
    page->m_nPulseAlpha = 0;
    page->m_byPulseStep = 0;
    Lua("StartPageEffect(3)");
    std::vector<int> alpha;
    for (int i = 0; i < 80; ++i) {
        Tick(40);
        alpha.push_back(page->m_nPulseAlpha);
    }
    EXPECT_EQ((std::vector<int>{0, 2, 6, 12, 20, 30, 30, 32}), std::vector<int>(alpha.begin(), alpha.begin() + 8));
    bool wrapped = false;
    for (size_t i = 1; i < alpha.size(); ++i) {
        EXPECT_LE(alpha[i], 255);
        if (alpha[i] < alpha[i - 1]) {
            EXPECT_EQ(alpha[i], 100) << "frame " << i;
            wrapped = true;
        }
    }
    EXPECT_TRUE(wrapped);
    page->Close();
}

TEST_F(EffectOverlayTest, OnlyTheFirstTintIsDrawnAndTheEffectStaysInsideItsViewport)
{
    CSpecialEffectPage* page = m_pInterface->GetSpecialEffectPage();
    CMiniMapPage* opener = m_pInterface->GetMiniMapPage();
    opener->ShowWindow(true);
    opener->BeginPopup();
    // Effect 1: 2 s, tinted blue; effect 2 kept beside it: until reset, tinted red.
    Lua("OpenSpecialEffectPage(4, 2000, 2, 1.5, 1.0, 0.0, -1.0, 1.0, 0.0, 0, 0, true, true, 0xff204060, 'Boss', "
        "true)");
    Lua("OpenSpecialEffectPage(4, 4294967295, 2, 1.5, 1.0, 0.0, -1.0, 1.0, 0.0, 0, 0, true, true, 0xffa00000, '', "
        "false)");
    ASSERT_TRUE(page->IsVisible());
    ASSERT_EQ(page->m_vEffects.size(), 2u);
    EXPECT_EQ(page->m_pRestore, nullptr) << "the last open asked for no restore";
    Tick(16);
    const RECTF view = hud::Rect(page, 1000);
    const std::vector<Rgba> outside = ReadDesignRect(view.right + 4.0f, view.top, view.right + 40.0f, view.bottom);
    EXPECT_EQ(Near(outside, Tint(0x204060)), static_cast<int>(outside.size())) << "the first tint only";

    // The page leaves the depth test off, as the interface draws.
    glDisable(GL_DEPTH_TEST);
    page->Render();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    // Past its life the first goes; the second's tint shows.
    Tick(2100);
    ASSERT_EQ(page->m_vEffects.size(), 1u);
    Tick(16);
    const std::vector<Rgba> red = ReadDesignRect(view.right + 4.0f, view.top, view.right + 40.0f, view.bottom);
    EXPECT_EQ(Near(red, Tint(0xa00000)), static_cast<int>(red.size()));

    // Without keepExisting the running effects go first; with restoreActive the popup comes back on closing.
    Lua("OpenSpecialEffectPage(4, 100, 2, 1.5, 1.0, 0.0, -1.0, 1.0, 0.0, 0, 0, true, false, 0, '', true)");
    EXPECT_EQ(page->m_vEffects.size(), 2u) << "kept";
    opener->ShowWindow(true);
    opener->BeginPopup();
    Lua("OpenSpecialEffectPage(4, 100, 2, 1.5, 1.0, 0.0, -1.0, 1.0, 0.0, 0, 0, true, false, 0, '', true)");
    EXPECT_EQ(page->m_pRestore, opener);
    Lua("OpenSpecialEffectPage(4, 100, 2, 1.5, 1.0, 0.0, -1.0, 1.0, 0.0)");
    EXPECT_EQ(page->m_vEffects.size(), 1u) << "reset first";
    EXPECT_FALSE(opener->IsVisible()) << "every page hidden without keepPages";
    // The last effect ends; the page closes itself.
    Tick(200);
    Tick(16);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(page->m_vEffects.empty());
}

// Pixels of the rectangle that differ from the background colour.
int Drawn(float left, float top, float right, float bottom, const Rgba& background)
{
    int n = 0;
    for (const Rgba& p : ReadDesignRect(left, top, right, bottom)) n += !GLTestContext::colorIsNear(p, background, 8);
    return n;
}

TEST_F(EffectOverlayTest, TheModelIsDrawnInsideItsViewportOnlyAndTheDepthTestIsPutBack)
{
    CSpecialEffectPage* page = m_pInterface->GetSpecialEffectPage();
    vx::model::Manager::GetInstance()->Create();
    // The golem, untinted, without a caption, large enough to reach past the viewport's edges.
    Lua("OpenSpecialEffectPage(4, 4294967295, 2, 8.0, 1.0, 0.0, -1.0, 1.0, 0.0, 0, 0, false, false, 0, '', false)");
    ASSERT_TRUE(page->IsVisible());
    const RECTF view = hud::Rect(page, 1000);
    const float w = vx::graphics::GetDesignWidth();
    const float h = vx::graphics::GetDesignHeight();
    const Rgba grey{40, 40, 40, 255};
    struct Case {
        const char* what;
        bool depthBefore;
    };
    const Case cases[] = {{"depth test off before", false}, {"depth test on before", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glClearColor(grey.r / 255.0f, grey.g / 255.0f, grey.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (c.depthBefore) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        page->Render();
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, c.depthBefore);
        EXPECT_GT(Drawn(view.left, view.top, view.right, view.bottom, grey), 200) << "the model shows";
        // One design unit of margin around the viewport for the pixel rounding.
        EXPECT_EQ(Drawn(0.0f, 0.0f, view.left - 1.0f, h, grey), 0) << "left";
        EXPECT_EQ(Drawn(view.right + 1.0f, 0.0f, w, h, grey), 0) << "right";
        EXPECT_EQ(Drawn(view.left, 0.0f, view.right, view.top - 1.0f, grey), 0) << "below";
        EXPECT_EQ(Drawn(view.left, view.bottom + 1.0f, view.right, h, grey), 0) << "above";
    }
    glDisable(GL_DEPTH_TEST);
    page->Close();
}

class RulesPopupTest : public GuideOverlayTest {
protected:
    void SetUp() override
    {
        GuideOverlayTest::SetUp();
        SetString(195001, "Short rules.");
        std::string text;
        for (int i = 1; i <= 200; ++i) text += (i > 1 ? "#BR#" : "") + ("Rule " + std::to_string(i));
        SetString(195002, text);
        m_pOpener = m_pInterface->GetMiniMapPage();
        m_pOpener->ShowWindow(true);
        m_pOpener->BeginPopup();
        m_pPage = m_pInterface->GetBossDescPage();
    }

    // A flick over the text area: five 10-unit steps, released after 50 units.
    void Flick(float fStep)
    {
        const RECTF area = hud::Rect(m_pPage, 2000);
        const float x = (area.left + area.right) / 2.0f;
        float y = (area.top + area.bottom) / 2.0f - 2.5f * fStep;
        PressAt(x, y);
        Tick(16);
        for (int i = 0; i < 5; ++i) {
            DragTo(x, y += fStep);
            Tick(16);
        }
        ReleaseAt(x, y);
    }

    CMiniMapPage* m_pOpener = nullptr;
    CBossDescPage* m_pPage = nullptr;
};

TEST_F(RulesPopupTest, RulesThatFitNeitherScrollNorShowTheBar)
{
    EXPECT_EQ(m_pPage->Init(nullptr, m_pOpener), 0);
    ASSERT_EQ(m_pPage->Init("195001@989999", m_pOpener), 1);
    m_pPage->Open();
    EXPECT_EQ(m_pPage->m_vLines.size(), 1u) << "a missing text adds no lines";
    EXPECT_FALSE(m_pPage->GetControl(1004)->IsVisible());
    Flick(10.0f);
    for (int i = 0; i < 10; ++i) Tick(16);
    EXPECT_EQ(m_pPage->m_scroll.fOffset, 0.0f);
    // The close button gives the popup back to the opener.
    const RECTF close = hud::Rect(m_pPage, 1001);
    PressAt((close.left + close.right) / 2.0f, (close.top + close.bottom) / 2.0f);
    Tick(16);
    ReleaseAt((close.left + close.right) / 2.0f, (close.top + close.bottom) / 2.0f);
    Tick(16);
    EXPECT_FALSE(m_pPage->IsVisible());
    EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), m_pOpener);
    EXPECT_EQ(m_pPage->m_pOpener, nullptr);
}

TEST_F(RulesPopupTest, AFlickScrollsNinetyFramesSlowingDownAndStopsAtEitherEnd)
{
    ASSERT_EQ(m_pPage->Init("195002", m_pOpener), 1);
    m_pPage->Open();
    ASSERT_EQ(m_pPage->m_vLines.size(), 200u);
    auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_pPage->GetControl(1004));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVisible());
    const float fLines = 200.0f;
    const float fFit = static_cast<float>(m_pPage->m_nFitLines);
    EXPECT_EQ(bar->GetMaxPos(), static_cast<int>((fLines - fFit) / fLines * hud::Height(bar->m_rect)));

    // Upwards: the text follows the finger, then flings for 90 frames with shrinking steps.
    Flick(10.0f);
    float last = m_pPage->m_scroll.fOffset;
    float lastStep = 1e9f;
    std::vector<float> steps;
    for (int i = 0; i < 100; ++i) {
        Tick(16);
        steps.push_back(m_pPage->m_scroll.fOffset - last);
        last = m_pPage->m_scroll.fOffset;
    }
    for (int i = 0; i < 89; ++i) {
        EXPECT_GT(steps[static_cast<size_t>(i)], 0.0f) << i;
        EXPECT_LT(steps[static_cast<size_t>(i)], lastStep) << i;
        lastStep = steps[static_cast<size_t>(i)];
    }
    for (int i = 89; i < 100; ++i) EXPECT_EQ(steps[static_cast<size_t>(i)], 0.0f) << "stopped";
    EXPECT_EQ(m_pPage->m_scroll.nFrames, 0);
    EXPECT_GT(bar->GetPos(), 0);

    // Flicks from near the bottom end there.
    m_pPage->m_scroll.fOffset = m_pPage->MaxOffset() - 60.0f;
    for (int n = 0; n < 40 && m_pPage->m_scroll.fOffset < m_pPage->MaxOffset(); ++n) {
        Flick(40.0f);
        for (int i = 0; i < 91; ++i) Tick(16);
    }
    EXPECT_FLOAT_EQ(m_pPage->m_scroll.fOffset, m_pPage->MaxOffset());
    EXPECT_EQ(bar->GetPos(), bar->GetMaxPos());
    // A flick down from the top stops at 0.
    m_pPage->m_scroll.fOffset = 20.0f;
    Flick(-10.0f);
    for (int i = 0; i < 91; ++i) Tick(16);
    EXPECT_EQ(m_pPage->m_scroll.fOffset, 0.0f);

    // The first lines are drawn inside the text area.
    const RECTF area = hud::Rect(m_pPage, 2000);
    const LightStrokes strokes = ReadLightStrokes(area.left, area.bottom - 40.0f, area.right, area.bottom);
    EXPECT_GT(strokes.count, 20);
    m_pPage->Close();
}

}  // namespace
