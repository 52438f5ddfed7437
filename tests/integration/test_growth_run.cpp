// veilclient headless at 960 x 640 plays tests/fixtures/growth.input against
// devserver's sample world: from the town the role sheet's side bar opens the
// skill page, where the second skill is learnt; the side bar then opens the
// meridian page once devserver's acupoints arrive, whose ten-times button
// sends ten practices, one per answer (the page saved as meridian.png); the
// side bar leads back to the sheet, whose title button opens the titles page:
// a tap on the first row and the wear button ask the server to wear Hunter;
// devserver records the relayed 1/143 and answers with the title in use, which
// the page then marks on Hunter's row.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"
#include "WireBytes.h"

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

TEST(integration_growth, the_side_bar_leads_through_the_skill_and_meridian_pages)
{
    // The skill and meridian features open for this run only: in other runs the
    // town's skill button would point at the new learnable skill.
    DevServerProcess server({"--world", "--var", "mainbar_hicon_7=1", "--var", "mainbar_hicon_9=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("growth");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/growth.input";
    const std::string shot = dir.file("last.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // The learnt skill is 130 (position 1 after 101) with its position.
    EXPECT_EQ(server.grep("notify s_addskill 130,1").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("acupoints 361 asked").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("acupoint 362 practise 1 ").size(), 10u) << server.log();

    // roleskillpage.xml: skill icons 80 x 80 at x 115 from y 460 down by 90;
    // each differs from the page frame's ground beside it.
    const Png skills = readPng(dir.file("skills.png"));
    ASSERT_TRUE(skills.ok);
    ASSERT_EQ(skills.width, 960u);
    const Rgb ground = pixelAt(skills, 350, 80);
    for (int k = 0; k < 4; ++k) {
        const int y = 460 - 90 * k;
        EXPECT_GT(Differing(skills, 125, y + 10, 185, y + 70, ground), 1500) << "skill icon " << k;
    }
    // The level panels' frames (6000 at 640,330 and 6001 at 640,100, 290 wide)
    // and the learn button (1002 at 760,40, 150 x 50).
    EXPECT_GT(Differing(skills, 640, 330, 930, 334, ground), 300) << "6000's lower edge";
    EXPECT_GT(Differing(skills, 640, 100, 930, 104, ground), 300) << "6001's lower edge";
    EXPECT_GT(Differing(skills, 770, 50, 900, 80, ground), 1500) << "the learn button";

    // meridiansystempage.xml: the experience bar 6002 (433,338, 224 x 18) of
    // the first acupoint filled to 20 of 100 after the ten answers (10 + 10).
    const Png meridian = readPng(dir.file("meridian.png"));
    ASSERT_TRUE(meridian.ok);
    const auto teal = [](const Rgb& p) { return p.g > 150 && p.b > 120 && p.r < 100; };
    EXPECT_GT(countPixels(meridian, 436, 341, 474, 353, teal), 400) << "the bar's fill";
    EXPECT_EQ(countPixels(meridian, 482, 341, 530, 353, teal), 0) << "the fill stops at 20 of 100";

    // The wear request: 1/143, the held title's name in 128 bytes, flag 1, 0.
    const std::string wear = WireHead(143) + WireField("Hunter", 128) + WireU32(1) + WireU32(0);
    EXPECT_TRUE(server.recorded("title-off", wear)) << server.log();
    EXPECT_EQ(server.grep("(title in use)").size(), 1u) << server.log();
    // titlepage.xml: with Hunter now worn and selected, the take-off button
    // (23 at 790,45, 120 x 50) shows and the wear button (21 at 650,45) does
    // not: the page followed the server's answer.
    const Png titles = readPng(dir.file("titles.png"));
    ASSERT_TRUE(titles.ok);
    const auto blue = [](const Rgb& p) { return p.b > 180 && p.r < 120; };
    EXPECT_GT(countPixels(titles, 795, 50, 905, 90, blue), 2000) << "the take-off button";
    EXPECT_LT(countPixels(titles, 655, 50, 765, 90, blue), 100) << "no wear button";
}

}  // namespace
