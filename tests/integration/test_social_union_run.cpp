// veilclient headless at 960 x 640 plays tests/fixtures/social-union.input
// against devserver's sample world with the role's own union: the guild
// entry's asks reach the server, the union page shows its tabs, members and
// side bar, the buildings page its two cards, the shop its offers from the
// client call and the activities their cards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_social_union, union_page_buildings_shop_and_activities)
{
    DevServerProcess server({"--world", "--union", "--var", "mainbar_hicon_2=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("socialunion");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/social-union.input";
    const std::string shot = dir.file("social-union-end.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(missingResourceLines(run.out, {"mygameunioninfopage", "unionbuildingpage", "shoppingunionpage",
                                             "myunionexercisespage", "jianzhu_", "gonghuihuodong_", "beijing",
                                             "xuanzheshanshuo", "(StaticNormal", "(GroupBoxNormal/",
                                             "(ScrollbarNormal/", "(DialogNormal", "ImageSet", "imageset"}),
              std::vector<std::string>{})
        << run.out;

    // The page's two asks: the 552-byte information and the 18-byte members.
    const std::vector<std::string> info = server.recordedHex("union-info");
    ASSERT_EQ(info.size(), 1u) << server.log();
    EXPECT_EQ(info[0], "0195" "00000000" "00000000");
    const std::vector<std::string> members = server.recordedHex("union-members");
    ASSERT_EQ(members.size(), 1u) << server.log();
    EXPECT_EQ(members[0], "019c" + std::string(32, '0'));
    EXPECT_EQ(server.grep("devserver: page request s_requestunionshoppinginfo 0,0,0").size(), 1u) << server.log();

    auto light = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto dark = [](const Rgb& c) { return c.r < 90 && c.g < 90 && c.b < 90; };
    // mygameunioninfopage.xml: the tab buttons (190 + 140 i, 520, 120 x 40)
    // with their light captions, the eight side-bar tabs (20-80, 510 - 64 i)
    // and the union's name in its row (400-600, 462).
    const Png infoShot = readPng(dir.file("union-info.png"));
    ASSERT_TRUE(infoShot.ok);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(countPixels(infoShot, 200 + 140 * i, 526, 300 + 140 * i, 554, light), 20) << "tab " << i;
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_GT(countPixels(infoShot, 22, 512 - 64 * i, 78, 568 - 64 * i, light), 20) << "side-bar tab " << i;
    }
    EXPECT_GT(countPixels(infoShot, 400, 466, 590, 492, dark), 30) << "the union's name";
    // The member tab: the three members' names (140-290) in rows from 406, 42 apart.
    const Png membersShot = readPng(dir.file("union-members.png"));
    ASSERT_TRUE(membersShot.ok);
    for (int i = 0; i < 3; ++i) {
        const int y = 406 - 42 * i;
        EXPECT_GT(drawnPixels(membersShot, 160, y + 8, 280, y + 32, 145, y + 20), 20) << "member row " << i;
    }
    EXPECT_LT(drawnPixels(membersShot, 160, 406 - 42 * 3 + 8, 280, 406 - 42 * 3 + 32, 145, 406 - 42 * 3 + 20), 10)
        << "no fourth member";
    // The buildings: both cards' enter buttons (110-250 and 560-700, 205-251).
    const Png buildings = readPng(dir.file("union-buildings.png"));
    ASSERT_TRUE(buildings.ok);
    EXPECT_GT(countPixels(buildings, 120, 212, 240, 244, [](const Rgb& c) { return c.r > 200 && c.g > 180; }), 20)
        << "the hall's enter caption";
    // The shop: eight offers, the first row's two buy buttons with captions.
    const Png shop = readPng(dir.file("union-shop.png"));
    ASSERT_TRUE(shop.ok);
    EXPECT_GT(countPixels(shop, 130, 385, 210, 465, [](const Rgb& c) { return c.r > 120 && c.g < 60; }), 1000)
        << "the first offer's goods picture";
    const Png activities = readPng(dir.file("union-activities.png"));
    ASSERT_TRUE(activities.ok);
    EXPECT_GT(countPixels(activities, 650, 130, 820, 170, light), 20) << "the enter button's caption";
}

}  // namespace
