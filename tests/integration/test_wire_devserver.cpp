// The client's connection against devserver, below the game manager: login
// exchange, enciphered game-server session and the fault proxy.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "FaultProxy.h"
#include "net/ClientConnect.h"
#include "net/MsgReader.h"
#include "vxTime.h"

using vx::net::ClientConnect;

namespace {

const char kLoginKey[] = "Qm7tRw2bHk9pLd4z";

struct Received {
    std::vector<std::string> cmds;
};

bool record(void* user, Cmd::t_NullCmd* cmd, int len) {
    static_cast<Received*>(user)->cmds.emplace_back(reinterpret_cast<const char*>(cmd), static_cast<size_t>(len));
    return true;
}

void loginCipher() {
    vx::net::bIsEncypt = true;
    std::memcpy(vx::net::key, kLoginKey, 16);
}

bool pumpUntil(ClientConnect& c, const Received& got, size_t n, int ms = 5000) {
    for (int i = 0; i < ms / 2 && got.cmds.size() < n; ++i) {
        c.Update();
        usleep(2000);
    }
    return got.cmds.size() >= n;
}

std::string loginCommand(const char* account, const char* password) {
    std::string cmd(331, '\0');
    cmd[0] = 2;
    cmd[1] = 3;
    cmd[2] = 1;
    std::strcpy(&cmd[202], account);
    std::strcpy(&cmd[266], password);
    return cmd;
}

// What a test does on the game-server session after the first ping: the
// connection, what it received so far and the token.
using SessionMore = std::function<void(ClientConnect&, Received&, const std::string&)>;

// Runs version check, login and game-server login through the given port
// pair; returns the commands the client received from the game server.
std::vector<std::string> runSession(int loginPort, int gamePort, DevServerProcess& server, FaultProxy* stallProxy,
                                    const SessionMore& more = nullptr) {
    vx::net::g_externMsgIncresID = 0;
    vx::net::g_waitReconnectReponseState = false;
    vx::time::SetCurTime(10);
    Received got;
    ClientConnect conn("localhost", loginPort, true);
    conn.SetMsgParse(record, &got);

    loginCipher();
    EXPECT_TRUE(conn.ConnectServerBlock());
    std::string check(527, '\0');
    check[0] = 2;
    check[1] = 1;
    check[130] = 4;
    EXPECT_EQ(conn.SendMsg(reinterpret_cast<Cmd::t_NullCmd*>(&check[0]), 527), 1);
    EXPECT_TRUE(pumpUntil(conn, got, 3));  // 2/1, the 2/253 notice and the zone list 2/4

    conn.Disconnect();
    loginCipher();
    EXPECT_TRUE(conn.ConnectServerBlock());
    std::string login = loginCommand("tester", "secret123");
    EXPECT_EQ(conn.SendMsg(reinterpret_cast<Cmd::t_NullCmd*>(&login[0]), 331), 1);
    EXPECT_TRUE(pumpUntil(conn, got, 5));
    if (got.cmds.size() < 5) return got.cmds;
    vx::net::MsgReader addr(got.cmds[4].data(), static_cast<int>(got.cmds[4].size()));
    const std::string token = addr.Text(38, 64);
    EXPECT_EQ(addr.U8(1), 6);
    EXPECT_EQ(static_cast<int>(addr.U32(34)), gamePort == 0 ? server.gamePort() : server.gamePort());

    conn.Disconnect();
    conn.SetServerAddr("127.0.0.1", gamePort, false);
    EXPECT_TRUE(conn.ConnectServerBlock());
    std::string enter(979, '\0');
    enter[0] = 1;
    enter[1] = 7;
    std::memcpy(&enter[6], token.data(), token.size());
    EXPECT_EQ(conn.SendMsg(reinterpret_cast<Cmd::t_NullCmd*>(&enter[0]), 979), 1);
    vx::net::bIsEncypt = true;
    std::memset(vx::net::key, 0, 16);
    std::memcpy(vx::net::key, token.data(), token.size() < 16 ? token.size() : 16);
    if (stallProxy) {
        stallProxy->setStalled(true);
        for (int i = 0; i < 30; ++i) {  // three seconds of frames with nothing arriving
            vx::time::SetCurTime(vx::time::GetCurTime() + 100);
            conn.Update();
        }
        EXPECT_EQ(got.cmds.size(), 5u);
        stallProxy->setStalled(false);
    }
    EXPECT_TRUE(pumpUntil(conn, got, 6));
    if (got.cmds.size() < 6) return got.cmds;
    vx::net::MsgReader reply(got.cmds[5].data(), static_cast<int>(got.cmds[5].size()));
    EXPECT_EQ(reply.I32(774), 1);
    vx::net::g_externMsgIncresID = reply.U32(782);

    std::string ping(10, '\0');
    ping[0] = 1;
    ping[1] = 125;
    ping[6] = 42;
    EXPECT_EQ(conn.SendMsg(reinterpret_cast<Cmd::t_NullCmd*>(&ping[0]), 10), 1);
    EXPECT_TRUE(pumpUntil(conn, got, 7));
    EXPECT_TRUE(server.waitFor("recv game 0/0"));  // the keep-alive came back
    if (more) more(conn, got, token);
    return got.cmds;
}

std::vector<std::string> heads(const std::vector<std::string>& cmds) {
    std::vector<std::string> out;
    for (const std::string& c : cmds)
        out.push_back(std::to_string(static_cast<unsigned char>(c[0])) + "/" +
                      std::to_string(static_cast<unsigned char>(c[1])) + ":" + std::to_string(c.size()));
    return out;
}

}  // namespace

TEST(integration_wire, session_with_devserver) {
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    const std::vector<std::string> cmds = runSession(server.loginPort(), server.gamePort(), server, nullptr);
    // Lengths of enciphered frames count their padding to 8 bytes.
    const std::vector<std::string> expected = {"2/1:532", "2/253:524", "2/4:284", "2/4:284", "2/6:172", "1/7:980", "1/125:12"};
    std::cout << server.log();
    EXPECT_EQ(heads(cmds), expected);
    ASSERT_EQ(cmds.size(), expected.size());
    EXPECT_EQ(server.grep("recv game 1/125 seq 501").size(), 1u);
    EXPECT_EQ(server.grep("recv game 1/7 seq 1 len 979 (plain)").size(), 1u);
    // The ping came back with its clock value.
    vx::net::MsgReader echo(cmds[6].data(), static_cast<int>(cmds[6].size()));
    EXPECT_EQ(echo.U32(6), 42u);
    EXPECT_EQ(echo.U32(2), 501u);
}

TEST(integration_wire, one_byte_writes_and_stall_change_nothing) {
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    const std::vector<std::string> direct = heads(runSession(server.loginPort(), server.gamePort(), server, nullptr));

    FaultProxy loginProxy(server.loginPort());
    FaultProxy gameProxy(server.gamePort());
    ASSERT_TRUE(loginProxy.start());
    ASSERT_TRUE(gameProxy.start());
    loginProxy.setOneByteWrites(true);
    gameProxy.setOneByteWrites(true);
    const std::vector<std::string> viaProxy =
        heads(runSession(loginProxy.port(), gameProxy.port(), server, &gameProxy));
    EXPECT_EQ(viaProxy, direct);
    EXPECT_GE(gameProxy.connections(), 1);
}


// A client whose clock runs at 50 game milliseconds a wall millisecond (as in
// fast fixed-step frames) reconnects: the clock devserver hands back goes on at
// that pace from the last ping, not at the wall's, so it is not set back.
TEST(integration_wire, the_reconnection_clock_keeps_the_pace_of_the_pings) {
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    uint32_t dwReplyClock = 0;
    runSession(server.loginPort(), server.gamePort(), server, nullptr,
               [&](ClientConnect& conn, Received& got, const std::string& token) {
                   auto ping = [&](uint32_t dwClock) {
                       std::string cmd(10, '\0');
                       cmd[0] = 1;
                       cmd[1] = 125;
                       std::memcpy(&cmd[6], &dwClock, 4);
                       EXPECT_EQ(conn.SendMsg(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), 10), 1);
                       EXPECT_TRUE(pumpUntil(conn, got, got.cmds.size() + 1));
                   };
                   ping(100000);
                   usleep(200000);
                   ping(110000);
                   usleep(200000);  // 10,000 more on the client's clock
                   conn.Disconnect();
                   conn.SetServerAddr("127.0.0.1", server.gamePort(), false);
                   ASSERT_TRUE(conn.ConnectServerBlock());
                   Cmd::stTokenReconnectCmd cmd;
                   Cmd::InitCommand(cmd, Cmd::CMD_GAME, Cmd::MSG_CG_TOKEN_RECONNECTION);
                   vx::net::CopyTextField(cmd.szToken, sizeof(cmd.szToken), token.c_str());
                   const size_t before = got.cmds.size();
                   ASSERT_EQ(conn.SendMsg(&cmd.head, sizeof(cmd)), 1);
                   vx::net::bIsEncypt = true;
                   std::memcpy(vx::net::key, cmd.szToken, 16);
                   ASSERT_TRUE(pumpUntil(conn, got, before + 1));
                   vx::net::MsgReader reply(got.cmds[before].data(), static_cast<int>(got.cmds[before].size()));
                   EXPECT_EQ(reply.U8(1), 248);
                   EXPECT_EQ(reply.I32(10), 1);
                   dwReplyClock = reply.U32(86);
               });
    // At the wall's pace it would be 110,000 and the 200 ms since the last ping.
    // Scheduling delays slow the measured pace, hence the room below 120,000.
    EXPECT_GT(dwReplyClock, 112000u) << server.log();
}
