// The dungeon 2001 fought by the auto-fight brain against devserver: the game
// core's scene entry, the server's drop list, commander and show list, the
// stage waves, and the scene-over report when the common page script hears
// of the win. Pinned game clock, seeded random source, real Lua.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstring>
#include <string>

#include "DevServerProcess.h"
#include "GameTestSupport.h"
#include "LuaInterface/ToLuaScript.h"
#include "data/zConfigDB.h"
#include "interface/Interface.h"
#include "interface/NewCreateRolePage.h"
#include "interface/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "platform/CCRandom.h"
#include "scene/AI.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

class MonsterFightScenario : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        vx::net::g_waitReconnectReponseState = false;
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(2);
        // The game's resources as the loading step makes them: tables, the
        // scene configuration and the global scripts.
        m_pManager->initResource();
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
        cc::random::Seed(2001);
    }
    void TearDown() override
    {
        if (CPlayer* me = m_pManager->GetMainPlayer()) me->StopAAI();
        versionupdate::SetLoginServerOverride("", 0);
        vx::time::SetTimeRadio(1.0f);
        m_pManager->m_nSlowKillStart = -1;
        m_pInterface->GetNewCreateRolePage()->CleanRoleInfo();
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
        GameTest::TearDown();
    }

    // The last entry of the common page script's battleresults list.
    std::string lastResult()
    {
        CToLuaScript* page = m_pManager->GetGlobalScript(2);
        if (!page) return "";
        lua_State* L = page->GetLuaState();
        lua_getglobal(L, "battleresults");
        std::string s;
        if (lua_istable(L, -1) && lua_objlen(L, -1) > 0) {
            lua_rawgeti(L, -1, static_cast<int>(lua_objlen(L, -1)));
            s = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return s;
    }
};

using integration_monster_fight = MonsterFightScenario;

}  // namespace

TEST_F(integration_monster_fight, auto_fight_clears_dungeon_2001)
{
    DevServerProcess server({"--fights"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; })) << server.log();
    unsigned char enter[10] = {1, 8};
    const uint32_t roleID = m_pInterface->GetNewCreateRolePage()->GetRoleInfo()[0].dwRoleID;
    std::memcpy(enter + 6, &roleID, 4);
    ASSERT_EQ(m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(enter), sizeof(enter)), 1);
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; }, 3000)) << server.log();

    // The dungeon through the game core's scene entry.
    EnterScene(2001, 0);
    ASSERT_TRUE(FramesUntil([&] {
        CScene* s = m_pManager->GetCurrentScene();
        return s && s->GetSceneID() == 2001 && s->GetIsSceneLoadFinish();
    }, 3000)) << server.log();
    CScene* dungeon = m_pManager->GetCurrentScene();
    ASSERT_TRUE(FramesUntil([&] { return dungeon->GetSingleSceneData().count(5) == 1; })) << server.log();
    EXPECT_EQ(dungeon->GetLiveStageMonsters(), 3) << "stage maximum 3";

    CPlayer* me = m_pManager->GetMainPlayer();
    me->SetSkillPos(0, 1001);
    me->SetMaxHP(100000000);
    me->SetHP(100000000);
    me->StartAAI(88);
    // The brain locks the nearest monster of the open stage. The player's
    // walk and the running skills' damage come with the player and combat
    // work; until then each monster the brain locks is finished by KillSelf,
    // the scene's own kill, a few frames after it was locked.
    bool bSecondStage = false;
    int nAttacked = 0;
    int nLockedFrames = 0;
    ASSERT_TRUE(FramesUntil([&] {
        bSecondStage = bSecondStage || dungeon->GetCurRefreshNum() == 1;
        me->SetHP(100000000);
        CShape* target = me->GetAAI().GetTarget();
        nLockedFrames = target && target->GetHP() > 0 ? nLockedFrames + 1 : 0;
        if (nLockedFrames > 5) {
            ++nAttacked;
            static_cast<CMonster*>(target)->KillSelf();
        }
        return lastResult() == "win:2001";
    }, 3000)) << "pending " << dungeon->IsResultPending() << " dealt " << dungeon->IsResultDealt() << " slow " << dungeon->m_bSlowMotion << " black " << dungeon->m_bBlack << " won " << dungeon->IsWon() << " last [" << lastResult() << "] stage " << dungeon->GetCurRefreshNum() << " remaining " << dungeon->GetRemainMonsters() << "\n"
               << server.log();
    EXPECT_GE(nAttacked, 8) << "every stage monster was locked by the brain";
    EXPECT_TRUE(bSecondStage) << "both stages were entered";
    EXPECT_EQ(dungeon->GetRemainMonsters(), 0);

    // The scene-over report once the result is dealt: 26 + 136 n bytes.
    dungeon->SetMsgState(0);
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("scene scene-over", 10); })) << server.log();
    const auto lines = server.grep("scene scene-over");
    ASSERT_FALSE(lines.empty());
    const std::string& line = lines.back();
    const size_t at = line.find("bytes ");
    ASSERT_NE(at, std::string::npos);
    const size_t nHex = line.size() - at - 6;
    EXPECT_EQ((nHex / 2 - 26) % 136, 0u) << line;
}
