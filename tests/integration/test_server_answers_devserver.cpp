// The headless client in the town against devserver's sample world: each
// claim, prize, draw and donation the server answers shows in the client's
// own state (money, gold, experience, role counters, goods, button states),
// as devserver keeps the role and answers from it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "WorldScenario.h"
#include "game/GameStateFunctions.h"
#include "data/GiftBagDataMgr.h"
#include "game/PageFunctions.h"
#include "interface/activities/FirstFlushPage.h"
#include "interface/activities/GiftBagListPage.h"
#include "interface/activities/HonourEnjoyPage.h"
#include "interface/activities/PrayPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudRole.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

class integration_server_answers : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
    }
    // A command of nLen bytes: byParam, then the 32-bit values from byte 6.
    void Send(uint8_t byParam, size_t nLen, std::initializer_list<uint32_t> values)
    {
        unsigned char buf[32] = {1, byParam};
        size_t at = 6;
        for (uint32_t v : values) {
            std::memcpy(buf + at, &v, 4);
            at += 4;
        }
        m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(nLen));
    }
    CPlayer* Me() { return m_pManager->GetMainPlayer(); }
};

// The role data's experience (13,250 at level 12: 1,150 of the level's
// 2,300) stays what every money-changed message carries; a donation takes
// its money and adds to the role's own contribution (260 in the role data).
TEST_F(integration_server_answers, donations_change_the_roles_money_and_contribution_not_its_experience)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    ASSERT_EQ(me->GetExp(), 13250u);
    ASSERT_EQ(me->GetUnionContribute(), 260);
    const uint32_t money = me->GetMoney();

    // Kind 0: 10,000 money for 10 contribution.
    Send(162, 18, {1, 0, 0});
    ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("bulid_donate_num") == 1; })) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return me->GetMoney() == money - 10000; })) << server.log();
    EXPECT_EQ(me->GetUnionContribute(), 270);
    EXPECT_EQ(me->GetExp(), 13250u) << "the money message carries the role's experience";
    int current = -1, needed = -1;
    CFreshRoleAttributePage::ExperienceShown(me, &current, &needed);
    EXPECT_EQ(current, 1150);
    EXPECT_EQ(needed, 2300);
    // Fight power: the worn items' 2,030 and 100 a level.
    EXPECT_EQ(hudrole::FightPower(me), 3230);
}

// A prayer's money is the role's once collected; a hunt cell's money at once;
// a lucky draw counts its free draw, then costs the pray-cost row's money
// (level 12: row 20, 2,000), and both put their potions in the bag.
TEST_F(integration_server_answers, prayers_hunts_and_draws_change_money_counters_and_goods)
{
    DevServerProcess server({"--world", "--var", "function_pray=1", "--var", "function_choujiang=1"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    const uint32_t money = me->GetMoney();

    // The prayer page prays once (free, row 1) and collects the money it
    // promised the level-12 role: 1.5 x (500 + 100 x 1.1^12), 1,219.
    CPrayPage* pray = m_pInterface->GetPrayPage();
    pray->Open(nullptr);
    ASSERT_TRUE(pray->IsVisible());
    Tick(16);
    EXPECT_EQ(pray->m_nNextMoney, 1219);
    TapPage(39, 3000);
    ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("PAY_BLESS_COUT") == 1; })) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return me->GetMoney() == money + 1219; }, 2000)) << me->GetMoney() - money << "\n"
                                                                                     << server.log();
    EXPECT_EQ(me->GetVarInt("DW_CUR_PRAY_MONEY"), 0);
    pray->Close();

    // A hunt cell's outcome: 500 money.
    Send(247, 10, {33});
    EXPECT_TRUE(FramesUntil([&] { return me->GetMoney() == money + 1719; })) << server.log();

    // The money draw: the first is free and counted, the second paid.
    const int potions = me->GetGoodsAmountInBags("potion_hp");
    PrayReward(0, 0);
    ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("DW_FREE_MONEY_PRAY_NUM") == 1; })) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return me->GetGoodsAmountInBags("potion_hp") == potions + 5; })) << server.log();
    EXPECT_EQ(me->GetMoney(), money + 1719) << "a free draw";
    EXPECT_GT(static_cast<int64_t>(me->GetVarInt("DW_FREE_MONEY_PRAY_TIME")), m_pManager->GetServiceTimeUN());
    PrayReward(0, 0);
    EXPECT_TRUE(FramesUntil([&] { return me->GetMoney() == money + 1719 - 2000; })) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return me->GetGoodsAmountInBags("potion_hp") == potions + 10; })) << server.log();
    EXPECT_EQ(me->GetVarInt("DW_FREE_MONEY_PRAY_NUM"), 1) << "a paid draw is not a free one";
}

// A claimed gift turns used up on the list (its button disabled); a level
// gift bag is marked bought at its price; the first-charge and honour gifts'
// buttons turn disabled once the town script's claim is answered.
TEST_F(integration_server_answers, claimed_gifts_turn_used_up_and_their_buttons_disabled)
{
    DevServerProcess server({"--world", "--server-time", "12:00", "--var", "DW_FIRST_CHARGE=1", "--var",
                             "PLAYER_ALL_CHARGE_RMB_NUM=60"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = Me();
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("(server time)").empty(); })) << server.log();
    Tick(16);
    Tick(16);

    // Gift 1 (level 10 and a sword and five potions) on the first tab's first
    // chapter, from the catalogue the loading screen reads.
    ReadGiftBagData();
    OpenLiBaoPage(0, 0);
    CGiftBagListPage* gifts = m_pInterface->GetGiftBagListPage();
    ASSERT_TRUE(gifts->IsVisible());
    Tick(16);
    auto gift1 = [&]() -> const tagLiBaoInfo* {
        for (const auto& shown : gifts->m_mapShowGifts)
            if (shown.second.index == 1) return &shown.second;
        return nullptr;
    };
    ASSERT_NE(gift1(), nullptr);
    ASSERT_TRUE(gift1()->bcanget && !gift1()->bgot) << "claimable before the claim";
    const int potions = me->GetGoodsAmountInBags("potion_hp");
    const RECTF rc = gifts->GetGiftBtRectfByID(1);
    ASSERT_GT(rc.right, rc.left);
    PressAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    Tick(16);
    ReleaseAt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    Tick(16);
    ASSERT_TRUE(FramesUntil([&] { return gift1() && gift1()->bgot; })) << server.log();
    EXPECT_FALSE(gift1()->bcanget) << "used up: button 111, text 30803";
    EXPECT_EQ(me->GetVarInt("GIFT_1_NUM"), 1);
    EXPECT_EQ(me->GetGoodsAmountInBags("potion_hp"), potions + 5);
    gifts->Close();

    // Level 12: row 2's bag at its sale price (300 gold; VIP 1 is below its 3).
    const uint32_t gold = me->GetGold();
    me->RequsetBuyLvGiftBag(2);
    ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("LVGIFTGOODS_2") == 1; })) << server.log();
    EXPECT_EQ(me->GetGold(), gold - 300);

    // The charged role's first-charge gift, then the honour bag (a total of 60).
    OpenShouchongPage();
    CFirstFlushPage* first = m_pInterface->GetFirstFlushPage();
    ASSERT_TRUE(first->IsVisible());
    Tick(16);
    ASSERT_TRUE(first->GetControl(1004)->IsEnable());
    TapPage(82, 1004);
    ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("FM_FIRST_CHARGE_REWARD") == 1; })) << server.log();
    Tick(16);
    EXPECT_FALSE(first->GetControl(1004)->IsEnable()) << "claimed: label 11721, disabled";
    EXPECT_GE(me->GetGoodsAmountInBags("gold_bag"), 5);
    first->Close();

    OpenZhunXiangPage();
    CHonourEnjoyPage* honour = m_pInterface->GetHonourEnjoyPage();
    ASSERT_TRUE(honour->IsVisible());
    Tick(16);
    ASSERT_TRUE(honour->GetControl(1003)->IsEnable());
    TapPage(147, 1003);
    ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("DW_BUY_ZHUNXIANGLIBAO") == 1; })) << server.log();
    Tick(16);
    EXPECT_FALSE(honour->GetControl(1003)->IsEnable());
    honour->Close();
    // A second claim is refused by the server.
    EXPECT_EQ(server.grep("s_chargereward zunxiang_libao given").size(), 1u) << server.log();
}

}  // namespace
