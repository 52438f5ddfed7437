// Scripts steering the world against devserver: dungeon 2001's hard level is
// run by its scene script (the first wave it brings, the monsters of its own
// AI script finding, walking up to and striking the player, the elite's
// common AI, the kill of the rest, the reported win and the settled score),
// and the town's scene script places its guide NPC and turns it. Pinned game
// clock, seeded random source, real Lua.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "DevServerProcess.h"
#include "FightScenario.h"
#include "LuaEval.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

using integration_scene_script_fight = MonsterFightScenario;

std::string EvalIn(CGameObject* pObject, const std::string& expr)
{
    CToLuaScript* pScript = pObject ? pObject->GetLuaScript() : nullptr;
    return pScript ? EvalLua(pScript->GetLuaState(), expr) : "no script";
}

// The bytes of a devserver "scene WHAT ... bytes HEX" record.
std::string RecordedHex(const std::string& line)
{
    const size_t at = line.find("bytes ");
    return at == std::string::npos ? "" : line.substr(at + 6);
}

uint32_t HexU32(const std::string& hex, size_t byteOffset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = v << 8 | static_cast<uint32_t>(std::strtoul(hex.substr(2 * (byteOffset + i), 2).c_str(), nullptr, 16));
    }
    return v;
}

}  // namespace

TEST_F(integration_scene_script_fight, the_scene_script_runs_the_hard_dungeon_with_its_monster_scripts)
{
    DevServerProcess server({"--fights"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterLoadedScene(server, 2001, 1));
    CScene* dungeon = m_pManager->GetCurrentScene();
    EXPECT_EQ(1u, dungeon->GetSceneLevel()) << "hard";
    // The scene script brought the stage's first wave: the stage maximum of 3.
    EXPECT_EQ("CreateMonsterByStage(0,3)", EvalIn(dungeon, "FightLog()"));
    CMonster* scripted[2] = {dungeon->GetMonsterByID(1), dungeon->GetMonsterByID(2)};
    CMonster* elite = dungeon->GetMonsterByID(3);
    for (CMonster* m : scripted) {
        ASSERT_NE(nullptr, m);
        EXPECT_EQ(321, m->GetOrigID());
        EXPECT_EQ("CMonster", EvalIn(m, "tolua.type(this)")) << "its own AI script sees it as this";
        EXPECT_EQ("1", EvalIn(m, "thiscalls.Start"));
    }
    ASSERT_NE(nullptr, elite);
    EXPECT_TRUE(elite->IsCommonAI());

    // The player only stands; the monsters come to it.
    CPlayer* me = m_pManager->GetMainPlayer();
    me->SetMaxHP(100000000);
    me->SetHP(100000000);
    const float fStart[2] = {scripted[0]->GetPosX(), scripted[1]->GetPosX()};
    ASSERT_TRUE(FramesUntil([&] {
        me->SetHP(100000000);
        return lastResult() == "win:2001";
    }, 3000)) << "fight log [" << EvalIn(dungeon, "FightLog()") << "] last [" << lastResult() << "]\n"
               << server.log();

    // Each scripted monster found the player, walked toward it and struck.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        CMonster* m = scripted[i];
        EXPECT_EQ("true", EvalIn(m, "thiscalls.GetFirstEnemy >= 1"));
        EXPECT_EQ("true", EvalIn(m, "thiscalls.MoveStep >= 1"));
        EXPECT_EQ("true", EvalIn(m, "thiscalls.UseSkill >= 1"));
        EXPECT_LT(m->GetPosX(), fStart[i]) << "walked left toward the player";
        EXPECT_EQ(0u, m->GetHP()) << "killed by the scene script";
    }
    // The elite ran the common AI of type 7 in the shared AI script.
    CToLuaScript* commonAI = m_pManager->GetGlobalScript(3);
    ASSERT_NE(nullptr, commonAI);
    EXPECT_EQ("1", EvalLua(commonAI->GetLuaState(), "aicalls.Start_7"));
    EXPECT_EQ("true", EvalLua(commonAI->GetLuaState(), "aicalls.Update_7 >= 1"));
    EXPECT_EQ(0u, elite->GetHP());

    // The scene script's steps: the wave, both strikes counted, the kill of the
    // three, each death heard, the win reported, the score settled.
    EXPECT_EQ("CreateMonsterByStage(0,3) aiskills(2) OnMonsterDie(1) OnMonsterDie(2) OnMonsterDie(3) "
              "KillAllMonster SetMsgState(0) YanWuClearing(150)",
              EvalIn(dungeon, "FightLog()"));
    EXPECT_EQ(2, dungeon->GetScriptValue("aiskills"));

    // The settlement as devserver got it (ext 403, 22 bytes): the drill page's
    // value (none entered: 0), the script's score capped at 100, 0.
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("scene drill-result").empty(); })) << server.log();
    ASSERT_EQ(1u, server.grep("scene drill-result").size()) << server.log();
    const std::string drillLine = server.grep("scene drill-result").back();
    EXPECT_NE(std::string::npos, drillLine.find(" scene 2001 ")) << drillLine;
    const std::string drill = RecordedHex(drillLine);
    ASSERT_EQ(2u * 22, drill.size()) << drill;
    EXPECT_EQ(403u, HexU32(drill, 6));
    EXPECT_EQ(0u, HexU32(drill, 10));
    const int scored = std::atoi(EvalIn(dungeon, "string.match(FightLog(), 'YanWuClearing%((%d+)%)')").c_str());
    EXPECT_EQ(150, scored);
    EXPECT_EQ(static_cast<uint32_t>(std::min(scored, 100)), HexU32(drill, 14)) << "the script's score, capped";
    EXPECT_EQ(0u, HexU32(drill, 18));

    // devserver heard each death (1,28) and the scene-over report (ext 94):
    // 26 + 136 n bytes, result 0.
    ASSERT_TRUE(FramesUntil([&] { return server.grep("scene death-report").size() >= 3; })) << server.log();
    for (const std::string& line : server.grep("scene death-report")) {
        const std::string hex = RecordedHex(line);
        ASSERT_GE(hex.size(), 2u * 18) << line;
        const uint32_t dead = HexU32(hex, 10);
        EXPECT_TRUE(dead >= 1 && dead <= 3) << line;
    }
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("scene scene-over").empty(); })) << server.log();
    const std::string report = RecordedHex(server.grep("scene scene-over").back());
    ASSERT_GE(report.size(), 2u * 26);
    EXPECT_EQ(0u, (report.size() / 2 - 26) % 136) << report;
    EXPECT_EQ((report.size() / 2 - 26) / 136, HexU32(report, 18)) << "n items";
    EXPECT_EQ(0u, HexU32(report, 14)) << "FIGHT_WIN";
}

// The town's scene script places the guide NPC and, once loaded, turns it to 90 degrees.
TEST_F(integration_scene_script_fight, the_town_script_places_and_turns_its_npc)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterLoadedScene(server, 1000));
    CScene* town = m_pManager->GetCurrentScene();
    CMonster* npc = town->GetMonsterByID(1001);
    ASSERT_NE(nullptr, npc);
    EXPECT_EQ(npc, town->FindNpcByOriname("N_town_guide"));
    EXPECT_EQ(320, npc->GetOrigID());
    EXPECT_EQ(TYPE_MONSTER_NPC, npc->GetMonsterType());
    EXPECT_NEAR(90.0f, npc->GetDirAngle(), 1e-3f);
    EXPECT_EQ("CreateTownNpc(N_town_guide) TurnTownNpc(90)", EvalIn(town, "NpcLog()"));
}
