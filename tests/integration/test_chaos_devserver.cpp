// The headless client in the town against devserver --world --chaos: the
// server drops the connection, holds answers back and answers twice at seeded
// moments; the client offers the reconnection, reconnects with its token and
// stays in the town, and the server takes the role up again on the new
// connection.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "InputScript.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "net/ClientConnect.h"
#include "platform/linux/SdlPlatform.h"

namespace {

class integration_chaos : public WorldScenario {};

TEST_F(integration_chaos, the_client_rides_out_drops_delays_and_repeats)
{
    DevServerProcess server({"--world", "--chaos", "7", "--chaos-interval", "300"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    // Play on, the input script answering the reconnection offer, until every
    // kind of fault has come and the last drop has been reconnected.
    InputScript script;
    std::string strError;
    const std::string steps = "answer-reconnect\nframes 1000000\n";
    ASSERT_TRUE(script.Parse(steps.data(), steps.size(), strError)) << strError;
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

}  // namespace
