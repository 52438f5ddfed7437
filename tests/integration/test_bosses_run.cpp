// veilclient headless at 960 x 640 plays tests/fixtures/bosses.input against
// devserver's sample world with --carts 6: the drill ground shows the three
// dealt challenge cards, the plunder page four of the six carts, the spider
// caves their cards, the boss list its three cards, and the elite boss page its four
// slots with the countdown; its challenge sends boss 1's fight request and
// the turn of boss 2 asks once for a new schedule.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// Pixels of the colour (within 40 per channel summed) inside a design rectangle.
int BossRunPixels(const Png& shot, int left, int bottom, int right, int top, Rgb colour)
{
    return countPixels(shot, left, bottom, right, top, [&](const Rgb& c) { return colourDiff(c, colour) < 40; });
}

TEST(integration_bosses, drill_ground_boss_list_and_elite_schedule)
{
    DevServerProcess server({"--world", "--carts", "6", "--var", "function_huodong=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("bossesrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/bosses.input";
    const std::string shot = dir.file("bosses.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(missingResourceLines(run.out, {"yanwu", "boss", "cards", "quan_5", "shibai", "beijing", "suppliesplundered",
                                             "spidercaves", "zhizhudong", "yunbiao", "rows", "solid_digits",
                                             "vip_captions", "xuanzheshanshuo", "(StaticNormal", "(DialogDark/",
                                             "(GroupBoxNormal/"}),
              std::vector<std::string>{})
        << run.out;

    // The schedule is asked for by the list's challenge and once more when
    // boss 2's turn begins, whose answer agrees: boss 2 is current now; boss
    // 1's fight request (1/247 sub-id 287, boss 1) is admitted to scene 976.
    const auto asked = server.grep("devserver: elite boss schedule asked");
    ASSERT_EQ(asked.size(), 2u) << server.log();
    EXPECT_NE(asked[0].find("\"curbossid\":1,\"curbosstime\":300,\"nextbossid\":2,\"nextbosstime\":3"),
              std::string::npos)
        << asked[0];
    EXPECT_NE(asked[1].find("\"curbossid\":2,"), std::string::npos) << asked[1];
    EXPECT_EQ(asked[1].find("\"nextbossid\":2,"), std::string::npos) << asked[1];
    const auto fight = server.grep("scene elite-fight");
    ASSERT_EQ(fight.size(), 1u) << server.log();
    EXPECT_NE(fight[0].find("01f700000000" "1f010000" "01000000" "00000000"), std::string::npos) << fight[0];
    EXPECT_EQ(server.grep("(elite boss scene)").size(), 1u) << server.log();

    // yanwuchangpage.xml: the three card faces (set 28 icon 0, 0xd8c8a0)
    // at 40-320, 340-620 and 640-920 x 130-560, each with its challenge
    // picture (yanwu_1.png 0x4a3a2a, yanwu_2.png 0x5a2a1a) at +20..+260 x 398-508.
    const Png drill = readPng(dir.file("drill.png"));
    ASSERT_TRUE(drill.ok);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int x = 40 + i * 300;
        EXPECT_GT(BossRunPixels(drill, x + 5, 140, x + 275, 200, Rgb{0xd8, 0xc8, 0xa0}), 2000) << "card face";
    }
    EXPECT_GT(BossRunPixels(drill, 60, 400, 300, 505, Rgb{0x4a, 0x3a, 0x2a}), 10000) << "challenge 1's picture";
    EXPECT_GT(BossRunPixels(drill, 360, 400, 600, 505, Rgb{0x5a, 0x2a, 0x1a}), 10000) << "challenge 2's picture";

    // elitebosspage.xml: four slot frames (set 24 icon 16, 0xe6194b) at
    // 40 + 225 i, 205 wide, 300-550 high; the challenge button 600-840 x
    // 110-174 carries its caption in dark glyphs.
    const Png elite = readPng(dir.file("elite.png"));
    ASSERT_TRUE(elite.ok);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int x = 40 + i * 225;
        EXPECT_GT(BossRunPixels(elite, x + 2, 500, x + 200, 545, Rgb{0xe6, 0x19, 0x4b}), 1500) << "slot frame";
    }
    const int dark = countPixels(elite, 610, 115, 830, 170, [](const Rgb& c) { return c.r < 60 && c.g < 60 && c.b < 60; });
    EXPECT_GT(dark, 40) << "the caption's glyphs";
    auto near = [](Rgb want, int tolerance) {
        return [want, tolerance](const Rgb& c) { return colourDiff(c, want) <= tolerance; };
    };

    // suppliesplunderedpage.xml: four cart rows 110 apart (the first at y
    // 440-540), each with its star row (gold stars from x 575, y 455-488) and
    // the owner's name (light, 570-770 x 500-530).
    const Png plunder = readPng(dir.file("plunder-page.png"));
    ASSERT_TRUE(plunder.ok);
    for (int i = 0; i < 4; ++i) {
        const int dy = 110 * i;
        EXPECT_GT(countPixels(plunder, 575, 455 - dy, 790, 488 - dy, near(Rgb{0xe0, 0xb0, 0x30}, 40)), 80)
            << "a star of cart " << i;
        EXPECT_GT(countPixels(plunder, 570, 500 - dy, 770, 530 - dy, near(Rgb{0xf7, 0xf0, 0xcf}, 40)), 30)
            << "the owner of cart " << i;
        EXPECT_GT(countPixels(plunder, 477, 452 - dy, 553, 528 - dy, near(Rgb{0x8a, 0x6a, 0x4a}, 40)) +
                      countPixels(plunder, 477, 452 - dy, 553, 528 - dy, near(Rgb{0xc8, 0xa0, 0x28}, 40)),
                  1500)
            << "the cart icon of cart " << i;
    }

    // spidercavespage.xml: three cave cards 275 apart from x 70 (y 310-550),
    // all open to the sample role: each picture in its colour with the name
    // in cyan above; the last one selected (the running largest open level).
    const Png caves = readPng(dir.file("spider-caves.png"));
    ASSERT_TRUE(caves.ok);
    EXPECT_GT(countPixels(caves, 90, 370, 320, 480, near(Rgb{0x2a, 0x4a, 0x3a}, 20)), 8000) << "the first picture";
    EXPECT_GT(countPixels(caves, 365, 370, 595, 480, near(Rgb{0x5a, 0x2a, 0x2a}, 20)), 8000) << "the second picture";
    for (int left : {90, 365, 640}) {
        EXPECT_GT(countPixels(caves, left, 510, left + 230, 545, near(Rgb{0x1f, 0xf8, 0xe6}, 60)), 40)
            << "the cave name at " << left;
    }
    // The selected card's frame flashes white, yellow, white over 600 ms: any phase counts.
    EXPECT_GT(countPixels(caves, 620, 350, 890, 360, [](const Rgb& p) { return p.r >= 0xd0 && p.g >= 0xd0; }), 200)
        << "the selected card's frame";
    EXPECT_EQ(server.grep("devserver: plunder list of 6 carts").size(), 1u) << server.log();

    // fightbosspage.xml: three card frames at 60 + 290 i, 260 wide, 205-560 high.
    const Png list = readPng(dir.file("boss-list.png"));
    ASSERT_TRUE(list.ok);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int x = 60 + i * 290;
        EXPECT_GT(BossRunPixels(list, x + 2, 505, x + 255, 555, Rgb{0xe6, 0x19, 0x4b}), 2000) << "card frame";
    }
}

}  // namespace
