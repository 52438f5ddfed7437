// The headless client against devserver in the town with the sample guide
// step: the server sets the role variable and tells the town's scene script,
// whose step points at the info bar's bag. Finger taps go through SDL: one
// outside the bag shows the hint on the band, one inside runs the step's
// callback in the common page script, which sends the notify devserver logs;
// devserver answers with a gained item that flies into the bag, read back in
// pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ConsoleCapture.h"
#include "DevServerProcess.h"
#include "FingerTouch.h"
#include "game/GameManager.h"
#include "GLTestContext.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "PageTap.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxUIManager.h"
#include "WorldScenario.h"

namespace {

class GuideScenario : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        // The global scripts (the common page's guide callbacks) as the loading step makes them.
        m_pManager->initResource();
    }
    void TearDown() override
    {
        m_pManager->NewGuide_EndGuideState();
        m_pManager->NewGuide_IndicateRect = RECTF{0, 0, 0, 0};
        m_pManager->m_vGoodsDropOut.clear();
        m_pManager->m_vGoodsFlying.clear();
        m_pManager->m_bDropLaunched = m_pManager->m_bDropTimeMarked = false;
        WorldScenario::TearDown();
    }

    static Rgba PixelAt(float x, float y)
    {
        int px, py;
        DesignToWindowPixel(x, y, &px, &py);
        return GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
    }

    static bool Near(const Rgba& a, const Rgba& b)
    {
        return std::abs(int(a.r) - int(b.r)) < 12 && std::abs(int(a.g) - int(b.g)) < 12 &&
               std::abs(int(a.b) - int(b.b)) < 12;
    }
};

using integration_guide = GuideScenario;

TEST_F(integration_guide, bag_guide_step_runs_its_callback_and_the_reward_flies_into_the_bag)
{
    DevServerProcess server({"--world", "--guide-bag"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ::testing::AssertionResult entered = ::testing::AssertionSuccess();
    CaptureConsole([&] { entered = EnterTheTown(server.loginPort()); });
    ASSERT_TRUE(entered) << server.log();

    // The server's notify starts the step on the bag.
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->NewGuide_GuideFlag; }, 2000)) << server.log();
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    ASSERT_TRUE(bar->IsVisible());
    RECTF bag{0, 0, 0, 0};
    bar->GetControl(1004)->GetRect(&bag);
    EXPECT_EQ(bag.left, m_pManager->NewGuide_IndicateRect.left);
    EXPECT_EQ(bag.top, m_pManager->NewGuide_IndicateRect.top);
    EXPECT_EQ(m_pManager->NewGuide_RcallFunction, "guide_touchbag");
    EXPECT_EQ(m_pManager->GetMainPlayer()->GetVarInt("GUIDE_BAG"), 1);

    // Fingers on the screen, through the view, the game layer and the UI manager.
    const auto tap = [&](float x, float y) {
        FingerDown(1, x, y);
        Tick(16);
        FingerUp(1, x, y);
        Tick(16);
    };
    // The shipped texts, as the update page loads them once the resources are current.
    vx::language::Init("EngineConfig");
    const char* pszHint = vx::language::GetStringByID(40667);
    ASSERT_TRUE(pszHint && *pszHint);
    CPromptPage* band = m_pInterface->GetPromptPage();
    const auto bandHolds = [&](const std::string& text) {
        for (const CPromptPage::PROMPT1& p : band->m_listPrompt) {
            if (p.strText.find(text) != std::string::npos) return true;
        }
        return false;
    };
    ASSERT_TRUE(FramesUntil([&] { return !m_pManager->NewGuide_IsBegin && !m_pManager->IsGodGirlCaptionFading(); },
                            400))
        << "the step's opening and the girl's caption end";
    band->Addpromptclear();
    ASSERT_FALSE(bandHolds(pszHint));

    // A tap outside the bag: the hint on the band, no callback.
    const float outX = 480.0f, outY = 240.0f;
    tap(outX, outY);
    EXPECT_TRUE(bandHolds(pszHint)) << "40667 on the band";
    EXPECT_TRUE(band->IsVisible());
    EXPECT_TRUE(m_pManager->NewGuide_GuideFlag) << "the step still waits";
    for (int i = 0; i < 20; ++i) Tick(16);
    EXPECT_TRUE(server.grep("guide bag touched").empty()) << server.log();

    // A tap inside the bag runs the step's callback, whose notify devserver logs.
    tap((bag.left + bag.right) / 2.0f, (bag.top + bag.bottom) / 2.0f);
    ASSERT_TRUE(server.waitFor("guide bag touched bag")) << server.log();

    // The drop flies from its row to the bag button with the goods' icon.
    ASSERT_TRUE(FramesUntil([&] { return !m_pManager->m_vGoodsFlying.empty(); }, 600)) << server.log();
    const GameManager::goodsDropOut drop = m_pManager->m_vGoodsFlying.front();
    EXPECT_EQ(drop.strName, "potion_hp");
    Tick(1);
    ASSERT_FALSE(m_pManager->m_vGoodsFlying.empty());
    const kmVec2 row = m_pManager->m_vGoodsFlying.front().vPos;
    const Rgba onRow = PixelAt(row.x + 40.0f, row.y + 40.0f);
    kmVec2 last = row;
    Rgba atButton{0, 0, 0, 0};
    for (int i = 0; i < 400 && !m_pManager->m_vGoodsFlying.empty(); ++i) {
        Tick(16);
        if (m_pManager->m_vGoodsFlying.empty()) break;
        last = m_pManager->m_vGoodsFlying.front().vPos;
        atButton = PixelAt(last.x + 40.0f, last.y + 40.0f);
    }
    ASSERT_TRUE(m_pManager->m_vGoodsFlying.empty()) << "the flight ends at the bag button";
    EXPECT_GE(last.y + 80.0f, m_pManager->m_vDropTarget.y - 16.0f) << "the last drawn place is at the button";
    // Once the drop is gone the same pixels show what lies under it again.
    for (int i = 0; i < 5; ++i) Tick(16);
    EXPECT_FALSE(Near(onRow, PixelAt(row.x + 40.0f, row.y + 40.0f))) << "the icon on its row";
    EXPECT_FALSE(Near(atButton, PixelAt(last.x + 40.0f, last.y + 40.0f))) << "the icon at the button";
}

}  // namespace
