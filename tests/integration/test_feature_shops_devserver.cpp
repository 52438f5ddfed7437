// The headless client in the town against devserver: the stamina page's
// request on opening and a purchase answered with the new variables, the
// exchange shop filled by the server's client call, the pick-up goods
// sent to the town, and the point shops and the black market answered and
// sold through devserver; a bought ring offered with its table's quality.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/items/PhysicalBuying.h"
#include "interface/items/QuickChangeEquip.h"
#include "interface/items/ShopConvertPage.h"
#include "interface/items/ShoppingBlackPage.h"
#include "interface/items/ShoppingLingPaiPage.h"
#include "interface/items/ShoppingScorePage.h"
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
    int Potions()
    {
        CGoods* g = m_pManager->GetMainPlayer()->GetGoodsByID("u-potion-1");
        return g ? static_cast<int>(g->GetGoodsCurNumber()) : -1;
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
    EXPECT_EQ(self->GetVarInt("VIT_POINT"), 110) << "the sample role's 50 and one purchase of 60";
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

TEST_F(integration_feature_shops, score_shop_sells_for_points_and_the_token_shop_is_refused)
{
    DevServerProcess server({"--world", "--refuse-token"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    CShoppingScorePage* score = m_pInterface->GetShoppingScorePage();
    OpenScoresShoppingPage(1, 0, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return score->IsVisible(); })) << server.log();
    EXPECT_EQ(self->GetVarInt("TOTALSCORES"), 2000);
    ASSERT_EQ(score->m_data.nCellsInUse, 6);
    EXPECT_TRUE(score->m_data.cells[2].SoldOut());
    const int before = Potions();
    ASSERT_GT(before, 0);
    // Five potions for 100 points: the points, the bag's stack and the offer's count come back.
    TapAt(score->BuyRect(0));
    ASSERT_TRUE(FramesUntil([&] { return score->m_data.cells[0].nSold == 1; })) << server.log();
    EXPECT_EQ(self->GetVarInt("TOTALSCORES"), 1900);
    EXPECT_EQ(Potions(), before + 5);
    EXPECT_EQ(server.grep("notify s_buygoodscostscore 11,1,0").size(), 1u) << server.log();
    score->Close();

    // The token shop's "totalnum" 5 is refused and told once.
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    OpenLingPaiShoppingPage(1, 0, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Prompted(160137); })) << server.log();
    EXPECT_FALSE(m_pInterface->GetShoppingLingPaiPage()->IsVisible());
    EXPECT_FALSE(server.grep("notify s_requestscoreshoppinginfo 1,0,2").empty()) << server.log();
}

TEST_F(integration_feature_shops, black_market_sells_for_money_and_points)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    // The bag's 残 reads the role's record before the market is asked.
    EXPECT_EQ(self->GetVarInt("FM_CANYE_POINT"), 300);
    self->SetLevel(30);
    CShoppingBlackPage* black = m_pInterface->GetShoppingBlackPage();
    OpenBlackShoppingPage(1, 0, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return black->IsVisible(); })) << server.log();
    ASSERT_EQ(black->m_nGoodsNum, 8);
    EXPECT_TRUE(black->GetControl(1006)->IsVisible()) << "eight offers scroll";
    EXPECT_EQ(black->m_nRefreshPrice, 20);
    EXPECT_EQ(self->GetVarInt("FM_CANYE_POINT"), 300);
    const uint32_t money = self->GetMoney();
    const int before = Potions();
    // Offer 31: five potions for 500 money.
    TapAt(black->BuyRect(0));
    ASSERT_TRUE(FramesUntil([&] { return black->m_nGoodsNum == 8 && black->m_vGoods[0].bSold; })) << server.log();
    EXPECT_EQ(self->GetMoney(), money - 500);
    EXPECT_EQ(Potions(), before + 5);
    // Offer 33: 120 of the 300 points.
    TapAt(black->BuyRect(2));
    ASSERT_TRUE(FramesUntil([&] { return black->m_nGoodsNum == 8 && black->m_vGoods[2].bSold; })) << server.log();
    EXPECT_EQ(self->GetVarInt("FM_CANYE_POINT"), 180);
    EXPECT_EQ(server.grep("notify s_buyblackgood").size(), 2u) << server.log();
}

TEST_F(integration_feature_shops, a_bought_ring_carries_its_tables_quality_and_its_kind_of_place_and_power)
{
    // Offer 34, the 龙纹戒 (ring_04: quality 4 in the goods table) for 80
    // gold: the new ring carries its table's quality (so an offer would name
    // it in black, not the grey of an unknown one) and its name; the table
    // has no position or power, so those of the ring the role wears: the bag's
    // description page opens for it, and the quick change prompt does not
    // offer a ring no better than the worn one.
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CShoppingBlackPage* black = m_pInterface->GetShoppingBlackPage();
    OpenBlackShoppingPage(1, 0, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return black->IsVisible() && black->m_nGoodsNum == 8; })) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    const int rings = me->GetGoodsAmountInBags("ring_04");
    TapAt(black->BuyRect(3));
    ASSERT_TRUE(FramesUntil([&] { return me->GetGoodsAmountInBags("ring_04") == rings + 1; })) << server.log();
    const CGoods* ring = nullptr;
    for (int slot = 0; slot < 256 && !ring; ++slot) {
        const CGoods* g = me->GetGoodsInBag(slot);
        if (g && std::string(g->GetUUID()).rfind("dev-ring_04-", 0) == 0) ring = g;
    }
    ASSERT_TRUE(ring) << server.log();
    EXPECT_EQ(ring->getEGP(EGP_QUALITY), 4u);
    EXPECT_EQ(ring->getEGP(EGP_PINZHI), 4u);
    const CGoods* worn = me->GetGoodsByID("u-worn-5");
    ASSERT_TRUE(worn) << "the sample role wears a 龙纹戒";
    EXPECT_NE(ring->GetGoodsNameID(), 0u);
    EXPECT_EQ(ring->GetGoodsNameID(), worn->GetGoodsNameID());
    EXPECT_EQ(ring->getEGP(EGP_EQUIPPOS), worn->getEGP(EGP_EQUIPPOS));
    EXPECT_EQ(ring->GetGoodsBasePower(), worn->GetGoodsBasePower());
    EXPECT_FALSE(m_pInterface->GetQuickChangeEquip()->IsVisible());
}

}  // namespace
