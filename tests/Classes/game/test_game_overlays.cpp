// Guides and reward overlays of the game frame: the picture guide, the shadow
// hole and the guide arrow in headless pixels; the new-player guide's opening
// block; goods drops, the ready count-down, banners, attribute lines, skill
// notices and the full-screen icon under the pinned clock.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstring>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "FingerTouch.h"
#include "GLTestContext.h"
#include "GameTestSupport.h"
#include "PixelBox.h"
#include "interface/framework/Interface.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "platform/linux/CCEGLView.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxDialog.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

class GameOverlayTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LoadSampleDataOnce();
        m_pInterface->HideAll();
        m_pManager->m_eGameState = E_MAINLOOP;
        m_pPlayer = new CPlayer();
        m_pManager->SetMainPlayer(m_pPlayer);
    }

    void TearDown() override
    {
        m_pManager->m_vGoodsDropOut.clear();
        m_pManager->m_vGoodsFlying.clear();
        m_pManager->m_bDropLaunched = m_pManager->m_bDropTimeMarked = false;
        m_pManager->m_vPropertyChange.clear();
        m_pManager->m_vSkillUpInfo.clear();
        m_pManager->m_bShowReadyGo = false;
        m_pManager->m_bRenderLevelUp = m_pManager->m_bShowNewTitle = false;
        m_pManager->m_bRenderTaskOver = m_pManager->m_bRenderOccUp = false;
        m_pManager->m_fBannerAge = m_pManager->m_fBannerRise = 0.0f;
        m_pManager->m_fBannerScale = 5.0f;
        m_pManager->m_bPictureShown = false;
        m_pManager->NewGuide_IsBegin = m_pManager->NewGuide_GuideFlag = m_pManager->NewGuide_ShowShadow = false;
        m_pManager->NewGuide_IsRectShadow = false;
        m_pManager->m_bDisableInput = false;
        m_pManager->m_bNewGuideBlockedInput = false;
        m_pManager->m_bShowArrow = false;
        m_pManager->m_fullIcon.bShown = false;
        GameTest::TearDown();
    }

    // Frames until the game clock reads the time (the director drops fractions
    // of a millisecond, so one Tick of n may add n - 1).
    void TickTo(uint32_t dwTime)
    {
        while (static_cast<int32_t>(dwTime - vx::time::GetCurTime()) > 0) {
            Tick(static_cast<int>(dwTime - vx::time::GetCurTime()));
        }
    }

    // Window pixel (GL, origin bottom left) of a design point.
    static void DesignPixel(float x, float y, int* px, int* py)
    {
        cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
        const cc::CCRect& vp = pView->getViewPortRect();
        *px = static_cast<int>(vp.origin.x + x * pView->getScaleX());
        *py = static_cast<int>(vp.origin.y + y * pView->getScaleY());
    }

    static Rgba PixelAt(float x, float y)
    {
        int px = 0, py = 0;
        DesignPixel(x, y, &px, &py);
        return GLTestContext::readPixels(px, py, 1, 1)[0];
    }

    // A white frame in the game manager's 2D projection.
    void BeginWhite2D()
    {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_pManager->Begin2DRender();
    }

    CPlayer* m_pPlayer = nullptr;
};

// ---- Guides ----

TEST_F(GameOverlayTest, PictureGuideCentresTheHalvedIconOnTheDesignScreen)
{
    EXPECT_EQ(m_pManager->OpenPictureGuideNow(113, 101), 1);
    const RECTF& rc = m_pManager->m_rcGuide;
    EXPECT_EQ(rc.left, 430.0f);
    EXPECT_EQ(rc.right, 530.0f);
    EXPECT_EQ(rc.top, 295.0f);
    EXPECT_EQ(rc.bottom, 345.0f);
    EXPECT_TRUE(m_pManager->m_bPictureShown);
    m_pManager->ClosePictureGuideNow();
    EXPECT_FALSE(m_pManager->m_bPictureShown);
}

TEST_F(GameOverlayTest, ShadowCutsADoubledHoleAndDarkensAroundIt)
{
    const Rgba kDark{77, 77, 77, 255};  // white under black at alpha 0xB2
    const Rgba kWhite{255, 255, 255, 255};
    struct Probe {
        float x, y;
        bool dark;
    };
    // The hole (150, 350, 280, 360): a 100 x 40 rectangle at (200, 300) doubled.
    const Probe probes[] = {
        {152, 282, false}, {348, 358, false}, {250, 320, false},
        {146, 320, true},  {354, 320, true},  {250, 276, true}, {250, 364, true}, {20, 20, true}, {940, 620, true},
    };
    for (int exact = 0; exact < 2; ++exact) {
        // Doubled: the soft hole picture lies in the hole; exact: the hole stays clear.
        SCOPED_TRACE(exact ? "exact hole" : "doubled hole");
        m_pManager->NewGuide_IsRectShadow = exact != 0;
        BeginWhite2D();
        m_pManager->DrawShadow(exact ? RECTF{150.0f, 350.0f, 280.0f, 360.0f} : RECTF{200.0f, 300.0f, 300.0f, 340.0f});
        m_pManager->End2DRender();
        for (const Probe& p : probes) {
            const Rgba got = PixelAt(p.x, p.y);
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y) + " got " + std::to_string(got.r));
            if (p.dark) {
                EXPECT_TRUE(pixels::Near(got, kDark));
            } else if (exact) {
                EXPECT_TRUE(pixels::Near(got, kWhite));
            } else {
                EXPECT_FALSE(pixels::Near(got, kDark)) << "not under a dark quad";
            }
        }
    }
    m_pManager->NewGuide_IsRectShadow = false;
}

TEST_F(GameOverlayTest, GuideArrowTakesTheFirstSideThatFits)
{
    struct Case {
        const char* name;
        RECTF rc;
        int side;
    };
    // Arrow 77 of image set 0 at its natural size w x h.
    const float w = 2.0f, h = 2.0f;
    const std::vector<Case> cases = {
        {"room above", RECTF{400, 500, 300, 400}, 0},
        {"bottom less than w + 8 under the top: below", RECTF{400, 500, 300, 635}, 1},
        {"top row and bottom row: left", RECTF{100, 200, 0, 639}, 2},
        {"no room above, below or left: right", RECTF{0, 200, 0, 639}, 3},
        {"nothing fits: above anyway", RECTF{0, 960, 0, 640}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameManager::ChooseArrowSide(c.rc, w, h, 0.0f, 0.0f), c.side);
    }
    // A bubble counts: 300 wide does not fit across beside x 100.
    EXPECT_EQ(GameManager::ChooseArrowSide(RECTF{90, 110, 300, 400}, w, h, 300.0f, 40.0f), 3);

    // Drawn: the arrow's pixels stand above the rectangle (side 0), 20 down and bobbing 8.
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    BeginWhite2D();
    pUI->DrawIconBegin(0, false);
    pUI->DrawIcon(10.0f, 10.0f, 20.0f, 20.0f, 0xFFFFFFFFu, 77);
    pUI->DrawIconEnd();
    const Rgba arrow = PixelAt(20.0f, 20.0f);
    ASSERT_FALSE(pixels::Near(arrow, Rgba{255, 255, 255, 255})) << "icon 77 drawn";
    Tick(0);
    for (int bob = 0; bob < 2; ++bob) {
        SCOPED_TRACE(bob ? "bobbing" : "resting");
        if (bob) {
            m_clock.AdvanceMillis(800 - vx::time::GetCurTime() % 800);  // first 400 ms of 800
        } else {
            m_clock.AdvanceMillis(400 + 800 - vx::time::GetCurTime() % 800);
        }
        Tick(0);
        BeginWhite2D();
        m_pManager->DrawGuideArrow(RECTF{400, 500, 300, 400}, nullptr);
        m_pManager->End2DRender();
        const pixels::Box b = pixels::Find(arrow, 12);
        ASSERT_GT(b.count, 0);
        int px = 0, py = 0;
        DesignPixel(449.0f, 400.0f - 20.0f + (bob ? 8.0f : 0.0f), &px, &py);
        EXPECT_NEAR(b.bottom, py, 2);
        EXPECT_NEAR(b.left, px, 2);
    }
}

TEST_F(GameOverlayTest, AllZeroNewGuideBeginBlocksInputForItsOpening)
{
    const uint32_t start = vx::time::GetCurTime();
    m_pManager->NewGuide_Begin(false, RECTF{0, 0, 0, 0}, -1, -1, "", "");
    EXPECT_TRUE(m_pManager->IsInputDisabled());
    EXPECT_TRUE(m_pManager->NewGuide_TouchScreen);
    EXPECT_TRUE(m_pManager->NewGuide_IsBegin);
    FingerDown(1, 700.0f, 500.0f);
    FingerUp(1, 700.0f, 500.0f);
    vx::input::Manager::GetInstance()->Update();
    EXPECT_EQ(vx::input::Manager::GetInstance()->GetCurTouchesEvent()->type, vx::input::TOUCHES_NONE);
    TickTo(start + 2999);
    EXPECT_TRUE(m_pManager->IsInputDisabled()) << "until 3,000 ms";
    TickTo(start + 3000);
    EXPECT_FALSE(m_pManager->IsInputDisabled());
    EXPECT_FALSE(m_pManager->NewGuide_IsBegin);
    EXPECT_FALSE(m_pManager->m_bShowArrow) << "the block lifted, the arrow stays hidden";
}

TEST_F(GameOverlayTest, NewGuideStepSettersAndEnd)
{
    const RECTF rc{100, 200, 100, 150};
    m_pManager->NewGuide_SetShadowRect(rc, true);
    EXPECT_TRUE(m_pManager->NewGuide_GuideFlag);
    EXPECT_FALSE(m_pManager->NewGuide_FullShadow);
    EXPECT_TRUE(m_pManager->NewGuide_IsRectShadow);
    m_pManager->NewGuide_TaskBegin(7, 2, "f", "p");
    EXPECT_NE(m_pManager->NewGuide_GetTaskID(), 7) << "a begin flag other than 1 changes nothing";
    m_pManager->NewGuide_EndGuideState();
    EXPECT_FALSE(m_pManager->NewGuide_GuideFlag);
    EXPECT_FALSE(m_pManager->NewGuide_IsRectShadow);
    // Without a main player the step still ends.
    m_pManager->DeleteMainPlayer();
    m_pManager->NewGuide_GuideFlag = true;
    m_pManager->NewGuide_EndGuideState();
    EXPECT_FALSE(m_pManager->NewGuide_GuideFlag);
}

TEST_F(GameOverlayTest, FightLoopKeepsTheBagArrow)
{
    m_pManager->ShowTakeInBagGoodsArrow(3, "gold_bag");
    m_pManager->m_eGameState = E_FIGHTLOOP;
    m_pManager->CloseTakeInBagGoodsArrow();
    int v = 0;
    EXPECT_EQ(m_pManager->GetIsShowTakeUpGoodsInScene(v, "gold_bag"), 1);
    EXPECT_EQ(v, 3);
    m_pManager->m_eGameState = E_MAINLOOP;
    m_pManager->CloseTakeInBagGoodsArrow();
    EXPECT_EQ(m_pManager->GetIsShowTakeUpGoodsInScene(v, "gold_bag"), 0);
}

// ---- Goods drops ----

class GoodsDropTest : public GameOverlayTest {
protected:
    void SetUp() override
    {
        GameOverlayTest::SetUp();
        AllowGoodsDrops();
    }
};

TEST_F(GoodsDropTest, SameGoodsMergeAndTheQueueLaunchesSixThenTheRest)
{
    ASSERT_TRUE(m_pManager->GoodsDropKnapsack("money", 10));
    ASSERT_TRUE(m_pManager->GoodsDropKnapsack("money", 5));
    ASSERT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
    EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].nCount, 15);
    const char* const others[] = {"exp", "gold", "sword_01", "gold_bag", "huoyanjingshi_1", "bingshuangjingshi_1"};
    for (const char* name : others) {
        EXPECT_TRUE(m_pManager->GoodsDropKnapsack(name, 1)) << name;
    }
    ASSERT_EQ(m_pManager->m_vGoodsDropOut.size(), 7u);
    Tick(16);  // marks the time
    const uint32_t mark = vx::time::GetCurTime();
    EXPECT_FALSE(m_pManager->m_bDropLaunched);
    TickTo(mark + 300);
    EXPECT_FALSE(m_pManager->m_bDropLaunched) << "more than 300 ms";
    TickTo(mark + 301);
    ASSERT_TRUE(m_pManager->m_bDropLaunched);
    EXPECT_EQ(m_pManager->m_vGoodsFlying.size(), 6u);
    EXPECT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
    const int bursts = m_pManager->m_nDropBursts;
    for (int i = 0; i < 40 && m_pManager->m_bDropLaunched; ++i) {
        Tick(16);
    }
    EXPECT_FALSE(m_pManager->m_bDropLaunched) << "the row reached the bag button";
    EXPECT_EQ(m_pManager->m_nDropBursts, bursts + 1);
    Tick(16);
    // In short frames: a row flies to the bag button in 0.2 s.
    TickTo(vx::time::GetCurTime() + 300);
    TickTo(vx::time::GetCurTime() + 1);
    ASSERT_TRUE(m_pManager->m_bDropLaunched);
    EXPECT_EQ(m_pManager->m_vGoodsFlying.size(), 1u) << "the seventh on its own";
}

TEST_F(GoodsDropTest, DropsAreRefusedOrDiscardedWhilePagesSayNo)
{
    // The gift-opening page: refused, and a flight in the air is discarded.
    m_pInterface->GetPage(140)->ShowWindow(true);
    EXPECT_FALSE(m_pManager->GoodsDropKnapsack("money", 1));
    m_pInterface->GetPage(140)->ShowWindow(false);
    ASSERT_TRUE(m_pManager->GoodsDropKnapsack("money", 1));
    Tick(16);
    // In short frames: a row flies to the bag button in 0.2 s.
    TickTo(vx::time::GetCurTime() + 300);
    TickTo(vx::time::GetCurTime() + 1);
    ASSERT_TRUE(m_pManager->m_bDropLaunched);
    m_pInterface->GetPage(140)->ShowWindow(true);
    Tick(16);
    EXPECT_FALSE(m_pManager->m_bDropLaunched);
    EXPECT_TRUE(m_pManager->m_vGoodsFlying.empty());
    m_pInterface->GetPage(140)->ShowWindow(false);
    // A shopping page's dialog, the info bar hidden, the variable below 1, a talk.
    m_pInterface->GetShoppingMallPage()->m_bDialogFlag = true;
    EXPECT_FALSE(m_pManager->GoodsDropKnapsack("money", 1));
    m_pInterface->GetShoppingMallPage()->m_bDialogFlag = false;
    m_pManager->m_nTalkState = 4;
    EXPECT_FALSE(m_pManager->GoodsDropKnapsack("money", 1));
    m_pManager->m_nTalkState = 0;
    m_pPlayer->SaveVarInt("mainbar_hicon_8", 0);
    EXPECT_FALSE(m_pManager->GoodsDropKnapsack("money", 1));
    m_pPlayer->SaveVarInt("mainbar_hicon_8", 1);
    m_pInterface->GetSimpleInfoPage()->ShowWindow(false);
    EXPECT_FALSE(m_pManager->GoodsDropKnapsack("money", 1));
    EXPECT_FALSE(m_pManager->GoodsDropKnapsack("", 1));
    EXPECT_FALSE(m_pManager->GoodsDropKnapsack(nullptr, 1));
}

// ---- Count-downs, banners, lines, notices ----

TEST_F(GameOverlayTest, ReadyGoOfThreeStepsShowsThreeTwoOneThenGo)
{
    const uint32_t start = vx::time::GetCurTime();
    m_pManager->SetShowReadyGo(3, 4000);
    struct Step {
        int at;  // ms after the start
        int shown;
    };
    const Step steps[] = {{10, 3}, {999, 3}, {1010, 2}, {2010, 1}, {3010, 0}, {3990, 0}};
    for (const Step& s : steps) {
        TickTo(start + static_cast<uint32_t>(s.at));
        EXPECT_EQ(m_pManager->m_nReadyGoShown, s.shown) << s.at;
    }
    TickTo(start + 4001);
    EXPECT_FALSE(m_pManager->m_bShowReadyGo);

    // A step of 0 draws nothing and ends at its end time.
    const uint32_t start2 = vx::time::GetCurTime();
    m_pManager->SetShowReadyGo(3, 2);
    TickTo(start2 + 1);
    EXPECT_TRUE(m_pManager->m_bShowReadyGo);
    EXPECT_EQ(m_pManager->m_nReadyGoShown, -1);
    TickTo(start2 + 2);
    EXPECT_FALSE(m_pManager->m_bShowReadyGo);
}

TEST_F(GameOverlayTest, TitleBannerWaitsForTheLevelUpBanner)
{
    m_pManager->m_bRenderLevelUp = true;
    m_pManager->m_bShowNewTitle = true;
    m_pManager->m_nTitleImageSet = 113;
    m_pManager->m_nTitleIcon = 27;
    for (int i = 0; i < 19; ++i) Tick(100);
    EXPECT_TRUE(m_pManager->m_bRenderLevelUp) << "2 s of level-up banner";
    Tick(100);
    Tick(100);
    EXPECT_FALSE(m_pManager->m_bRenderLevelUp);
    EXPECT_TRUE(m_pManager->m_bShowNewTitle) << "the title waited";
    for (int i = 0; i < 22; ++i) Tick(100);
    EXPECT_FALSE(m_pManager->m_bShowNewTitle);
    // A title without an icon is dropped.
    m_pManager->m_bShowNewTitle = true;
    m_pManager->m_nTitleIcon = -1;
    Tick(16);
    EXPECT_FALSE(m_pManager->m_bShowNewTitle);
}

TEST_F(GameOverlayTest, BannerStepCountsAreAtLeastOneAndAFrameOfZeroChangesNothing)
{
    m_pManager->m_bRenderLevelUp = true;
    Tick(0);
    EXPECT_EQ(m_pManager->m_fBannerScale, 5.0f);
    EXPECT_EQ(m_pManager->m_fBannerRise, 0.0f);
    Tick(200);  // one frame as long as the first phase: all of 3.4 at once
    EXPECT_FLOAT_EQ(m_pManager->m_fBannerScale, 1.6f);
    Tick(1400);  // 1.5 / 1.4 rounds down to 1 step
    EXPECT_FLOAT_EQ(m_pManager->m_fBannerScale, 1.5f);
}

TEST_F(GameOverlayTest, AttributeLinesStartOnceTheOneBeforeFadesBelow201)
{
    m_pManager->SetFourPorpertyChange(3, 0);
    ASSERT_EQ(m_pManager->m_vPropertyChange.size(), 1u);
    EXPECT_EQ(m_pManager->m_vPropertyChange[0].nIcon, 54) << "0 is a loss";
    EXPECT_EQ(m_pManager->m_vPropertyChange[0].nDigitBase, 110);
    EXPECT_EQ(m_pManager->m_vPropertyChange[0].nValue, 0);
    m_pManager->SetFourPorpertyChange(9, 5);
    EXPECT_EQ(m_pManager->m_vPropertyChange.size(), 1u);
    m_pManager->SetFourPorpertyChange(1, 25);
    EXPECT_EQ(m_pManager->m_vPropertyChange[1].nIcon, 52);

    // Shown only when the union hall is up as they arrive.
    m_pInterface->GetPage(59)->ShowWindow(true);
    const GameManager::PropertyChange& first = m_pManager->m_vPropertyChange[0];
    const GameManager::PropertyChange& second = m_pManager->m_vPropertyChange[1];
    for (int i = 0; i < 200 && first.fAlpha >= 201.0f; ++i) {
        EXPECT_EQ(second.fRise, 0.0f) << "waits while the first is at 201 or more";
        Tick(20);
    }
    ASSERT_LT(first.fAlpha, 201.0f);
    Tick(20);
    EXPECT_GT(second.fRise, 0.0f);
    m_pInterface->GetPage(59)->ShowWindow(false);
}

TEST_F(GameOverlayTest, SkillNoticeIsCutOnACharacterBoundary)
{
    char out[64];
    std::string text(62, 'a');
    text += "\xE6\x8A\x80";  // a three-byte character across byte 63
    GameManager::CutUtf8(text.c_str(), out, sizeof(out));
    EXPECT_EQ(std::strlen(out), 62u);
    GameManager::CutUtf8("short", out, sizeof(out));
    EXPECT_STREQ(out, "short");
}

TEST_F(GameOverlayTest, FullScreenIconFadesOutOverItsLastPhaseAndSkipsEmptyPhases)
{
    m_pManager->FullScreenPlayerIcon(113, 27, 0.5f, 100.0f, 50.0f, 0, 100, 300);
    Tick(50);
    EXPECT_TRUE(m_pManager->m_fullIcon.bShown) << "t1 of 0 skipped";
    Tick(100);
    EXPECT_TRUE(m_pManager->m_fullIcon.bShown);
    Tick(151);
    EXPECT_FALSE(m_pManager->m_fullIcon.bShown);
}

}  // namespace
