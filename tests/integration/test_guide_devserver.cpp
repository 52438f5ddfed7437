// The headless client against devserver in the town with the sample guide
// step: the server sets the role variable and tells the town's scene script,
// whose step points at the info bar's bag; a tap outside shows notice 40667,
// a tap inside runs the common page's callback, whose notify devserver logs
// and answers with a gained item that flies into the bag, read back in pixels.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <string>

#include "ConsoleCapture.h"
#include "DevServerProcess.h"
#include "FingerTouch.h"
#include "GLTestContext.h"
#include "PageTap.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxUIManager.h"

namespace {

class GuideScenario : public WorldScenario {
protected:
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

    // The colour at the centre of the goods icon drawn alone on black.
    Rgba IconColour(unsigned int nImageSet, unsigned int nIcon)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_pManager->Begin2DRender();
        vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
        pUI->DrawIconBegin(nImageSet, false);
        pUI->DrawIcon(100.0f, 100.0f, 80.0f, 80.0f, 0xFFFFFFFFu, nIcon);
        pUI->DrawIconEnd();
        m_pManager->End2DRender();
        return PixelAt(140.0f, 140.0f);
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

    // Outside: the notice on the band, no call.
    CPromptPage* band = m_pInterface->GetPromptPage();
    const size_t before = band->m_listPrompt.size();
    FingerDown(1, 20.0f, 620.0f);
    Tick(16);
    FingerUp(1, 20.0f, 620.0f);
    Tick(16);
    ASSERT_EQ(band->m_listPrompt.size(), before + 1);
    EXPECT_NE(band->m_listPrompt.back().strText.find(vx::language::GetStringByID(40667)), std::string::npos);
    EXPECT_TRUE(server.grep("guide bag touched").empty());

    // Inside: the callback's notify reaches devserver, which answers with the item.
    const float cx = (bag.left + bag.right) / 2.0f, cy = (bag.top + bag.bottom) / 2.0f;
    FingerDown(1, cx, cy);
    Tick(16);
    FingerUp(1, cx, cy);
    Tick(16);
    ASSERT_TRUE(server.waitFor("guide bag touched bag")) << server.log();
    EXPECT_FALSE(m_pManager->NewGuide_IsReturn);

    // The drop flies from its row to the bag button with the goods' icon.
    ASSERT_TRUE(FramesUntil([&] { return !m_pManager->m_vGoodsFlying.empty(); }, 600)) << server.log();
    const GameManager::goodsDropOut drop = m_pManager->m_vGoodsFlying.front();
    EXPECT_EQ(drop.strName, "potion_hp");
    const Rgba icon = IconColour(static_cast<unsigned int>(drop.nImageSetID), static_cast<unsigned int>(drop.nIconID));
    Tick(1);
    ASSERT_FALSE(m_pManager->m_vGoodsFlying.empty());
    const kmVec2 row = m_pManager->m_vGoodsFlying.front().vPos;
    EXPECT_TRUE(Near(PixelAt(row.x + 40.0f, row.y + 40.0f), icon)) << "on its row";
    bool bSeenAtButton = false;
    for (int i = 0; i < 400 && !m_pManager->m_vGoodsFlying.empty(); ++i) {
        Tick(16);
        if (m_pManager->m_vGoodsFlying.empty()) break;
        const kmVec2 p = m_pManager->m_vGoodsFlying.front().vPos;
        if (p.y + 80.0f >= m_pManager->m_vDropTarget.y) {
            bSeenAtButton = bSeenAtButton || Near(PixelAt(p.x + 40.0f, p.y + 40.0f), icon);
        }
    }
    EXPECT_TRUE(bSeenAtButton) << "at the button";
}

}  // namespace
