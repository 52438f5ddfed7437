// The headless client against devserver's sample world with the fake clock:
// role list, role data, the town and the dungeon with its fight, and the
// scene-request throttle, checked on both ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "DevServerProcess.h"
#include "GameTestSupport.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "interface/hud/MainScenePage.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorcePage.h"
#include "interface/framework/Interface.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "net/ClientConnect.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "data/zConfigDB.h"
#include "scene/SceneConfigMgr.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

class SceneScenario : public WorldScenario {
protected:
    void TearDown() override
    {
        vx::time::SetTimeRadio(1.0f);
        m_pManager->m_nSlowKillStart = -1;
        WorldScenario::TearDown();
    }


    void LogIn(DevServerProcess& server) { ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log(); }

    // The loading page works frame by frame until the frame picks the play state.
    bool FinishLoading()
    {
        return FramesUntil([&] { return m_pManager->GetGameState() != E_WAITINGENTERSCENE; });
    }

    // From the town into dungeon 2001, loaded with its fight HUD shown.
    bool EnterTheDungeon()
    {
        EnterScene(2001, 0);
        return FramesUntil([&] {
            CScene* s = m_pManager->GetCurrentScene();
            return s && s->GetSceneID() == 2001 && s->GetIsSceneLoadFinish() &&
                   m_pInterface->GetMainScenePage()->IsVisible();
        }, 3000);
    }
};

// Named so that "ctest -R integration.scene" finds the scenario.
using integration_scene_world = SceneScenario;

}  // namespace

TEST_F(integration_scene_world, town_and_dungeon_fight)
{
    DevServerProcess server({"--fight"});
    ASSERT_TRUE(server.ok());
    vx::model::Manager* models = vx::model::Manager::GetInstance();
    ASSERT_EQ(models->Create(), 1);
    LogIn(server);

    // Role list: the sample role on the role page.
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; })) << server.log();
    CNewCreateRolePage* rolePage = m_pInterface->GetNewCreateRolePage();
    ASSERT_EQ(rolePage->GetRoleInfo().size(), 1u);
    EXPECT_STREQ(rolePage->GetRoleInfo()[0].szName, "Aster");
    EXPECT_EQ(rolePage->GetRoleInfo()[0].mapEquip.size(), 1u);

    // Enter game (role id at 6) -> role data -> show-player count and the town.
    ASSERT_EQ(SendEnterGame(), 1);
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_WAITINGENTERSCENE; })) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->GetID(), 7001u);
    ASSERT_NE(m_pManager->GetCurrentScene(), nullptr);
    EXPECT_EQ(m_pManager->GetCurrentScene()->GetSceneID(), 1000);
    EXPECT_TRUE(server.waitFor("scene players-shown "));
    EXPECT_TRUE(server.recorded("players-shown", WireHead(247) + WireU32(256) + WireU32(15)));
    EXPECT_TRUE(server.waitFor("scene request 1000 level 0"));
    EXPECT_TRUE(FramesUntil([&] { return server.waitFor("entered instance 100 type 1 hp 1000 mp 200", 10); }))
        << server.log();
    ASSERT_TRUE(FinishLoading()) << server.log();
    EXPECT_EQ(m_pManager->GetGameState(), E_MAINLOOP);

    // The dungeon: both monsters placed, then the fight.
    EnterScene(2001, 0);
    ASSERT_TRUE(FramesUntil([&] {
        CScene* s = m_pManager->GetCurrentScene();
        return s && s->GetSceneID() == 2001 && s->GetMonsterByID(2) != nullptr;
    })) << server.log();
    CScene* dungeon = m_pManager->GetCurrentScene();
    EXPECT_EQ(dungeon->GetSceneObjectID(), 101u);
    EXPECT_EQ(dungeon->GetMonsterByID(2)->GetMonsterID(), 102);
    // The monsters' models came with them; the missing-model stand-in was never needed.
    for (uint32_t id : {201u, 202u}) {
        ASSERT_NE(models->GetLoadedModel(id), nullptr) << id;
        EXPECT_EQ(models->GetLoadedModel(id)->m_nID, static_cast<int>(id));
    }
    EXPECT_EQ(models->GetLoadedModel(0), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return m_pInterface->GetScorePage()->m_nCardsSet > 0; })) << server.log();
    CMonster* killed = dungeon->GetMonsterByID(1);
    ASSERT_NE(killed, nullptr);
    EXPECT_EQ(killed->GetHP(), 0u);
    EXPECT_EQ(killed->GetActionQueue().front().strActionName, "d000");
    EXPECT_EQ(killed->GetActionQueue().back().strActionName, "c000");
    EXPECT_EQ(dungeon->GetDeadMonsters().count(1), 1u);
    EXPECT_FLOAT_EQ(dungeon->GetMaxPosX(), 35.0f);
    EXPECT_EQ(m_pInterface->GetScorePage()->m_nCardsSet, 8);
    // Entering the dungeon reports the vital values too (1/247 sub-id 95), once on entering and once when
    // the scene starts; the revival enters again and reports twice more.
    const char* kReport = "recovery hp-given 0 maxhp 1000 maxmp 200 hprec 12 mprec 4 missing 0";
    ASSERT_TRUE(FramesUntil([&] { return server.grep(kReport).size() >= 4; })) << server.log();
    // The defeat page that HP 0 opened closed itself on the revival.
    EXPECT_FALSE(m_pInterface->GetFailPage()->IsVisible());
    EXPECT_EQ(me->GetHP(), 1000u);
    EXPECT_EQ(server.grep(kReport).size(), 4u) << server.log();

    // Two requests with no reply between: the second never leaves the client.
    vx::time::SetTimeRadio(1.0f);
    g_sendRequestEnterSceneMsg = false;
    m_pManager->RequestEnterScene(1000, 0, 0, 1);
    vx::time::SetCurTime(vx::time::GetCurTime() + 3000);  // no frame, so no reply in between
    m_pManager->RequestEnterScene(1000, 0, 0, 1);
    ASSERT_TRUE(FramesUntil([&] { return server.grep("scene request").size() >= 3; }));
    for (int i = 0; i < 20; ++i) {
        Tick(16);
        usleep(1000);
    }
    EXPECT_EQ(server.grep("scene request").size(), 3u);
    for (const char* sent : {"recv game 1/63 ", "recv game 1/64 ", "recv game 1/8 ", "recv game 1/247 "}) {
        EXPECT_FALSE(server.grep(sent).empty()) << sent;
    }
    std::cout << "devserver command log:\n" << server.log();
}

// The fight HUD's potion in the dungeon: the heal reported to the server
// (1/247 sub-id 95) comes back as the role's heal, and its HP rises.
TEST_F(integration_scene_world, the_potion_raises_hp_in_the_dungeon)
{
    DevServerProcess server({"--world", "--var", "function_addhp_addmp=1"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    ASSERT_TRUE(EnterTheDungeon()) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    me->SetHP(me->GetFinalHP() / 4);
    const uint32_t hurt = me->GetHP();
    ASSERT_GT(hurt, 0u);
    TapPage(14, 8005);
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("potion heal hp 200 ", 10); })) << server.log();
    // The heal, not the slow recovery over time (a few points a second).
    EXPECT_TRUE(FramesUntil([&] { return me->GetHP() >= hurt + 200; }, 200))
        << "HP " << me->GetHP() << " from " << hurt << "\n" << server.log();
}

// The defeat page's revival in the dungeon: its button asks the server
// (notify "s_reliveEx"), whose revival (1/103) brings the role back with full
// HP and closes the page.
TEST_F(integration_scene_world, the_defeat_pages_revival_brings_the_role_back)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    ASSERT_TRUE(EnterTheDungeon()) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    me->SetHP(0);
    m_pManager->GetCurrentScene()->OnShapeDied(me, nullptr);
    CFailPage* fail = m_pInterface->GetFailPage();
    ASSERT_TRUE(fail->IsVisible());
    for (int i = 0; i < 3; ++i) Tick(16);
    TapPage(70, 2000);
    EXPECT_TRUE(FramesUntil([&] { return !fail->IsVisible() && me->GetHP() > 0; }, 300))
        << "HP " << me->GetHP() << "\n" << server.log();
    EXPECT_EQ(me->GetHP(), me->GetMaxHP());
    EXPECT_FALSE(server.grep("relive ").empty()) << server.log();
}
