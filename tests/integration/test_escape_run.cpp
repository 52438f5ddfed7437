// veilclient headless at 960 x 640 gives up dungeon 2001 against devserver:
// from the town by input steps into the dungeon, the name bar's escape and its
// confirmation's yes (s_SceneEscape to the server), after which the server
// moves the player back to the town without the client asking for it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(integration_escape, dungeon_given_up_returns_to_town)
{
    DevServerProcess server({"--world", "--fights"});
    ASSERT_TRUE(server.ok());
    TempDir dir("escapedungeon");
    const std::string fixtures = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/way-out/";
    const std::string script = dir.file("steps.input");
    {
        std::ofstream out(script);
        out << ReadFile(fixtures + "escape-dungeon.input") << ReadFile(fixtures + "escape.input");
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), script, dir.file("last.png"), 60000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("back-by 10:1002"), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("devserver: scene request 2001 ").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("fight of scene 2001 left (escape)").size(), 1u) << server.log();
    // The town was asked for at the login only: the server moved the player back.
    EXPECT_EQ(server.grep("devserver: scene request 1000 ").size(), 1u) << server.log();
    for (const char* shot : {"dungeon-entered", "escape-ask", "escaped"}) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
}

}  // namespace
