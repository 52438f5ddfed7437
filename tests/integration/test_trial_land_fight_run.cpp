// The trial land fought to its end from the town by a player's taps against
// devserver --world (tests/fixtures/trial-land-fight.input, input steps only,
// and the steps of each ending): the trial page from the activity list's row,
// its enter button into scene 978, the stick and the held skill button. The
// boss's fall reports the pass once and brings the player back to the town,
// where the trial page pops up in its result mode with the passed stage
// stamped and the stage after it to enter.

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

}  // namespace
