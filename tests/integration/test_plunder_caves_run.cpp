// veilclient headless at 960 x 640 plays tests/fixtures/plunder-caves.input
// against devserver's sample world with --carts 6: the plunder page asks for
// its carts and shows four of the six, and the spider caves show their cards.

#include <gtest/gtest.h>

#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_plunder_caves, plunder_page_and_spider_caves)
{
    DevServerProcess server({"--world", "--carts", "6", "--var", "function_huodong=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("plundercavesrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/plunder-caves.input";
    const std::string shot = dir.file("plunder-caves.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    // Nothing the two pages name is missing.
    for (const std::string& line :
         missingResourceLines(run.out, {"suppliesplundered", "spidercaves", "beijing", "zhizhudong", "yunbiao",
                                        "rows", "solid_digits", "vip_captions", "xuanzheshanshuo", "(StaticNormal",
                                        "(DialogDark/", "(GroupBoxNormal/"})) {
        ADD_FAILURE() << line;
    }
    EXPECT_EQ(server.grep("devserver: plunder list of 6 carts").size(), 1u) << server.log();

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
    EXPECT_GT(countPixels(caves, 620, 350, 890, 360, near(Rgb{0xff, 0xff, 0x40}, 90)), 200) << "the selected card's frame";
}

}  // namespace
