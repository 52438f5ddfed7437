#pragma once
// A fight against devserver's sample world: the game's global scripts and
// object pools as the loading step makes them, a seeded random source, the
// login, the game entry and a scene entered through the game core, and the
// common page script's battle results.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "DevServerProcess.h"
#include "LuaInterface/ToLuaScript.h"
#include "WorldScenario.h"
#include "platform/CCRandom.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

class MonsterFightScenario : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        // The game's global scripts and object pools as the loading step makes them.
        m_pManager->initResource();
        cc::random::Seed(2001);
    }
    void TearDown() override
    {
        if (CPlayer* me = m_pManager->GetMainPlayer()) me->StopAAI();
        vx::time::SetTimeRadio(1.0f);
        m_pManager->m_nSlowKillStart = -1;
        WorldScenario::TearDown();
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
    // The main player fights by itself with the normal attack 5 and skill 100
    // (both hurting through the common skill script; the brain builds its
    // skill tree from them), with too much HP to fall.
    CPlayer* StartStriking()
    {
        CPlayer* me = m_pManager->GetMainPlayer();
        const int slots[5] = {5, 100, 0, 0, 0};
        for (int i = 0; i < 5; ++i) me->SetSkillPos(i, slots[i]);
        me->SetMaxHP(100000000);
        me->SetHP(100000000);
        me->StartAAI(88);
        return me;
    }
    // Logs in against the server, enters the game and then the scene (at the
    // difficulty) through the game core's scene entry, until it has loaded.
    ::testing::AssertionResult EnterLoadedScene(DevServerProcess& server, int nSceneID, int nDifficulty = 0)
    {
        if (vx::model::Manager::GetInstance()->Create() != 1) return ::testing::AssertionFailure() << "models";
        if (!LogInToGameServer(server.loginPort())) return ::testing::AssertionFailure() << server.log();
        if (!FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; }) || SendEnterGame() != 1 ||
            !FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; }, 3000)) {
            return ::testing::AssertionFailure() << "no game\n" << server.log();
        }
        EnterScene(nSceneID, nDifficulty);
        if (!FramesUntil([&] {
                CScene* s = m_pManager->GetCurrentScene();
                return s && s->GetSceneID() == nSceneID && s->GetIsSceneLoadFinish();
            }, 3000)) {
            return ::testing::AssertionFailure() << "scene " << nSceneID << " not loaded\n" << server.log();
        }
        return ::testing::AssertionSuccess();
    }
};
