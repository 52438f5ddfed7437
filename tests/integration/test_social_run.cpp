// veilclient headless at 960 x 640 plays tests/fixtures/social.input against
// devserver's sample world: the friend page lists the role's friends beside
// the side function bar once devserver's friend states arrive, a row opens
// the player action popup, and the add-friend page lists the strangers of the
// nearby reply, the first of whom gets the friend request.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_social, friends_popup_and_add_friend)
{
    DevServerProcess server({"--world", "--var", "mainbar_hicon_2=1", "--var", "mainbar_vicon_3=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("socialrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/social.input";
    const std::string shot = dir.file("social-end.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(missingResourceLines(run.out, {"friendpage", "addfriendpage", "popuppage", "beijing", "(StaticNormal",
                                             "(GroupBoxNormal/", "(ScrollbarNormal/", "(DialogNormal/",
                                             "(ButtonNormal/", "ImageSet", "imageset"}),
              std::vector<std::string>{})
        << run.out;

    EXPECT_EQ(server.recordedHex("friend-states").size(), 1u) << server.log();
    EXPECT_GE(server.recordedHex("nearby").size(), 1u) << server.log();
    // The request names Dorn (7105 = 0x1bc1) at 38 and 70; the requester is left empty.
    const std::vector<std::string> request = server.recordedHex("friend-request");
    ASSERT_EQ(request.size(), 1u) << server.log();
    ASSERT_EQ(request[0].size(), 172u);
    EXPECT_EQ(request[0].substr(12, 64), std::string(64, '0'));
    EXPECT_EQ(request[0].substr(76, 10), "446f726e00") << "Dorn";
    EXPECT_EQ(request[0].substr(140, 8), "c11b0000");

    auto dark = [](const Rgb& c) { return c.r < 70 && c.g < 70 && c.b < 70; };
    auto light = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    // friendpage.xml: row 0 (454-494) holds Briar's name (105-265) and
    // level (545-655) in black; the eight side-bar tabs (20-80 x 510 - 64 i)
    // carry their light captions.
    const Png friends = readPng(dir.file("friends.png"));
    ASSERT_TRUE(friends.ok);
    EXPECT_GT(countPixels(friends, 140, 462, 230, 486, dark), 20) << "the first friend's name";
    EXPECT_GT(countPixels(friends, 570, 462, 630, 486, dark), 10) << "its level";
    for (int i = 0; i < 8; ++i) {
        EXPECT_GT(countPixels(friends, 22, 512 - 64 * i, 78, 568 - 64 * i, light), 20) << "side-bar tab " << i;
    }
    // The popup beside the finger (from x 205): its buttons' captions.
    const Png popup = readPng(dir.file("popup.png"));
    ASSERT_TRUE(popup.ok);
    EXPECT_GT(countPixels(popup, 210, 300, 350, 640, light), 100) << "the popup's button captions";
    // addfriendpage.xml: row 0 (368-448 of the list area) shows Dorn's name
    // from x 290 in the light row colour, the add button at 640-750.
    const Png add = readPng(dir.file("addfriend.png"));
    ASSERT_TRUE(add.ok);
    auto beige = [](const Rgb& c) { return c.r > 170 && c.g > 160 && c.b > 130; };
    EXPECT_GT(countPixels(add, 290, 396, 380, 420, beige), 15) << "the first stranger's name";
    EXPECT_GT(drawnPixels(add, 642, 386, 748, 430, 600, 408), 200) << "its add button";
}

}  // namespace
