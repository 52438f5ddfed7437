// The guide overlays: special-guide cards, the function card, the hero
// choice and the zooming or scrolling objective caption, driven through the
// real UI manager on the pinned clock with real Lua and the shipped tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuideOverlayTest.h"
#include "interface/hud/FunctionGuidePage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MovingTargetPage1.h"
#include "interface/hud/NameBarPage.h"
#include "interface/hud/NewHelperPage.h"
#include "interface/hud/SpecialGuidePage.h"

namespace {

TEST_F(GuideOverlayTest, SpecialCardsShowTheLastEntryAndATapRunsItsGuide)
{
    CSpecialGuidePage* card = m_pInterface->GetSpecialGuidePage();
    card->m_vGuideIndex.clear();
    Lua("PushBackSpecialGuideIndex(1002)");
    ASSERT_TRUE(card->IsVisible());
    Tick(100);
    EXPECT_FALSE(card->GetControl(1001)->IsVisible()) << "the opening band first";
    Lua("PushBackSpecialGuideIndex(5001)");
    const uint32_t opened = card->m_dwOpenTime;
    Tick(400);
    EXPECT_TRUE(card->GetControl(1001)->IsVisible());
    EXPECT_EQ(card->m_vGuideIndex.back(), 5001) << "the later card is shown first";

    // A tap on the card (off its icon) runs the row's touch function and drops the card.
    const RECTF text = hud::Rect(card, 1002);
    TapAt(text.right - 4.0f, text.top + 4.0f);
    EXPECT_EQ(Text(*m_page, "touched"), "x");
    EXPECT_EQ(card->m_vGuideIndex, std::vector<int>{1002});
    EXPECT_TRUE(card->IsVisible());
    EXPECT_EQ(card->m_dwOpenTime, opened) << "the earlier card without a new opening";
    EXPECT_TRUE(card->GetControl(1001)->IsVisible());

    // A click on the icon button runs the guide once.
    TapCentre(hud::Rect(card, 1001));
    EXPECT_TRUE(card->m_vGuideIndex.empty());
    EXPECT_FALSE(card->IsVisible()) << "closed with no card left";

    // An index 0 at the end closes the page at the next frame.
    card->m_vGuideIndex = {1002};
    card->OpenSpecialGuidePage(1);
    ASSERT_TRUE(card->IsVisible());
    card->m_vGuideIndex.push_back(0);
    Tick(16);
    EXPECT_FALSE(card->IsVisible());
}

TEST_F(GuideOverlayTest, FunctionCardHidesThePagesAndChainsToTheSpecialCard)
{
    CFunctionGuidePage* page = m_pInterface->GetFunctionGuidePage();
    CSpecialGuidePage* card = m_pInterface->GetSpecialGuidePage();
    struct Case {
        const char* what;
        int row;
        int text;
        std::vector<int> queued;
    };
    const Case cases[] = {
        {"row without SPECIALSHOW", 1001, 0, {}},
        {"row with SPECIALSHOW", 1002, 0, {1002}},
        {"text card", 0, 30198, {}},
        {"fixed card", CSpecialGuidePage::kFixedCard, 0, {CSpecialGuidePage::kFixedCard}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card->m_vGuideIndex.clear();
        m_pManager->SetGameState(E_MAINLOOP);
        Lua("OpenFunctionGuidePage(" + std::to_string(c.row) + ", " + std::to_string(c.text) + ")");
        ASSERT_TRUE(page->IsVisible());
        EXPECT_TRUE(m_pPlayer->IsInCannotMove());
        EXPECT_FALSE(m_pInterface->GetMiniMapPage()->IsVisible()) << "every page hidden";
        Tick(100);
        EXPECT_FALSE(page->GetControl(1002)->IsVisible()) << "the band is still growing";
        Tick(150);
        ASSERT_TRUE(page->GetControl(1002)->IsVisible());
        TapCentre(page->m_rect);
        EXPECT_FALSE(page->IsVisible());
        EXPECT_FALSE(m_pPlayer->IsInCannotMove());
        EXPECT_EQ(card->m_vGuideIndex, c.queued);
        EXPECT_EQ(page->m_nTaskRow, 0);
    }
    // The fixed special card walks to task 1011 when tapped.
    ASSERT_TRUE(card->IsVisible());
    card->touchspecialguidepage(2);
    EXPECT_TRUE(card->m_vGuideIndex.empty());
    card->m_vGuideIndex.clear();
}

TEST_F(GuideOverlayTest, HeroChoiceNeedsPressAndReleaseOnTheSamePortrait)
{
    CNewHelperPage* page = m_pInterface->GetNewHelperPage();
    CNameBarPage* bar = m_pInterface->GetNameBarPage();
    bar->m_nGuideGeneral = -1;
    Lua("OpenNewSelectPage()");
    ASSERT_TRUE(page->IsVisible());
    const RECTF second = hud::Rect(page, 1001);
    const float x = (second.left + second.right) / 2.0f;
    const float y = (second.top + second.bottom) / 2.0f;

    // Press the second portrait, slide off and release elsewhere: no choice.
    PressAt(x, y);
    Tick(16);
    EXPECT_EQ(page->m_nPressed, 2);
    DragTo(5.0f, 5.0f);
    Tick(16);
    ReleaseAt(5.0f, 5.0f);
    Tick(16);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(page->m_nPressed, 2) << "still drawn large";
    EXPECT_EQ(bar->m_nGuideGeneral, -1);
    // The pressed portrait is drawn 10 units larger on every side: its texture reaches past its control.
    std::vector<Rgba> ring = ReadDesignRect(second.left - 8.0f, second.top, second.left - 2.0f, second.bottom);
    std::vector<Rgba> dimmed = ReadDesignRect(5.0f, 5.0f, 11.0f, 60.0f);
    EXPECT_GT(CountChangedPixels(ring, dimmed), 10);

    TapAt(x, y);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_EQ(page->m_nPressed, -1);
    EXPECT_EQ(bar->m_nGuideGeneral, 2) << "hero 2: the bar's guide general 100511";
    for (unsigned int hTexture : page->m_hTexture) {
        EXPECT_EQ(hTexture, 0u) << "freed on closing";
    }
}

TEST_F(GuideOverlayTest, ZoomingAndScrollingCaptionsCloseOnceDone)
{
    CMovingTargetPage1* page = m_pInterface->GetMovingTargetPage1();
    Lua("OpenMaovingTargetPage1(0, 11357, 0, false, 0, 0)");
    EXPECT_FALSE(page->IsVisible()) << "line 1 is 0";

    // Zoom: the title falls from 10 to 2.2 by 0.8 a frame after 500 ms.
    Lua("OpenMaovingTargetPage1(30001, 30002, 0, false, 0, 0)");
    ASSERT_TRUE(page->IsVisible());
    EXPECT_TRUE(m_pScene->IsSleep());
    EXPECT_TRUE(m_pPlayer->IsInCannotMove());
    const RECTF frame = page->m_rect;
    TapCentre(frame);
    EXPECT_TRUE(page->IsVisible()) << "not done yet";
    Tick(500);
    int frames = 0;
    while (!page->m_bDone && frames < 50) {
        Tick(16);
        ++frames;
    }
    // The first step came with the 500 ms frame: ten steps in all.
    EXPECT_EQ(frames, 9);
    EXPECT_FLOAT_EQ(page->m_fTitleScale, 2.2f);
    TapCentre(frame);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_FALSE(m_pPlayer->IsInCannotMove());

    // Scroll mode: the stage lines zoom in; a tap once they are done starts the second stage,
    // whose lines push in from the right until the first offset is used up.
    Lua("OpenMaovingTargetPage1(30001, 30002, 30003, true, 30101, 30102)");
    ASSERT_TRUE(page->IsVisible());
    EXPECT_FALSE(page->m_bClosable);
    EXPECT_GT(page->m_fOffset[0], hud::Width(hud::Rect(page, 1001)));
    Tick(520);
    TapCentre(frame);
    EXPECT_FALSE(page->m_bClosable) << "the first stage is not done";
    for (int i = 0; i < 12; ++i) Tick(16);
    ASSERT_TRUE(page->m_bFirstStageDone);
    TapCentre(frame);
    EXPECT_TRUE(page->m_bClosable);
    EXPECT_TRUE(page->IsVisible());
    float last = page->m_fOffset[0];
    while (!page->m_bDone && last > 0.0f) {
        Tick(16);
        EXPECT_LT(page->m_fOffset[0], last);
        last = page->m_fOffset[0];
    }
    EXPECT_TRUE(page->m_bDone);
    EXPECT_EQ(page->m_fOffset[0], 0.0f);
    TapCentre(frame);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_FALSE(m_pPlayer->IsInCannotMove());
}

}  // namespace
