// veilclient headless at 960 x 640 plays tests/fixtures/notices.input against
// devserver with the activity notice and the daily sign-in open and VIP 3:
// entering town asks for the board's activities (sub-id 274) and notice (257)
// and shows the board; its entry's button runs "activity_test"; closing the
// board hands over to the sign-in page, whose button signs in
// ("s_rewardsign"); the VIP page and the level gift bags show.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_notices, board_sign_in_vip_and_level_gifts)
{
    DevServerProcess server({"--world", "--var", "function_gameactivitynotice=1", "--var",
                             "function_everyday_sign=1", "--vip", "3"});
    ASSERT_TRUE(server.ok());
    TempDir dir("noticesrun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(
        devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/notices.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingLines(run.out)) {
        for (const char* name : {"gameactivitynoticepage", "signinrewardpage", "vippage", "lanzhuanlevelgiftbag",
                                 "biaoqingpage", "beijing_", "maijisongji", "xuanzheshanshuo", "(StaticNormal",
                                 "(GroupBoxNormal/", "(ScrollbarNormal/", "ImageSet", "imageset"}) {
            EXPECT_EQ(line.find(name), std::string::npos) << line;
        }
    }
    EXPECT_EQ(server.grep("devserver: notice board activity ask").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: notice board ask").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: activity_test double exp").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: s_rewardsign").size(), 1u) << server.log();

    const auto near = [](const Rgb& want, int tol) {
        return [want, tol](const Rgb& c) { return colourDiff(c, want) < tol; };
    };
    // gameactivitynoticepage.xml: the list's rows (dark plates, 120-310 x
    // 386-440 the second row), the first entry's goods row (the potion's red
    // cell about 505-560 x 350-400) and its button (icon 108, 500-650 x 270-310).
    const Png notices = readPng(dir.file("notices.png"));
    ASSERT_TRUE(notices.ok);
    EXPECT_GT(countPixels(notices, 120, 386, 310, 440, near(Rgb{0x33, 0x30, 0x3c}, 40)), 3000) << "the list";
    const auto red = [](const Rgb& c) { return c.r > 140 && c.g < 60 && c.b < 70; };
    EXPECT_GT(countPixels(notices, 500, 300, 570, 420, red), 1500) << "the goods row";
    EXPECT_GT(countPixels(notices, 505, 272, 645, 308, near(Rgb{0x8c, 0x5a, 0x2a}, 40)), 2500) << "the button";

    // signinrewardpage.xml: the calendar's dark cells over 68-578 x 110-490.
    const Png signin = readPng(dir.file("signin.png"));
    ASSERT_TRUE(signin.ok);
    EXPECT_GT(countPixels(signin, 68, 110, 578, 490, near(Rgb{0x3a, 0x2e, 0x22}, 40)), 40000) << "the calendar";

    // vippage.xml: the charge bar (570-870 x 455-481) half filled in red
    // (1,000 of 2,000 at VIP 3).
    const Png vip = readPng(dir.file("vip.png"));
    ASSERT_TRUE(vip.ok);
    const auto barRed = [](const Rgb& c) { return c.r > 180 && c.g < 60 && c.b < 60; };
    EXPECT_GT(countPixels(vip, 570, 455, 720, 481, barRed), 2000) << "the filled half";
    EXPECT_LT(countPixels(vip, 725, 455, 870, 481, barRed), 200) << "the empty half";

    // lanzhuanlevelgiftbag.xml: two offers, each with its picture (215-295 x
    // 390-470, offer 1 400 units to the right).
    const Png gifts = readPng(dir.file("levelgift.png"));
    ASSERT_TRUE(gifts.ok);
    const auto orange = near(Rgb{0xc8, 0x78, 0x30}, 60);
    EXPECT_GT(countPixels(gifts, 215, 390, 295, 470, orange), 3000) << "offer 0";
    EXPECT_GT(countPixels(gifts, 615, 390, 695, 470, orange), 3000) << "offer 1";
}

}  // namespace
