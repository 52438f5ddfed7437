// The game manager against devserver on loopback with the fake clock: version
// check, account login, the game-server login under the token key, pings, the
// silence rule, and the reconnection dialogue through the fault proxy.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "DevServerProcess.h"
#include "FaultProxy.h"
#include "GameTestSupport.h"
#include "interface/framework/Interface.h"
#include "interface/login/LoginPage.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxTime.h"

// Plays the client's whole way into the game against a devserver process, with the test moving the
// clock. LogIn takes the manager from the version check through the account login to the game
// server, and PlayThroughProxy does the same over a FaultProxy and then enters a town, so that a
// test can cut the line and answer the reconnection box. Nothing moves unless frames are run, so
// each step waits for its result with FramesUntil before the next begins. Connection flags and the
// login server override live outside the fixture and are reset around each test.
extern int g_connectCount;

namespace {

// Everything written to stdout and stderr while fn runs.
std::string CaptureOutput(const std::function<void()>& fn) {
    // Empties the stdio buffers first, or text printed before the call would end up in the
    // capture.
    std::fflush(stdout);
    std::fflush(stderr);
    // mkstemp writes the chosen name into this array, so it cannot be a string literal.
    char path[] = "/tmp/veilconsoleXXXXXX";
    const int fd = mkstemp(path);
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    // Redirects the descriptors themselves, which catches output whichever stream or library call
    // it goes through.
    dup2(fd, 1);
    dup2(fd, 2);
    fn();
    // Flushed while 1 and 2 still point at the file; later, the rest of the text would go to the
    // real output.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    std::string text;
    char buf[4096];
    // The duplicated descriptors share one file offset, which the writes left at the end, so
    // reading must start by rewinding.
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof(buf))) > 0) text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    unlink(path);
    return text;
}

class LoginScenario : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Counts failed connects across the process, so a count left by an earlier test would
        // shift the three-attempt limit.
        g_connectCount = 0;
        vx::net::g_waitReconnectReponseState = false;
    }
    void TearDown() override {
        // The devserver's port dies with its test, so the override must not outlast it.
        versionupdate::SetLoginServerOverride("", 0);
        vx::net::g_waitReconnectReponseState = false;
        GameTest::TearDown();
    }

    static versionupdate::CVersionUpdatePage* startUp() { return versionupdate::CVersionUpdatePage::GetInstance(); }
    vx::net::ClientConnect& conn() { return *m_pManager->GetClientConnect(); }
    CMsgBoxPage* box() { return m_pInterface->GetMsgBoxPage(); }

    // Version check, login and the start-up page's state-9 steps.
    void LogIn(DevServerProcess& server, int gamePort, const char* token = nullptr) {
        // This test plays the start-up page's state-9 steps itself: the frame
        // runs outside the start-up state until they are done.
        m_pManager->m_eGameState = E_GAMESERVERLIST;
        versionupdate::SetLoginServerOverride("localhost", server.loginPort());
        // A failed ASSERT in this helper returns from the helper only, not from the test that
        // called it.
        ASSERT_TRUE(m_pManager->CheckVersion());
        // Resource update is off in tests: the reply leads to loading (6).
        ASSERT_TRUE(FramesUntil([] { return startUp()->GetState() == 6; }));
        m_pManager->FastLogin("tester", "secret123", 0);
        ASSERT_TRUE(FramesUntil([] { return startUp()->GetState() == 9; }));
        // A reference, so the token and port written below change the record the game login is
        // made with.
        versionupdate::tagLogicServerInfo& info = versionupdate::GetLogicServerInfo();
        EXPECT_EQ(info.strIP, "127.0.0.1");
        // Checked before the port is overwritten, as gamePort may be the proxy's.
        EXPECT_EQ(info.nPort, server.gamePort());
        EXPECT_EQ(versionupdate::GetServerListInfo().size(), 3u);
        EXPECT_EQ(versionupdate::GetRecommendServerListInfo().size(), 1u);
        if (token) info.strToken = token;
        info.nPort = gamePort;
        // The same ClientConnect object is used for the game server, so its old connection is
        // dropped before the address changes.
        conn().Disconnect();
        conn().SetServerAddr(info.strIP.c_str(), info.nPort, false);
        ASSERT_TRUE(conn().ConnectServerBlock());
        ASSERT_EQ(m_pManager->SendGameServerLogin(), 1);
        m_pManager->m_eGameState = E_VERSIONUPDATE;
        QuietStartUp();
    }

    // Logged in through the proxy, in a town whose scene offers reconnection.
    void PlayThroughProxy(DevServerProcess& server, FaultProxy& proxy) {
        LogIn(server, proxy.port());
        ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));
        EnterTown();
        m_pManager->GetCurrentScene()->SetConnect(true);
    }

    // Waits for the reconnection box and presses its yes button.
    void AnswerReconnectYes() {
        ASSERT_TRUE(FramesUntil([&] { return box()->IsVisible(); })) << "reconnection offered";
        // Makes sure this is the reconnection offer and not some other message box.
        ASSERT_EQ(box()->m_pfnYes, &OnReconnectGameLogic);
        // Closed before the handler runs, so that the next wait for a visible box sees a new offer
        // and not this one.
        box()->Close();
        box()->m_pfnYes(nullptr);
    }

    void EnterTown() {
        CScene* scene = new CScene();
        // Any type but 0 puts the scene under the silence rule tested below.
        scene->SceneType = 1;
        m_pManager->SetCurrentScene(scene);
        m_pManager->m_eGameState = E_MAINLOOP;
    }

    // Sends a ping on the next frame and waits for its echo; the round trip.
    uint32_t PingRoundTrip() {
        const uint32_t before = m_pManager->m_dwLastPingReply;
        // Dates the last ping to now, so that the 5,001 ms tick makes exactly the next one due.
        cc::CCTime::gettimeofdayCC(&m_pManager->m_tLastPingSend, nullptr);
        Tick(5001);
        // Read after the tick, when the ping has gone out. A ping sent at 1,005,001 and answered
        // at 1,005,033 must give a round trip of 32.
        const uint32_t sent = vx::time::GetCurTime();
        EXPECT_TRUE(FramesUntil([&] { return m_pManager->m_dwLastPingReply != before; }));
        EXPECT_EQ(m_pManager->m_dwPingRoundTrip, m_pManager->m_dwLastPingReply - sent);
        return m_pManager->m_dwPingRoundTrip;
    }
};

// The suite is named "integration" so that "ctest -R integration.login" finds the scenario.
using integration = LoginScenario;

}  // namespace

TEST_F(integration, login_scenario) {
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    // Needed for the search for secrets further down: with the console off there would be nothing
    // to search.
    vx::console::EnableConsole(true);
    const std::string console = CaptureOutput([&] {
        LogIn(server, server.gamePort());
        ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));
        // Numbering starts from here, which is why the two pings below arrive as 501 and 502.
        EXPECT_EQ(vx::net::g_externMsgIncresID, 500u);
        EXPECT_GE(vx::time::GetCurTime(), 1000000u) << "the game clock came from the login reply";
        EXPECT_TRUE(FramesUntil([&] { return !server.grep("recv game 0/0").empty(); })) << "keep-alive echoed";

        EnterTown();
        EXPECT_GT(PingRoundTrip(), 0u);
        EXPECT_TRUE(server.waitFor("recv game 1/125 seq 501"));
        PingRoundTrip();
        EXPECT_TRUE(server.waitFor("recv game 1/125 seq 502"));

        // Silence in a scene whose SceneType is not 0: 60,000 ms keeps, 60,001 drops.
        cc::CCTime::gettimeofdayCC(&m_pManager->m_tLastPingSend, nullptr);
        // Moves the date of the last reply back instead of letting a minute pass. The ping timer
        // was restamped just before, so no fresh echo is called for in between.
        m_pManager->m_dwLastPingReply = vx::time::GetCurTime() - 60000;
        Frame();
        EXPECT_TRUE(conn().IsConnected());
        m_pManager->m_dwLastPingReply = vx::time::GetCurTime() - 60001;
        Frame();
        EXPECT_FALSE(conn().IsConnected());
    });
    if (HasFailure()) {
        std::cout << console;  // the failures above were written while the output was captured
    }
    // Proves that the sends were logged and captured, without which the absence of secrets would
    // say nothing.
    EXPECT_NE(console.find("SendMsgToServer[byCmd:2 ,byParam:3"), std::string::npos) << console;
    for (const char* secret : {"secret123", "3f9869892d85320f", "Qm9kLs1tBh8tGy3u"}) {
        EXPECT_EQ(console.find(secret), std::string::npos) << secret << " reached the console";
    }
    std::cout << "devserver command log:\n" << server.log();
    // The space at the end keeps longer command numbers from matching, and the count of one shows
    // that nothing was sent twice.
    EXPECT_EQ(server.grep("recv login 2/1 ").size(), 1u);
    EXPECT_EQ(server.grep("recv login 2/3 ").size(), 1u);
    EXPECT_EQ(server.grep("recv game 1/7 ").size(), 1u);
}

TEST_F(integration, login_refused_by_the_game_server) {
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    SetString(40035, "login refused");
    // The account login still succeeds; only the token shown to the game server is replaced, so
    // the refusal comes from there.
    LogIn(server, server.gamePort(), "not-the-token");
    ASSERT_TRUE(FramesUntil([&] { return box()->IsVisible(); })) << server.log();
    EXPECT_EQ(box()->m_strText, "login refused");
    EXPECT_FALSE(vx::net::bIsConnect);
    box()->m_pfnYes(nullptr);
    EXPECT_EQ(startUp()->GetState(), 7);
}

TEST_F(integration, login_with_a_wrong_password_is_refused) {
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    SetString(180025, "wrong password");
    versionupdate::SetLoginServerOverride("127.0.0.1", server.loginPort());
    // Hidden by hand, so that their return marks the moment the refusal has been handled.
    m_pInterface->GetLoginPage()->m_bControlsShown = false;
    m_pManager->FastLogin("tester", "not-the-password", 2);
    ASSERT_TRUE(FramesUntil([&] { return m_pInterface->GetLoginPage()->m_bControlsShown; })) << server.log();
    const std::deque<CPromptPage::PROMPT1>& notices = m_pInterface->GetPromptPage()->m_listPrompt;
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.back().strText.find("wrong password"), std::string::npos);
    EXPECT_EQ(startUp()->GetState(), 1) << "no zone list, no game server: the start-up state is unchanged";
}

TEST_F(integration, reset_and_reconnect_through_the_proxy) {
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    FaultProxy proxy(server.gamePort());
    ASSERT_TRUE(proxy.start());
    PlayThroughProxy(server, proxy);
    PingRoundTrip();

    // Cuts the connection but leaves the proxy listening, so the reconnection can go through the
    // same port.
    proxy.reset();
    ASSERT_TRUE(FramesUntil([&] { return !conn().IsConnected(); }));
    AnswerReconnectYes();
    ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));
    EXPECT_TRUE(server.waitFor("recv game 1/248 seq")) << server.log();
    EXPECT_EQ(server.grep("(plain)").size(), 2u) << "1/7 and 1/248 go out plain";
    EXPECT_EQ(server.grep("send game 1/248 len 731 (accepted)").size(), 1u);
    // Compared as a difference, because pings were already sent before the cut.
    const size_t pingsBefore = server.grep("recv game 1/125").size();
    PingRoundTrip();
    EXPECT_TRUE(server.waitFor("send game 1/125"));
    EXPECT_EQ(server.grep("recv game 1/125").size(), pingsBefore + 1) << "the ping after it is enciphered and echoed";
    std::cout << server.log();
}

TEST_F(integration, three_connect_timeouts_return_to_the_start_up_page) {
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    // Held by pointer so that it can be destroyed in mid-test. The reset() below is the pointer's,
    // unlike the FaultProxy::reset() the other tests call.
    auto proxy = std::make_unique<FaultProxy>(server.gamePort());
    ASSERT_TRUE(proxy->start());
    PlayThroughProxy(server, *proxy);
    proxy.reset();  // nothing listens on the proxy's port any more
    ASSERT_TRUE(FramesUntil([&] { return !conn().IsConnected(); }));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        AnswerReconnectYes();
        // The connect gives up after 8,000 ms of game clock.
        for (int i = 0; i < 20 && conn().IsConnecting(); ++i) Tick(500);
        // The loop allows 20 ticks of 500 ms, 10,000 in all, which is past the limit; it ends
        // sooner if the connect fails sooner.
        EXPECT_FALSE(conn().IsConnecting());
        // The count goes 1, 2 and then back to 0, as the third failure gives up and clears it.
        if (attempt < 3) {
            EXPECT_EQ(g_connectCount, attempt);
        }
    }
    EXPECT_EQ(g_connectCount, 0);
    EXPECT_EQ(m_pManager->m_eGameState, E_VERSIONUPDATE);
    EXPECT_EQ(startUp()->GetState(), 2);
}

TEST_F(integration, refused_reconnection_returns_to_the_start_up_page) {
    DevServerProcess server({"--refuse-reconnect"});
    ASSERT_TRUE(server.ok());
    FaultProxy proxy(server.gamePort());
    ASSERT_TRUE(proxy.start());
    PlayThroughProxy(server, proxy);
    proxy.reset();
    AnswerReconnectYes();
    // Here the connect itself works and the server's answer is the refusal, so one attempt is
    // enough to end at the start-up page.
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->m_eGameState == E_VERSIONUPDATE; }));
    EXPECT_EQ(startUp()->GetState(), 2);
    EXPECT_FALSE(vx::net::g_waitReconnectReponseState);
}
