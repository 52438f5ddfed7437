// The headless client in the town against devserver --world --chaos: the
// server drops the connection, holds answers back and answers twice at seeded
// moments; the client offers the reconnection, reconnects with its token and
// stays in the town, and the server takes the role up again on the new
// connection. An admission lost with a dropped connection is sent again on
// the reconnection, so the client ends where the server has put it.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "InputScript.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "net/ClientConnect.h"
#include "platform/linux/SdlPlatform.h"
#include "scene/Scene.h"

namespace {

class integration_chaos : public WorldScenario {
protected:
    // Plays on, answering the reconnection offer as a player does.
    void AnswerReconnections(InputScript& script)
    {
        std::string strError;
        const std::string steps = "answer-reconnect\nframes 1000000\n";
        ASSERT_TRUE(script.Parse(steps.data(), steps.size(), strError)) << strError;
    }
};

TEST_F(integration_chaos, the_client_rides_out_drops_delays_and_repeats)
{
    DevServerProcess server({"--world", "--chaos", "7", "--chaos-interval", "300"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    // Play on, the input script answering the reconnection offer, until every
    // kind of fault has come and the last drop has been reconnected.
    InputScript script;
    ASSERT_NO_FATAL_FAILURE(AnswerReconnections(script));
    auto count = [&](const char* what) { return server.grep(what).size(); };
    const bool done = FramesUntil(
        [&] {
            script.Step();
            cc::sdl::PumpEvents();  // the client's frame loop takes the script's taps so
            EXPECT_FALSE(script.IsFailed());
            return count("held back") > 0 && count("sent twice") > 0 && count(": drop of") >= 2 &&
                   count("reconnection of role 7001") >= count(": drop of") && vx::net::bIsConnect;
        },
        6000);
    ASSERT_TRUE(done) << server.log();
    EXPECT_EQ(E_MAINLOOP, m_pManager->GetGameState());
    EXPECT_TRUE(server.grep("reconnection of role 7001 in scene 1000").size() >= 2) << server.log();
    EXPECT_TRUE(server.grep("(refused)").empty()) << server.log();
    for (const std::string& line : server.grep("chaos fault")) {
        EXPECT_NE(std::string::npos, line.find(" at game clock ")) << line;
    }
}

// Every admission (1/63) is held back and the connection dropped before it
// goes: into the dungeon and back to the town, each time the client reconnects
// from the scene it asked to leave, and the server's answer is what it ends in.
TEST_F(integration_chaos, an_admission_lost_with_the_connection_comes_again_on_the_reconnection)
{
    DevServerProcess server({"--world", "--chaos-hold-drop", "63"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    InputScript script;
    ASSERT_NO_FATAL_FAILURE(AnswerReconnections(script));
    auto playUntilIn = [&](int nSceneID, size_t nDrops) {
        return FramesUntil(
            [&] {
                script.Step();
                cc::sdl::PumpEvents();
                CScene* pScene = m_pManager->GetCurrentScene();
                return server.grep(": drop of").size() == nDrops && vx::net::bIsConnect &&
                       !vx::net::g_waitReconnectReponseState && pScene && pScene->GetSceneID() == nSceneID &&
                       m_pManager->GetGameState() != E_WAITINGENTERSCENE;
            },
            3000);
    };
    struct Case {
        int nFrom, nTo;
        E_GAMESTATE eState;
    };
    const Case cases[] = {{1000, 2001, E_FIGHTLOOP}, {2001, 1000, E_MAINLOOP}};
    size_t nDrops = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nTo);
        m_pManager->RequestEnterScene(c.nTo, 0, 0, 0);
        ++nDrops;
        ASSERT_TRUE(playUntilIn(c.nTo, nDrops)) << server.log();
        EXPECT_EQ(c.eState, m_pManager->GetGameState());
        EXPECT_EQ(1u, server.grep("reconnection of role 7001 in scene " + std::to_string(c.nTo)).size())
            << server.log();
        EXPECT_EQ(1u, server.grep("client reports scene " + std::to_string(c.nFrom) + ", admission to scene " +
                                  std::to_string(c.nTo) + " sent again")
                          .size())
            << server.log();
    }
    EXPECT_TRUE(server.grep("(refused)").empty()) << server.log();
    EXPECT_EQ(1u, server.grep("recv game 1/7 ").size()) << server.log();
}

}  // namespace
