#pragma once
// Fights as the combat tests meet them: the shipped tables and skill stages,
// the shipped common skill script as the game's, a scene with the main player
// (occupation 1, camp 1) facing right, opponents of another camp, frames under
// the manual clock, and the relayed commands the client queued.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "GameTestSupport.h"
#include "LuaInterface/ToLuaScript.h"
#include "SceneMsgSupport.h"
#include "data/PropertyRecords.h"
#include "data/SkillSet.h"
#include "data/zConfigDB.h"
#include "platform/CCRandom.h"
#include "scene/Buffer.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Skill.h"
#include "VeilPaths.h"
#include "vxInput/vxInput.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

// A scene that counts the skill ends it is told of and reads the objectives
// of a chosen customs-pass row.
class CombatScene : public CScene {
public:
    void OnShapeSkillStop(CShape*) override { ++skillStops; }
    // The customs-pass row the objectives read.
    void SetConfigID(int n) { m_nSceneConfigID = n; }
    // The configuration's PvP flag, as loading sets it.
    void SetPVP(bool b) { m_bPVP = b; }
    int skillStops = 0;
};

class CombatTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_pManager->m_eGameState = E_SELECTROLE;
        static bool s_bData = false;
        if (!s_bData) {
            ReadAllData();
            s_bData = true;
        }
        CSkillSet::GetInstance()->Init();
        PathAStar::Init();
        PathAStar::Clear();
        vx::model::Manager::GetInstance()->Create();
        m_common = new CToLuaScript(false);
        m_common->ExecuteScriptFile("public_lua/commonskill.lua");
        m_pManager->SetGlobalScript(1, m_common);
        ConnectPlain();
        vx::net::g_curSendSize = 0;
        cc::random::Seed(7);
        m_scene = new CombatScene();
        m_scene->SetSceneType(0);
        m_scene->SetMinPosX(0.0f);
        m_scene->SetMaxPosX(100.0f);
        m_pManager->SetCurrentScene(m_scene);
        m_main = new CPlayer();
        m_main->GetPlayerProperty().occ = 1;
        Stats(m_main, {{"PLAYER_HP", 1000}, {"PLAYER_MP", 200}});
        m_main->SetMaxMP(200);
        m_main->SetHP(1000);
        m_main->SetMP(200);
        m_main->SetID(4242);
        m_main->SetPosXY(3.0f, -2.0f);
        m_main->SetDir(1.5707964f);
        m_pManager->SetMainPlayer(m_main);
        m_scene->AddObject(m_main);
        m_main->SetCamp(1);
        Box(m_main);
    }
    void TearDown() override
    {
        for (unsigned char key : {65, 68, 83, 87}) vx::input::Manager::GetInstance()->SetKeyState(key, false);
        m_owned.clear();
        m_pManager->SetCurrentScene(nullptr);
        m_pManager->SetMainPlayer(nullptr);
        m_pManager->SetGlobalScript(1, nullptr);
        PathAStar::Clear();
        GameTest::TearDown();
        CleanObjGarbage(true);
    }

    // Role variables of the player's final properties ("PLAYER_HIT", ...), applied.
    static void Stats(CPlayer* p, std::initializer_list<std::pair<const char*, int>> vars)
    {
        for (const auto& v : vars) p->SaveVarInt(v.first, v.second);
        p->UpdatePlayerFinalProperty();
    }

    // The devserver's sample role decoded into the player: 1 when decoded.
    static int DecodeSampleRole(CPlayer& p)
    {
        std::ifstream in(VEIL_SOURCE_DIR + "/assets/devserver/role.json");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return p.json_decode(text);
    }

    // A one-by-two rectangle standing on the shape's position.
    static void Box(CShape* p)
    {
        p->SetShapeRect(RECTF{p->GetPosX() - 0.5f, p->GetPosX() + 0.5f, p->GetPosY(), p->GetPosY() + 2.0f});
    }

    CPlayer* AddOpponent(uint32_t id, float x, uint32_t hp = 1000, int camp = 2)
    {
        CPlayer* p = new CPlayer();
        p->SetID(id);
        p->SetPosXY(x, -2.0f);
        Stats(p, {{"PLAYER_HP", static_cast<int>(hp)}});
        p->SetHP(hp);
        m_scene->AddObject(p);
        p->SetCamp(camp);
        Box(p);
        return p;
    }

    CMonster* AddMonster(uint32_t id, float x, uint32_t hp = 1000)
    {
        CMonster* p = new CMonster();
        p->SetID(id);
        p->SetPosXY(x, -2.0f);
        p->SetMaxHP(hp);
        p->SetHP(hp);
        m_scene->AddObject(p);
        Box(p);
        return p;
    }

    // A running skill of the main player outside its cache.
    CSkill* Cast(int nSkillID)
    {
        CSkill* s = new CSkill(nSkillID);
        s->SetCaster(TYPE_PLAYER, m_main->GetID());
        s->StartSkill();
        m_owned.emplace_back(s);
        return s;
    }

    // Moves the clock on and runs the listed objects' update.
    void Step(int nMillis, std::initializer_list<CGameObject*> objects)
    {
        Tick(nMillis);
        for (CGameObject* p : objects) p->AI(nullptr, nullptr);
    }

    // Sets the game clock to an exact time (frames drop fractions of a
    // millisecond) and runs the listed objects' update.
    void At(uint32_t dwMillis, std::initializer_list<CGameObject*> objects)
    {
        vx::time::SetCurTime(dwMillis);
        for (CGameObject* p : objects) p->AI(nullptr, nullptr);
    }

    // Every command the client sent to the loopback peer since the last
    // ForgetSent, then those still queued.
    std::vector<std::string> Sent()
    {
        for (;;) {
            const std::string head = m_pPeer->recv(4, 20);
            if (head.size() < 4) break;
            const uint32_t len = LE32(head, 0) & 0xFFFF;
            m_sent.push_back(m_pPeer->recv(len, 1000));
        }
        std::vector<std::string> all = m_sent;
        for (const std::string& c : QueuedCommands()) all.push_back(c);
        return all;
    }
    void ForgetSent()
    {
        Sent();
        m_sent.clear();
        vx::net::g_curSendSize = 0;
    }
    // Sent commands of one byParam (and, for 247, one sub-id).
    std::vector<std::string> SentOf(uint8_t byParam, uint32_t dwSubID = 0)
    {
        std::vector<std::string> out;
        for (const std::string& c : Sent()) {
            if (c.size() > 1 && static_cast<uint8_t>(c[1]) == byParam && (byParam != 247 || LE32(c, 6) == dwSubID)) {
                out.push_back(c);
            }
        }
        return out;
    }
    // Relayed commands (1,35) whose inner command has this byParam.
    std::vector<std::string> Relayed(uint8_t byParam)
    {
        std::vector<std::string> out;
        for (const std::string& c : SentOf(35)) {
            if (c.size() > 11 && static_cast<uint8_t>(c[11]) == byParam) out.push_back(c.substr(10));
        }
        return out;
    }

    // A global of the common skill script as a number.
    double LuaNumber(const char* pszExpr)
    {
        const std::string text = std::string("__probe = ") + pszExpr;
        m_common->ExecuteString(text.c_str());
        lua_State* L = m_common->GetLuaState();
        lua_getglobal(L, "__probe");
        const double d = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
        lua_pop(L, 1);
        return d;
    }

    CombatScene* m_scene = nullptr;
    CPlayer* m_main = nullptr;
    CToLuaScript* m_common = nullptr;
    std::vector<std::unique_ptr<CSkill>> m_owned;
    std::vector<std::string> m_sent;
};
