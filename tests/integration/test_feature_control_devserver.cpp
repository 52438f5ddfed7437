// The headless client in the town against devserver's feature messages: an
// activity announced, fetched with the 22-byte ask and stored; the open
// activity list; a prayer reward whose money flies to the info bar's bag
// button, seen in the drawn frames.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "GLTestContext.h"
#include "PageTap.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/PrayPage.h"
#include "interface/arena/TheArenaRewardPage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "net/ClientConnect.h"
#include "interface/framework/Interface.h"
#include "interface/hud/SimpleInfoPage.h"
#include "scene/Player.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxUIManager.h"

namespace {

using integration_feature_control = WorldScenario;

Rgba PixelAt(float x, float y)
{
    int px, py;
    DesignToWindowPixel(x, y, &px, &py);
    return GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
}

}  // namespace

TEST_F(integration_feature_control, activity_fetch_open_list_and_prayer_money_flight)
{
    DevServerProcess server({"--world", "--features"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();

    // Announced, asked for with the announce's 22 bytes (kind 2, id 12, length 0), stored.
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameNoticeTable().count(12) == 1; })) << server.log();
    const std::string ask = WireHead(247) + WireU32(274) + WireU32(2) + WireU32(12) + WireU32(0);
    EXPECT_TRUE(server.recorded("activity-ask", ask)) << server.log();
    const std::vector<std::string> asks = server.grep("activity ask seq");
    ASSERT_EQ(asks.size(), 1u) << "fetched once";
    EXPECT_EQ(asks[0].find("seq 0 "), std::string::npos) << "the ask carries the client's sequence";
    EXPECT_NE(asks[0].find("id 12 length 0"), std::string::npos) << asks[0];
    const tagActivityC& act = m_pManager->GetGameNoticeTable().at(12);
    EXPECT_EQ(act.nKind, 2);
    EXPECT_EQ(act.strText2, "Dragon hunt");
    EXPECT_EQ(act.strText1, "Beat the dragon before noon");
    EXPECT_EQ(act.nValue4, 1000);
    EXPECT_EQ(act.strText5, "Bring a friend");

    // The open list names 12 and 15.
    EXPECT_TRUE(IsActivityEnabled(12));
    EXPECT_TRUE(IsActivityEnabled(15));

    // The prayer reward: the page holds its entries; its two money entries
    // merge into one flight that ends at the bag button.
    ASSERT_TRUE(FramesUntil([&] { return !m_pInterface->GetPrayPage()->m_listReward.empty(); })) << server.log();
    const int bursts = m_pManager->m_nDropBursts;
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->m_bDropLaunched; }, 200)) << "no flight";
    ASSERT_EQ(m_pManager->m_vGoodsFlying.size(), 1u);
    EXPECT_EQ(m_pManager->m_vGoodsFlying[0].strName, "money");
    EXPECT_EQ(m_pManager->m_vGoodsFlying[0].nCount, 500);
    const RECTF bag = m_pInterface->GetSimpleInfoPage()->GetControl(1004)->m_rect;
    EXPECT_FLOAT_EQ(m_pManager->m_vDropTarget.x, (bag.left + bag.right) / 2.0f);
    EXPECT_FLOAT_EQ(m_pManager->m_vDropTarget.y, (bag.top + bag.bottom) / 2.0f);

    // Where the icon is drawn this frame differs from the same spot once it has flown on.
    const kmVec2 at = m_pManager->m_vGoodsFlying[0].vPos;
    Tick(16);
    const Rgba withIcon = PixelAt(at.x + 40.0f, at.y + 40.0f);
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->m_nDropBursts == bursts + 1; }, 200)) << "never reached the bag";
    EXPECT_FALSE(m_pManager->m_bDropLaunched);
    for (int i = 0; i < 5; ++i) Tick(16);
    const Rgba without = PixelAt(at.x + 40.0f, at.y + 40.0f);
    EXPECT_FALSE(GLTestContext::colorNear(withIcon, without, 8)) << "the money icon was drawn on its way";
}

TEST_F(integration_feature_control, stay_and_reward_messages_reach_their_pages)
{
    DevServerProcess server({"--world", "--feature-send",
                             "login-lock,purchase,code-result,daily-tasks,point-gift,arena-reward,res-update"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(FramesUntil([&] { return box->IsVisible() && box->GetType() == EMSG_YESNO; })) << server.log();

    // The unasked, short top-up answer confirms nothing.
    EXPECT_FALSE(m_pInterface->GetShoppingMallPage()->IsTopUpPending(1));
    const auto& daily = m_pManager->GetMainPlayer()->GetDailyTasks();
    ASSERT_EQ(daily.size(), 2u);
    EXPECT_EQ(daily.at(502)->star, 1);
    // No box was loaded (the daily page never opened): the reply marks none.
    EXPECT_FALSE(m_pInterface->GetDailyActivityPointPage()->IsGiftHaveGet(2));
    // The claim answer reached a hidden reward page: it marks no dan.
    EXPECT_FALSE(m_pInterface->GetTheArenaRewardPage()->m_bDanClaimed[2]);

    // The update box's no: the box closes and the game goes on, connected.
    EXPECT_EQ(box->m_pfnYes, &OnReturnVerstionUpdate);
    TapPage(10, 1003);
    for (int i = 0; i < 30; ++i) Tick(16);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(m_pManager->GetGameState(), E_MAINLOOP);
    EXPECT_TRUE(m_pManager->GetClientConnect()->IsConnected());
}
