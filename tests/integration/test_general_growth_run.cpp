// veilclient headless at 960 x 640 plays tests/fixtures/general-growth.input
// against devserver's sample world with the generals unlocked and the role at
// level 25: from the town the generals page, general 1's skill page (a skill
// raised), its equipment and awakening pages (general 1 awakened), then the
// formation page, where general 4 is placed into position 2 and the formation
// is upgraded. devserver records the requests and answers them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_general_growth, skill_awakening_and_formation_from_the_generals_page)
{
    DevServerProcess server({"--world", "--var", "mainbar_hicon_10=1", "--role-level", "25"});
    ASSERT_TRUE(server.ok());
    TempDir dir("generalgrowthrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/general-growth.input";
    const std::string pageShot = dir.file("formation.png");
    const std::string shot = dir.file("last.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos);

    // 331: general 1 at 10, skill 5801 at 14 (22 bytes); 330: general 1 (18 bytes).
    const auto skill = server.grep("scene general-skill");
    ASSERT_EQ(skill.size(), 1u) << server.log();
    EXPECT_NE(skill[0].find("01f700000000" "4b010000" "01000000" "a9160000"), std::string::npos) << skill[0];
    EXPECT_EQ(server.grep("general 1 skill 5801 raised to 2").size(), 1u) << server.log();
    const auto awaken = server.grep("scene general-awaken");
    ASSERT_EQ(awaken.size(), 1u) << server.log();
    EXPECT_NE(awaken[0].find("01f700000000" "4a010000" "01000000"), std::string::npos) << awaken[0];
    EXPECT_EQ(server.grep("(awakening result)").size(), 1u) << server.log();
    // 340: position 2 at 10, general 4 at 14 (22 bytes); 342: 14 bytes.
    const auto placed = server.grep("scene mount-general-test");
    ASSERT_EQ(placed.size(), 1u) << server.log();
    EXPECT_NE(placed[0].find("01f700000000" "54010000" "02000000" "04000000" "00000000"), std::string::npos)
        << placed[0];
    const auto upgraded = server.grep("scene zhenfa-upgrade-test");
    ASSERT_EQ(upgraded.size(), 1u) << server.log();
    EXPECT_NE(upgraded[0].find("01f700000000" "56010000" "00000000"), std::string::npos) << upgraded[0];
    EXPECT_EQ(server.grep("formation upgrade from level 2").size(), 1u) << server.log();

    const Png page = readPng(pageShot);
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.width, 960u);
    ASSERT_EQ(page.height, 640u);
    // zhenfapage.xml: board 3000 at 450,100 (290 x 470, picture colour
    // 0x2a5a6a); positions 70 x 70 at x 480 and 640 from y 480 down in 90-unit
    // steps (3010 at 480,480; 3018 at 640,210); level panel 4000 at 760,60
    // (190 x 510) over the right backdrop half (0x2a2e3a).
    const Rgb board{0x2a, 0x5a, 0x6a};
    EXPECT_LT(colourDiff(pixelAt(page, 455, 105), board), 30) << "the board";
    EXPECT_LT(colourDiff(pixelAt(page, 735, 565), board), 30) << "the board";
    auto distinct = [&](int left, int bottom, int right, int top, const Rgb& ground) {
        int n = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) n += colourDiff(pixelAt(page, x, y), ground) > 40 ? 1 : 0;
        }
        return n;
    };
    // General 4's head fills position 2 as general 2's head (the same icon) fills position 1.
    const int head = distinct(482, 482, 548, 548, board);
    EXPECT_GT(head, 1500) << "the head in 3010";
    int same = 0;
    for (int y = 0; y < 66; ++y) {
        for (int x = 0; x < 66; ++x) {
            same += colourDiff(pixelAt(page, 482 + x, 482 + y), pixelAt(page, 642 + x, 212 + y)) < 30 ? 1 : 0;
        }
    }
    EXPECT_GT(same, 66 * 66 * 8 / 10) << "3010 shows the same head picture as 3018";
    const Rgb backdrop{0x2a, 0x2e, 0x3a};
    EXPECT_GT(distinct(762, 62, 948, 568, backdrop), 20000) << "the level panel";
}

}  // namespace
