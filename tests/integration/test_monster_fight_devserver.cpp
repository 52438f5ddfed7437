// The dungeon 2001 fought by the auto-fight brain against devserver: the game
// core's scene entry, the server's drop list, commander and show list, the
// stage waves, the player's own skills killing what the brain locks, and the
// scene-over report when the common page script hears of the win. Pinned game
// clock, seeded random source, real Lua.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <string>

#include "DevServerProcess.h"
#include "FightScenario.h"
#include "LuaInterface/ToLuaScript.h"
#include "game/GameServices.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "platform/CCRandom.h"
#include "scene/AI.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "interface/generals/WuJiangPage.h"
#include "interface/hud/MainScenePage.h"

namespace {

using integration_monster_fight = MonsterFightScenario;

}  // namespace

TEST_F(integration_monster_fight, auto_fight_clears_dungeon_2001)
{
    DevServerProcess server({"--fights"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterLoadedScene(server, 2001));
    CScene* dungeon = m_pManager->GetCurrentScene();
    ASSERT_TRUE(FramesUntil([&] { return dungeon->GetSingleSceneData().count(5) == 1; })) << server.log();
    EXPECT_EQ(dungeon->GetLiveStageMonsters(), 3) << "stage maximum 3";

    CPlayer* me = m_pManager->GetMainPlayer();
    // The role's fighting general (general 1 of the role data, state 1) came
    // along: a body of the player's camp built from the general's values.
    CPlayer* general = dungeon->getFightWuJiang();
    ASSERT_NE(general, nullptr) << server.log();
    EXPECT_EQ(general->GetParent(), dungeon);
    EXPECT_TRUE(general->IsGeneralBody());
    EXPECT_EQ(general->GetCamp(), me->GetCamp());
    EXPECT_EQ(general->GetLevel(), 10);
    EXPECT_GT(general->GetHP(), 0u);
    EXPECT_TRUE(general->CheckSkill(1001) && general->CheckSkill(1002)) << "the general's own skills";
    EXPECT_TRUE(m_pInterface->GetWuJiangPage()->IsVisible()) << "the general panel";
    StartStriking();
    // The brain locks the nearest monster of the open stage, walks the player
    // to it and uses the player's skills; the skills' hurt windows take the
    // monsters' HP until they die. Nothing else touches a monster's HP.
    bool bSecondStage = false;
    std::set<uint32_t> hurt, killed;
    ASSERT_TRUE(FramesUntil([&] {
        bSecondStage = bSecondStage || dungeon->GetCurRefreshNum() == 1;
        me->SetHP(100000000);
        for (const auto& e : dungeon->GetChildMap()) {
            if (e.second->GetType() != TYPE_MONSTER || e.second->IsDelete()) continue;
            CMonster* m = static_cast<CMonster*>(e.second);
            if (m->GetHP() < m->GetMaxHP()) hurt.insert(m->GetID());
            if (m->GetHP() == 0) killed.insert(m->GetID());
        }
        return lastResult() == "win:2001";
    }, 3000)) << "pending " << dungeon->IsResultPending() << " dealt " << dungeon->IsResultDealt() << " won "
               << dungeon->IsWon() << " last [" << lastResult() << "] stage " << dungeon->GetCurRefreshNum()
               << " remaining " << dungeon->GetRemainMonsters() << " killed " << killed.size() << "\n"
               << server.log();
    EXPECT_GE(killed.size(), 8u) << "every stage monster fell to the player's skills";
    // Every monster that fell was hurt first; the win may come while the
    // player's strike has hurt one more that still stands (see below).
    for (uint32_t id : killed) EXPECT_EQ(hurt.count(id), 1u) << id;
    EXPECT_LE(hurt.size(), killed.size() + 1);
    EXPECT_TRUE(bSecondStage) << "both stages were entered";
    // The last stage also ends when its key monsters are down, so which
    // monster falls last (the order follows the server's answers) may leave
    // one that is not a key monster standing: the count is not checked.
    // Each death the client reported (1,28) names the player as the killer (id, kind 1).
    const std::string killer = WireHex(WireU32(me->GetID()) + WireU32(1));
    ASSERT_TRUE(FramesUntil([&] { return server.grep("scene death-report").size() >= killed.size(); }))
        << server.log();
    const auto deaths = server.grep("scene death-report");
    for (const std::string& line : deaths) {
        const size_t at = line.find("bytes ");
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_EQ(line.substr(at + 6 + 2 * 18, 16), killer) << line;
    }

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

// The shared dungeon 2002: devserver shows the go sign once the client has
// loaded it; the auto-fight brain, finding no enemy, walks on; the player's
// move to the stage's end brings the next stage, which takes the sign away
// and opens the scene to the right.
TEST_F(integration_monster_fight, go_sign_walks_auto_fight_to_the_next_stage_of_a_shared_dungeon)
{
    DevServerProcess server({"--fights"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterLoadedScene(server, 2002));
    CScene* dungeon = m_pManager->GetCurrentScene();
    EXPECT_NE(dungeon->GetSceneType(), 0) << "shared";
    CMainScenePage* fight = m_pInterface->GetMainScenePage();
    ASSERT_TRUE(FramesUntil([&] { return fight->InShowGoState() == 1; })) << server.log();
    EXPECT_TRUE(fight->IsVisible()) << "the fight page shows the go sign";
    EXPECT_FLOAT_EQ(dungeon->GetMaxPosX(), 20.0f);

    CPlayer* me = m_pManager->GetMainPlayer();
    const float fStart = me->GetPosX();
    me->StartAAI(88);
    ASSERT_TRUE(FramesUntil([&] { return dungeon->GetNextMinPosX() == 20.0f; }, 3000))
        << "at x " << me->GetPosX() << " from " << fStart << "\n" << server.log();
    EXPECT_GE(me->GetPosX(), fStart + 5.0f) << "walked on to the stage's end";
    EXPECT_FLOAT_EQ(dungeon->GetMaxPosX(), 35.0f);
    EXPECT_EQ(fight->InShowGoState(), 0);
    // devserver logs the stage after sending it: its line may follow a frame later.
    EXPECT_TRUE(FramesUntil([&] { return !server.grep("(next stage)").empty(); }, 200)) << server.log();
    EXPECT_EQ(server.grep("(next stage)").size(), 1u) << server.log();
}

// The combo counter of a fight does not follow the player out of it: the
// player's hits in the dungeon count a combo, which the way back to town
// clears at once, so that the town never draws it (it would otherwise stand
// until four seconds after the last hit).
TEST_F(integration_monster_fight, the_combo_of_a_fight_is_cleared_as_the_player_leaves_it)
{
    DevServerProcess server({"--fights"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterLoadedScene(server, 2001));
    CPlayer* me = StartStriking();
    ASSERT_TRUE(FramesUntil([&] {
        me->SetHP(100000000);
        return me->GetBatterNumber() >= 2;
    }, 3000)) << server.log();
    me->StopAAI();

    ReturnToMainLoopGame();
    // The server's answer brings the town scene: the combo is gone from then on.
    ASSERT_TRUE(FramesUntil([&] {
        CScene* s = m_pManager->GetCurrentScene();
        return s && s->GetSceneID() == 1000;
    }, 3000)) << server.log();
    EXPECT_EQ(me->GetBatterNumber(), 0) << "cleared as the fight is left";
    ASSERT_TRUE(FramesUntil([&] {
        CScene* s = m_pManager->GetCurrentScene();
        return s && s->GetSceneID() == 1000 && s->GetIsSceneLoadFinish();
    }, 3000)) << server.log();
    EXPECT_EQ(me->GetBatterNumber(), 0) << "none in the town";
}
