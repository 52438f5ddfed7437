// veilclient headless at 960 x 640 plays tests/fixtures/ladder.input against
// devserver's sample world with the rankings icon open: the info bar opens
// the rankings, whose requests devserver answers, and the trial land asks
// for its stages and opens with three cards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_ladder, rankings_and_trial_land_from_the_town)
{
    DevServerProcess server({"--world", "--var", "mainbar_vicon_2=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("ladderrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/ladder.input";
    const std::string shot = dir.file("ladder.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(missingResourceLines(run.out, {"thechartspage", "testplacepage", "cards", "solid_digits", "beijing",
                                             "(ButtonNormal2", "(StaticNormal", "(GroupBoxNormal/",
                                             "(ScrollbarNormal"}),
              std::vector<std::string>{})
        << run.out;

    struct Asked {
        const char* line;
        size_t times;
    } asked[] = {
        {"devserver: arena ranking kind 1 asked (1/200)", 1},
        {"devserver: arena ranking kind 3 asked (1/200)", 1},
        {"devserver: ranking kind -1 asked (1/59)", 1},
        {"recv game 1/151", 1},
        {"devserver: trial land stages asked (notify_shilianzhidi_data)", 1},
    };
    for (const Asked& a : asked) {
        EXPECT_EQ(server.grep(a.line).size(), a.times) << a.line << "\n" << server.log();
    }

    // thechartspage.xml: the power list's rows (black names in 335-715) from
    // y 465 down, 41 apart; the rank medals (set 5 icons 65-67) in 215-335.
    const Png ranks = readPng(dir.file("rankings.png"));
    ASSERT_TRUE(ranks.ok);
    const auto dark = [](const Rgb& c) { return c.r < 50 && c.g < 50 && c.b < 50; };
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        const int top = 465 - 41 * row;
        EXPECT_GT(countPixels(ranks, 440, top - 38, 610, top - 3, dark), 15) << "a name";
    }
    EXPECT_GT(countPixels(ranks, 250, 430, 300, 460,
                          [](const Rgb& c) { return colourDiff(c, Rgb{0x8a, 0x6a, 0x14}) < 40; }),
              300)
        << "the first rank's medal";

    // testplacepage.xml: three card faces (set 28 icon 0, 0xd8c8a0) at
    // 50 + 290 i, 270 wide, 118-563 high; the first passed (its stamp).
    const Png trial = readPng(dir.file("trial-land.png"));
    ASSERT_TRUE(trial.ok);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int x = 50 + 290 * i;
        EXPECT_GT(countPixels(trial, x + 5, 125, x + 265, 140,
                              [](const Rgb& c) { return colourDiff(c, Rgb{0xd8, 0xc8, 0xa0}) < 40; }),
                  2000)
            << "card face";
    }
    EXPECT_EQ(countPixels(trial, 925, 125, 955, 560,
                          [](const Rgb& c) { return colourDiff(c, Rgb{0xd8, 0xc8, 0xa0}) < 20; }),
              0)
        << "no fourth card";
}

}  // namespace
