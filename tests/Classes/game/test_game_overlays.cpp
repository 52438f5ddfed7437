// Guides and reward overlays of the game frame: the picture guide, the shadow
// hole and the guide arrow in headless pixels; the new-player guide's opening
// block; goods drops, the ready count-down, banners, attribute lines, skill
// notices and the full-screen icon under the pinned clock.

#include <gtest/gtest.h>

#include <climits>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "data/zConfigDB.h"
#include "FingerTouch.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "GLTestContext.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/items/ShoppingMallPage.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "PixelBox.h"
#include "SetDigits.h"
#include "platform/linux/CCEGLView.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/OpTexture.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxParticleSystem.h"
#include "vxUI/vxUIManager.h"

namespace {

// Fixture for the overlays: each test starts in the main loop with the pages hidden and a new main
// player, and TearDown puts the manager's overlay state back. Tests move time with Tick and
// TickTo, draw between BeginWhite2D and End2DRender, and read the result through PixelAt or the
// pixel finders.
class GameOverlayTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LoadSampleDataOnce();
        // Several overlays depend on which pages are shown: drops are refused, the waiting caption
        // is hidden, attribute lines wait for their hall. A test starts with the pages hidden and
        // shows what it needs.
        m_pInterface->HideAll();
        m_pManager->m_eGameState = E_MAINLOOP;
        m_pPlayer = new CPlayer();
        // The fixture never deletes the player itself; it is removed through the manager. After a
        // call of DeleteMainPlayer a test must not touch m_pPlayer again.
        m_pManager->SetMainPlayer(m_pPlayer);
    }

    void TearDown() override
    {
        // The resets stand here and not at the end of the tests because a failed ASSERT leaves a
        // test early, with a banner, a guide or a drop still running; TearDown runs even then. A
        // test that starts another overlay state needs its reset added to this list.
        m_pManager->m_vGoodsDropOut.clear();
        m_pManager->m_vGoodsFlying.clear();
        m_pManager->m_bDropLaunched = m_pManager->m_bDropTimeMarked = false;
        m_pManager->m_vPropertyChange.clear();
        m_pManager->m_vSkillUpInfo.clear();
        m_pManager->m_bShowReadyGo = false;
        m_pManager->m_bRenderLevelUp = m_pManager->m_bShowNewTitle = false;
        m_pManager->m_bRenderTaskOver = m_pManager->m_bRenderOccUp = false;
        m_pManager->m_fBannerAge = m_pManager->m_fBannerRise = 0.0f;
        // A banner starts at scale 5 and shrinks from there, so 5 and not 0 is the resting value
        // that the banner step test expects before any time has passed.
        m_pManager->m_fBannerScale = 5.0f;
        m_pManager->m_bPictureShown = false;
        m_pManager->NewGuide_IsBegin = m_pManager->NewGuide_GuideFlag = m_pManager->NewGuide_ShowShadow = false;
        m_pManager->NewGuide_IsRectShadow = false;
        m_pManager->m_bDisableInput = false;
        m_pManager->m_bNewGuideBlockedInput = false;
        m_pManager->m_bShowArrow = false;
        m_pManager->m_fullIcon.bShown = false;
        m_pManager->ReleaseOverlayEffects();
        // The new value overwrites the particle pointers in the old one as well, so whatever is
        // still held through them has to be released before this line.
        m_pManager->m_fightPower = GameManager::FightPower{};
        m_pManager->m_vTopicDraw.clear();
        m_pManager->m_mapMountTopicDraw.clear();
        m_pManager->m_bTouchMoveGuide = false;
        m_pManager->CloseTouchButtonEffect();
        m_pManager->m_secondFly = GameManager::SecondFly{};
        m_pManager->m_mission = GameManager::MissionReward{};
        m_pManager->m_specialNotice = GameManager::SpecialSceneNotice{};
        m_pManager->m_bShowSceneArrow = false;
        GameTest::TearDown();
    }

    // Frames until the game clock reads the time (the director drops fractions
    // of a millisecond, so one Tick of n may add n - 1).
    void TickTo(uint32_t dwTime)
    {
        // The difference is taken as a signed number, so the loop also works when the 32-bit clock
        // wraps: from 0xFFFFFFFB to 5 it is 10. For a time already reached it is 0 or less and no
        // frame runs. A second round makes up a millisecond that the first one lost.
        while (static_cast<int32_t>(dwTime - vx::time::GetCurTime()) > 0) {
            Tick(static_cast<int>(dwTime - vx::time::GetCurTime()));
        }
    }

    // Window pixel (GL, origin bottom left) of a design point.
    static void DesignPixel(float x, float y, int* px, int* py)
    {
        cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
        // A design point is multiplied by the view's scale and moved by the viewport's origin:
        // with a scale of 2 and an origin of 10, x 100 becomes pixel 210. The y axis needs no
        // flip. The cast drops the fraction, which is one reason why the box checks allow 2
        // pixels.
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
        // White makes the checks simple: a pixel that stays white was not drawn on, and a dark
        // overlay of alpha a leaves 255 - a. The caller has to close the projection with
        // End2DRender before it reads pixels.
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
    // The design screen is 960 x 640, so its centre is (480, 320). The halved icon is 100 x 50
    // there: 480 - 50 and 480 + 50 across, 320 - 25 and 320 + 25 up.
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
    // 0xB2 is 178, and white under black at that alpha keeps 255 - 178 = 77.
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
    // Both passes have to give the same hole, so one table of probes serves them. The probes stand
    // 2 units inside the hole's corners and 4 units outside its edges, which pins each edge
    // closely; two more near the corners of the screen show that the shadow reaches that far.
    for (int exact = 0; exact < 2; ++exact) {
        // Doubled: the soft hole picture lies in the hole; exact: the hole stays clear.
        SCOPED_TRACE(exact ? "exact hole" : "doubled hole");
        // With the flag off, DrawShadow doubles the rectangle about its centre (250, 320): 100 x
        // 40 becomes 200 x 80. With the flag on it takes the rectangle as given, which is why the
        // two calls pass different ones.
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
    const float w = 16.0f, h = 16.0f;
    // The sides are tried in the order of their numbers: above 0, below 1, left 2, right 3. The
    // last two numbers of a rectangle are its lower and upper y, and y grows upwards. With an
    // upper edge at 635, 5 units remain below 640, less than the 16 + 8 needed, so the arrow goes
    // below, where 300 are free.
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
}

// The arrow 77 (16 x 16, its tail half orange and its tip half blue) drawn on
// each side in turn: where its pixels stand, which way its tip turns, and the
// 8-unit bob during the first 400 ms of every 800.
TEST_F(GameOverlayTest, GuideArrowSideTableInPixels)
{
    const Rgba kTail{255, 128, 0, 255};
    const Rgba kTip{0, 90, 255, 255};
    // The direction is read from where the blue half stands relative to the orange one, so a wrong
    // turn is found even when the box of the arrow is in its right place.
    enum Tip { kDown, kUp, kRight, kLeft };
    struct Case {
        const char* name;
        RECTF rc;
        // Worked for side 0 with the rectangle (400, 500, 300, 400): the middle is 450, less half
        // of 16 gives a left edge of 442, and 400 - 20 gives a lower edge of 380. For side 2 with
        // x 100, 100 - 16 + 20 gives 104.
        float left, right, bottom, top;  // the drawn arrow, design units, resting
        float bobX, bobY;
        Tip tip;
    };
    // Side 0 anchor (mx - h/2, B) + (0, -20); side 1 (mx - h/2, T - w) + (0, 20); side 2 (L - w, my - h/2)
    // + (20, 0) turned 270; side 3 (R, my - w/2) + (-20, 0) turned 90; turns are about the box's centre.
    const Case cases[] = {
        {"side 0, above", RECTF{400, 500, 300, 400}, 442, 458, 380, 396, 0, 8, kDown},
        {"side 1, below", RECTF{400, 500, 300, 635}, 442, 458, 304, 320, 0, -8, kUp},
        {"side 2, left", RECTF{100, 200, 0, 639}, 104, 120, 311.5f, 327.5f, -8, 0, kRight},
        {"side 3, right", RECTF{0, 200, 0, 639}, 180, 196, 311.5f, 327.5f, 8, 0, kLeft},
        {"no side fits: side 0", RECTF{0, 960, 0, 640}, 472, 488, 620, 636, 0, 8, kDown},
    };
    for (const Case& c : cases) {
        for (int bob = 0; bob < 2; ++bob) {
            SCOPED_TRACE(std::string(c.name) + (bob ? ", bobbing" : ", resting"));
            const uint32_t phase = vx::time::GetCurTime() % 800;
            // The clock is moved to a known point of the 800 ms cycle. From a phase of 150,
            // bobbing advances 650 ms to phase 0 and resting advances 250 ms to phase 400; a phase
            // of 400 or more is resting already. Tick(0) then runs a frame without adding time of
            // its own.
            m_clock.AdvanceMillis(bob ? 800 - phase : (phase >= 400 ? 0 : 400 - phase));
            Tick(0);
            ASSERT_EQ(vx::time::GetCurTime() % 800 < 400, bob == 1);
            BeginWhite2D();
            m_pManager->DrawGuideArrow(c.rc, nullptr);
            m_pManager->End2DRender();
            const pixels::Box tail = pixels::Find(kTail, 40);
            const pixels::Box tip = pixels::Find(kTip, 40);
            ASSERT_GT(tail.count, 0);
            ASSERT_GT(tip.count, 0);
            const float dx = bob ? c.bobX : 0.0f, dy = bob ? c.bobY : 0.0f;
            int l = 0, b = 0, r = 0, t = 0;
            DesignPixel(c.left + dx, c.bottom + dy, &l, &b);
            DesignPixel(c.right + dx, c.top + dy, &r, &t);
            // The arrow has two colours, so its box is the union of both finds. The expected right
            // and top edges lie one past the last pixel, hence the 1 taken off them.
            EXPECT_NEAR(std::min(tail.left, tip.left), l, 2);
            EXPECT_NEAR(std::max(tail.right, tip.right), r - 1, 2);
            EXPECT_NEAR(std::min(tail.bottom, tip.bottom), b, 2);
            int sx = 0, screenTop = 0;  // drawing stops at the design screen's top
            // The case where no side fits needs this limit: its arrow reaches 636 at rest and
            // would reach 644 when it bobs 8 up, while the screen ends at 640.
            DesignPixel(0.0f, 640.0f, &sx, &screenTop);
            EXPECT_NEAR(std::max(tail.top, tip.top), std::min(t, screenTop) - 1, 2);
            switch (c.tip) {
                // The tip half has to lie wholly on its side of the tail half. The 1 allows the
                // two boxes to share a row or column of pixels.
                case kDown: EXPECT_LT(tip.top, tail.bottom + 1); break;
                case kUp: EXPECT_GT(tip.bottom, tail.top - 1); break;
                case kRight: EXPECT_GT(tip.left, tail.right - 1); break;
                case kLeft: EXPECT_LT(tip.right, tail.left + 1); break;
            }
        }
    }
}

TEST_F(GameOverlayTest, AllZeroNewGuideBeginBlocksInputForItsOpening)
{
    const uint32_t start = vx::time::GetCurTime();
    // An empty rectangle with ids of -1 and empty texts opens the guide with nothing to point at.
    // What remains is the opening block: input is held for 3,000 ms and then released with the
    // guide over.
    m_pManager->NewGuide_Begin(false, RECTF{0, 0, 0, 0}, -1, -1, "", "");
    EXPECT_TRUE(m_pManager->IsInputDisabled());
    EXPECT_TRUE(m_pManager->NewGuide_TouchScreen);
    EXPECT_TRUE(m_pManager->NewGuide_IsBegin);
    FingerDown(1, 700.0f, 500.0f);
    FingerUp(1, 700.0f, 500.0f);
    // Update comes after a complete press and release, so the check shows that touches made during
    // the block are dropped and do not arrive as an event.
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
    // The first end had already cleared the flag. It is set again by hand so that the check below
    // can tell an end that ran through from one that stopped at the absent player.
    m_pManager->NewGuide_GuideFlag = true;
    m_pManager->NewGuide_EndGuideState();
    EXPECT_FALSE(m_pManager->NewGuide_GuideFlag);
}

TEST_F(GameOverlayTest, FightLoopKeepsTheBagArrow)
{
    m_pManager->ShowTakeInBagGoodsArrow(3, "gold_bag");
    m_pManager->m_eGameState = E_FIGHTLOOP;
    // In the fight loop this close changes nothing, so the query below still answers 1 and hands
    // back the 3 given on opening. The same call in the main loop removes the arrow.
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
        // This has to follow the base SetUp, which hides the pages and makes a new player. A
        // hidden info bar or a player variable below 1 makes the manager refuse drops, so
        // permission given earlier would be lost.
        AllowGoodsDrops();
    }
};

TEST_F(GoodsDropTest, SameGoodsMergeAndTheQueueLaunchesSixThenTheRest)
{
    ASSERT_TRUE(m_pManager->GoodsDropKnapsack("money", 10));
    // Goods of a name that is already waiting add to its count, 10 + 5 = 15, and take no second
    // place in the queue.
    ASSERT_TRUE(m_pManager->GoodsDropKnapsack("money", 5));
    ASSERT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
    EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].nCount, 15);
    // Six further names make seven waiting goods, one more than a row can launch, so the queue has
    // to be split.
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
    // The wait is counted from the frame that first saw the queue and must be exceeded: 300 ms is
    // too early, 301 launches.
    TickTo(mark + 301);
    ASSERT_TRUE(m_pManager->m_bDropLaunched);
    EXPECT_EQ(m_pManager->m_vGoodsFlying.size(), 6u);
    EXPECT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
    const int bursts = m_pManager->m_nDropBursts;
    // The loop ends by itself after 40 frames, about 640 ms, so a row that never arrives fails the
    // next check and does not hang the test. A flight takes 200 ms.
    for (int i = 0; i < 40 && m_pManager->m_bDropLaunched; ++i) {
        Tick(16);
    }
    EXPECT_FALSE(m_pManager->m_bDropLaunched) << "the row reached the bag button";
    // A landing counts one burst for the whole row, not one for each of its six goods.
    EXPECT_EQ(m_pManager->m_nDropBursts, bursts + 1);
    Tick(16);
    // In short frames: a row flies to the bag button in 0.2 s.
    TickTo(vx::time::GetCurTime() + 300);
    // The wait is split so that the launching frame is 1 ms long. One frame of 301 ms would be
    // longer than the whole 200 ms flight, and the row might be gone before it could be checked.
    TickTo(vx::time::GetCurTime() + 1);
    ASSERT_TRUE(m_pManager->m_bDropLaunched);
    EXPECT_EQ(m_pManager->m_vGoodsFlying.size(), 1u) << "the seventh on its own";
}

// A drop's trail shows only while it flies: once the row has reached the bag
// button the trails stop emitting, and a second later none of their
// particles is left to draw over the pages opened after.
TEST_F(GoodsDropTest, TrailsEndWithTheirDrops)
{
    ASSERT_TRUE(m_pManager->GoodsDropKnapsack("money", 10));
    ASSERT_TRUE(m_pManager->GoodsDropKnapsack("gold", 2));
    Tick(16);  // marks the time
    const uint32_t mark = vx::time::GetCurTime();
    TickTo(mark + 300);
    TickTo(mark + 301);
    ASSERT_TRUE(m_pManager->m_bDropLaunched);
    ASSERT_NE(m_pManager->m_pDropTrail[0], nullptr);
    // The trail needs a frame of flight time before it has particles to count.
    Tick(16);
    EXPECT_GT(m_pManager->m_pDropTrail[0]->getParticleCount(), 0u) << "the trail follows its drop";
    for (int i = 0; i < 40 && m_pManager->m_bDropLaunched; ++i) {
        Tick(16);
    }
    ASSERT_FALSE(m_pManager->m_bDropLaunched) << "the row reached the bag button";
    // 100 frames of 16 ms are 1.6 s, more than the second that the last particles may take to die
    // out.
    for (int i = 0; i < 100; ++i) {
        Tick(16);
    }
    // Each goods of the row has a trail of its own, in the order of the row, so two drops use
    // slots 0 and 1.
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(m_pManager->m_pDropTrail[i], nullptr);
        EXPECT_FALSE(m_pManager->m_pDropTrail[i]->isActive()) << i;
        EXPECT_EQ(m_pManager->m_pDropTrail[i]->getParticleCount(), 0u) << i;
    }
}

// A row still in the air when the fight loop begins stands still there, and
// its trails, which that loop still draws, stop emitting on the spot.
TEST_F(GoodsDropTest, TrailsOfARowHeldInTheAirEnd)
{
    ASSERT_TRUE(m_pManager->GoodsDropKnapsack("money", 10));
    ASSERT_TRUE(m_pManager->GoodsDropKnapsack("gold", 2));
    ASSERT_TRUE(m_pManager->GoodsDropKnapsack("exp", 3));
    Tick(16);  // marks the time
    const uint32_t mark = vx::time::GetCurTime();
    TickTo(mark + 300);
    TickTo(mark + 301);
    ASSERT_TRUE(m_pManager->m_bDropLaunched);
    ASSERT_FALSE(m_pManager->m_vGoodsFlying.empty()) << "the row is in the air";
    // The state changes while the goods are in flight. From here the row no longer moves, so its
    // trails cannot end by a landing and have to be stopped by the change itself.
    m_pManager->m_eGameState = E_FIGHTLOOP;
    for (int i = 0; i < 100; ++i) {
        Tick(16);
    }
    EXPECT_TRUE(m_pManager->m_bDropLaunched) << "the row is held, not landed";
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(m_pManager->m_pDropTrail[i], nullptr);
        EXPECT_FALSE(m_pManager->m_pDropTrail[i]->isActive()) << i;
        EXPECT_EQ(m_pManager->m_pDropTrail[i]->getParticleCount(), 0u) << i;
    }
    m_pManager->m_eGameState = E_MAINLOOP;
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
    // The page refuses new drops when they are asked for, but a row in the air is noticed in the
    // next frame, which ends the flight and empties the list.
    Tick(16);
    EXPECT_FALSE(m_pManager->m_bDropLaunched);
    EXPECT_TRUE(m_pManager->m_vGoodsFlying.empty());
    m_pInterface->GetPage(140)->ShowWindow(false);
    // A shopping page's dialog, the info bar hidden, the variable below 1, a talk.
    m_pInterface->GetShoppingMallPage()->m_bDialogFlag = true;
    EXPECT_FALSE(m_pManager->GoodsDropKnapsack("money", 1));
    // The dialog, the talk and the variable are each put back before the next condition is set, so
    // that one condition cannot hide that another has stopped refusing.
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
    // The time is shared by the three numbers and the go: 4000 / (3 + 1) gives steps of 1000 ms.
    // The 3 therefore stands until 1000, the 2 until 2000, the 1 until 3000, and the value 0 is
    // the go.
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
    // 2 ms over 3 + 1 steps is 0 in whole numbers. With such a step there is no number to work
    // out, so -1 marks that nothing is shown, and the end time alone closes the count-down.
    m_pManager->SetShowReadyGo(3, 2);
    TickTo(start2 + 1);
    EXPECT_TRUE(m_pManager->m_bShowReadyGo);
    EXPECT_EQ(m_pManager->m_nReadyGoShown, -1);
    TickTo(start2 + 2);
    EXPECT_FALSE(m_pManager->m_bShowReadyGo);

    // The largest count a script can pass: a step of 0, no overflow.
    m_pManager->SetShowReadyGo(INT_MAX, 3000);
    m_pManager->SetShowReady(INT_MAX, 3000);
    // One more than INT_MAX does not fit an int, so the count must not be raised by one in that
    // type. 3000 ms over so many steps rounds down to 0, the case tested above.
    EXPECT_EQ(m_pManager->m_nReadyGoStep, 0);
    EXPECT_EQ(m_pManager->m_nReadyStep, 0);
    EXPECT_TRUE(m_pManager->m_bShowReadyGo);
    TickTo(vx::time::GetCurTime() + 3001);
    EXPECT_FALSE(m_pManager->m_bShowReadyGo);
}

TEST_F(GameOverlayTest, TitleBannerWaitsForTheLevelUpBanner)
{
    m_pManager->m_bRenderLevelUp = true;
    m_pManager->m_bShowNewTitle = true;
    m_pManager->m_nTitleImageSet = 113;
    m_pManager->m_nTitleIcon = 27;
    // 19 frames of 100 ms make at most 1.9 s, so the level-up banner is still up. The two frames
    // after them pass 2 s even when each frame loses a millisecond.
    for (int i = 0; i < 19; ++i) Tick(100);
    EXPECT_TRUE(m_pManager->m_bRenderLevelUp) << "2 s of level-up banner";
    Tick(100);
    Tick(100);
    EXPECT_FALSE(m_pManager->m_bRenderLevelUp);
    EXPECT_TRUE(m_pManager->m_bShowNewTitle) << "the title waited";
    // The title's time starts when the other banner has gone: it is still shown above, 2.1 s after
    // both flags were set, and these 2.2 s of its own end it.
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
    // A phase is divided into steps by dividing its length by the frame's length, which a frame of
    // 0 ms would not allow. Such a frame leaves scale and rise as they were.
    Tick(0);
    EXPECT_EQ(m_pManager->m_fBannerScale, 5.0f);
    EXPECT_EQ(m_pManager->m_fBannerRise, 0.0f);
    Tick(200);  // one frame as long as the first phase: all of 3.4 at once
    EXPECT_FLOAT_EQ(m_pManager->m_fBannerScale, 1.6f);
    Tick(1400);  // 1.5 / 1.4 rounds down to 1 step
    // With one step the second phase makes its whole change at once, from 1.6 down to 1.5. If the
    // count were allowed to fall to 0, the change per step would have no value.
    EXPECT_FLOAT_EQ(m_pManager->m_fBannerScale, 1.5f);
}

TEST_F(GameOverlayTest, AttributeLinesStartOnceTheOneBeforeFadesBelow201)
{
    m_pManager->SetFourPorpertyChange(3, 0);
    ASSERT_EQ(m_pManager->m_vPropertyChange.size(), 1u);
    EXPECT_EQ(m_pManager->m_vPropertyChange[0].nIcon, 54) << "0 is a loss";
    EXPECT_EQ(m_pManager->m_vPropertyChange[0].nDigitBase, 110);
    EXPECT_EQ(m_pManager->m_vPropertyChange[0].nValue, 0);
    // An unknown attribute number adds no line, so the count stays at 1 and the next valid line
    // gets index 1.
    m_pManager->SetFourPorpertyChange(9, 5);
    EXPECT_EQ(m_pManager->m_vPropertyChange.size(), 1u);
    m_pManager->SetFourPorpertyChange(1, 25);
    // The icon follows the attribute's number: 3 gave 54 above and 1 gives 52 here.
    EXPECT_EQ(m_pManager->m_vPropertyChange[1].nIcon, 52);

    // Shown only when the union hall is up as they arrive.
    m_pInterface->GetPage(59)->ShowWindow(true);
    // These refer into the vector itself. No line may be queued or removed while they are in use,
    // since that could move the elements; the loop below stops while the first line is still
    // fading.
    const GameManager::PropertyChange& first = m_pManager->m_vPropertyChange[0];
    const GameManager::PropertyChange& second = m_pManager->m_vPropertyChange[1];
    for (int i = 0; i < 200 && first.fAlpha >= 201.0f; ++i) {
        EXPECT_EQ(second.fRise, 0.0f) << "waits while the first is at 201 or more";
        Tick(20);
    }
    ASSERT_LT(first.fAlpha, 201.0f);
    // The second line looks at the alpha of the one before it once a frame, so one more frame is
    // run before its rise is checked.
    Tick(20);
    EXPECT_GT(second.fRise, 0.0f);
    m_pInterface->GetPage(59)->ShowWindow(false);
}

TEST_F(GameOverlayTest, SkillNoticeIsCutOnACharacterBoundary)
{
    char out[64];
    // The buffer holds 63 bytes and the ending zero. After 62 letters one byte is free, but the
    // next character needs three, so it is left out whole; copying its first byte alone would
    // leave broken UTF-8.
    std::string text(62, 'a');
    text += "\xE6\x8A\x80";  // a three-byte character across byte 63
    gm::CutUtf8(text.c_str(), out, sizeof(out));
    EXPECT_EQ(std::strlen(out), 62u);
    gm::CutUtf8("short", out, sizeof(out));
    EXPECT_STREQ(out, "short");
}

TEST_F(GameOverlayTest, FullScreenIconFadesOutOverItsLastPhaseAndSkipsEmptyPhases)
{
    // The last three numbers are points on the icon's own clock, not lengths: the first phase ends
    // at 0 and so never shows, the second ends at 100 ms and the fade at 300 ms.
    m_pManager->FullScreenPlayerIcon(113, 27, 0.5f, 100.0f, 50.0f, 0, 100, 300);
    // The icon's centre over white after a further step of the icon's timer.
    auto centre = [&](uint32_t ms) {
        BeginWhite2D();
        m_pManager->RenderFullScreenIcon(ms);
        m_pManager->End2DRender();
        return PixelAt(480.0f, 320.0f + 25.0f);
    };
    const Rgba full = centre(50);
    EXPECT_TRUE(m_pManager->m_fullIcon.bShown) << "t1 of 0 skipped: shown whole at 50 ms";
    // The light missing from white, summed over the three channels. A pale pixel would change too
    // little for the fades to be told apart within the tolerance of 10.
    const int dark = 3 * 255 - full.r - full.g - full.b;
    ASSERT_GT(dark, 60) << "the sample icon stands out from white";
    // Alpha over the last phase (100-300 ms): 255 x (300 - t) / 200.
    const struct {
        uint32_t step;
        float alpha;
    } fades[] = {{50, 1.0f}, {150, 0.5f}, {90, 0.05f}};
    for (const auto& f : fades) {
        // The steps add up on the icon's clock: 50, then 200, then 290 ms, which leaves (300 -
        // 200) / 200 = 0.5 and (300 - 290) / 200 = 0.05. The first entry reuses the picture
        // already taken, because drawing again would move the clock on.
        const Rgba got = f.step == 50 ? full : centre(f.step);
        SCOPED_TRACE(f.alpha);
        const uint8_t want[3] = {full.r, full.g, full.b};
        const uint8_t seen[3] = {got.r, got.g, got.b};
        for (int c = 0; c < 3; ++c) {
            // Blending over white scales the distance from white: a channel of 55 at full strength
            // becomes 255 - 200 x 0.5 = 155 at half alpha.
            EXPECT_NEAR(seen[c], 255.0f - (255.0f - want[c]) * f.alpha, 10.0f) << "channel " << c;
        }
    }
    centre(11);
    EXPECT_FALSE(m_pManager->m_fullIcon.bShown) << "over at 301 ms";
}

TEST_F(GameOverlayTest, SceneArrowStandsOverItsWorldPointAndBobs)
{
    const Rgba kTail{255, 128, 0, 255};
    const Rgba kTip{0, 90, 255, 255};
    m_pManager->m_bShowSceneArrow = true;
    m_pManager->m_vSceneArrowPos = kmVec3{1.0f, 0.5f, 0.0f};
    m_pManager->m_nSceneArrowTextID = 0;
    kmVec2 p{0.0f, 0.0f};
    // The expected place is found with the manager's own projection, so the check holds wherever
    // the camera stands.
    m_pManager->Coordinate3DTo2D(m_pManager->m_vSceneArrowPos, p);
    for (int bob = 0; bob < 2; ++bob) {
        SCOPED_TRACE(bob ? "first 400 ms of 800: 8 lower" : "resting");
        const uint32_t phase = vx::time::GetCurTime() % 800;
        m_clock.AdvanceMillis(bob ? 800 - phase : (phase >= 400 ? 0 : 400 - phase));
        Tick(0);
        BeginWhite2D();
        m_pManager->RenderSceneArrow();
        m_pManager->End2DRender();
        const pixels::Box tail = pixels::Find(kTail, 40);
        const pixels::Box tip = pixels::Find(kTip, 40);
        ASSERT_GT(tail.count, 0);
        ASSERT_GT(tip.count, 0);
        EXPECT_LT(tip.top, tail.bottom + 1) << "pointing down at the point";
        // 16 x 16 centred on the point raised by 100.
        int cx = 0, cy = 0;
        DesignPixel(p.x, p.y + 100.0f - (bob ? 8.0f : 0.0f), &cx, &cy);
        EXPECT_NEAR((std::min(tail.left, tip.left) + std::max(tail.right, tip.right)) / 2, cx, 2);
        // The arrow points down, so its lowest pixels belong to the tip and its highest to the
        // tail; the middle of those two is the middle of the whole picture.
        EXPECT_NEAR((tip.bottom + tail.top) / 2, cy, 2);
    }
    m_pManager->m_bShowSceneArrow = false;
    BeginWhite2D();
    m_pManager->RenderSceneArrow();
    m_pManager->End2DRender();
    EXPECT_EQ(pixels::Find(kTail, 40).count, 0);
}

// ---- Fight power ----

TEST_F(GameOverlayTest, FightPowerChangeWithin500MsIsTakenAfterThemAndRestartsTheDisplay)
{
    const GameManager::FightPower& fp = m_pManager->m_fightPower;
    m_pPlayer->SaveVarInt("PLAYER_POWER", 1000);
    // The first value seen becomes the baseline without a display, as there is no earlier value to
    // rise from. Without this frame the 1200 below would be taken as that baseline.
    Tick(16);
    EXPECT_EQ(fp.nLast, 1000);
    EXPECT_FALSE(fp.bRunning);
    m_pPlayer->SaveVarInt("PLAYER_POWER", 1200);
    Tick(16);
    const uint32_t accepted = fp.dwAccepted;
    ASSERT_TRUE(fp.bRunning);
    EXPECT_EQ(fp.nLast, 1200);
    EXPECT_TRUE(fp.bRising);
    EXPECT_FLOAT_EQ(fp.fStep, 8.0f) << "200 over 25 frames";
    EXPECT_NE(fp.pParticle[0], nullptr) << "the flash started";
    TickTo(accepted + 300);
    const float timer = fp.fTimer;
    // The new power arrives 300 ms after the accepted one and has to wait. At exactly 500 ms it is
    // still held; at 501 it is taken, and that time becomes the new reference for the next change.
    m_pPlayer->SaveVarInt("PLAYER_POWER", 1500);
    TickTo(accepted + 500);
    EXPECT_EQ(fp.nLast, 1200) << "not within 500 ms of the last accepted change";
    EXPECT_GT(fp.fTimer, timer);
    TickTo(accepted + 501);
    EXPECT_EQ(fp.nLast, 1500);
    EXPECT_EQ(fp.dwAccepted, accepted + 501);
    EXPECT_LT(fp.fTimer, 0.05f) << "the 2-second timer restarted";
    // Short frames matter here, because the shown value moves by a step each frame and a step is
    // sized for 25 frames. 1980 ms in frames of 20 give about 99, so the value arrives long before
    // the 2 seconds end.
    while (vx::time::GetCurTime() < accepted + 501 + 1980) {
        Tick(20);
    }
    EXPECT_TRUE(fp.bRunning);
    EXPECT_EQ(fp.fShown, 1500.0f) << "the shown value reached the current one";
    TickTo(accepted + 501 + 2020);
    EXPECT_FALSE(fp.bRunning);
    // In the fight loop a change is taken at once and shows nothing.
    m_pManager->m_eGameState = E_FIGHTLOOP;
    m_pPlayer->SaveVarInt("PLAYER_POWER", 1400);
    Tick(16);
    EXPECT_EQ(fp.nLast, 1400);
    EXPECT_EQ(fp.fShown, 1400.0f);
    EXPECT_FALSE(fp.bRunning);
    EXPECT_FALSE(fp.bRising);
}

// ---- Page effects ----

TEST_F(GameOverlayTest, FlyingEffectHasOnePointPerUnitOfItsPath)
{
    // A reference to the manager's live list: the counts below change with each call.
    // ReleaseOverlayEffects empties it before each case, so index 0 is the effect just made.
    std::vector<GameManager::tagrect2recttexiao>& list = m_pManager->m_vRect2RectTeXiao;
    const char* kFile = "particles_effect/fasan.plist";
    struct Case {
        const char* name;
        RECTF from, to;
        bool bCentre;
        std::vector<float> xs;
        float y;
    };
    // The path has the whole part of the distance as its number of points, each one unit further
    // and without the end point. From centre 105 to 108 that is 105, 106 and 107; a distance of
    // 0.5 gives none and no effect is queued. In the third case the start is (480, 320) and the
    // first rectangle is not used.
    const std::vector<Case> cases = {
        {"centres 0.5 apart: none", RECTF{100, 110, 100, 110}, RECTF{100.5f, 110.5f, 100, 110}, false, {}, 105},
        {"centres 3 apart: 0, 1, 2", RECTF{100, 110, 100, 110}, RECTF{103, 113, 100, 110}, false, {105, 106, 107}, 105},
        {"from the screen's centre", RECTF{0, 0, 0, 0}, RECTF{478, 488, 315, 325}, true, {480, 481, 482}, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->ReleaseOverlayEffects();
        m_pManager->RECTF12RECTF2TeXiao(c.from, c.to, c.bCentre, kFile, 11, 1000);
        if (c.xs.empty()) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_EQ(list.size(), 1u);
        ASSERT_EQ(list[0].vPoints.size(), c.xs.size());
        for (size_t k = 0; k < c.xs.size(); ++k) {
            EXPECT_FLOAT_EQ(list[0].vPoints[k].x, c.xs[k]);
            EXPECT_FLOAT_EQ(list[0].vPoints[k].y, c.y);
        }
        EXPECT_NE(list[0].pParticle, nullptr);
        // The largest value stands for an animation that has not been started; an end time is set
        // when the path has been walked.
        EXPECT_EQ(list[0].dwAnimEnd, 0xFFFFFFFFu);
        const POINTF t = {(c.to.left + c.to.right) / 2.0f, (c.to.top + c.to.bottom) / 2.0f};
        // The landing animation is placed by its corner, so half of its 128 units is taken from
        // the centre of the destination.
        EXPECT_FLOAT_EQ(list[0].ptIcon.x, t.x - 64.0f);
        EXPECT_FLOAT_EQ(list[0].ptIcon.y, t.y - 64.0f);
    }
    // A particle file that cannot be read queues nothing.
    m_pManager->ReleaseOverlayEffects();
    m_pManager->RECTF12RECTF2TeXiao(RECTF{0, 10, 0, 10}, RECTF{100, 110, 0, 10}, false, "particles_effect/none.plist",
                                    11, 1000);
    EXPECT_TRUE(list.empty());

    // Between two controls: one point per unit; a page that has no such control, nothing.
    vx::ui::Dialog* pBar = m_pInterface->GetSimpleInfoPage();
    RECTF a, b;
    pBar->GetControl(1000)->GetRect(&a);
    pBar->GetControl(1001)->GetRect(&b);
    // The distance runs between the centres of the two controls, and the cast in the check below
    // drops its fraction just as the path does.
    const float dx = (b.left + b.right - a.left - a.right) / 2.0f, dy = (b.top + b.bottom - a.top - a.bottom) / 2.0f;
    m_pManager->RECTF12RECTF2TeXiao("simpleinfopage.xml", 1000, "simpleinfopage.xml", 1001, kFile, 11, 1000);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].vPoints.size(), static_cast<size_t>(std::sqrt(dx * dx + dy * dy)));
    m_pManager->RECTF12RECTF2TeXiao("simpleinfopage.xml", 1000, "nosuchpage.xml", 1001, kFile, 11, 1000);
    // The unknown page gives no destination, and a control paired with itself gives a distance of
    // 0 and so no points. Neither call may add to the one effect queued before.
    m_pManager->RECTF12RECTF2TeXiao("simpleinfopage.xml", 1000, "simpleinfopage.xml", 1000, kFile, 11, 1000);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(GameOverlayTest, FlyingEffectWalksItsPathThenPlaysItsAnimationForASecond)
{
    std::vector<GameManager::tagrect2recttexiao>& list = m_pManager->m_vRect2RectTeXiao;
    const uint32_t start = vx::time::GetCurTime();
    m_pManager->RECTF12RECTF2TeXiao(RECTF{0, 10, 0, 10}, RECTF{100, 110, 0, 10}, false,
                                    "particles_effect/fasan.plist", 11, 400);
    ASSERT_EQ(list.size(), 1u);
    // The path runs from x 5 to x 105, which is 100 points in 400 ms, so after 200 ms the particle
    // stands at about point 50.
    TickTo(start + 200);
    EXPECT_NEAR(list[0].nIndex, 50, 2) << "half way after half the time";
    EXPECT_NE(list[0].pParticle, nullptr);
    TickTo(start + 400);
    // The points are cleared on arrival, which marks the change from the flight to the animation.
    // The animation's second is counted from the frame in which that happens, not from the planned
    // 400 ms, so the time is read after the loop.
    while (!list.empty() && !list[0].vPoints.empty()) {
        Tick(16);
    }
    ASSERT_EQ(list.size(), 1u);
    const uint32_t ended = vx::time::GetCurTime();
    EXPECT_EQ(list[0].pParticle, nullptr) << "the path particle released";
    EXPECT_EQ(list[0].dwAnimEnd, ended + 1000);
    TickTo(ended + 999);
    EXPECT_EQ(list.size(), 1u);
    TickTo(ended + 1000);
    EXPECT_TRUE(list.empty());
}

TEST_F(GameOverlayTest, PageEffectTakesTheLastMatchingControlAndAlwaysNotifiesTheWaits)
{
    // A wait on a guided control ends on the notice even when no page matches.
    auto* pWait = new tagwaittouchguide(-1);
    LuaCallbackManage::GetInstance()->addtocallbacklist(pWait);
    m_pManager->PlayEffectOnPageControl("nosuchpage.xml", "particles_effect/fasan.plist", 1000);
    EXPECT_TRUE(pWait->m_bDone);
    LuaCallbackManage::GetInstance()->Loop();
    // PlayEffectOnPageControl keeps its particle in slot 0 and PlayEffectOnPageControl2 in slot 1,
    // so the two calls of this test do not touch each other's effect.
    EXPECT_EQ(m_pManager->m_pPageEffect[0], nullptr);

    // Every dialog has a control 1000 or not: the last one that has it gives the guide rectangle.
    RECTF last{0, 0, 0, 0};
    // The expected rectangle is found by the same rule as in the manager: the template name has to
    // contain the text and the dialog has to own the control. The loop has no break, because the
    // last match counts.
    for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
        if (pDialog && pDialog->m_strTemplate.find("page") != std::string::npos && pDialog->GetControl(1000)) {
            pDialog->GetControl(1000)->GetRect(&last);
        }
    }
    m_pManager->PlayEffectOnPageControl2("page", "particles_effect/fasan.plist", 1000);
    ASSERT_NE(m_pManager->m_pPageEffect[1], nullptr);
    EXPECT_EQ(m_pManager->m_rcGuide.left, last.left);
    EXPECT_EQ(m_pManager->m_rcGuide.top, last.top);
    EXPECT_EQ(m_pManager->m_rcGuide.right, last.right);
    EXPECT_EQ(m_pManager->m_rcGuide.bottom, last.bottom);
    // A file that cannot be read leaves the slot empty.
    m_pManager->PlayEffectOnPageControl2("simpleinfopage.xml", "particles_effect/none.plist", 1000);
    // Slot 1 was filled by the call before, so the null shows that a failed load also takes away
    // the effect that was there.
    EXPECT_EQ(m_pManager->m_pPageEffect[1], nullptr);
}

// ---- Blink highlights ----

TEST_F(GameOverlayTest, BlinkHighlightStaysWithItsBagPageAndCountsItsBlinks)
{
    CGoods goods;
    ASSERT_EQ(goods.json_decode("{\"origname\":\"sword_01\",\"uuid\":\"u1\",\"propertyarray\":[]}"), 1);
    m_pPlayer->SetGoodsInBags(0, &goods, false);
    CBackpackPage* pBag = m_pInterface->GetBackpackPage();
    pBag->ShowWindow(true);
    // A highlight is tied to the bag page it was made for. This index has to equal the page number
    // passed below, or the next frame would drop the record.
    pBag->m_nCurPageIndex = 0;
    m_pInterface->GetSimpleInfoPage()->ShowWindow(true);
    m_pManager->ObtainGoodsOnPackEffect("simpleinfopage.xml", 0, 0, 2, 100);
    ASSERT_EQ(m_pManager->m_vTopicDraw.size(), 1u);
    // The reference goes into the list and is good while the record lives. After the check that
    // its blinks are done it must not be read again.
    const GameManager::topicdraw& r = m_pManager->m_vTopicDraw[0];
    Tick(16);
    EXPECT_EQ(r.fAlpha, 15.0f);
    TickTo(r.dwToggle + 100);
    EXPECT_EQ(r.fAlpha, 255.0f) << "after rising";
    EXPECT_FALSE(r.bRising);
    // Drawn over control 5000 of the info bar in icon 192's blue.
    RECTF rc;
    m_pInterface->GetSimpleInfoPage()->GetControl(5000)->GetRect(&rc);
    BeginWhite2D();
    m_pManager->RenderBlinks();
    m_pManager->End2DRender();
    EXPECT_TRUE(pixels::Near(PixelAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f), Rgba{70, 130, 220, 255},
                             20));
    TickTo(r.dwToggle + 100);
    EXPECT_EQ(r.nBlinkCount, 1);
    // A blink is one rise and one fall of 100 ms each. The first pair brought the count to 1, and
    // this rise with the fall after it brings it to 2, the number asked for. The record is removed
    // one frame later.
    TickTo(r.dwToggle + 100);
    TickTo(r.dwToggle + 100);
    ASSERT_FALSE(m_pManager->m_vTopicDraw.empty());
    EXPECT_EQ(r.nBlinkCount, 2);
    Tick(16);
    EXPECT_TRUE(m_pManager->m_vTopicDraw.empty()) << "its blinks done";

    // Another bag page, an empty slot, the goods page: the records go.
    m_pManager->ObtainGoodsOnPackEffect("simpleinfopage.xml", 0, 0, 5, 100);
    pBag->m_nCurPageIndex = 1;
    // The record is checked in each frame and not when it is made, so a frame has to pass before a
    // changed page, an empty slot or the goods popup makes it go.
    Tick(16);
    EXPECT_TRUE(m_pManager->m_vTopicDraw.empty());
    pBag->m_nCurPageIndex = 0;
    m_pManager->ObtainGoodsOnPackEffect("simpleinfopage.xml", 1, 0, 5, 100);
    Tick(16);
    EXPECT_TRUE(m_pManager->m_vTopicDraw.empty()) << "slot 1 holds nothing";
    m_pManager->ObtainGoodsOnPackEffect("simpleinfopage.xml", 0, 0, 5, 100);
    // The goods popup describing an item (it closes itself when it shows nothing).
    m_pInterface->GetGoodDesc2Page()->ShowGoodDesc(&goods, 3);
    Tick(16);
    EXPECT_TRUE(m_pManager->m_vTopicDraw.empty());
    m_pInterface->GetGoodDesc2Page()->Close();

    // Mount slots are keyed: a new record replaces the one of its key.
    m_pManager->ObtainGoodsOnPackEffect("simpleinfopage.xml", 3, 5001, 0, 4, 100);
    m_pManager->ObtainGoodsOnPackEffect("simpleinfopage.xml", 3, 5001, 0, 6, 200);
    ASSERT_EQ(m_pManager->m_mapMountTopicDraw.size(), 1u);
    // The key is the control's id, 5001. The second call overwrites the record, so there is still
    // one entry and it carries the 6 blinks of the later call.
    EXPECT_EQ(m_pManager->m_mapMountTopicDraw[5001].nBlinkMax, 6);
    Tick(16);
    EXPECT_TRUE(m_pManager->m_mapMountTopicDraw.empty()) << "no mount goods in slot 3";
    pBag->ShowWindow(false);
    // The slot is emptied before goods goes out of scope, so that nothing in the player's bag can
    // refer to the local object.
    m_pPlayer->SetGoodsInBags(0, nullptr, false);
}

// ---- Icon flight, finger and touch button ----

TEST_F(GameOverlayTest, IconFlightShowsFliesLandsAndEnds)
{
    CLuaActivityPage* pBar = m_pInterface->GetLuaActivityPage();
    // An id is hidden beforehand so that the last check means something: when the flight ends,
    // hiddenId has to be back at 0.
    pBar->SetNotShwoActivityId(7);
    const GameManager::SkillFly& f = m_pManager->m_skillFly;
    // The destination is a 40 x 40 rectangle at (600, 100), so its centre is (620, 120); the
    // landing animation is placed from that point.
    m_pManager->RenderSkillEffect(5, 0, 600.0f, 100.0f, 40.0f, 40.0f);
    ASSERT_TRUE(f.bActive);
    EXPECT_NE(f.nRingTexture, 0u);
    m_clock.AdvanceMillis(500);
    Tick(0);
    // Twice in a row: the ring is made again and the 3,000 ms restart.
    m_pManager->RenderSkillEffect(5, 0, 600.0f, 100.0f, 40.0f, 40.0f);
    const uint32_t start = vx::time::GetCurTime();
    // The second call comes 500 ms into the first flight and gets the full 3,000 ms again, not the
    // 2,500 that were left.
    EXPECT_EQ(f.dwEndTime, start + 3000);
    EXPECT_NE(f.nRingTexture, 0u);

    const Rgba kIcon{0x24, 0x28, 0x3c, 255};  // icon 0 of image set 5 (the slate lock plate)
    // Showcased at scale 2 at the screen's centre.
    BeginWhite2D();
    // A step of 0 ms draws the flight without moving it on, so the picture belongs to the time
    // reached by the ticks.
    m_pManager->RenderIconFlight(0);
    m_pManager->End2DRender();
    {
        const pixels::Box b = pixels::Find(kIcon, 20);
        ASSERT_GT(b.count, 0) << "the icon shown";
        int cx = 0, cy = 0;
        DesignPixel(480.0f, 320.0f, &cx, &cy);
        EXPECT_NEAR((b.left + b.right) / 2, cx, 2) << "at the screen's centre";
        EXPECT_NEAR((b.bottom + b.top) / 2, cy, 2);
    }
    // The last 1,000 ms: only the landing animation, round the destination's centre less 64.
    TickTo(start + 2500);
    BeginWhite2D();
    m_pManager->RenderIconFlight(0);
    m_pManager->End2DRender();
    EXPECT_EQ(pixels::Find(kIcon, 20).count, 0);
    // Which frame of the sequence is up at this moment is not fixed, so the three frame colours
    // are searched and the first one found is used for the position.
    const pixels::Box anim = pixels::Find(Rgba{255, 0, 0, 255}, 60);
    const pixels::Box anim2 = pixels::Find(Rgba{0, 255, 0, 255}, 60);
    const pixels::Box anim3 = pixels::Find(Rgba{0, 0, 255, 255}, 60);
    const pixels::Box& seen = anim.count ? anim : (anim2.count ? anim2 : anim3);
    ASSERT_GT(seen.count, 0) << "a frame of sequence 11";
    int px = 0, py = 0;
    // The centre (620, 120) less 64 each way gives the lower left corner (556, 56).
    DesignPixel(620.0f - 64.0f, 120.0f - 64.0f, &px, &py);
    EXPECT_NEAR(seen.left, px, 2);
    EXPECT_NEAR(seen.bottom, py, 2);
    TickTo(start + 3000);
    EXPECT_FALSE(f.bActive);
    EXPECT_EQ(f.nRingTexture, 0u);
    EXPECT_EQ(pBar->hiddenId, 0u);
}

// Buffer 82 darkens the screen but for a square of five body heights round
// the player, whose edge the mask texture fades in.
TEST_F(GameOverlayTest, DarknessMaskLeavesASquareRoundThePlayer)
{
    const float W = static_cast<float>(vx::graphics::GetDesignWidth());
    const float H = static_cast<float>(vx::graphics::GetDesignHeight());
    // A body at the world point under the screen's middle, small enough that
    // the square fits the screen whatever the camera.
    kmVec3 mid{0, 0, 0};
    m_pManager->Coordinate2DTo3D(W / 2.0f, H / 2.0f, mid);
    kmVec2 a{0, 0}, b{0, 0};
    m_pManager->Coordinate3DTo2D(kmVec3{mid.x, mid.y - 0.5f, 0.0f}, a);
    m_pManager->Coordinate3DTo2D(kmVec3{mid.x, mid.y + 0.5f, 0.0f}, b);
    // The size on screen of a body one world unit high is measured first, times the five body
    // heights of the square. The half size is then chosen to make the square 200 units wide: if
    // one unit gives 400, the half is 200 / 400 / 2 = 0.25.
    const float unit = 5.0f * std::fabs(b.y - a.y);
    ASSERT_GT(unit, 0.0f);
    const float half = 200.0f / unit / 2.0f;
    m_pPlayer->SetShapeRect(RECTF{mid.x - half, mid.x + half, mid.y - half, mid.y + half});
    m_pManager->Coordinate3DTo2D(kmVec3{mid.x - half, mid.y - half, 0.0f}, a);
    m_pManager->Coordinate3DTo2D(kmVec3{mid.x + half, mid.y + half, 0.0f}, b);
    // The square is measured again from the body really set. The limits below keep it 20 units off
    // the edges of the screen, so that the probes 10 units outside it still land on the screen.
    const float side = 5.0f * std::fabs(b.y - a.y);
    const float cx = (a.x + b.x) / 2.0f, cy = (a.y + b.y) / 2.0f;
    ASSERT_GT(side, 100.0f);
    ASSERT_LT(side, 300.0f);
    ASSERT_GT(cx - side / 2.0f, 20.0f);
    ASSERT_LT(cx + side / 2.0f, W - 20.0f);
    ASSERT_GT(cy - side / 2.0f, 20.0f);
    ASSERT_LT(cy + side / 2.0f, H - 20.0f);

    const auto draw = [&] {
        BeginWhite2D();
        m_pManager->RenderDarkMask();
        m_pManager->End2DRender();
    };
    draw();
    // This first picture is the control: without the buffer the corner stays white, so the
    // darkness measured later comes from the buffer.
    EXPECT_TRUE(pixels::Near(PixelAt(10.0f, 10.0f), Rgba{255, 255, 255, 255})) << "no buffer 82, no mask";

    m_pPlayer->AddBuffer(82, 0, 0);
    ASSERT_EQ(1, m_pPlayer->GetBuffer(82));
    draw();
    // 0x88 is 136, and 255 - 136 leaves 119. The four probes beside the square accept 108 to 130
    // around that value.
    const Rgba kDark{119, 119, 119, 255};  // 0x88 black over white
    struct Probe {
        const char* what;
        float x, y;
        int maxLevel;
        int minLevel;
    } probes[] = {
        {"left of the square", cx - side / 2.0f - 10.0f, cy, 130, 108},
        {"right of the square", cx + side / 2.0f + 10.0f, cy, 130, 108},
        {"above", cx, cy + side / 2.0f + 10.0f, 130, 108},
        {"below", cx, cy - side / 2.0f - 10.0f, 130, 108},
        {"the square's middle", cx, cy, 255, 235},
        {"the square's corner", cx - side / 2.0f + 1.0f, cy - side / 2.0f + 1.0f, 30, 0},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const Rgba px = PixelAt(p.x, p.y);
        EXPECT_LE(px.r, p.maxLevel);
        EXPECT_GE(px.r, p.minLevel);
        // A black mask over white lowers the channels equally, so red and blue must agree whatever
        // the strength.
        EXPECT_EQ(px.r, px.b) << "grey";
    }
    EXPECT_TRUE(pixels::Near(PixelAt(2.0f, 2.0f), kDark, 12));
    m_pPlayer->DelBuffer(82);
}

// The waiting caption stands centred from 0.7 H, yellow over orange with a
// black outline, only in a scene of activity 2 with neither page 143 nor the
// message box shown.
TEST_F(GameOverlayTest, WaitingCaptionOnlyInTheOverlordScene)
{
    static const char kActivities[] = "activities\nID,sceneid\n1,1109\n2,1101:1102\n";
    // The size leaves out the zero that ends the C string, so the table's text is passed without
    // it. Several scenes of one activity are separated by a colon, so activity 2 owns 1101 and
    // 1102.
    zConfigDB::GetInstance()->loadtableFromMemory("activityinfo", kActivities, sizeof(kActivities) - 1);
    CExerciseBrowsePage* pBrowse = m_pInterface->GetExercisBrowsePage();
    pBrowse->m_mapActivityScene.clear();
    // The page keeps the scenes it has read and marks them as built. Without clearing the map and
    // the mark, the table loaded above would not be looked at.
    pBrowse->m_bActivitySceneBuilt = false;
    EXPECT_EQ(1, pBrowse->IsMeInActivityScene(2, 1101));
    EXPECT_EQ(1, pBrowse->IsMeInActivityScene(2, 1102));
    EXPECT_EQ(0, pBrowse->IsMeInActivityScene(2, 1109));
    EXPECT_EQ(1, pBrowse->IsMeInActivityScene(1, 1109));
    EXPECT_EQ(0, pBrowse->IsMeInActivityScene(3, 1101));

    const float W = static_cast<float>(vx::graphics::GetDesignWidth());
    const float H = static_cast<float>(vx::graphics::GetDesignHeight());
    // Pixels of the band round 0.7 H: outline (dark), orange and pale yellow ones.
    struct Seen {
        int dark = 0, orange = 0, yellow = 0, outside = 0;
        // Left and right start the wrong way round, so the first pixel found sets both. With no
        // pixel at all they stay that way.
        float left = 1e9f, right = -1e9f;
        int outLow = 1 << 20, outHigh = -1;
    };
    const auto draw = [&] {
        BeginWhite2D();
        m_pManager->RenderWaitingCaption();
        m_pManager->End2DRender();
        Seen seen;
        const std::vector<Rgba> px = GLTestContext::readPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight);
        int y0 = 0, y1 = 0, x0 = 0, x1 = 0;
        DesignPixel(0.0f, 0.7f * H - 8.0f, &x0, &y0);
        DesignPixel(W, 0.7f * H + 80.0f, &x1, &y1);
        for (int y = 0; y < GLTestContext::kHeight; ++y) {
            for (int x = 0; x < GLTestContext::kWidth; ++x) {
                const Rgba& p = px[static_cast<size_t>(y * GLTestContext::kWidth + x)];
                // Nearly white pixels are background. The rest is sorted by row first: one outside
                // the band is counted as misplaced, one inside widens the extent and may fall into
                // one of the three colour groups. Blended edge pixels can belong to none of them.
                if (p.r > 245 && p.g > 245 && p.b > 245) continue;
                if (y < y0 || y > y1) {
                    ++seen.outside;
                    seen.outLow = std::min(seen.outLow, y);
                    seen.outHigh = std::max(seen.outHigh, y);
                    continue;
                }
                seen.left = std::min(seen.left, static_cast<float>(x));
                seen.right = std::max(seen.right, static_cast<float>(x));
                if (p.r < 60 && p.g < 60 && p.b < 60) ++seen.dark;
                if (p.r > 200 && p.g > 80 && p.g < 170 && p.b < 90) ++seen.orange;
                if (p.r > 230 && p.g > 230 && p.b > 150 && p.b < 225) ++seen.yellow;
            }
        }
        return seen;
    };

    CScene* scene = new CScene();
    scene->SetID(1101);
    scene->SetConnect(false);
    // The manager takes the scene over, and DeleteCurrentScene ends it later. The pointer is kept
    // because the cases change the scene's id through it, so it must not be used after that call.
    m_pManager->SetCurrentScene(scene);
    m_pManager->SetIsRenderWaitting("Waiting for the others", true);
    const Seen shown = draw();
    EXPECT_GT(shown.dark, 20) << "the outline";
    EXPECT_GT(shown.orange, 5) << "the lower colour";
    EXPECT_GT(shown.yellow, 5) << "the upper colour";
    {
        int bx = 0, by0 = 0, by1 = 0;
        DesignPixel(0.0f, 0.7f * H - 8.0f, &bx, &by0);
        DesignPixel(0.0f, 0.7f * H + 80.0f, &bx, &by1);
        EXPECT_EQ(shown.outside, 0) << shown.outLow << ".." << shown.outHigh << " band " << by0 << ".." << by1;
    }
    int cx = 0, cy = 0;
    DesignPixel(W / 2.0f, 0.7f * H, &cx, &cy);
    // The outline, the extent and the centre are measured in window pixels, so the middle of the
    // design screen is converted before it is compared.
    EXPECT_NEAR((shown.left + shown.right) / 2.0f, static_cast<float>(cx), 4.0f) << "centred";

    // Each case breaks one condition for the caption and puts it back, so a hidden caption has one
    // cause. A new case has to restore its change as well, or the cases after it would pass for
    // the wrong reason.
    struct Case {
        const char* what;
        std::function<void()> set, reset;
    } cases[] = {
        {"another scene", [&] { scene->SetID(1109); }, [&] { scene->SetID(1101); }},
        {"flag off", [&] { m_pManager->SetIsRenderWaitting("Waiting for the others", false); },
         [&] { m_pManager->SetIsRenderWaitting("Waiting for the others", true); }},
        {"outside the loops", [&] { m_pManager->m_eGameState = E_WAITINGENTERSCENE; },
         [&] { m_pManager->m_eGameState = E_MAINLOOP; }},
        {"message box shown", [&] { m_pInterface->GetPage(10)->ShowWindow(true); },
         [&] { m_pInterface->GetPage(10)->ShowWindow(false); }},
        {"overlord result shown", [&] { m_pInterface->GetPage(143)->ShowWindow(true); },
         [&] { m_pInterface->GetPage(143)->ShowWindow(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        const Seen hidden = draw();
        EXPECT_EQ(hidden.dark + hidden.orange + hidden.yellow + hidden.outside, 0);
        c.reset();
    }
    // The picture taken here also shows that the cases restored what they changed: with a
    // condition left broken, the caption would not come back.
    m_pManager->m_eGameState = E_FIGHTLOOP;
    EXPECT_GT(draw().dark, 20) << "also in the fight loop";
    m_pManager->SetIsRenderWaitting("", false);
    m_pManager->DeleteCurrentScene();
    // A table with its headings and no rows replaces the test's table, and the page's stored
    // scenes are dropped again, so that scene 1101 does not count as activity 2 in later tests.
    static const char kNone[] = "activities\nID,sceneid\n";
    zConfigDB::GetInstance()->loadtableFromMemory("activityinfo", kNone, sizeof(kNone) - 1);
    pBrowse->m_mapActivityScene.clear();
    pBrowse->m_bActivitySceneBuilt = false;
}

TEST_F(GameOverlayTest, FingerGuideReturnsToItsStartOnceItsXReachesTheEnd)
{
    const GameManager::FingerGuide& g = m_pManager->m_finger;
    m_pManager->RenderFingerEffect(100.0f, 100.0f, 200.0f, 150.0f, 1.0f, -1, 4, 5, 0, 4.0f);
    ASSERT_TRUE(m_pManager->m_bTouchMoveGuide);
    EXPECT_EQ(g.vCur.x, 100.0f);
    float last = g.vCur.x;
    int frames = 0;
    // The frame limit keeps a finger that does not reach the end from hanging the test. At one
    // unit per millisecond, the 100 units take about five frames of 20 ms.
    while (g.vCur.x < 200.0f && frames++ < 100) {
        Tick(20);
        EXPECT_GT(g.vCur.x, last);
        // The path goes 100 across and 50 up, so y gains half of what x gains: at x 150 it stands
        // at 125.
        EXPECT_FLOAT_EQ(g.vCur.y, 100.0f + 0.5f * (g.vCur.x - 100.0f)) << "along the line";
        last = g.vCur.x;
    }
    ASSERT_GE(g.vCur.x, 200.0f);
    const uint32_t before = vx::time::GetCurTime();
    Tick(20);
    // The frame after the end puts the finger back and moves it at once, so it is found at 100
    // plus the milliseconds of that frame, not at 100 itself.
    EXPECT_FLOAT_EQ(g.vCur.x, 100.0f + static_cast<float>(vx::time::GetCurTime() - before)) << "back at the start";

    // Marker image set -1: only the hand (icon 0, dark red); with a marker, its orange at the start point.
    for (int mark = 0; mark < 2; ++mark) {
        SCOPED_TRACE(mark ? "with a marker" : "no marker");
        m_pManager->RenderFingerEffect(100.0f, 100.0f, 200.0f, 150.0f, 1.0f, mark ? 5 : -1, 4, 5, 0, 4.0f);
        // The hand is set half way along the path by hand, so that it cannot cover the start
        // point, where the marker is looked for. Both are probed 3 units in from their corner.
        m_pManager->m_finger.vCur = kmVec2{150.0f, 125.0f};
        BeginWhite2D();
        m_pManager->RenderFingerGuide(0);
        m_pManager->End2DRender();
        EXPECT_TRUE(pixels::Near(PixelAt(153.0f, 128.0f), Rgba{0x24, 0x28, 0x3c, 255})) << "the hand";
        EXPECT_EQ(pixels::Near(PixelAt(103.0f, 103.0f), Rgba{245, 130, 48, 255}), mark == 1);
    }
    m_pManager->CloseTouchMoveGuide();
    EXPECT_FALSE(m_pManager->m_bTouchMoveGuide);
}

TEST_F(GameOverlayTest, TouchButtonEffectCentresOnItsControl)
{
    m_pManager->OpenTouchButtonEffect("nosuchpage.xml", 1004, 1, 40, 20);
    EXPECT_FALSE(m_pManager->m_touchButton.bActive);
    // The page name is stored even though the page was not found and the effect stays off. Closing
    // the effect clears it.
    EXPECT_EQ(m_pManager->m_touchButton.strPage, "nosuchpage.xml");
    RECTF rc;
    m_pInterface->GetSimpleInfoPage()->GetControl(1004)->GetRect(&rc);
    m_pManager->OpenTouchButtonEffect("simpleinfopage.xml", 1004, 1, 40, 20);
    const GameManager::TouchButtonEffect& e = m_pManager->m_touchButton;
    ASSERT_TRUE(e.bActive);
    // The effect is 40 x 20 and placed by its corner, so half of each, 20 and 10, is taken from
    // the control's centre.
    EXPECT_FLOAT_EQ(e.ptIcon.x, (rc.left + rc.right) / 2.0f - 20.0f);
    EXPECT_FLOAT_EQ(e.ptIcon.y, (rc.top + rc.bottom) / 2.0f - 10.0f);
    EXPECT_EQ(e.nValue, 1u);
    m_pManager->CloseTouchButtonEffect();
    EXPECT_FALSE(e.bActive);
    EXPECT_EQ(e.nValue, 0u);
    EXPECT_TRUE(e.strPage.empty());
    EXPECT_EQ(e.nControlID, 0u);
}

// ---- Goods icons with their quality frame ----

TEST_F(GameOverlayTest, GoodsColourAndFrameByQuality)
{
    struct Case {
        int quality;
        unsigned int colour;
        int icon;
    };
    // Qualities 1 to 5 have a colour and a frame of their own; the values on either side, 0, 6 and
    // -1, fall back to white and frame 4. The frame numbers are not a plain sequence: 8 is
    // followed by 17.
    const Case cases[] = {{1, 0xff00f000u, 5}, {2, 0xff0066ffu, 6},  {3, 0xfff000f0u, 7},  {4, 0xffffc600u, 8},
                          {5, 0xffee0000u, 17}, {0, 0xffffffffu, 4}, {6, 0xffffffffu, 4}, {-1, 0xffffffffu, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        // Neither start value is an expected result, so a case passes when both output arguments
        // were really written. The icon comes back twice, as the return value and through its
        // argument.
        unsigned int colour = 0;
        int icon = 0;
        EXPECT_EQ(gm::GetGoodsColorAndIconID(c.quality, colour, icon), c.icon);
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(icon, c.icon);
    }
}

TEST_F(GameOverlayTest, GoodsIconDrawsItsQualityFrameByTypeInEveryArgumentOrder)
{
    const Rgba kWhite{255, 255, 255, 255};
    const Rgba kIcon{0x24, 0x28, 0x3c, 255};  // icon 0 of image set 5 (the slate lock plate)
    struct Case {
        const char* name;
        int type, quality;
        bool framed;
        Rgba frame;
    };
    const Case cases[] = {
        {"type 4: the icon only", 4, 1, false, kWhite},
        {"type 5, quality 7: frame 4", 5, 7, true, Rgba{210, 245, 60, 255}},
        {"type 1, quality 3: frame 7", 1, 3, true, Rgba{240, 50, 230, 255}},
        {"type 13, quality 0: frame 4", 13, 0, true, Rgba{210, 245, 60, 255}},
    };
    auto& info = m_pManager->m_mapGoodsSimpInfo;
    const RECTF rc{100, 140, 100, 140};
    using Draw = std::function<void(GameManager*, const char*)>;
    // The overloads differ in the order of their arguments and in how the rectangle is given. They
    // all describe the square from (100, 100) to (140, 140), so the same three probes must hold
    // for each.
    const std::vector<std::pair<const char*, Draw>> forms = {
        {"rectangle, name", [&](GameManager* m, const char* n) { m->RenderGoodsAndPinzhiBg(rc, n, 4, 0xFFFFFFFFu); }},
        {"rectangle pointer, name", [&](GameManager* m, const char* n) { m->RenderGoodsAndPinzhiBg(&rc, n, 4, 0xFFFFFFFFu); }},
        {"name, rectangle", [&](GameManager* m, const char* n) { m->RenderGoodsAndPinzhiBg(n, rc, 4, 0xFFFFFFFFu); }},
        {"name, rectangle pointer", [&](GameManager* m, const char* n) { m->RenderGoodsAndPinzhiBg(n, &rc, 4, 0xFFFFFFFFu); }},
        {"position, name", [&](GameManager* m, const char* n) { m->RenderGoodsAndPinzhiBg(100.0f, 100.0f, 40.0f, 40.0f, n, 4, 0xFFFFFFFFu); }},
        {"name, position", [&](GameManager* m, const char* n) { m->RenderGoodsAndPinzhiBg(n, 100.0f, 100.0f, 40.0f, 40.0f, 4, 0xFFFFFFFFu); }},
    };
    for (const Case& c : cases) {
        // The entry is written under a made-up name, so the type and quality of a case do not
        // depend on the sample data. It is erased at the end of the test.
        info["overlay_probe"] = GameManager::tagAllGoodsSimpInfo{5, 0, c.type, c.quality};
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(c.name) + ", " + form.first);
            BeginWhite2D();
            form.second(m_pManager, "overlay_probe");
            m_pManager->End2DRender();
            EXPECT_TRUE(pixels::Near(PixelAt(103.0f, 103.0f), kIcon)) << "the plate, beside its sign";
            EXPECT_TRUE(pixels::Near(PixelAt(98.0f, 120.0f), c.frame)) << "the frame 4 out";
            // The frame reaches 4 units out, to x 96. The probe at 98 lies in that border, and the
            // one at 90 must still be background.
            EXPECT_TRUE(pixels::Near(PixelAt(90.0f, 120.0f), kWhite));
        }
    }
    // An unknown or null name and a null rectangle draw nothing.
    BeginWhite2D();
    m_pManager->RenderGoodsAndPinzhiBg(rc, "no_such_goods", 4, 0xFFFFFFFFu);
    m_pManager->RenderGoodsAndPinzhiBg(rc, nullptr, 4, 0xFFFFFFFFu);
    m_pManager->RenderGoodsAndPinzhiBg(static_cast<const RECTF*>(nullptr), "overlay_probe", 4, 0xFFFFFFFFu);
    m_pManager->RenderGoodsAndPinzhiBg("overlay_probe", static_cast<const RECTF*>(nullptr), 4, 0xFFFFFFFFu);
    m_pManager->End2DRender();
    EXPECT_TRUE(pixels::Near(PixelAt(120.0f, 120.0f), kWhite));
    EXPECT_TRUE(pixels::Near(PixelAt(98.0f, 120.0f), kWhite));
    info.erase("overlay_probe");
}

// ---- Drawing utilities ----

TEST_F(GameOverlayTest, IconNumberDrawsEachDigitRightToLeftCentredOnTheRectangle)
{
    // Set 5's digit tiles (icons 50-59) drawn at 1.5 times their size, each 0.9 of
    // a tile right of the one before, the row centred on the rectangle.
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(5);
    ASSERT_NE(pSet, nullptr);
    RECTF tile{0, 0, 0, 0};
    pSet->GetIconRect(50, &tile);
    // The tile's size is cut to whole units before it is scaled, and again after scaling for the
    // rectangle that is read back.
    const float w = static_cast<float>(static_cast<int>(tile.right - tile.left));
    const float h = static_cast<float>(static_cast<int>(tile.bottom - tile.top));
    ASSERT_GT(w, 0.0f);
    struct Case {
        int number;
        std::vector<int> digits;  // left to right
    };
    const Case cases[] = {{0, {0}}, {12345, {1, 2, 3, 4, 5}}, {907, {9, 0, 7}}, {-1, {}}};
    const RECTF rc{400, 600, 300, 340};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        BeginWhite2D();
        M_Utility::DrawIconNumber(rc, c.number, false);
        m_pManager->End2DRender();
        const float step = w * 1.5f * 0.9f;
        // For a tile 20 wide, the step is 20 x 1.5 x 0.9 = 27. The number 907 then takes 2 x 27 +
        // 30 = 84 units and starts at 500 - 42 = 458. With no digits the size less one wraps round
        // to a huge number, so the result is not used in that case.
        const float first = 500.0f - (step * static_cast<float>(c.digits.size() - 1) + w * 1.5f) / 2.0f;
        for (size_t i = 0; i < c.digits.size(); ++i) {
            const float x = first + step * static_cast<float>(i);
            const RECTF at{x, x + static_cast<float>(static_cast<int>(w * 1.5f)), 300.0f,
                           300.0f + static_cast<float>(static_cast<int>(h * 1.5f))};
            // Reading each place by itself checks the order as well: drawing runs from the last
            // digit to the first, but 907 must still read 9, 0, 7 from the left.
            EXPECT_EQ(setdigits::ReadDigit(at), c.digits[i]) << "place " << i;
        }
        // Nothing beyond the row: white on both sides.
        const float half = c.digits.empty() ? 0.0f : 500.0f - first;
        EXPECT_TRUE(pixels::Near(PixelAt(500.0f - half - 2.0f, 310.0f), Rgba{255, 255, 255, 255}));
        EXPECT_TRUE(pixels::Near(PixelAt(500.0f + half + 2.0f, 310.0f), Rgba{255, 255, 255, 255}));
        if (c.digits.empty()) {
            EXPECT_TRUE(pixels::Near(PixelAt(500.0f, 310.0f), Rgba{255, 255, 255, 255})) << "a negative draws nothing";
        } else {
            EXPECT_FALSE(pixels::Near(PixelAt(first + 2.0f, 310.0f), Rgba{255, 255, 255, 255})) << "the first plate";
        }
    }
}

TEST_F(GameOverlayTest, OpTextureLoadsOnItsFirstDrawAndKeepsItForTheSamePath)
{
    OpTexture empty;
    empty.SetRect(10, 10, 20, 20);
    empty.Render(false);
    EXPECT_EQ(empty.GetTexture(), 0u) << "no path, no texture";

    OpTexture tex;
    tex.SetPath("interfacetexture/quan_3.png");
    tex.SetRect(100, 100, 64, 64);
    EXPECT_EQ(tex.GetTexture(), 0u) << "not before the first draw";
    BeginWhite2D();
    tex.Render(false);
    m_pManager->End2DRender();
    const unsigned int first = tex.GetTexture();
    ASSERT_NE(first, 0u);
    // The probe is at the left edge of the 64 x 64 square, at half its height: 100 + 32 = 132.
    EXPECT_FALSE(pixels::Near(PixelAt(101.0f, 132.0f), Rgba{255, 255, 255, 255})) << "the ring drawn";
    tex.SetPath("interfacetexture/quan_3.png");
    // Setting the same path again is no change, so the loaded texture and its id are kept.
    EXPECT_EQ(tex.GetTexture(), first);
    tex.Delete();
    EXPECT_EQ(tex.GetTexture(), 0u);
    // Delete gives up the texture but not the path, so the next draw can load the picture again
    // without another SetPath. A different path also drops the texture, and the next draw loads
    // the new one.
    tex.Render(false);
    EXPECT_NE(tex.GetTexture(), 0u) << "loaded again";
    tex.SetPath("interfacetexture/quan_5.png");
    EXPECT_EQ(tex.GetTexture(), 0u);
}

// ---- Full-screen particles, mission reward, special-scene notice ----

TEST_F(GameOverlayTest, FullScreenParticlesWaitTheirDelayAndEndWithTheirDuration)
{
    std::vector<GameManager::tagFullScreenPlistEffect>& list = m_pManager->m_vFullScreenPlist;
    m_pManager->SetRenderFullScreenPlistFile(nullptr, 1, 0.5f, 0.5f, 0);
    m_pManager->SetRenderFullScreenPlistFile("particles_effect/none.plist", 1, 0.5f, 0.5f, 0);
    EXPECT_TRUE(list.empty());
    m_pManager->SetRenderFullScreenPlistFile("particles_effect/fasan.plist", 1, 0.25f, 0.5f, 300);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].dwDelay, 300u) << "the fifth argument is the start delay";
    EXPECT_FLOAT_EQ(list[0].pParticle->getLife(), 1.0f);
    m_pManager->RenderFullScreenPlists(200);
    EXPECT_EQ(list[0].dwAge, 0u) << "waiting";
    // The second step brings the wait to 200 + 100 = 300, the whole delay, and the same step
    // already counts as age. That is why the age is 100 and not 0.
    m_pManager->RenderFullScreenPlists(100);
    EXPECT_EQ(list[0].dwAge, 100u);
    m_pManager->RenderFullScreenPlists(399);
    EXPECT_NE(list[0].pParticle, nullptr);
    // The age goes 100, 499, 500, and at 500 ms the particle is released. Its entry stays for one
    // more call, which removes it, so code that walks the list has to expect a null particle.
    m_pManager->RenderFullScreenPlists(1);
    EXPECT_EQ(list[0].pParticle, nullptr) << "its 0.5 s are over";
    m_pManager->RenderFullScreenPlists(16);
    EXPECT_TRUE(list.empty());

    // The arena keeps them, other states outside the loops drop them.
    m_pManager->SetRenderFullScreenPlistFile("particles_effect/fasan.plist", 1, 0.5f, 0.5f, 0);
    // Time is given to the special-scene notice as well, because the same call ends that notice in
    // the arena while it keeps the particles.
    m_pManager->m_specialNotice.nLeft = 500;
    m_pManager->m_eGameState = E_JINGJICHANG;
    m_pManager->RenderFullScreenPlists(16);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(m_pManager->m_specialNotice.nLeft, 0);
    m_pManager->m_eGameState = E_WAITINGENTERSCENE;
    m_pManager->RenderFullScreenPlists(16);
    EXPECT_TRUE(list.empty());
    m_pManager->m_eGameState = E_MAINLOOP;
}

TEST_F(GameOverlayTest, MissionRewardRisesFadesAndResets)
{
    GameManager::MissionReward& m = m_pManager->m_mission;
    m.bShown = true;
    m.nMoney = 100;
    m.nGold = 5;
    Tick(16);
    // The change goes by frames and not by time: each frame adds 2 to the rise and takes 2 from
    // the alpha, while the scale starts at 4 and lost 0.1 in this first one.
    EXPECT_EQ(m.fRise, 2.0f);
    EXPECT_EQ(m.fAlpha, 253.0f);
    EXPECT_FLOAT_EQ(m.fScale, 3.9f);
    for (int i = 0; i < 126; ++i) {
        Tick(16);
    }
    // After 127 frames the alpha is 255 - 254 = 1, which is not yet below 1. Frame 128 takes it
    // under, hides the reward and puts the amounts, alpha and scale back for the next one.
    EXPECT_TRUE(m.bShown);
    EXPECT_LT(m.fScale, 1.2f);
    Tick(16);
    EXPECT_FALSE(m.bShown) << "its alpha fell below 1";
    EXPECT_EQ(m.nMoney, 0);
    EXPECT_EQ(m.fAlpha, 255.0f);
    EXPECT_EQ(m.fScale, 4.0f);
}

TEST_F(GameOverlayTest, SpecialSceneNoticeLastsItsTime)
{
    GameManager::SpecialSceneNotice& n = m_pManager->m_specialNotice;
    n.nLeft = 3000;
    n.bHasAnim = true;
    n.anim.dwAnimID = 11;
    m_pManager->RenderSpecialSceneNotice(1000);
    m_pManager->RenderSpecialSceneNotice(1999);
    // 3000 - 1000 - 1999 leaves 1 ms, so the notice still counts as running; the step of 1 ms then
    // brings it to exactly 0.
    EXPECT_EQ(n.nLeft, 1);
    m_pManager->RenderSpecialSceneNotice(1);
    EXPECT_EQ(n.nLeft, 0);
    n.nLeft = 3000;
    n.bHasAnim = false;
    // Without an animation there is nothing to show, so the first step drops all the time left at
    // once and does not take 16 from the 3000.
    m_pManager->RenderSpecialSceneNotice(16);
    EXPECT_EQ(n.nLeft, 0) << "no animation, no time";
}

}  // namespace
