// The headless client in the town against devserver: the stamina page's
// request on opening and a purchase answered with the new variables, the
// exchange shop filled by the server's client call, and the pick-up goods
// sent to the town.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/items/PhysicalBuying.h"
#include "interface/items/ShopConvertPage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

class integration_feature_shops : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
    }
};

TEST_F(integration_feature_shops, stamina_page_asks_and_buys)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    self->GetPlayerProperty().gold = 1000;
    self->SaveVarInt("VIT_POINT", 10);
    self->SaveVarInt("TODAY_BUY", 0);
    CPhysicalBuying* page = m_pInterface->GetPhysicalBuying();
    page->Open(0, 0);
    ASSERT_TRUE(page->IsVisible());
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("server-time", WireHead(117) + WireU32(0)); }))
        << server.log();
    Frame();
    TapPage(141, 2000);
    EXPECT_FALSE(page->IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return self->GetVarInt("TODAY_BUY") == 1; })) << server.log();
    EXPECT_EQ(self->GetVarInt("VIT_POINT"), 105) << "the sample role's 45 and one purchase of 60";
    EXPECT_FALSE(server.grep("notify s_VITbuy 0,0,0").empty()) << server.log();
}

TEST_F(integration_feature_shops, exchange_offers_open_the_page)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CShopConvertPage* page = m_pInterface->GetShopConvertPage();
    OpenShopConvertPage();
    ASSERT_TRUE(FramesUntil([&] { return page->IsVisible(); })) << server.log();
    ASSERT_EQ(page->m_vGoods.size(), 3u);
    EXPECT_EQ(page->m_vGoods[1].strOrgName, "sword_03");
    EXPECT_EQ(page->m_vGoods[1].nUnitCost, 5);
}

TEST_F(integration_feature_shops, pickups_reach_the_list_in_town)
{
    DevServerProcess server({"--world", "--pickups", "2"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    ASSERT_TRUE(FramesUntil([&] { return self->GetPickUPGoodsNumber() == 2; })) << server.log();
    EXPECT_STREQ(self->GetPickUPGoods(1)->GetUUID(), "pick-2");
}

}  // namespace
