// Game-server login reply, ping replies and the reconnection dialogue.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameTestSupport.h"
#include "LoopbackPeer.h"
#include "WireBytes.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/framework/WaitingPage.h"
#include "net/ClientConnect.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "interface/login/NewCreateRolePage.h"

// Server replies are built in memory and fed to msgParse, and the reconnection callbacks are
// called directly; results are read from the game state, the message box, the clock and a few
// globals. This counter holds the failures in a row: ReconnectServerFailed raises it, while a
// success or the third failure sets it back to 0. The clock is set by hand, so limits can be
// tested to the millisecond without waiting. The counter and the waiting flag outlive a test,
// which is why the fixture resets them.
extern int g_connectCount;

namespace {

class ReconnectionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_connectCount = 0;
        // While this flag is set SendMsgToServer refuses to send, so a value left over would break
        // tests that have nothing to do with reconnecting.
        vx::net::g_waitReconnectReponseState = false;
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(0);
    }
    void TearDown() override {
        vx::net::g_waitReconnectReponseState = false;
        GameTest::TearDown();
    }

    // Works on a copy because msgParse takes a writable buffer, and tests patch and send the same
    // reply again.
    void parse(std::string c) {
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&c[0]), static_cast<int>(c.size()));
    }
    // Builds a zero-filled command of group 1. Tests then write only the fields they need, by
    // offset.
    std::string game(uint8_t byParam, size_t len) {
        std::string c(len, '\0');
        c[0] = 1;
        c[1] = static_cast<char>(byParam);
        return c;
    }
    CMsgBoxPage* box() { return m_pInterface->GetMsgBoxPage(); }
};

}  // namespace

TEST_F(ReconnectionTest, LoginReply) {
    LoopbackPeer peer;
    vx::net::ClientConnect& conn = *m_pManager->GetClientConnect();
    conn.SetServerAddr("127.0.0.1", peer.port(), false);
    ASSERT_TRUE(conn.ConnectServerBlock());

    std::string reply = game(7, 979);
    // The result is at 774, the server clock at 778 and the message counter at 782; 1 means
    // accepted.
    WirePut32(reply, 774, 1);
    WirePut32(reply, 778, 777000);
    WirePut32(reply, 782, 500);
    parse(reply);
    EXPECT_TRUE(vx::net::bIsConnect);
    EXPECT_EQ(vx::time::GetCurTime(), 777000u);
    EXPECT_EQ(m_pManager->m_dwLastPingReply, 777000u) << "the silence count follows the new clock";
    std::string ping = game(125, 10);
    ASSERT_EQ(m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(&ping[0]), 10), 1);
    // Sending raises the counter from 500 to 501 and writes its low byte into the caller's buffer:
    // 501 & 0xff = 245.
    EXPECT_EQ(static_cast<unsigned char>(ping[2]), 501 & 0xff);
    EXPECT_EQ(vx::net::g_externMsgIncresID, 501u);

    // Refused: box 40035 whose button returns to the login state.
    SetString(40035, "login refused");
    WirePut32(reply, 774, static_cast<uint32_t>(-2));
    parse(reply);
    ASSERT_TRUE(box()->IsVisible());
    EXPECT_EQ(box()->m_strText, "login refused");
    ASSERT_NE(box()->m_pfnYes, nullptr);
    // Put into the main loop first, so that the button's change of state can be seen.
    m_pManager->m_eGameState = E_MAINLOOP;
    box()->m_pfnYes(nullptr);
    EXPECT_EQ(m_pManager->m_eGameState, E_VERSIONUPDATE);
    EXPECT_EQ(versionupdate::CVersionUpdatePage::GetInstance()->GetState(), 7);
    // A reply cut short changes nothing.
    vx::net::g_externMsgIncresID = 3;
    // The counter occupies bytes 782 to 785, so 785 bytes end one short of it and the marker value
    // 3 must survive.
    parse(reply.substr(0, 785));
    EXPECT_EQ(vx::net::g_externMsgIncresID, 3u);
}

TEST_F(ReconnectionTest, PingRoundTrip) {
    vx::time::SetCurTime(1250);
    std::string echo = game(125, 10);
    // The echo carries the time of sending at offset 6. Received at 1250, it gives 1250 - 1000 =
    // 250 ms, and the last reply is noted at the time of arrival, not of sending.
    WirePut32(echo, 6, 1000);
    parse(echo);
    EXPECT_EQ(m_pManager->m_dwPingRoundTrip, 250u);
    EXPECT_EQ(m_pManager->m_dwLastPingReply, 1250u);
}

TEST_F(ReconnectionTest, ReconnectionReplies) {
    std::string reply = game(248, 731);
    vx::net::g_waitReconnectReponseState = true;
    std::string cmd = game(125, 10);
    // While the reconnection reply is awaited a command is turned away with 0, where a sent one
    // returns 1.
    EXPECT_EQ(m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(&cmd[0]), 10), 0);

    WirePut32(reply, 10, 1);
    // An accepted reply also carries the server clock, which replaces the local one.
    WirePut32(reply, 86, 42000);
    parse(reply);
    EXPECT_FALSE(vx::net::g_waitReconnectReponseState);
    EXPECT_TRUE(vx::net::bIsConnect);
    EXPECT_EQ(vx::time::GetCurTime(), 42000u);

    m_pManager->m_eGameState = E_MAINLOOP;
    // Any earlier success does not protect the session: a result of -1 leaves the main loop and
    // goes to start-up state 2, whereas a refused login leads to state 7.
    WirePut32(reply, 10, static_cast<uint32_t>(-1));
    parse(reply);
    EXPECT_EQ(m_pManager->m_eGameState, E_VERSIONUPDATE);
    EXPECT_EQ(versionupdate::CVersionUpdatePage::GetInstance()->GetState(), 2);
}

TEST_F(ReconnectionTest, ThreeFailuresInARowGiveUp) {
    m_pManager->m_eGameState = E_MAINLOOP;
    ReconnectServerFailed();
    ReconnectServerFailed();
    EXPECT_EQ(g_connectCount, 2);
    EXPECT_TRUE(box()->IsVisible()) << "offered again";
    // A success clears the two failures. Without that, the first failure of the loop below would
    // already be the third.
    ReconnectServerSuc();
    EXPECT_EQ(g_connectCount, 0);
    // ReconnectServerSuc can start the wait for a reply; it is ended by hand so that only plain
    // failures are counted.
    vx::net::g_waitReconnectReponseState = false;
    for (int i = 0; i < 3; ++i) ReconnectServerFailed();
    // The third failure gives up and resets the counter, so a later session starts again with all
    // its attempts.
    EXPECT_EQ(g_connectCount, 0);
    EXPECT_EQ(m_pManager->m_eGameState, E_VERSIONUPDATE);
    EXPECT_EQ(versionupdate::CVersionUpdatePage::GetInstance()->GetState(), 2);
}

TEST_F(ReconnectionTest, OfferOnlyWhenDownInTheGame) {
    LoopbackPeer peer;
    vx::net::ClientConnect& conn = *m_pManager->GetClientConnect();
    struct Case {
        const char* name;
        E_GAMESTATE state;
        bool connected;
        bool offered;
    } cases[] = {
        {"select role", E_SELECTROLE, false, false},
        {"start-up", E_VERSIONUPDATE, false, false},
        {"connected", E_MAINLOOP, true, false},
        {"down in town", E_MAINLOOP, false, true},
    };
    SetString(64, "reconnect?");
    for (const Case& c : cases) {
        // Box and connection are closed before each case, or the result of one would leak into the
        // next.
        box()->Close();
        conn.Disconnect();
        if (c.connected) {
            conn.SetServerAddr("127.0.0.1", peer.port(), false);
            ASSERT_TRUE(conn.ConnectServerBlock());
        }
        m_pManager->m_eGameState = c.state;
        m_pManager->CheckAndConnnectLogin();
        EXPECT_EQ(box()->IsVisible(), c.offered) << c.name;
    }
    // These checks read the box left by the last case, so the offered case has to stay at the end
    // of the table.
    EXPECT_EQ(box()->m_strText, "reconnect?");
    EXPECT_EQ(box()->m_pfnYes, &OnReconnectGameLogic);
    EXPECT_EQ(box()->m_pfnNo, &OnReturnVerstionUpdate);

    // A connect in progress is left alone.
    box()->Close();
    conn.ConnectServerNoBlock(nullptr, nullptr);
    // A connect that does not block may already have finished or failed here, so the check runs
    // only while it is really in progress.
    if (conn.IsConnecting()) {
        m_pManager->CheckAndConnnectLogin();
        EXPECT_FALSE(box()->IsVisible());
    }
    conn.Disconnect();
}

TEST_F(ReconnectionTest, MissingReconnectionReplyCountsAsFailure) {
    LoopbackPeer peer;
    vx::net::ClientConnect& conn = *m_pManager->GetClientConnect();
    conn.SetServerAddr("127.0.0.1", peer.port(), false);
    ASSERT_TRUE(conn.ConnectServerBlock());
    m_pManager->m_eGameState = E_MAINLOOP;
    // The clock is set before ReconnectServerSuc because the wait is measured from that moment.
    vx::time::SetCurTime(5000);
    ReconnectServerSuc();
    EXPECT_TRUE(vx::net::g_waitReconnectReponseState);
    vx::time::SetCurTime(15000);
    m_pManager->CheckReconnectReply();
    EXPECT_TRUE(vx::net::g_waitReconnectReponseState) << "10,000 ms is still waiting";
    // The limit must be exceeded, not just reached: 15000 - 5000 = 10,000 ms still waits, and one
    // more millisecond closes the connection and counts as a failure.
    vx::time::SetCurTime(15001);
    m_pManager->CheckReconnectReply();
    EXPECT_FALSE(vx::net::g_waitReconnectReponseState);
    EXPECT_FALSE(conn.IsConnected());
    EXPECT_EQ(g_connectCount, 1);
    EXPECT_TRUE(box()->IsVisible());
}

TEST_F(ReconnectionTest, NetworkLostAtTheRolePage) {
    // The create-role page is still hidden, so the loss of the network is not announced here.
    m_pManager->NetworkDisconnection();
    EXPECT_FALSE(box()->IsVisible()) << "role page hidden";
    m_pInterface->GetNewCreateRolePage()->ShowWindow(true);
    m_pManager->NetworkDisconnection();
    EXPECT_TRUE(box()->IsVisible());
    EXPECT_EQ(box()->m_pfnYes, &ReturnLogin);
    // Pressing the button runs ReturnLogin, which leads back to the login state, 7.
    box()->m_pfnYes(nullptr);
    EXPECT_EQ(versionupdate::CVersionUpdatePage::GetInstance()->GetState(), 7);
}

namespace {

// Every text the login and the reconnection paths show (boxes, their buttons
// and titles, prompts) is in the shipped language tables.
TEST_F(ReconnectionTest, ShippedTablesHoldEveryLoginAndReconnectionText)
{
    // Loads the shipped tables rather than texts set by a test, so an id missing there is found
    // here.
    vx::language::Init("EngineConfig");
    const int ids[] = {
        64,    68,    70,    71,    74,    75,               // connection lost / timed out, its buttons
        4024,  4025,  4026,  4027,  4028,  4029,  4030,      // account login refusals
        11527,                                               // forced offline
        30136, 30137, 30140,                                 // box buttons and title
        40035, 40054,                                        // login refused, notice heading
        180027, 180067, 180071, 180613, 180685, 180687,      // elsewhere, logging in, queue, zones
        189006,                                              // client too old
    };
    for (int id : ids) {
        // A missing id shows up as an empty text. EXPECT lets the loop go on, so one run names all
        // missing ids.
        EXPECT_STRNE(vx::language::GetStringByID(id), "") << id;
    }
}

}  // namespace
