// veilclient headless at 960 x 640 gives up dungeon 2001 against devserver:
// from the town by input steps into the dungeon, the name bar's escape and its
// confirmation's yes (s_SceneEscape to the server), after which the server
// moves the player back to the town without the client asking for it.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "WayOutRun.h"

namespace {

TEST(integration_escape, dungeon_given_up_returns_to_town)
{
    DevServerProcess server({"--world", "--fights"});
    ASSERT_TRUE(server.ok());
    TempDir dir("escapedungeon");
    const RunResult run =
        PlayWayOut(server.httpPort(), dir, {"escape-dungeon", "escape"}, {"dungeon-entered", "escape-ask", "escaped"});
    EXPECT_NE(run.out.find("back-by 10:1002"), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("devserver: scene request 2001 ").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("fight of scene 2001 left (escape)").size(), 1u) << server.log();
    // The town was asked for at the login only: the server moved the player back.
    EXPECT_EQ(server.grep("devserver: scene request 1000 ").size(), 1u) << server.log();
}

}  // namespace
