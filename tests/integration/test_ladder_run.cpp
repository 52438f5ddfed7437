// veilclient headless at 960 x 640 plays tests/fixtures/ladder.input against
// devserver's sample world with the rankings icon open, one login: the info
// bar opens the rankings, whose requests devserver answers, and the trial
// land asks for its stages and opens with three cards; then the PvP
// browser's ladder card enters scene 1109, whose script opens the ladder
// page: its three requests reach devserver at their lengths, the five
// opponents' models are drawn in their boxes and the daily reward claim sends
// its 10 bytes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// Pixels of the box unlike the ladder backdrop (0x1c2430) and the box frame.
int LadderModelPixels(const Png& shot, int left, int bottom, int right, int top)
{
    return countPixels(shot, left, bottom, right, top,
                       [](const Rgb& c) { return colourDiff(c, Rgb {0x1c, 0x24, 0x30}) > 40; });
}

TEST(integration_ladder, rankings_trial_land_and_the_ladder)
{
    DevServerProcess server({"--world", "--var", "mainbar_vicon_2=1", "--var", "function_offlinevs=1", "--var",
                             "s_20=1", "--role-level", "20"});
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
                                             "(ScrollbarNormal", "tianti", "biaotibeijingtiao", "highladder",
                                             "Model["}),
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

    // thechartspage.xml: the power list's rows (black names in 335-715, the
    // role's own in dark red 0x682828) from y 465 down, 41 apart; the rank
    // medals (set 5 icons 65-67) in 215-335.
    const Png ranks = readPng(dir.file("rankings.png"));
    ASSERT_TRUE(ranks.ok);
    const auto dark = [](const Rgb& c) {
        return (c.r < 50 && c.g < 50 && c.b < 50) || colourDiff(c, Rgb{0x68, 0x28, 0x28}) < 40;
    };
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

    // ---- The ladder ----
    EXPECT_EQ(server.grep("devserver: scene request 1109").size(), 1u) << server.log();
    // The page's requests in the ladder scene at their lengths: ranks 158,
    // records 18, opponents 10, the claim 10 (the town asked for the ranks too).
    struct Want {
        const char* what;
        size_t bytes;
    } wants[] = {{"ladder-rank", 158}, {"ladder-record", 18}, {"ladder-fighters", 10}, {"ladder-reward", 10}};
    for (const Want& w : wants) {
        std::vector<std::string> hex;
        for (const std::string& line : server.grep(std::string("scene ") + w.what + " conn")) {
            const size_t at = line.find("scene 1109 bytes ");
            if (at != std::string::npos) hex.push_back(line.substr(at + 17));
        }
        ASSERT_EQ(hex.size(), 1u) << w.what << "\n" << server.log();
        EXPECT_EQ(hex[0].size(), w.bytes * 2) << w.what;
    }

    const Png ladderPage = readPng(dir.file("ladder-page.png"));
    ASSERT_TRUE(ladderPage.ok);
    // highladderchallengepage.xml: model box k is 290 + 132 k .. + 126 x 196 .. 382.
    for (int k = 0; k < 5; ++k) {
        const int x = 290 + 132 * k;
        EXPECT_GT(LadderModelPixels(ladderPage, x + 10, 210, x + 116, 370), 600) << "the model of opponent " << k;
    }
}

}  // namespace
