// Skill scripts against devserver: in the shared dungeon 2002 the player's
// skill 104 runs the common skill script's hurt window, which reads its
// targets and chosen positions, marks the monster it hits with buffer 12,
// tells the peers ((1,226), 43 bytes, as devserver logs it) and leaves an
// effect on the monster that follows it. Real Lua, the game's global scripts.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "DevServerProcess.h"
#include "LuaEval.h"
#include "LuaInterface/ToLuaScript.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "net/ClientConnect.h"
#include "platform/CCRandom.h"
#include "scene/Buffer.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "scene/Skill.h"
#include "vxModel/vxModelManager.h"

namespace {

// The skill's last effect still alive (the mark the script left).
CEffect* LiveEffectOf(CSkill* skill)
{
    CEffect* effect = nullptr;
    for (const auto& c : skill->GetChildMap()) {
        if (c.second->GetType() == TYPE_EFFECT && !c.second->IsDelete()) effect = static_cast<CEffect*>(c.second);
    }
    return effect;
}

class CombatScriptDevServer : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        m_pManager->initResource();
        cc::random::Seed(104);
    }
    void TearDown() override
    {
        SceneConfigMgr::GetInstance()->Destroy();
        PathAStar::Clear();
        WorldScenario::TearDown();
        CleanObjGarbage(true);
    }

    // A global of the common skill script, as text.
    std::string Common(const std::string& expr)
    {
        CToLuaScript* common = m_pManager->GetGlobalScript(1);
        return common ? EvalLua(common->GetLuaState(), expr) : "no common skill script";
    }
};

TEST_F(CombatScriptDevServer, SkillScriptMarksItsTargetAndTellsThePeers)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(1, vx::model::Manager::GetInstance()->Create());
    ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
    ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));

    CScene* dungeon = CScene::CreateScene(2002);
    ASSERT_NE(nullptr, dungeon);
    m_pManager->SetCurrentScene(dungeon);
    CPlayer* me = new CPlayer();
    me->SetID(4242);
    me->SetPosXY(3.0f, -2.0f);
    me->SetDir(1.5707964f);
    me->SaveVarInt("PLAYER_HP", 1000);
    me->SaveVarInt("PLAYER_HIT", 100);
    me->SaveVarInt("PLAYER_ATTACK", 50);
    me->UpdatePlayerFinalProperty();
    me->SetHP(1000);
    m_pManager->SetMainPlayer(me);
    dungeon->AddObject(me);
    me->SetCamp(1);
    me->SetShapeRect(RECTF{2.5f, 3.5f, -2.0f, 0.0f});
    CMonster* target = new CMonster();
    target->SetID(1);
    target->SetPosXY(4.5f, -2.0f);
    target->SetMaxHP(100000);
    target->SetHP(100000);
    dungeon->AddObject(target);
    target->SetShapeRect(RECTF{4.0f, 5.0f, -2.0f, 0.0f});
    m_pManager->m_eGameState = E_MAINLOOP;
    dungeon->StartScene();
    dungeon->OnLoadingFinished();
    ASSERT_EQ(5, dungeon->GetSceneType()) << "shared: fight syncs go to the peers";

    me->SetSkillLevel(104, 1);
    ASSERT_TRUE(me->UseSkill(104)) << "skill 104";
    ASSERT_TRUE(FramesUntil([&] { return Common("#skillmarks") == "1"; }, 100)) << Common("#skillmarks");
    const std::string mark = Common("skillmarks[1]");
    // The monster, and the one position chosen in front of the player: its x
    // and middle y.
    EXPECT_EQ("2/1 at 4.5,-1.0 of 1", mark);

    // The buffer is on the monster, cast by the player; the mark sits on it
    // and moves with it while the skill runs.
    CBuffer* buffer = target->FindBuffer(12);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(me, buffer->GetShiFangShape());
    CSkill* skill = me->GetCurSkill();
    ASSERT_NE(nullptr, skill);
    CEffect* effect = LiveEffectOf(skill);
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(0, effect->GetEffectType()) << "fixed";
    target->SetPosXY(5.0f, -2.0f);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(5.0f, effect->GetPosX()) << "the mark follows its monster";

    // devserver's record of the relayed add: target kind 2, id 1, the plain
    // add (flag 0), buffer 12, scale 1 and zeros, as the script's line says.
    ASSERT_TRUE(server.waitFor("scene add-buffer")) << server.log();
    const auto lines = server.grep("scene add-buffer");
    ASSERT_EQ(1u, lines.size()) << server.log();
    const std::string want = WireHex(std::string("\x01\xE2", 2) + WireU32(0) + WireU32(2) + WireU32(1) +
                                     std::string(1, '\0') + WireU32(12) + WireF32(1.0f) + std::string(20, '\0'));
    const size_t at = lines[0].find("bytes ");
    ASSERT_NE(std::string::npos, at) << lines[0];
    EXPECT_EQ(want, lines[0].substr(at + 6)) << "43 bytes";
    EXPECT_EQ(86u, lines[0].size() - at - 6);
}

// In the dungeon 2001 (scene type 0) the same skill marks the server's
// monster in front of the player, its mark follows the monster, and nothing
// goes to the peers.
TEST_F(CombatScriptDevServer, InDungeon2001TheMarkStaysOnTheClient)
{
    DevServerProcess server({"--fights"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(1, vx::model::Manager::GetInstance()->Create());
    ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; }));
    ASSERT_EQ(1, SendEnterGame());
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; }, 3000)) << server.log();
    EnterScene(2001, 0);
    ASSERT_TRUE(FramesUntil([&] {
        CScene* s = m_pManager->GetCurrentScene();
        return s && s->GetSceneID() == 2001 && s->GetIsSceneLoadFinish();
    }, 3000)) << server.log();
    CScene* dungeon = m_pManager->GetCurrentScene();
    ASSERT_EQ(0, dungeon->GetSceneType());
    // The server's monster 1 (x 8).
    ASSERT_TRUE(FramesUntil([&] { return dungeon->GetChildObjectByTypeId(TYPE_MONSTER, 1) != nullptr; })) << server.log();
    CMonster* target = static_cast<CMonster*>(dungeon->GetChildObjectByTypeId(TYPE_MONSTER, 1));
    // The stage's other monsters come at the player from the right, and how
    // far they came depends on the frames the server's answers took: they
    // sleep through the strike, so that only monster 1 stands in front.
    for (uint32_t id = 2; id <= 16; ++id) {
        if (CGameObject* other = dungeon->GetChildObjectByTypeId(TYPE_MONSTER, id)) other->Sleep(60000);
    }
    CPlayer* me = m_pManager->GetMainPlayer();
    me->SaveVarInt("PLAYER_HIT", 100);
    me->UpdatePlayerFinalProperty();
    me->SetPosXY(target->GetPosX() - 1.5f, target->GetPosY());
    me->SetDir(1.5707964f);
    me->SetSkillLevel(104, 1);
    ASSERT_TRUE(me->UseSkill(104));
    ASSERT_TRUE(FramesUntil([&] { return Common("#skillmarks") != "0"; }, 100)) << server.log();
    const std::string marks = Common("table.concat(skillmarks, ';')");
    EXPECT_NE(std::string::npos, marks.find("2/1 at ")) << marks;
    ASSERT_NE(nullptr, target->FindBuffer(12)) << marks;
    EXPECT_EQ(me, target->FindBuffer(12)->GetShiFangShape());
    // The mark on the server's monster goes where the monster goes.
    CSkill* skill = me->GetCurSkill();
    ASSERT_NE(nullptr, skill);
    CEffect* effect = LiveEffectOf(skill);
    ASSERT_NE(nullptr, effect);
    const float before = effect->GetPosX();
    target->SetPosXY(target->GetPosX() + 0.5f, target->GetPosY());
    Frame();
    Frame();
    // The server's monster walks on by itself: the mark is at most a frame's step behind.
    EXPECT_GT(effect->GetPosX(), before + 0.3f) << "the mark jumped with its monster";
    EXPECT_NEAR(target->GetPosX(), effect->GetPosX(), 0.1f) << "the mark follows its monster";
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(server.grep("scene add-buffer").empty()) << "type 0 sends no fight syncs";
}

}  // namespace
