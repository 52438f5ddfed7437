// The headless client in the town against devserver's mercenary answers:
// the hire-out page opened asks 1/105 and shows the two hired players, its
// history button brings nine records; the hire page's list (eleven players,
// two pages) and star list (four stars, the strongest first); the hireable
// list of six (--send-104, asked by the sample world's notify) keeps five.
// Tapping the fallen hired player pays its revive price and brings it back;
// collecting the income pays it into the role and zeroes it; the star list
// keeps the server's clock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "DevServerProcess.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "WorldScenario.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/generals/MercenaryPage1.h"
#include "interface/generals/MercenaryPage2.h"
#include "scene/OfflinePlayer.h"
#include "scene/Player.h"

namespace {

using integration_mercenary_pages = WorldScenario;

TEST_F(integration_mercenary_pages, hire_out_hire_and_star_lists_come_from_the_server)
{
    DevServerProcess server({"--world", "--send-104"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();

    CMercenaryListPage* list = m_pInterface->GetMercenaryListPage();
    list->Open();
    SendNotifyToServer("s_hirelist", "", 1);
    ASSERT_TRUE(FramesUntil([&] { return list->listReceived; })) << server.log();
    for (const auto& e : list->m_entry) ASSERT_NE(e.player, nullptr) << "five of six kept";
    list->Close();

    CMercenaryPage1* hireOut = m_pInterface->GetMercenaryPage1();
    hireOut->Open();
    ASSERT_TRUE(FramesUntil([&] { return hireOut->IsVisible() && hireOut->m_slot[1].player; })) << server.log();
    EXPECT_EQ(hireOut->m_slot[0].player->GetID(), 7701u);
    EXPECT_EQ(hireOut->m_slot[0].state, 1u);
    EXPECT_EQ(hireOut->m_slot[1].state, 2u) << "the second is fallen";
    EXPECT_EQ(hireOut->m_data.price, 500u);
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);

    // The income is collected (1/113): the role is paid, the page shows 0 and a
    // second tap is told there is nothing to collect.
    const uint32_t gold = me->GetGold();
    const uint32_t moneyBefore = me->GetMoney();
    ASSERT_GT(hireOut->m_data.goldIncome, 0u);
    const uint32_t goldIncome = hireOut->m_data.goldIncome, moneyIncome = hireOut->m_data.moneyIncome;
    TapPage(67, 2016);
    ASSERT_TRUE(FramesUntil([&] { return hireOut->m_data.goldIncome == 0 && hireOut->m_data.moneyIncome == 0; }))
        << server.log();
    EXPECT_TRUE(FramesUntil([&] { return me->GetGold() == gold + goldIncome; })) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return me->GetMoney() == moneyBefore + moneyIncome; })) << server.log();
    TapPage(67, 2016);
    EXPECT_EQ(server.grep("(hire income collected)").size(), 1u) << server.log();

    TapPage(67, 2017);
    ASSERT_TRUE(FramesUntil([&] { return hireOut->m_vRecord.size() == 9; })) << server.log();
    EXPECT_TRUE(server.grep("hire-history").size() >= 1u) << server.log();

    // The fallen one's slot: the revive request is answered (1/108), the
    // slot comes back to life and the money row shows the price taken.
    const uint32_t money = me->GetMoney();
    ASSERT_GE(money, hireOut->m_slot[1].revivePrice);
    TapPage(67, 3002);
    ASSERT_TRUE(FramesUntil([&] { return hireOut->m_slot[1].state == 1u; })) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return me->GetMoney() == money - hireOut->m_slot[1].revivePrice; }))
        << server.log();

    // The first slot's dismissal is answered (1/109): the slot empties.
    TapPage(67, 3011);
    ASSERT_TRUE(FramesUntil([&] { return hireOut->m_slot[0].player == nullptr; })) << server.log();
    EXPECT_EQ(server.grep("(mercenary dismissed)").size(), 1u) << server.log();

    CMercenaryPage2* hire = m_pInterface->GetMercenaryPage2();
    hire->Open(CMercenaryPage2::OPENPAGETYPE_HIRE);
    ASSERT_TRUE(FramesUntil([&] { return hire->m_list.size() == 11; })) << server.log();
    EXPECT_EQ(hire->LastPage(), 1);
    EXPECT_EQ(hire->m_list.front().goldPrice, 7) << "the highest gold price first";
    hire->Open(CMercenaryPage2::OPENPAGETYPE_STAR);
    ASSERT_TRUE(FramesUntil([&] { return !hire->m_row[3].star.name.empty(); })) << server.log();
    EXPECT_EQ(hire->m_row[0].star.power, 9000);
    EXPECT_EQ(hire->m_row[3].star.power, 1000);
    EXPECT_TRUE(hire->m_row[4].star.name.empty());
    // The plain world's clock is the machine's: the star list does not move it.
    EXPECT_LT(std::abs(gm::GetServiceTimeUN() - static_cast<int64_t>(std::time(nullptr))), 3600);
    hire->Close();
    hireOut->Close();
}

}  // namespace
