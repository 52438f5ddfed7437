#pragma once
// Script tests: the game layer of GameTest (headless GL, the one GameManager,
// the shipped assets), scripts written into a private folder searched first,
// real Lua hosts, and frames of the game layer under the manual clock, which
// run both wait loops. The game is in its main loop and connected unless a
// test says otherwise.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "ConsoleCapture.h"
#include "data/PublicDefineConfig.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "interface/login/VersionUpdateCodes.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ToLuaScript.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "net/ClientConnect.h"
#include "platform/CCFileUtils.h"
#include "TempDir.h"
#include "vxConsole.h"

class ScriptTest : public GameTest {
protected:
    ScriptTest() : m_scripts("script") {}

    void SetUp() override
    {
        GameTest::SetUp();
        cc::CCFileUtils* fu = cc::CCFileUtils::sharedFileUtils();
        std::vector<std::string> paths = fu->getSearchPaths();
        paths.insert(paths.begin(), m_scripts.folder());
        fu->setSearchPaths(paths);
        fu->purgeCachedEntries();
        g_scriptFileName2Content.clear();
        versionupdate::g_fileName2Code.clear();
        PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 0;
        SetConnected(true);
        SetWaitingToEnterScene(false);
    }

    void TearDown() override
    {
        // Records still pending complete under the close-guide condition.
        SetConnected(false);
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
        LuaCallbackManage::GetInstance()->Loop();
        CleanScriptObjGarbage();
        PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 0;
        GameTest::TearDown();
    }

    // The close-guide condition: waiting to enter a scene, or the connection down.
    static void SetConnected(bool bUp) { vx::net::bIsConnect = bUp; }
    void SetWaitingToEnterScene(bool bOn) { m_pManager->m_eGameState = bOn ? E_WAITINGENTERSCENE : E_MAINLOOP; }

    // One frame of the game layer after ms of real time.
    void Frame(int ms = 0) { Tick(ms); }

    void Put(const std::string& name, const std::string& text) { ASSERT_TRUE(m_scripts.write(name, text)); }

    // A host of the given package that has run the text as file name.
    std::unique_ptr<CToLuaScript> Run(const std::string& name, const std::string& text, bool bFull = false,
                                      int* pStatus = nullptr)
    {
        Put(name, text);
        auto host = std::make_unique<CToLuaScript>(bFull);
        const int status = host->ExecuteScriptFile(name.c_str());
        if (pStatus) {
            *pStatus = status;
        }
        return host;
    }

    // Runs f with the engine console on and returns what it printed.
    template <class F>
    std::string Console(F f)
    {
        return CaptureConsole(f);
    }

    // A global of the host's state, read even while it is suspended.
    static double Number(CToLuaScript& host, const char* name)
    {
        lua_State* L = host.GetLuaState();
        lua_getglobal(L, name);
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }

    static std::string Text(CToLuaScript& host, const char* name)
    {
        lua_State* L = host.GetLuaState();
        lua_getglobal(L, name);
        const char* s = lua_tostring(L, -1);
        std::string v = s ? s : "<nil>";
        lua_pop(L, 1);
        return v;
    }

    static int CountLines(const std::string& out, const std::string& needle)
    {
        int n = 0;
        for (size_t p = out.find(needle); p != std::string::npos; p = out.find(needle, p + 1)) {
            ++n;
        }
        return n;
    }

    TempDir m_scripts;
};
