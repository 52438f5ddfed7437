// Script remote calls, notifies, client calls and non-blocking answers between
// real script hosts and devserver on loopback, after a real login, with the
// fake clock.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

extern "C" {
#include <lauxlib.h>
}

#include "DevServerProcess.h"
#include "ScriptTestSupport.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

// Drives real Lua hosts against a live devserver: the fixture logs in over loopback, and each test
// then runs a script whose calls leave through the manager's connection. Answers and notifies come
// back only while frames run, so the tests alternate between starting a script and pumping
// FramesUntil or Tick until a Lua variable, a client field or a line in the server's log shows the
// result. The public script in global slot 0, the main player and the current scene are shared
// through m_pManager, so a test sets up those it needs before it runs its script.
class ScriptDevServer : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        ASSERT_TRUE(m_server.ok()) << m_server.log();
        SetConnected(false);
        m_pManager->m_eGameState = E_VERSIONUPDATE;
        versionupdate::CVersionUpdatePage* startUp = versionupdate::CVersionUpdatePage::GetInstance();
        // This test plays the start-up page's state-9 steps itself: the frame
        // runs outside the start-up state until they are done.
        m_pManager->m_eGameState = E_GAMESERVERLIST;
        // Must come before CheckVersion, so that the login goes to devserver's port. The override
        // outlives the fixture's objects, which is why TearDown resets it.
        versionupdate::SetLoginServerOverride("localhost", m_server.loginPort());
        ASSERT_TRUE(m_pManager->CheckVersion());
        // The two waits order the login: credentials go out only once the page has reached state
        // 6, and the game server's address is read only once it has reached state 9.
        ASSERT_TRUE(FramesUntil([&] { return startUp->GetState() == 6; }));
        m_pManager->FastLogin("tester", "secret123", 0);
        ASSERT_TRUE(FramesUntil([&] { return startUp->GetState() == 9; }));
        versionupdate::tagLogicServerInfo& info = versionupdate::GetLogicServerInfo();
        vx::net::ClientConnect& conn = *m_pManager->GetClientConnect();
        // The same ClientConnect object serves both servers, so the login connection is closed
        // before the object is pointed at the address and port the login returned.
        conn.Disconnect();
        conn.SetServerAddr(info.strIP.c_str(), info.nPort, false);
        ASSERT_TRUE(conn.ConnectServerBlock());
        ASSERT_EQ(m_pManager->SendGameServerLogin(), 1);
        // The manual steps are done, so the start-up state can run its frames again until
        // bIsConnect is set; only then does the main loop state begin for the tests.
        m_pManager->m_eGameState = E_VERSIONUPDATE;
        QuietStartUp();
        ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));
        m_pManager->m_eGameState = E_MAINLOOP;

        // The shared public-function script, as resource loading makes it.
        CToLuaScript* pPublic = new CToLuaScript(false);
        ASSERT_EQ(0, pPublic->ExecuteScriptFile("public_lua/publicfunction.lua"));
        m_pManager->SetGlobalScript(0, pPublic);
    }
    void TearDown() override
    {
        // Slot 0 is emptied before the base teardown, so the manager no longer refers to the
        // script while the rest is taken down.
        m_pManager->SetGlobalScript(0, nullptr);
        versionupdate::SetLoginServerOverride("", 0);
        ScriptTest::TearDown();
    }

    // Evaluates an expression in the host's state and returns it as text. Because of tostring, a
    // nil value reads "nil", not an empty string. Load and run errors are not reported separately:
    // the error message is left on the stack and comes back as the value. The text is copied
    // before the pop, since Lua may collect the string afterwards.
    static std::string Global(CToLuaScript* host, const char* expr)
    {
        lua_State* L = host->GetLuaState();
        const std::string chunk = std::string("return tostring(") + expr + ")";
        luaL_loadstring(L, chunk.c_str());
        lua_pcall(L, 0, 1, 0);
        std::string v = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return v;
    }

    DevServerProcess m_server;
};

TEST_F(ScriptDevServer, RemoteCallsCarryUidsAndTheirAnswers)
{
    // The calls run one after another in a single script, which is what fixes their uids as 10000,
    // 10001 and 10002.
    auto host = Run("calls.lua",
                    "a = rcall('GetServerTime', '')\n"
                    "b = rcall('Echo', string.rep('x', 255))\n"
                    "c = rcall('Silent', '{}')\n",
                    true);
    ASSERT_TRUE(FramesUntil([&] { return Text(*host, "a") != "<nil>"; })) << m_server.log();
    EXPECT_EQ("{\"ret\":1,\"time\":1700000000}", Text(*host, "a"));
    // The first call of the process; an empty data text is sent as its zero alone.
    EXPECT_TRUE(m_server.waitFor("rcall GetServerTime uid 10000 len 1")) << m_server.log();
    ASSERT_TRUE(FramesUntil([&] { return Text(*host, "b") != "<nil>"; }));
    EXPECT_EQ(std::string(255, 'x'), Text(*host, "b"));
    // The length counts the closing zero: 255 characters of x plus 1 make 256.
    EXPECT_TRUE(m_server.waitFor("rcall Echo uid 10001 len 256")) << m_server.log();

    // The server's log proves the request went out, so the nil after five more ticks means an
    // unanswered call, not an unsent one. Jumping the clock then ends the wait, and the script
    // gets ret -1 in place of an answer.
    ASSERT_TRUE(FramesUntil([&] { return !m_server.grep("rcall Silent uid 10002").empty(); }));
    for (int i = 0; i < 5; ++i) {
        Tick(16);
    }
    EXPECT_EQ("<nil>", Text(*host, "c"));
    m_clock.Advance(1501LL * 1000000);
    Tick(0);
    Tick(0);
    EXPECT_EQ("{\"ret\":-1}", Text(*host, "c"));
}

TEST_F(ScriptDevServer, PlayerNotifyWaitsForThePlayerScript)
{
    CPlayer* pPlayer = new CPlayer();
    m_pManager->SetMainPlayer(pPlayer);
    // The player's update, which runs its queue, comes with the scene's.
    CScene* scene = CScene::CreateScene(1000);
    m_pManager->SetCurrentScene(scene);
    scene->AddObject(pPlayer);
    CToLuaScript playerScript(false);
    // The wait keeps this script suspended when the notify arrives, so OnGift has to sit in the
    // player's queue: the count reaches 1 while got is still empty, and the call runs once the
    // wait is over.
    Put("player.lua", "got = ''\nfunction OnGift(d) got = got .. d end\nwait(500)\n");
    playerScript.ExecuteScriptFile("player.lua");
    pPlayer->SetLuaScript(&playerScript);

    auto page = Run("ask.lua", "playernotify('devserver.notify', '1|OnGift|{\"id\":3}')\n", true);
    ASSERT_TRUE(FramesUntil([&] { return pPlayer->GetAutoCommandCount() == 1; })) << m_server.log();
    EXPECT_EQ("", Text(playerScript, "got")) << "the player script is still waiting";
    ASSERT_TRUE(FramesUntil([&] { return Text(playerScript, "got") != ""; }));
    EXPECT_EQ("{\"id\":3}", Text(playerScript, "got"));
    EXPECT_EQ(0, playerScript.IsYed());
    // The script is a local object and the player outlives it, so the pointer is taken back before
    // the scope ends.
    pPlayer->SetLuaScript(nullptr);
}

TEST_F(ScriptDevServer, CountDownNotifyInTheDuelScene)
{
    CScene* pScene = CScene::CreateScene(1112);
    m_pManager->SetCurrentScene(pScene);
    CToLuaScript sceneScript(false);
    // No file is run in this script, so the test defines no BeginDaoShu in it; the effects checked
    // below are the client's own.
    pScene->SetLuaScript(&sceneScript);
    CPlayer* pPlayer = new CPlayer();
    // Each starting value differs from the expected one, so the checks cannot pass untouched: HP
    // goes from 1 to 900, the ready-go flag from false to true, and the started flag from true to
    // false.
    pPlayer->m_dwMaxHP = 900;
    pPlayer->SetHP(1);
    m_pManager->SetMainPlayer(pPlayer);
    m_pManager->m_bShowReadyGo = false;
    CMainScenePage* pHud = m_pInterface->GetMainScenePage();
    pHud->m_bFightStarted = true;

    auto page = Run("go.lua", "scenenotify('devserver.notify', '0|BeginDaoShu|')\n", true);
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->m_bShowReadyGo; })) << m_server.log();
    EXPECT_EQ(750, m_pManager->m_nReadyGoStep);
    EXPECT_EQ(900u, pPlayer->GetHP());
    EXPECT_FALSE(pHud->m_bFightStarted);
    EXPECT_TRUE(pHud->m_bFightStartPending);
    pScene->SetLuaScript(nullptr);
}

TEST_F(ScriptDevServer, NonBlockingAnswersRunPendingCallbacksOfThePublicScriptOnly)
{
    CToLuaScript* pPublic = m_pManager->GetGlobalScript(0);
    // The first call names OnServerTime as its callback; the second makes devserver send an answer
    // for OnEcho, which no call has named.
    auto page = Run("nb.lua",
                    "rcall_NoBlock('GetServerTime', '{}', 'OnServerTime')\n"
                    "scenenotify('devserver.noblock', 'OnEcho|unasked')\n",
                    true);
    ASSERT_TRUE(FramesUntil([&] { return Global(pPublic, "answers.servertime") != "nil"; })) << m_server.log();
    EXPECT_EQ("{\"ret\":1,\"time\":1700000000}", Global(pPublic, "answers.servertime"));
    EXPECT_TRUE(m_server.waitFor("rcall_noblock GetServerTime callback OnServerTime"));
    // Proving that nothing happens needs real time as well as frames: the clock is fake, so the
    // short sleeps give the loopback data a chance to arrive.
    for (int i = 0; i < 20; ++i) {
        Tick(16);
        usleep(1000);
    }
    EXPECT_EQ("nil", Global(pPublic, "answers.echo")) << "a callback this client did not name is dropped";
}

TEST_F(ScriptDevServer, ClientCallsReachOnlyScriptFunctions)
{
    CPlayer* pPlayer = new CPlayer();
    m_pManager->SetMainPlayer(pPlayer);
    // The player's update, which runs its queue, comes with the scene's.
    CScene* scene = CScene::CreateScene(1000);
    m_pManager->SetCurrentScene(scene);
    scene->AddObject(pPlayer);
    CToLuaScript playerScript(false);
    Put("pc.lua", "calls = ''\nfunction OnCall(d) calls = calls .. d end\n");
    playerScript.ExecuteScriptFile("pc.lua");
    pPlayer->SetLuaScript(&playerScript);
    std::string out = Console([&] {
        auto page = Run("cc.lua",
                        "playernotify('devserver.clientcall', 'print|from the server')\n"
                        "playernotify('devserver.clientcall', 'OnCall|ok')\n",
                        true);
        // The print request is sent first, so once OnCall has run, the refused call should already
        // have been handled and the output can be checked for it.
        FramesUntil([&] { return Text(playerScript, "calls") == "ok"; });
    });
    EXPECT_EQ("ok", Text(playerScript, "calls"));
    // The newlines on both sides match only a whole line, as a real print would write it.
    EXPECT_EQ(std::string::npos, out.find("\nfrom the server\n")) << "print is not a function of the script";
    EXPECT_NE(std::string::npos, out.find("server named print: not a function of the script"));
    pPlayer->SetLuaScript(nullptr);
}

// The mall opener asks through the player's script: the sample public script
// passes the request on to the server function of the same name.
TEST_F(ScriptDevServer, MallOpenerArrivesAsTheServerFunctionWithItsArguments)
{
    CPlayer* pPlayer = new CPlayer();
    m_pManager->SetMainPlayer(pPlayer);
    CToLuaScript playerScript(false);
    ASSERT_EQ(0, playerScript.ExecuteScriptFile("public_lua/publicfunction.lua"));
    pPlayer->SetLuaScript(&playerScript);
    auto page = Run("mall.lua", "OpenCShoppingMallPage(2)\nOpenScoresShoppingPage(true, false)\n", true);
    // Waits for the second opener's request, so both have been sent before the arguments are
    // compared.
    EXPECT_TRUE(FramesUntil([&] { return !m_server.grep("page request s_requestscoreshoppinginfo").empty(); }))
        << m_server.log();
    EXPECT_TRUE(m_server.waitFor("page request s_requestshoppinginfo 2,0,0")) << m_server.log();
    // Length 6 is the five characters of "2,0,0" plus the closing zero.
    EXPECT_TRUE(m_server.waitFor("notify target 1 s_requestshoppinginfo len 6")) << m_server.log();
    // The booleans travel as numbers: true arrives as 1 and false as 0, followed by a third
    // argument of 1.
    EXPECT_TRUE(m_server.waitFor("page request s_requestscoreshoppinginfo 1,0,1")) << m_server.log();
    pPlayer->SetLuaScript(nullptr);
}

}  // namespace
