// veilclient headless at 960 x 640 plays tests/fixtures/teams.input against
// devserver's sample world with --team 3 --rooms 2: the sweep page of stage
// 1001 and the team page of a three-member team, whose ready button sends the
// team line; the member details are asked for the two other members. Then the
// PvP browser asks to leave the team, shows its cards (grey, closed and open),
// and the five-against-one card opens the room list with its rows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// Pixels of the box within 24 per channel of the colour.
int TeamsRunNear(const Png& shot, int left, int bottom, int right, int top, Rgb colour)
{
    return countPixels(shot, left, bottom, right, top, [&](const Rgb& c) { return colourDiff(c, colour) <= 24; });
}

// The bytes devserver recorded in one log line ("... bytes <hex>").
std::string TeamsRunBytes(const std::string& line)
{
    const size_t at = line.find("bytes ");
    return at == std::string::npos ? std::string() : line.substr(at + 6);
}

TEST(integration_teams, sweep_team_and_pvp_pages)
{
    DevServerProcess server({"--world", "--team", "3", "--rooms", "2"});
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
    // Both member details are asked with purpose 2 (58 bytes, the purpose at 14).
    const auto asked = server.grep("scene player information");
    ASSERT_EQ(asked.size(), 2u) << server.log();
    for (const std::string& line : asked) {
        const std::string bytes = TeamsRunBytes(line);
        ASSERT_EQ(bytes.size(), 116u) << line;
        EXPECT_EQ(bytes.substr(0, 4), "0165") << line;
        EXPECT_EQ(bytes.substr(28, 8), "02000000") << line;
    }
    // The ready line (247/91) once; yes to the browser's question leaves (1/85, 10 bytes).
    EXPECT_EQ(server.grep("devserver: team line").size(), 1u) << server.log();
    const auto left = server.grep("scene team-leave");
    ASSERT_EQ(left.size(), 1u) << server.log();
    EXPECT_EQ(TeamsRunBytes(left[0]), "01550000000000000000") << left[0];
    const auto roomAsk = server.grep("scene 5v1-rooms");
    ASSERT_EQ(roomAsk.size(), 1u) << server.log();
    EXPECT_EQ(TeamsRunBytes(roomAsk[0]), "01f700000000" "31010000" "0000000000000000") << roomAsk[0];
    // Nothing the PvP pages name is missing. (Other pages' style look-ups of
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
    // 370-430 and the count "3/3" (830-890 x 342-368) in white.
    const Png panel = readPng(dir.file("team-panel.png"));
    ASSERT_TRUE(panel.ok);
    EXPECT_GT(countPixels(panel, 770, 370, 950, 420, near(Rgb{0xff, 0xe0, 0x80}, 40)), 600) << "the full team's cells";
    EXPECT_GT(countPixels(panel, 830, 342, 890, 368, light), 30) << "3/3";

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

    // The browser: three cards of 264 units from x 84; the level lines (y
    // 156-184, above the button) grey (0x7D7D7D, text 10922) on the second (five against one, from
    // level 20), brown (0x977C64) on the ladder and the third, open at the
    // role's level 12; only those have their enter buttons (y 100-150).
    const Png browser = readPng(dir.file("pvp-browser.png"));
    const Png rooms = readPng(dir.file("pvp-rooms.png"));
    ASSERT_TRUE(browser.ok && rooms.ok);
    for (int card = 0; card < 3; ++card) {
        const int left = 104 + 264 * card;
        const bool open = card != 1;
        EXPECT_EQ(TeamsRunNear(browser, left, 156, left + 224, 184, Rgb {0x97, 0x7c, 0x64}) > 20, open) << "card " << card;
        EXPECT_EQ(TeamsRunNear(browser, left, 156, left + 224, 184, Rgb {0x7d, 0x7d, 0x7d}) > 20, !open) << "card " << card;
    }
    const auto lit = [](const Rgb& c) { return c.r > 150 || c.g > 150 || c.b > 150; };
    EXPECT_GT(countPixels(browser, 664, 100, 824, 150, lit), 1000) << "the open card's button";
    EXPECT_GT(countPixels(browser, 136, 100, 296, 150, lit), 1000) << "the ladder's button";
    EXPECT_LT(countPixels(browser, 400, 100, 560, 150, lit), 200) << "no button on a grey card";
    // The card pictures carry their signs.
    for (int card = 0; card < 3; ++card) {
        EXPECT_GT(countPixels(browser, 134 + 264 * card, 334, 298 + 264 * card, 498, light), 40) << "picture " << card;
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
