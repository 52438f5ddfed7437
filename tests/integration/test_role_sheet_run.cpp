// veilclient headless at 960 x 640 plays tests/fixtures/role-sheet.input
// against devserver's sample world: from the town the info bar's role button
// opens the role sheet, with the nine worn slots, the +5 sword and the
// attribute list; a tap on the sword brings in its panel, with its three tabs
// labelled on their plates, whose strengthen tab
// opens the strengthen page, whose step asks the server to strengthen it; the
// upgrade, strengthen and inlay pages of the sword pass the gallery's checks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// Pixels of a design rectangle (left, bottom, right, top) that differ from a colour.
int Differing(const Png& png, int left, int bottom, int right, int top, const Rgb& from)
{
    int n = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) n += colourDiff(pixelAt(png, x, y), from) > 40 ? 1 : 0;
    }
    return n;
}

// Light pixels (text strokes) of a design rectangle.
int Light(const Png& png, int left, int bottom, int right, int top)
{
    int n = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) {
            const Rgb p = pixelAt(png, x, y);
            n += p.r >= 200 && p.g >= 200 && p.b >= 200 ? 1 : 0;
        }
    }
    return n;
}

TEST(integration_role_sheet, the_info_bar_opens_the_sheet_and_the_sword_reaches_the_strengthen_page)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("rolesheet");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/role-sheet.input";
    const std::string listShot = dir.file("role-list.png");
    const std::string shot = dir.file("last.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(listShot), std::string::npos) << "the screenshot step prints its file";
    EXPECT_EQ(server.grep("notify s_upgradegoods u-sword-1").size(), 1u) << server.log();
    // The upgrade, strengthen and inlay pages of the sword, each checked as the
    // gallery checks a page: readable, and no picture they draw is missing.
    for (const char* slot : {"184", "185", "186"}) {
        EXPECT_NE(run.out.find(std::string("gallery ") + slot + " "), std::string::npos) << slot;
        EXPECT_EQ(run.out.find(std::string("finding ") + slot + " "), std::string::npos) << run.out;
    }
    EXPECT_EQ(run.out.find("CreateTexture Failed"), std::string::npos) << run.out;

    const Png list = readPng(listShot);
    ASSERT_TRUE(list.ok);
    ASSERT_EQ(list.width, 960u);
    ASSERT_EQ(list.height, 640u);
    // freshroleattributepage.xml: slots 80 x 80 at x 110 and 500 from y 440
    // down by 90, the ninth at 305,40. Every slot holds a worn item: its
    // frame and icon differ from the empty slot's icon 143 (0x5a4a36).
    const int slots[9][2] = {{110, 440}, {110, 350}, {110, 260}, {110, 170}, {500, 440},
                             {500, 350}, {500, 260}, {500, 170}, {305, 40}};
    for (const auto& s : slots) {
        EXPECT_GT(Differing(list, s[0] + 10, s[1] + 10, s[0] + 70, s[1] + 70, Rgb{0x5a, 0x4a, 0x36}), 1000)
            << "slot at " << s[0] << "," << s[1];
    }
    // The sword's "+5": white strokes along the slot's lower edge.
    EXPECT_GT(Light(list, 130, 440, 170, 470), 15) << "the strengthen level under the sword";
    // The attribute list: dark name and value text over the light panel, in rows.
    EXPECT_GT(Differing(list, 625, 500, 775, 530, pixelAt(list, 930, 505)), 30) << "first row's name";
    EXPECT_GT(Differing(list, 790, 500, 910, 530, pixelAt(list, 930, 505)), 10) << "first row's value";

    // The sword's description panel (600-940 x 60-560): its slate ground
    // under the light lines, the sword's two gems in the first sockets (dark red,
    // from 705,462 a cell 37 wide), the red upgrade tab 6003 (615-705 x
    // 75-125); the side bar's first entry, the role page (blue, framed orange
    // as the page shown, 20-80 x 510-570).
    const Png panel = readPng(dir.file("role-sheet.png"));
    ASSERT_TRUE(panel.ok);
    const auto slate = [](const Rgb& p) {
        return std::abs(p.r - 133) < 8 && std::abs(p.g - 143) < 8 && std::abs(p.b - 163) < 8;
    };
    const auto darkRed = [](const Rgb& p) { return p.r > 90 && p.g < 40 && p.b < 40; };
    EXPECT_GT(countPixels(panel, 610, 150, 930, 300, slate), 20000) << "the panel";
    for (int socket = 0; socket < 2; ++socket) {
        const int x = 708 + 37 * socket;
        EXPECT_GT(countPixels(panel, x, 465, x + 28, 492, darkRed), 400) << "gem " << socket;
    }
    EXPECT_EQ(countPixels(panel, 782, 465, 810, 492, darkRed), 0) << "the third socket is empty";
    EXPECT_GT(countPixels(panel, 617, 80, 703, 120, [](const Rgb& p) { return p.r > 200 && p.g < 80 && p.b < 120; }),
              2000)
        << "the upgrade tab";
    // The tabs' labels (upgrade, strengthen, inlay) on their plates (615, 725
    // and 835 x 75-125): light strokes, none of the plate's colour.
    const auto label = [](const Rgb& p) { return p.r > 230 && p.g > 190 && p.b > 120 && p.b < 200; };
    for (int tab = 0; tab < 3; ++tab) {
        const int x = 615 + 110 * tab;
        EXPECT_GT(countPixels(panel, x, 75, x + 90, 125, label), 15) << "the label on tab " << tab;
    }
    EXPECT_GT(countPixels(panel, 22, 512, 78, 568, [](const Rgb& p) { return p.r < 80 && p.g < 110 && p.b > 120; }),
              1000)
        << "the side bar's role entry";
    EXPECT_GT(countPixels(panel, 18, 508, 82, 572, [](const Rgb& p) { return p.r > 230 && p.g > 110 && p.b < 40; }),
              100)
        << "the marker of the page shown";
}

}  // namespace
