// veilclient headless at 960 x 640 plays tests/fixtures/social.input against
// devserver's sample world with seven mails, three chat lines and the role's
// own union, one login: the town chat strip shows the lines (the private one
// in its colour, with the unread badge); the mailbox opens through the info
// bar, asks for the list and for the tapped mail, and shows the rows' titles
// and the mail's text and goods; the friend page lists the role's friends
// beside the side function bar once devserver's friend states arrive, a row
// opens the player action popup, and the add-friend page lists the strangers
// of the nearby reply, the first of whom gets the friend request; the union
// page's asks reach the server, it shows its tabs, members and side bar, the
// buildings page its two cards, the shop its offers from the client call and
// the activities their cards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

int MailNear(const Png& shot, int left, int bottom, int right, int top, Rgb colour, int tolerance = 40)
{
    return countPixels(shot, left, bottom, right, top, [&](const Rgb& c) { return colourDiff(c, colour) <= tolerance; });
}

TEST(integration_social, strip_mail_friends_and_union)
{
    DevServerProcess server({"--world", "--union", "--mails", "7", "--chat-lines", "3", "--var", "mainbar_hicon_2=1",
                             "--var", "mainbar_vicon_3=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("socialrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/social.input";
    const std::string shot = dir.file("social-end.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(missingResourceLines(run.out, {"chatpage", "maillistpage", "friendpage", "addfriendpage", "popuppage",
                                             "mygameunioninfopage", "unionbuildingpage", "shoppingunionpage",
                                             "myunionexercisespage", "jianzhu_", "gonghuihuodong_", "beijing",
                                             "xuanzheshanshuo", "(StaticNormal", "(GroupBoxNormal/",
                                             "(ScrollbarNormal/", "(DialogNormal", "(ButtonNormal/", "ImageSet",
                                             "imageset"}),
              std::vector<std::string>{})
        << run.out;

    // ---- The chat strip and the mailbox ----
    EXPECT_EQ(server.grep("devserver: 3 chat lines sent").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: mail list of 7 mails").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: mail 207 opened").size(), 1u) << "the newest mail is the first row\n"
                                                                  << server.log();

    // chatpage.xml: lines in 324-714 x 4-96; names of the world lines in 0xd47c25, the private line in 0xce4c9e.
    const Png strip = readPng(dir.file("social-strip.png"));
    ASSERT_TRUE(strip.ok);
    EXPECT_GT(MailNear(strip, 324, 4, 714, 96, Rgb {0xd4, 0x7c, 0x25}), 60) << "the world senders";
    EXPECT_GT(MailNear(strip, 324, 4, 714, 96, Rgb {0xdb, 0xca, 0xb4}), 100) << "the world lines";
    EXPECT_GT(MailNear(strip, 324, 4, 714, 96, Rgb {0xce, 0x4c, 0x9e}), 100) << "the private line";
    // The unread badge (icon 107, 0xc83232) at 300-324 x 62-86.
    EXPECT_GT(MailNear(strip, 300, 62, 324, 86, Rgb {0xc8, 0x32, 0x32}), 100) << "the unread badge";

    const Png mail = readPng(dir.file("social-mail.png"));
    ASSERT_TRUE(mail.ok);
    // maillistpage.xml: six rows at 50-490 x 196-506 on light plates, black titles and dates on each.
    for (int r = 0; r < 6; ++r) {
        const int bottom = 456 - 52 * r;
        const int black = countPixels(mail, 60, bottom + 8, 480, bottom + 42,
                                      [](const Rgb& c) { return c.r < 70 && c.g < 70 && c.b < 70; });
        EXPECT_GT(black, 40) << "row " << r;
    }
    // The mail's text in the content box (540-874 x 250-460), black on the light panel.
    EXPECT_GT(countPixels(mail, 540, 250, 874, 460, [](const Rgb& c) { return c.r < 70 && c.g < 70 && c.b < 70; }), 100)
        << "the mail's text";
    // The five goods of the newest mail fill the three slots with their pictures (not the empty slot's 0x5c4630).
    for (int s = 0; s < 3; ++s) {
        const int left = 560 + 120 * s;
        EXPECT_LT(MailNear(mail, left + 10, 160, left + 70, 220, Rgb {0x5c, 0x46, 0x30}, 12), 60 * 60 / 2)
            << "slot " << s;
    }

    // ---- Friends ----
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

    // ---- The own union ----
    // The page's two asks: the 552-byte information and the 18-byte members.
    const std::vector<std::string> info = server.recordedHex("union-info");
    ASSERT_EQ(info.size(), 1u) << server.log();
    EXPECT_EQ(info[0], "0195" "00000000" "00000000");
    const std::vector<std::string> members = server.recordedHex("union-members");
    ASSERT_EQ(members.size(), 1u) << server.log();
    EXPECT_EQ(members[0], "019c" + std::string(32, '0'));
    EXPECT_EQ(server.grep("devserver: page request s_requestunionshoppinginfo 0,0,0").size(), 1u) << server.log();

        auto unionDark = [](const Rgb& c) { return c.r < 90 && c.g < 90 && c.b < 90; };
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
    EXPECT_GT(countPixels(infoShot, 400, 466, 590, 492, unionDark), 30) << "the union's name";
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
