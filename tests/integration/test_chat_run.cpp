// veilclient headless at 960 x 640 plays tests/fixtures/chat.input against
// devserver's sample world (three world lines from Briar once the town is
// loaded) while Briar is logged in on a second connection: the private line
// and the world line go out as 1/30 and come back, and reach Briar, under the
// role's logged-in name. The room's screenshot shows its six tab captions, a
// VIP icon and the lines on its opaque backdrop.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "SecondClient.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// The session token of the sample server's settings.
std::string SampleToken()
{
    std::ifstream in(std::string(VEIL_SOURCE_DIR) + "/assets/devserver/server.ini");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("token = ", 0) == 0) return line.substr(8);
    }
    return std::string();
}

// Light pixels of a text drawn in the box: any channel near its colour.
int NearColour(const Png& shot, int left, int bottom, int right, int top, Rgb colour)
{
    return countPixels(shot, left, bottom, right, top, [&](const Rgb& c) { return colourDiff(c, colour) <= 40; });
}

TEST(integration_chat, private_and_world_lines_with_a_second_client)
{
    DevServerProcess server({"--world", "--chat-flood", "3"});
    ASSERT_TRUE(server.ok());
    // Briar on a second connection, in town, reading what comes while the run goes on.
    SecondClient briar(server.gamePort());
    ASSERT_TRUE(briar.LogIn(SampleToken()));
    ASSERT_FALSE(briar.WaitFor(7).empty()) << server.log();
    ASSERT_TRUE(briar.Send(WireHead(8) + WireU32(7002)));
    ASSERT_TRUE(server.waitFor("enter game role 7002")) << server.log();
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::vector<std::string> received;
    std::thread reader([&] {
        while (!stop) {
            const std::string line = briar.WaitFor(30, 100);
            if (line.empty()) continue;
            std::lock_guard<std::mutex> hold(lock);
            received.push_back(line);
        }
    });

    TempDir dir("chatrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/chat.input";
    const std::string shot = dir.file("chat-last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, shot));
    stop = true;
    reader.join();
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    // Nothing the room names is missing.
    for (const std::string& line : missingLines(run.out)) {
        // (Other pages look up combo-box looks of StaticNormal1 that the set does not have.)
        for (const char* name : {"chatroompage", "beijing_", "(StaticNormal11/", "(GroupBoxNormal/Frame",
                                 "(ScrollbarNormal/", "(EditBoxNormal/"}) {
            EXPECT_EQ(line.find(name), std::string::npos) << line;
        }
        if (line.find("Disable") == std::string::npos) {
            EXPECT_EQ(line.find("(StaticNormal1/Frame"), std::string::npos) << line;
        }
    }

    // Both lines under the logged-in name, channel 2 to Briar and channel 1.
    EXPECT_EQ(server.grep("devserver: chat channel 2 from Aster to Briar: hi").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: chat channel 1 from Aster to : hello").size(), 1u) << server.log();
    {
        std::lock_guard<std::mutex> hold(lock);
        ASSERT_EQ(received.size(), 2u) << server.log();
        EXPECT_EQ(received[0].substr(6, 4), std::string("\2\0\0\0", 4));
        EXPECT_EQ(std::string(received[0].c_str() + 42), "Aster");
        EXPECT_EQ(std::string(received[0].c_str() + 86), "hi");
        EXPECT_EQ(received[1].substr(6, 4), std::string("\1\0\0\0", 4));
        EXPECT_EQ(std::string(received[1].c_str() + 86), "hello");
    }

    const Png room = readPng(dir.file("chat.png"));
    ASSERT_TRUE(room.ok);
    // chatroompage.xml: the six tab captions (30-150 x 210-560), black on their plates.
    for (int i = 0; i < 6; ++i) {
        const int y = 510 - 60 * i;
        const int black = countPixels(room, 40, y + 8, 140, y + 42, [](const Rgb& c) { return c.r < 60 && c.g < 60 && c.b < 60; });
        EXPECT_GT(black, 30) << "tab caption " << i;
    }
    // The world tab lists Briar's three lines and Aster's "hello": names in 0xde56ae, texts in 0xdbcab4.
    EXPECT_GT(NearColour(room, 170, 100, 910, 570, Rgb {0xde, 0x56, 0xae}), 200) << "the names";
    EXPECT_GT(NearColour(room, 170, 100, 910, 570, Rgb {0xdb, 0xca, 0xb4}), 300) << "the lines and tags";
    // The gold VIP badges of image set 25 beside the names (four of 12 x 12).
    EXPECT_GT(NearColour(room, 170, 100, 400, 570, Rgb {0xff, 0xc0, 0x00}), 4 * 80) << "the VIP icons";
    // The backdrop is opaque: right of the tabs (whose captions are black) no pixel is the clear colour.
    EXPECT_EQ(countPixels(room, 160, 0, 960, 640, [](const Rgb& c) { return c.r == 0 && c.g == 0 && c.b == 0; }), 0);
}

// The room's name menu, reached by taps from the town: devserver has the
// stranger Dorn say a line (--chat-stranger), and Briar (a friend) one more. Dorn's menu
// offers 加为好友, whose tap sends the friend request by his name; Briar's
// menu has one button fewer.
TEST(integration_chat, name_menu_offers_the_friend_request_for_a_stranger_only)
{
    DevServerProcess server({"--world", "--chat-flood", "1", "--chat-stranger"});
    ASSERT_TRUE(server.ok());
    TempDir dir("chatmenu");
    const std::string shot = dir.file("chat-menu-last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(
        devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/chat-menu.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // The request names Dorn at 38 and leaves the role id to the server; the
    // client may have ended before devserver read it.
    ASSERT_TRUE(server.waitFor("scene friend-request conn")) << server.log();
    const std::vector<std::string> request = server.recordedHex("friend-request");
    ASSERT_EQ(request.size(), 1u) << server.log();
    ASSERT_GE(request[0].size(), 86u);
    EXPECT_EQ(request[0].substr(76, 10), "446f726e00") << "Dorn";

    // popuppage.xml: the menu's buttons are blue plates (0x4682dc) stacked
    // beside the tapped name (x 330-490): three for Dorn, two for Briar.
    const auto plates = [](const Png& shot) {
        return countPixels(shot, 320, 300, 500, 640, [](const Rgb& c) { return colourDiff(c, Rgb{0x46, 0x82, 0xdc}) < 30; });
    };
    const Png stranger = readPng(dir.file("chat-menu-stranger.png"));
    const Png friendMenu = readPng(dir.file("chat-menu-friend.png"));
    ASSERT_TRUE(stranger.ok);
    ASSERT_TRUE(friendMenu.ok);
    const int nStranger = plates(stranger);
    const int nFriend = plates(friendMenu);
    EXPECT_GT(nFriend, 2 * 3000) << "查看信息 and 私聊";
    EXPECT_GT(nStranger - nFriend, 3000) << "a third plate, 加为好友: " << nStranger << " against " << nFriend;
}

}  // namespace
