// veilclient headless at 960 x 640 plays tests/fixtures/teams.input against
// devserver's sample world with --team 3: the sweep page of stage 1001 and
// the team page of a three-member team, whose ready button sends the team
// line; the member details are asked for the two other members.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_teams, sweep_page_and_team_page)
{
    DevServerProcess server({"--world", "--team", "3"});
    ASSERT_TRUE(server.ok());
    TempDir dir("teamsrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/teams.input";
    const std::string shot = dir.file("teams.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    // The frame styles of the sweep and team pages are all in the sample art.
    for (const char* style : {"(StaticNormal4/", "(Talk2/", "(StaticNormal12/", "(StaticNormal6/", "(GroupBoxNormal/"}) {
        EXPECT_EQ(run.out.find(style), std::string::npos) << style;
    }

    EXPECT_EQ(server.grep("devserver: team 31 of 3 members").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: team line 30701").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: player information 7003").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: player information 7002").size(), 1u) << server.log();

    const Png sweep = readPng(dir.file("sweep-page.png"));
    ASSERT_TRUE(sweep.ok);
    const Png team = readPng(dir.file("team-page.png"));
    ASSERT_TRUE(team.ok);
}

}  // namespace
