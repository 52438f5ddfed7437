// The headless client in the town against devserver: the world boss page's
// enter button follows the server time devserver reports; a confirmed boss
// summon is granted and enters the boss scene, or refused and the client asks
// for the boss data again; the trial entry page's team-list ask is answered
// with two teams, which open the team list page in its place. Pages are
// opened by the script functions, in UTC.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "DevServerProcess.h"
#include "game/GameServices.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/SummonBossPage.h"
#include "interface/dungeons/WorldBossPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/social/TeamListPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Player.h"
#include "WireBytes.h"
#include "WorldScenario.h"

namespace {

class integration_trial_boss_room : public WorldScenario {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        WorldScenario::SetUp();
    }
    void TearDown() override
    {
        m_pInterface->GetSummonBossPage()->Close();
        m_pInterface->GetWorldBossPage()->Close();
        m_pInterface->GetMsgBoxPage()->Close();
        WorldScenario::TearDown();
    }
    // Summons boss 1 from the page opened by the script and says yes.
    void SummonBossOne(CToLuaScript& script)
    {
        CPlayer* me = m_pManager->GetMainPlayer();
        me->SetLevel(30);
        me->GetPlayerProperty().gold = 1000;
        ASSERT_EQ(0, script.ExecuteString(
                         "OpenSummonBossPage('[{\"bossindex\":1,\"isopen\":1,\"haveboss\":0,\"bosslev\":30},"
                         "{\"bossindex\":2,\"isopen\":1,\"haveboss\":0,\"bosslev\":30}]')\n"));
        CSummonBossPage* summon = m_pInterface->GetSummonBossPage();
        ASSERT_TRUE(summon->IsVisible());
        TapPage(166, 2000);
        TapPage(166, 2006);
        CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
        ASSERT_TRUE(box->IsVisible());
        ASSERT_NE(box->m_pfnYes, nullptr);
        box->m_pfnYes(nullptr);
        box->Close();
    }
};

TEST_F(integration_trial_boss_room, world_boss_window_and_granted_summon)
{
    DevServerProcess server({"--world", "--server-time", "12:30"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    ASSERT_TRUE(FramesUntil([&] {
        const std::tm t = m_pManager->GetServiceTime();
        return t.tm_hour == 12 && t.tm_min == 30;
    })) << server.log();
    CToLuaScript script(true);
    ASSERT_EQ(0, script.ExecuteString("OpenWorldBossPage()\n"));
    CWorldBossPage* world = m_pInterface->GetWorldBossPage();
    ASSERT_TRUE(world->IsVisible());
    Frame();
    EXPECT_TRUE(world->GetControl(2006)->IsEnable()) << "12:30 is inside the first window";
    world->Close();

    SummonBossOne(script);
    EXPECT_TRUE(FramesUntil([&] {
        return server.recorded("summon-boss", WireHead(247) + WireU32(289) + WireU32(1) + WireU32(0) + WireU32(0));
    })) << server.log();
    // Granted: the client asks for the boss's scene (975 of worldbosslist.csv).
    EXPECT_TRUE(FramesUntil([&] { return !server.grep("campaign stage request 975").empty(); })) << server.log();
}

TEST_F(integration_trial_boss_room, refused_summon_asks_for_the_boss_data_again)
{
    DevServerProcess server({"--world", "--refuse-summon"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CToLuaScript script(true);
    SummonBossOne(script);
    EXPECT_TRUE(FramesUntil([&] { return !server.grep("notify_requestsummonbossdata").empty(); })) << server.log();
    EXPECT_TRUE(server.grep("campaign stage request 975").empty());
}

TEST_F(integration_trial_boss_room, team_list_answer_replaces_the_trial_page)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CToLuaScript script(true);
    ASSERT_EQ(0, script.ExecuteString("OpenBasicExercise(979)\n"));
    CBasicExercisePage* trial = m_pInterface->GetBasicExercisePage();
    ASSERT_TRUE(trial->IsVisible());
    TapPage(80, 3018);
    CTeamListPage* list = m_pInterface->GetTeamListPage();
    EXPECT_TRUE(FramesUntil([&] { return list->IsVisible(); })) << server.log();
    EXPECT_TRUE(server.recorded("team-list", WireHead(88) + WireU32(979) + WireU32(0))) << server.log();
    EXPECT_FALSE(trial->IsVisible());
    EXPECT_EQ(list->m_mapTeam.size(), 2u);
    list->ShowWindow(false);
}

}  // namespace
