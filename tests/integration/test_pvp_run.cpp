// veilclient headless at 960 x 640 plays tests/fixtures/pvp.input against
// devserver's sample world with two five-against-one rooms: the browser's
// cards (grey, closed and open) and the room list with its rows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// Pixels of the box within 24 per channel of the colour.
int PvpRunNear(const Png& shot, int left, int bottom, int right, int top, Rgb colour)
{
    return countPixels(shot, left, bottom, right, top, [&](const Rgb& c) { return colourDiff(c, colour) <= 24; });
}

TEST(integration_pvp, browser_cards_and_room_rows)
{
    DevServerProcess server({"--world", "--rooms", "2"});
    ASSERT_TRUE(server.ok());
    TempDir dir("pvprun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/pvp.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("pvp.png")));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    // Nothing these pages name is missing. (Other pages' style look-ups of
    // StaticNormal1 and ButtonNormal name pieces those styles do not have;
    // these pages' own do.)
    for (const std::string& line :
         missingResourceLines(run.out, {"exercisebrowse", "sidouroom", "imageset/browser", "imageset/arena", "vip_captions",
                                        "imageset/rows", "hud_marks", "solid_digits", "renwushanyixia.plist ",
                                        "(ButtonNormal/Normal", "(ButtonNormal/Push", "(GroupBoxNormal/",
                                        "(StaticNormal1/FrameFill)", "(StaticNormal6/", "(DialogDark/",
                                        "(ScrollbarNormal/"})) {
        ADD_FAILURE() << line;
    }
    const auto asked = server.grep("scene 5v1-rooms");
    ASSERT_EQ(asked.size(), 1u) << server.log();
    EXPECT_NE(asked[0].find("bytes 01f700000000" "31010000" "0000000000000000"), std::string::npos) << asked[0];

    const Png browser = readPng(dir.file("pvp-browser.png"));
    const Png rooms = readPng(dir.file("pvp-rooms.png"));
    ASSERT_TRUE(browser.ok && rooms.ok);
    // exercisebrowsepage.xml: three cards of 264 units from x 84; the level
    // lines (y 58-86) grey (0x7D7D7D, text 10922) on the first two, brown
    // (0x977C64) on the third; only the third has its enter button (y 92-142).
    for (int card = 0; card < 3; ++card) {
        const int left = 104 + 264 * card;
        const bool open = card == 2;
        EXPECT_EQ(PvpRunNear(browser, left, 58, left + 224, 86, Rgb {0x97, 0x7c, 0x64}) > 20, open) << "card " << card;
        EXPECT_EQ(PvpRunNear(browser, left, 58, left + 224, 86, Rgb {0x7d, 0x7d, 0x7d}) > 20, !open) << "card " << card;
    }
    const auto lit = [](const Rgb& c) { return c.r > 150 || c.g > 150 || c.b > 150; };
    EXPECT_GT(countPixels(browser, 664, 92, 824, 142, lit), 1000) << "the open card's button";
    EXPECT_LT(countPixels(browser, 136, 92, 296, 142, lit), 200) << "no button on a grey card";
    // The card pictures carry their signs.
    const auto white = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    for (int card = 0; card < 3; ++card) {
        EXPECT_GT(countPixels(browser, 134 + 264 * card, 334, 298 + 264 * card, 498, white), 40) << "picture " << card;
    }
    // sidouroom.xml: two room rows under the heads (y 480-522, rows of 42
    // from y 480 down) in light beige (0xD8CAB4, small and blended) on the
    // dark panel: the title, the count and the state.
    const auto beige = [](const Rgb& c) { return c.r > 150 && c.g > 140 && c.b > 110; };
    for (int row = 0; row < 2; ++row) {
        const int top = 480 - 42 * row, bottom = top - 42;
        EXPECT_GT(countPixels(rooms, 340, bottom, 540, top, beige), 40) << "room title, row " << row;
        EXPECT_GT(countPixels(rooms, 560, bottom, 670, top, beige), 20) << "room count, row " << row;
        EXPECT_GT(countPixels(rooms, 800, bottom, 900, top, beige), 20) << "room state, row " << row;
    }
    EXPECT_EQ(countPixels(rooms, 340, 354, 900, 396, beige), 0) << "no third room";
    // The panel's texts (dark on the light frames) and the heads are there too.
    EXPECT_GT(countPixels(rooms, 40, 230, 290, 390, [](const Rgb& c) { return c.r < 90 && c.g < 90 && c.b < 90; }), 200)
        << "the scores";
}

}  // namespace
