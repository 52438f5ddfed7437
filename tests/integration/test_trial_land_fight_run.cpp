// The trial land fought to its end from the town by a player's taps against
// devserver --world (tests/fixtures/trial-land-fight.input, input steps only,
// and the steps of each ending): the trial page from the activity list's row,
// its enter button into scene 978, the stick and the held skill button. The
// boss's fall reports the pass once and brings the player back to the town,
// where the trial page pops up in its result mode with the passed stage
// stamped and the stage after it to enter. A boss of five stars fells the
// player instead: leaving the defeat page ends the fight lost, back in the town.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

// The common steps, then the ending's own.
std::string WriteScript(const TempDir& dir, const char* ending)
{
    std::ifstream common(std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/trial-land-fight.input");
    std::stringstream text;
    text << common.rdbuf() << ending;
    const std::string path = dir.file("trial.input");
    std::ofstream(path) << text.str();
    return path;
}

// The passed stamp's box on card N (0-based) of the trial page: the stamp
// control's place on the first card, one card pitch (290) to the right a card.
int StampPixels(const Png& shot, int card)
{
    const int left = 120 + 290 * card;
    return countPixels(shot, left, 425, left + 130, 481,
                       [](const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 40; });
}

TEST(integration_trial_land_fight, the_boss_falls_and_the_trial_page_stamps_the_stage)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("trialfight");
    const std::string script = WriteScript(dir,
                                           "wait-page 188 3000\n"
                                           "release 2\n"
                                           "frames 30\n"
                                           "screenshot trial-result\n");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), script, dir.file("last.png"), 12000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("trial land stage 2 passed (notify_shilianzhidi_pass)").size(), 1u) << server.log();
    EXPECT_EQ(server.recordedHex("trial-pass").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("scene request 978").size(), 1u) << server.log();

    // Before the fight stage 1 alone is stamped; after it stage 2 as well.
    const Png before = readPng(dir.file("trial-page.png"));
    const Png after = readPng(dir.file("trial-result.png"));
    ASSERT_TRUE(before.ok && after.ok);
    const int full = StampPixels(before, 0);
    EXPECT_GT(full, 2000);
    EXPECT_EQ(StampPixels(before, 1), 0);
    EXPECT_EQ(StampPixels(after, 0), full);
    EXPECT_EQ(StampPixels(after, 1), full) << "the passed stage's stamp";
    EXPECT_EQ(StampPixels(after, 2), 0);
    for (const std::string& line : missingResourceLines(run.out, {"trial", "scene_lua", "monster", "Model["})) {
        ADD_FAILURE() << line;
    }
}

// The lost end: every stage's boss has five stars (--trial-difficulty 5),
// twelve times its attack and twenty times its hit points. Its strikes fell
// the player, whose defeat page (failpage.xml, slot 70) keeps the player in
// the scene until its leave (离开, control 2001); then the scene script ends
// the fight lost (ShiLianZhiDiFail), which returns to the town. There the
// defeat's 我要变强 page (slot 201) comes first; once it is closed the trial
// page pops up again, with no pass reported and stage 2 still unstamped.
TEST(integration_trial_land_fight, the_player_falls_and_leaving_the_defeat_page_returns_to_the_town)
{
    DevServerProcess server({"--world", "--trial-difficulty", "5"});
    ASSERT_TRUE(server.ok());
    TempDir dir("triallost");
    const std::string script = WriteScript(dir,
                                           "wait-page 70 3000\n"
                                           "release 2\n"
                                           "frames 10\n"
                                           "screenshot trial-defeat\n"
                                           "tap 70 2001\n"
                                           "wait-state 3 1500\n"
                                           "wait-page 201 600\n"
                                           "tap 201 1000\n"
                                           "wait-page 188 600\n"
                                           "frames 30\n"
                                           "screenshot trial-lost\n");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), script, dir.file("last.png"), 12000));
    ASSERT_EQ(run.exitCode, 0) << "the player never fell? " << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("scene request 978").size(), 1u) << server.log();
    EXPECT_TRUE(server.recordedHex("trial-pass").empty()) << server.log();
    // The town asked for twice: on arriving and after the lost fight.
    EXPECT_EQ(server.grep("scene request 1000 ").size(), 2u) << server.log();
    const size_t trial = server.log().find("scene request 978");
    ASSERT_NE(trial, std::string::npos);
    EXPECT_NE(server.log().find("scene request 1000 ", trial), std::string::npos) << "back to the town after the trial";

    // The defeat page over the fallen player: the leave button's blue plate
    // (failpage.xml's 2001, 160 x 56 at x 520).
    const Png defeat = readPng(dir.file("trial-defeat.png"));
    ASSERT_TRUE(defeat.ok);
    EXPECT_GT(countPixels(defeat, 530, 170, 670, 205, [](const Rgb& c) { return c.b > c.r + 80 && c.b > 150; }), 3000)
        << "the leave button";
    // Back in the town the trial page shows its stages as before the fight:
    // stage 1 stamped, stage 2 not.
    const Png before = readPng(dir.file("trial-page.png"));
    const Png after = readPng(dir.file("trial-lost.png"));
    ASSERT_TRUE(before.ok && after.ok);
    const int full = StampPixels(before, 0);
    EXPECT_GT(full, 2000);
    EXPECT_EQ(StampPixels(after, 0), full);
    EXPECT_EQ(StampPixels(after, 1), 0) << "the lost stage is not stamped";
    for (const std::string& line : missingResourceLines(run.out, {"trial", "scene_lua", "monster", "Model["})) {
        ADD_FAILURE() << line;
    }
}

}  // namespace
