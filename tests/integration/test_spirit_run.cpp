// veilclient headless at 960 x 640 plays spirit.input against devserver's
// sample world with --spirit: the spirit information the server sends in
// town shows the spirit lineage page (slot 117); its occupation skill is
// upgraded (sub-id 12) and the spirit advanced (sub-id 6); the saved card
// shows the new stage's stars and the experience bar. The run ends on the
// role skill page, whose live demonstration is saved as skill-demo.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_spirit, the_spirit_page_upgrades_a_skill_and_advances)
{
    // The skill feature opens for the role skill page at the end.
    DevServerProcess server({"--world", "--spirit", "--var", "mainbar_hicon_7=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("spiritrun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run =
        runClient(devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/spirit.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // The upgrade (18 bytes) and the advance (26 bytes), once each, as framed
    // (padded to a multiple of 4); no learn.
    EXPECT_EQ(server.grep("spirit request 12 (20 bytes)").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("spirit request 6 (28 bytes)").size(), 1u) << server.log();
    EXPECT_TRUE(server.grep("spirit request 2 ").empty()) << server.log();

    // The card (elflineagemainpage.xml): stars of row 2001 from (60, 490), 36
    // apart: the three of stage 3 lit (red), the other two grey; the bar 2015
    // (60-440 x 290-310) filled blue a quarter (500 of level 20's 2000).
    const Png card = readPng(dir.file("spirit.png"));
    ASSERT_TRUE(card.ok);
    ASSERT_EQ(card.width, 960u);
    const Rgb grey{0x50, 0x50, 0x50};
    for (int i = 0; i < 5; ++i) {
        const Rgb p = pixelAt(card, 60 + 36 * i + 4, 494);
        const Rgb want = i < 3 ? Rgb{0xd2, 0x32, 0x32} : grey;
        EXPECT_LT(colourDiff(p, want), 40) << "star " << i << ": " << p.r << "," << p.g << "," << p.b;
    }
    const auto blue = [](const Rgb& p) { return p.b > p.r + 60 && p.b > p.g + 30; };
    EXPECT_GT(countPixels(card, 64, 293, 140, 307, blue), 500) << "the filled quarter";
    EXPECT_EQ(countPixels(card, 180, 293, 230, 307, blue), 0) << "past the quarter";
    EXPECT_EQ(countPixels(card, 300, 293, 436, 307, blue), 0);
    // The advance panel after its answer: the material row's count (20 runes
    // of 2, 7010 at 590-840 x 455-481) in green.
    const auto green = [](const Rgb& p) { return p.g > 200 && p.r < 80 && p.b < 80; };
    EXPECT_GT(countPixels(card, 590, 455, 840, 481, green), 20);

    // The role skill page's demonstration (roleskillpage.xml 5000: 360-620 x
    // 300-560): a 0x66000000 backdrop over the page inside the clip only, and
    // the cast's actors drawn on it.
    const Png demo = readPng(dir.file("skill-demo.png"));
    ASSERT_TRUE(demo.ok);
    const Rgb page = pixelAt(demo, 350, 306);
    const Rgb backdrop = pixelAt(demo, 366, 306);
    const Rgb dimmed{page.r * 153 / 255, page.g * 153 / 255, page.b * 153 / 255};
    EXPECT_LT(colourDiff(backdrop, dimmed), 24)
        << backdrop.r << "," << backdrop.g << "," << backdrop.b << " over " << page.r << "," << page.g << "," << page.b;
    const auto dark = [&](const Rgb& p) { return colourDiff(p, backdrop) < 12; };
    EXPECT_EQ(countPixels(demo, 340, 310, 356, 550, dark), 0) << "the backdrop spills left of the clip";
    EXPECT_EQ(countPixels(demo, 380, 566, 600, 580, dark), 0) << "the backdrop spills above the clip";
    EXPECT_GT(drawnPixels(demo, 362, 302, 618, 558, 366, 306), 20) << "no actor drawn in the demonstration";
}

}  // namespace
