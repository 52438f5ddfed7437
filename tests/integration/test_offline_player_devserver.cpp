// An offline player hired from devserver: the client asks for a copy for the
// scene (1/97), devserver answers with the copy's deflated role JSON (1/98),
// and the copy, decoded and set up as the game places a hired copy, fights a
// training monster to its death under the auto-fight brain in a type-0
// scene: the real frame, the brain, the skill stages and the common skill
// script's hurt function. Pinned game clock, seeded random source.

#include <gtest/gtest.h>
#include <zlib.h>

#include <lua.hpp>

#include <cstring>
#include <string>

#include "DevServerProcess.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/ClientConnect.h"
#include "platform/CCRandom.h"
#include "scene/AI.h"
#include "scene/Monster.h"
#include "scene/OfflinePlayer.h"
#include "scene/PathAStar.h"
#include "scene/Scene.h"
#include "vxModel/vxModelManager.h"
#include "WireBytes.h"
#include "WorldScenario.h"

namespace {

// The first 1/98 the client receives is kept; everything goes on to the game.
std::string g_hired;

bool CatchHired(void* pUser, Cmd::t_NullCmd* pCmd, int nLen)
{
    if (g_hired.empty() && nLen >= 2 && pCmd->byCmd == 1 && pCmd->byParam == 98) {
        g_hired.assign(reinterpret_cast<const char*>(pCmd), static_cast<size_t>(nLen));
    }
    return static_cast<GameManager*>(pUser)->msgParse(pCmd, nLen);
}

uint32_t U32At(const std::string& b, size_t off)
{
    uint32_t v = 0;
    if (off + 4 <= b.size()) std::memcpy(&v, b.data() + off, 4);
    return v;
}

class OfflinePlayerWorld : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        // The global scripts too: the common skill script deals the hits.
        m_pManager->initResource();
        g_hired.clear();
        cc::random::Seed(99);
    }
    void TearDown() override
    {
        PathAStar::Clear();
        WorldScenario::TearDown();
        CleanObjGarbage(true);
    }

    void EnterTown(DevServerProcess& server)
    {
        ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
        ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; })) << server.log();
        ASSERT_EQ(1, SendEnterGame());
        ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; }, 3000)) << server.log();
    }

    // The role JSON inflated from a 1/98 command; "" when it does not hold one.
    static std::string HiredJson(const std::string& cmd)
    {
        const uint32_t n = U32At(cmd, 19);
        if (cmd.size() < 23 || n > cmd.size() - 23) return "";
        std::string text(64 * 1024, '\0');
        uLongf size = static_cast<uLongf>(text.size());
        if (uncompress(reinterpret_cast<Bytef*>(&text[0]), &size, reinterpret_cast<const Bytef*>(cmd.data() + 23), n) !=
            Z_OK) {
            return "";
        }
        text.resize(size);
        return text;
    }

    double LuaNumber(const char* pszExpr)
    {
        lua_State* L = m_pManager->GetGlobalScript(1)->GetLuaState();
        const std::string chunk = std::string("return ") + pszExpr;
        luaL_dostring(L, chunk.c_str());
        const double d = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return d;
    }
};

using integration_offline_player = OfflinePlayerWorld;

}  // namespace

TEST_F(integration_offline_player, a_hired_copy_fights_a_training_monster_to_its_death)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    EnterTown(server);
    m_pManager->GetClientConnect()->SetMsgParse(&CatchHired, m_pManager);

    // Hire for the scene: object id, money 300, gold 0.
    const std::string hire = WireHead(97) + WireU32(0) + WireU32(300) + WireU32(0);
    ASSERT_EQ(1, m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(const_cast<char*>(hire.data())),
                                             static_cast<int>(hire.size())));
    ASSERT_TRUE(FramesUntil([] { return !g_hired.empty(); })) << server.log();
    EXPECT_EQ(1u, server.grep("devserver: hire for the scene object 0 money 300 gold 0").size());
    EXPECT_EQ(1, g_hired[6]) << "into the scene";
    EXPECT_EQ(0, g_hired[7] | g_hired[8]) << "alive, not timed out";
    EXPECT_EQ(20u, U32At(g_hired, 9)) << "revive price";
    EXPECT_EQ(50u, U32At(g_hired, 13)) << "re-hire price";
    EXPECT_EQ(1, g_hired[18]) << "knock-down-all";
    const std::string json = HiredJson(g_hired);
    ASSERT_FALSE(json.empty());

    // A type-0 fight scene holding the player, the copy and the monster.
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(nullptr, me);
    CScene* arena = new CScene();
    arena->SetSceneType(0);
    arena->isfightmap = 1;
    arena->SetMinPosX(0.0f);
    arena->SetMaxPosX(30.0f);
    m_pManager->SetCurrentScene(arena);
    PathAStar::Init();
    PathAStar::Clear();
    me->SetPosXY(2.0f, -2.0f);
    arena->AddObject(me);

    // Placed as the game places a hired copy.
    COfflinePlayer* copy = new COfflinePlayer();
    ASSERT_EQ(1, static_cast<CShape*>(copy)->json_decode(json)) << json;
    EXPECT_EQ(1, copy->IsHiredShape());
    EXPECT_TRUE(copy->GetHandleCanBeAttack());
    EXPECT_STREQ("Briar", copy->GetName());
    EXPECT_EQ(0, copy->GetSkillPosBySkillID(100)) << "the normal attack in slot 0";
    copy->SetFinalXSpeed(4.8f);
    copy->SetPosXY(3.0f, -2.0f);
    copy->SetIsDie(g_hired[7] != 0);
    copy->SetIsTimeOut(g_hired[8] != 0);
    copy->SetReLivePrice(U32At(g_hired, 9));
    copy->SetReHirePrice(U32At(g_hired, 13));
    copy->SetIsStarPalyer(g_hired[17] != 0);
    copy->UpdatePlayerFinalProperty();
    copy->SetMaxHP(copy->GetPlayerFinalProperty().hp);
    copy->SetMaxMP(copy->GetFinalMP());
    copy->SetHP(copy->GetMaxHP());
    copy->SetMP(copy->GetMaxMP());
    copy->SaveVarInt("TMP_HITDOWNALL", g_hired[18]);
    ASSERT_EQ(5000u, copy->GetHP());
    arena->AddObject(copy);
    copy->PreLoadAllSkill();
    copy->StartAI();
    EXPECT_TRUE(copy->InAAI());

    CMonster* dummy = new CMonster();
    ASSERT_TRUE(dummy->CreateByID(101, true, false));
    dummy->SetID(1);
    dummy->SetPosXY(12.0f, -2.0f);
    dummy->SetMaxHP(1500);
    dummy->SetHP(1500);
    arena->AddObject(dummy);
    dummy->SetVisible(true);

    const double started = LuaNumber("skillhooks.start[100] or 0");
    uint32_t lowest = dummy->GetHP();
    int hits = 0;
    ASSERT_TRUE(FramesUntil([&] {
        if (dummy->GetHP() < lowest) {
            lowest = dummy->GetHP();
            ++hits;
        }
        return dummy->GetHP() == 0;
    }, 4000)) << "monster HP " << dummy->GetHP() << " copy at " << copy->GetPosX() << "," << copy->GetPosY()
              << " state " << copy->GetAAI().GetStateIndex() << " target " << copy->GetAAI().GetTarget();
    EXPECT_GE(hits, 2) << "worn down hit by hit";
    EXPECT_GT(LuaNumber("skillhooks.start[100] or 0"), started) << "the copy's slot skill ran";
    EXPECT_GT(copy->GetHP(), 0u);
    EXPECT_NEAR(dummy->GetPosX(), copy->GetPosX(), 4.0f) << "the copy walked to the monster";
    // With the monster dead the brain lets go of it.
    ASSERT_TRUE(FramesUntil([&] { return copy->GetAAI().GetTarget() == nullptr; }, 100));
}
