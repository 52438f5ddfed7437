// The game manager's login-server requests and the store receipt check as a
// page script makes them, against devserver on loopback: each command arrives
// as its own login or game command; the debug login only in a developer run;
// a receipt that does not fit the command never leaves the client.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

extern "C" {
#include <lua.h>
}

#include "ConsoleCapture.h"
#include "DevServerProcess.h"
#include "game/GameManager.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Player.h"
#include "WorldScenario.h"

namespace {

// A loopback port nothing listens on.
int ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof(a);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

class GmAccountRequests : public WorldScenario {
protected:
    void TearDown() override
    {
        g_bDebugLogin = false;
        WorldScenario::TearDown();
    }

    // Runs the script text in a full-package host; its global "result" as text.
    std::string Run(const std::string& text)
    {
        CToLuaScript host(true);
        if (host.ExecuteString(("gm = GameManager:GetInstance()\n" + text).c_str()) != 0) {
            return "script failed";
        }
        lua_State* L = host.GetLuaState();
        lua_getglobal(L, "result");
        const char* s = lua_tostring(L, -1);
        const std::string v = s ? s : (lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false") : "nil");
        lua_pop(L, 1);
        return v;
    }

    bool Arrives(DevServerProcess& server, const std::string& line, size_t count = 1)
    {
        return FramesUntil([&] { return server.grep(line).size() >= count; });
    }
};

TEST_F(GmAccountRequests, LoginRequestsOfScriptsReachTheLoginServer)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    // The frames run outside the start-up page's own steps.
    m_pManager->m_eGameState = E_GAMESERVERLIST;
    versionupdate::SetLoginServerOverride("127.0.0.1", server.loginPort());

    ASSERT_EQ("true", Run("result = gm:CheckVersion()"));
    EXPECT_TRUE(Arrives(server, "recv login 2/1 ")) << server.log();
    // The check's connection closes after its zone list; LoginGame sends on an open one.
    ASSERT_TRUE(Arrives(server, "login connection 1 closed")) << server.log();
    vx::net::ClientConnect& conn = *m_pManager->GetClientConnect();
    conn.Disconnect();
    std::string host;
    int port = 0;
    bool byName = true;
    versionupdate::GetRandLoginServerInfo(host, port, byName);
    conn.SetServerAddr(host.c_str(), port, byName);
    ASSERT_TRUE(conn.ConnectServerBlock());
    Run("gm:LoginGame('tester', 'secret123')");
    EXPECT_TRUE(Arrives(server, "account login \"tester\" zone 0")) << server.log();

    struct Case {
        const char* script;
        const char* line;
        size_t count;
    };
    const Case cases[] = {
        {"gm:FastLogin('guest', 'wrong', 2)", "account login \"guest\" zone 2", 1},
        {"gm:LoginByTypeAndUUID(2, 'dev-uuid-1', 3)", "recv login 2/3 ", 3},
        {"gm:RegAccount('newbie', 'pw1')", "recv login 2/7 ", 1},
        {"gm:TokenLogin('plat', 'user', 'tok', 4)", "recv login 2/9 ", 1},
        {"gm:TokenLogin('plat', 'user', 'tok', 'code', 4)", "recv login 2/9 ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Run(c.script);
        EXPECT_TRUE(Arrives(server, c.line, c.count)) << server.log();
    }
    EXPECT_EQ(1u, server.grep("(registered)").size());

    // The debug login is sent only in a developer run; the version check
    // after it shows that the refused one would have arrived first.
    Run("gm:DebugLogin('42', 1)\ngm:CheckVersion()");
    ASSERT_TRUE(Arrives(server, "recv login 2/1 ", 2)) << server.log();
    EXPECT_TRUE(server.grep("recv login 2/11 ").empty());
    g_bDebugLogin = true;
    Run("gm:DebugLogin('42', 1)");
    EXPECT_TRUE(Arrives(server, "recv login 2/11 ")) << server.log();

    // No login server to reach: the version check says so and nothing is sent.
    versionupdate::SetLoginServerOverride("127.0.0.1", ClosedPort());
    EXPECT_EQ("false", Run("result = gm:CheckVersion()"));
}

TEST_F(GmAccountRequests, ReceiptOfAScriptReachesTheGameServer)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    const uint32_t buyer = m_pManager->GetMainPlayer()->GetGameObjectProperty()->dwID;

    // 61 letters and a three-byte character: the product id keeps the letters only.
    const std::string product = "product = string.rep('p', 61) .. '\xe2\x82\xac'\n";
    Run(product + "gm:SendCheckReceiptMsgToServer(product, string.rep('r', 59917))");
    const std::string kept = "product \"" + std::string(61, 'p') + "\"";
    ASSERT_TRUE(Arrives(server, "length field 59918")) << server.log();
    EXPECT_TRUE(server.grep("not carried whole").empty()) << server.log();
    const std::vector<std::string> got = server.grep("devserver: receipt buyer");
    ASSERT_EQ(1u, got.size());
    EXPECT_NE(std::string::npos, got[0].find("buyer " + std::to_string(buyer) + " ")) << got[0];
    EXPECT_NE(std::string::npos, got[0].find(kept)) << got[0];

    const std::string out = CaptureConsole([&] {
        Run(product + "gm:SendCheckReceiptMsgToServer(product, string.rep('r', 59918))\n"
                      "gm:SendCheckReceiptMsgToServer('small', 'abc')");
    });
    ASSERT_TRUE(Arrives(server, "product \"small\" length field 4")) << server.log();
    EXPECT_EQ(2u, server.grep("devserver: receipt buyer").size()) << "the long receipt was not sent";
    EXPECT_NE(std::string::npos, out.find("receipt of 59918 bytes refused")) << out;
    EXPECT_EQ(std::string::npos, server.log().find("rrrrrrrr")) << "the receipt never reaches a log";
}

}  // namespace
