// The headless client in devserver's town with the idle fight on: the fight's
// panel opens on the server's start and its stop goes out as mode 2, answered
// with the fight's end and its result; the
// script global walks the role to the town's mine, the start goes out while
// the mining page is hidden and devserver's answer opens it, its reward
// messages arrive once a second and the stop is answered; the partner page's
// member list comes back with five members.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "game/PageFunctions.h"
#include "interface/dungeons/GuaJiPage.h"
#include "interface/dungeons/MiningPage1.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/generals/PartnerSystemPage.h"
#include "interface/results/ComResultPage.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxModel/vxModelManager.h"

namespace {

using IdleMiningScenario = WorldScenario;

TEST_F(IdleMiningScenario, IdleFightStopMiningAndPartnerMembersAgainstDevserver)
{
    DevServerProcess server({"--world", "--idle-fight"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);

    // The idle fight starts once the town has loaded.
    CGuaJiPage* guaji = m_pInterface->GetGuaJiPage();
    ASSERT_TRUE(FramesUntil([&] { return guaji->IsVisible(); })) << server.log();
    EXPECT_EQ(guaji->m_nValue1, 600);
    EXPECT_EQ(me->InGuaJi(), 1);
    StopGuajiYes(nullptr);
    std::string stop(30, '\0');
    stop[0] = 1;
    stop[1] = static_cast<char>(247);
    WirePut32(stop, 6, 277);
    WirePut32(stop, 10, 2);
    ASSERT_TRUE(FramesUntil([&] { return server.recorded("idle-fight", stop); })) << server.log();
    // devserver ends the fight: the panel closes and the result pops up.
    ASSERT_TRUE(FramesUntil([&] { return !guaji->IsVisible() && me->InGuaJi() == 0; })) << server.log();
    CComResultPage* result = m_pInterface->GetComResultPage();
    ASSERT_TRUE(FramesUntil([&] { return result->IsVisible(); })) << server.log();
    TapPage(1, 5000);
    ASSERT_FALSE(result->IsVisible());

    // The town's sample mine: the walk, the start while the page is hidden, the answer.
    CMonster* mine = m_pManager->GetCurrentScene()->GetMonsterByID(1003);
    ASSERT_NE(mine, nullptr) << "the town script places the mine";
    CMiningPage1* mining = m_pInterface->GetMiningPage1();
    RequestMiningInfo(1003);
    ASSERT_TRUE(mining->m_bWalking);
    std::string begin(18, '\0');
    begin[0] = 1;
    begin[1] = 127;
    WirePut32(begin, 6, 1003);
    ASSERT_TRUE(FramesUntil([&] { return server.recorded("begin-mining", begin); }, 3000)) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return mining->IsVisible(); })) << server.log();
    EXPECT_EQ(mining->m_dwMineID, 1003u);
    EXPECT_TRUE(me->GetIsMining());
    ASSERT_TRUE(FramesUntil([&] { return mining->m_listReward.size() >= 2; }, 5000)) << server.log();

    std::string stopMining(14, '\0');
    stopMining[0] = 1;
    stopMining[1] = static_cast<char>(132);
    WirePut32(stopMining, 6, 1003);
    TapPage(86, 2001);
    ASSERT_TRUE(FramesUntil([&] { return server.recorded("stop-mining", stopMining); })) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return !mining->IsVisible(); })) << server.log();
    EXPECT_FALSE(me->GetIsMining());

    // The partner page's member list: five members besides the role.
    CPartnerSystemPage* partner = m_pInterface->GetPartnerSystemPage();
    partner->Open(m_pManager->GetCurrentScene()->GetSceneID(), 0, 0, CNewSceneSelectPage::PAGEOPENFROM_MAP);
    ASSERT_TRUE(FramesUntil([&] { return partner->IsVisible(); })) << server.log();
    EXPECT_EQ(partner->m_vPartners.size(), 5u);
    partner->CloseKept();
}

}  // namespace
