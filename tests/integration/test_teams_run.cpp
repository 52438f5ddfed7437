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

    auto near = [](Rgb want, int tolerance) {
        return [want, tolerance](const Rgb& c) { return colourDiff(c, want) <= tolerance; };
    };
    auto light = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };

    // scenesweeppage.xml: an opaque dark page (between the sweep buttons at
    // 440-520 x 50-100), the scene name in 0xF3CE9F on the title band (240-640 x
    // 542-578), the ticket's tile (234-294 x 130-190) and the captioned sweep
    // buttons (270-430 and 530-690 x 55-105).
    const Png sweep = readPng(dir.file("sweep-page.png"));
    ASSERT_TRUE(sweep.ok);
    EXPECT_GT(countPixels(sweep, 440, 50, 520, 100, near(Rgb{0x26, 0x2a, 0x33}, 30)), 2000) << "the page's backdrop";
    EXPECT_GT(countPixels(sweep, 240, 542, 640, 578, near(Rgb{0xf3, 0xce, 0x9f}, 40)), 40) << "the scene name";
    EXPECT_GT(countPixels(sweep, 236, 132, 292, 188, near(Rgb{0x2e, 0x6a, 0x5a}, 30)), 1500) << "the ticket's tile";
    EXPECT_GT(countPixels(sweep, 272, 57, 428, 103, light), 60) << "the sweep-once caption";
    EXPECT_GT(countPixels(sweep, 532, 57, 688, 103, light), 60) << "the sweep-ten caption";

    // myteamminipage.xml: three framed cells (gold) over the panel at 770-950 x
    // 470-530 and the count "3/3" (830-890 x 442-468) in white.
    const Png panel = readPng(dir.file("team-panel.png"));
    ASSERT_TRUE(panel.ok);
    EXPECT_GT(countPixels(panel, 770, 470, 950, 520, near(Rgb{0xff, 0xe0, 0x80}, 40)), 600) << "the full team's cells";
    EXPECT_GT(countPixels(panel, 830, 442, 890, 468, light), 30) << "3/3";

    // myteampage.xml: slots at x 150-355, 378-583, 606-811 and y 200-460, each
    // with a model drawn over its light frame; the leader mark of slot 1 at its
    // upper right; the level captions (y 170-196) in black.
    const Png team = readPng(dir.file("team-page.png"));
    ASSERT_TRUE(team.ok);
    for (int left : {150, 378, 606}) {
        EXPECT_GT(drawnPixels(team, left + 60, 220, left + 145, 440, left + 10, 210), 1500) << "a model in the slot at " << left;
        EXPECT_GT(countPixels(team, left, 170, left + 205, 196, near(Rgb{0, 0, 0}, 40)), 60) << "a level at " << left;
    }
    EXPECT_GT(countPixels(team, 290, 410, 340, 440, near(Rgb{0xc8, 0x3c, 0x1e}, 40)), 200) << "the leader mark";
}

}  // namespace
