// veilclient headless at 960 x 640 plays fights that once had no way out,
// from the town by input steps against devserver, and shows the player back
// in town afterwards:
// - the hunt field (scene 960): the trial entry page's 狩猎 enters it, the
//   hunt board rolls, the role walks the road and the cell's outcome shows;
//   the board's leave button, or the buy offer's no once the hunt times are
//   spent, leads back; with no times left the entry is refused;
// - the five-against-one fight lost in scene 2004: the tally's countdown runs
//   out untouched, or its OK is tapped: either only closes the tally, and the
//   server moves the player back to town once the round is over;
// - the mentor trial (scene 1114): the trial page's start brings the mentor's
//   data and the fight scene with its ground, its skill buttons and the
//   mentor, who fights; the lost fight's defeat page leads back to town, the
//   won fight (the sample world's mentor, whom the sample role beats holding
//   its first skill; his HP panel stands from the start) goes back by itself
//   and shows the trial page.
// The fixtures' login steps have wide bounds: the update's download and the
// logins take wall time, while the fixed-step frames run unpaced (on a loaded
// machine 1500 frames passed before the update list came).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

struct WayBackCase {
    const char* name;
    const char* script;               // tests/fixtures/NAME
    std::vector<std::string> server;  // devserver's switches
    std::vector<const char*> shots;   // the last is back in town
    std::vector<const char*> logged;  // devserver lines that must each appear once
    std::vector<const char*> absent;  // devserver lines that must not appear
    int townAsked = 2;                // the client's requests of the town (the login's and the way back's)
};

RunResult Play(const WayBackCase& c, TempDir& dir, DevServerProcess& server)
{
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/" + c.script;
    setenv("ALSOFT_DRIVERS", "null", 0);
    return runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png"), 20000));
}

void CheckWayBack(const WayBackCase& c, const RunResult& run, TempDir& dir, DevServerProcess& server)
{
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingResourceLines(run.out, {".wav", ".png", ".xml", ".lua", "Model["})) {
        ADD_FAILURE() << line;
    }
    for (const char* line : c.logged) {
        EXPECT_EQ(server.grep(line).size(), 1u) << line << "\n" << server.log();
    }
    for (const char* line : c.absent) {
        EXPECT_TRUE(server.grep(line).empty()) << line << "\n" << server.log();
    }
    for (const char* shot : c.shots) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
    // Back in town: the town asked for at the login and, unless the server
    // moved the player, once more at the end.
    EXPECT_EQ(server.grep("devserver: scene request 1000 ").size(), static_cast<size_t>(c.townAsked)) << server.log();
}

const std::vector<std::string> kOverlordWorld = {"--world", "--var", "function_offlinevs=1", "--var", "s_20=1",
                                                 "--role-level", "20", "--overlord-fight", "--duel-opponent-hp",
                                                 "20000", "--duel-opponent-attack", "300"};

const WayBackCase kCases[] = {
    {"hunt left by the board",
     "hunt-leave.input",
     {"--world"},
     {"hunt-entry", "hunt-board", "hunt-outcome", "hunt-leave-ask", "hunt-back"},
     {"hunt entry sub-id 35 admitted", "hunt roll sub-id 32 type 0", "hunt arrival sub-id 33 cell 1"},
     {"is not in the scene configuration"}},
    {"hunt times spent",
     "hunt-spent.input",
     {"--world", "--hunt-times", "1"},
     {"hunt-board", "hunt-spent", "hunt-back", "hunt-entry-none", "hunt-refused"},
     {"hunt entry sub-id 35 admitted", "hunt arrival sub-id 33 cell 1",
      "hunt entry sub-id 35 refused (no hunt times left)"},
     {"is not in the scene configuration"}},
    {"overlord fight lost, tally untouched",
     "duel-overlord-countdown.input",
     kOverlordWorld,
     {"overlord-fight", "overlord-tally", "overlord-back"},
     {"overlord fight of 7001 against 7002 lost (fell)", "overlord round over, 7001 moved to the town"},
     {},
     1},
    {"mentor trial lost",
     "mentor-trial.input",
     {"--world", "--mentor-attack", "800"},
     {"mentor-page", "mentor-fight", "mentor-lost", "mentor-back"},
     {"mentor trial opponent sent", "scene request 1114 level 0"},
     {"is not in the scene configuration"}},
    {"mentor trial won",
     "mentor-trial-won.input",
     {"--world"},
     {"mentor-won-fight", "mentor-won"},
     {"mentor trial opponent sent", "scene request 1114 level 0"},
     {"is not in the scene configuration"}},
    {"overlord fight lost, the tally's OK",
     "duel-overlord-ok.input",
     kOverlordWorld,
     {"overlord-tally", "overlord-tally-closed", "overlord-back"},
     {"overlord fight of 7001 against 7002 lost (fell)", "overlord round over, 7001 moved to the town"},
     {},
     1},
};

TEST(integration_ways_back, hunt_left_by_the_board)
{
    const WayBackCase& c = kCases[0];
    DevServerProcess server(c.server);
    ASSERT_TRUE(server.ok());
    TempDir dir("huntleave");
    const RunResult run = Play(c, dir, server);
    CheckWayBack(c, run, dir, server);
    // The board over the field: the die's dark face on its button (830-940 x
    // 40-150, y up) and none of the fight controls' HP panel (its green bar
    // at 110-310 x 598-622).
    const Png board = readPng(dir.file("hunt-board.png"));
    ASSERT_TRUE(board.ok);
    const int die = countPixels(board, 840, 50, 930, 140, [](const Rgb& p) { return p.r < 70 && p.g < 70 && p.b < 70; });
    EXPECT_GT(die, 4000) << "the die's face";
    const int hpBar = countPixels(board, 110, 598, 310, 622, [](const Rgb& p) { return p.g > 180 && p.r < 120 && p.b < 120; });
    EXPECT_LT(hpBar, 50) << "the fight controls stay hidden";
}

TEST(integration_ways_back, hunt_times_spent)
{
    const WayBackCase& c = kCases[1];
    DevServerProcess server(c.server);
    ASSERT_TRUE(server.ok());
    TempDir dir("huntspent");
    const RunResult run = Play(c, dir, server);
    CheckWayBack(c, run, dir, server);
    // The refused entry leaves the role in town: the hunt scene asked for once.
    EXPECT_EQ(server.grep("scene request 960 ").size(), 1u) << server.log();
}

TEST(integration_ways_back, overlord_tally_countdown)
{
    const WayBackCase& c = kCases[2];
    DevServerProcess server(c.server);
    ASSERT_TRUE(server.ok());
    TempDir dir("overlordcount");
    const RunResult run = Play(c, dir, server);
    CheckWayBack(c, run, dir, server);
}

TEST(integration_ways_back, mentor_trial_lost)
{
    const WayBackCase& c = kCases[3];
    DevServerProcess server(c.server);
    ASSERT_TRUE(server.ok());
    TempDir dir("mentortrial");
    const RunResult run = Play(c, dir, server);
    CheckWayBack(c, run, dir, server);
    // The fight scene: its ground drawn (no black band across the middle)
    // and the fight controls' big attack button (810-910 x 40-140, y up) in
    // its brown.
    const Png fight = readPng(dir.file("mentor-fight.png"));
    ASSERT_TRUE(fight.ok);
    const int dark = countPixels(fight, 0, 150, 960, 420, [](const Rgb& p) { return p.r + p.g + p.b < 60; });
    EXPECT_LT(dark, 5000) << "the ground";
    const int button = countPixels(fight, 810, 40, 910, 140,
                                   [](const Rgb& p) { return p.r > 110 && p.g > 60 && p.g < 110 && p.b < 70; });
    EXPECT_GT(button, 5000) << "the attack button";
}

TEST(integration_ways_back, mentor_trial_won)
{
    const WayBackCase& c = kCases[4];
    DevServerProcess server(c.server);
    ASSERT_TRUE(server.ok());
    TempDir dir("mentorwon");
    const RunResult run = Play(c, dir, server);
    CheckWayBack(c, run, dir, server);
    // The mentor's HP panel from the start: the boss bar's blue fill
    // (600-900 x 495-518, y up) before the role has struck him.
    const Png fight = readPng(dir.file("mentor-won-fight.png"));
    ASSERT_TRUE(fight.ok);
    const int bar = countPixels(fight, 600, 495, 900, 518,
                                [](const Rgb& p) { return p.b > 200 && p.r < 60 && p.g > 80 && p.g < 115; });
    EXPECT_GT(bar, 2000) << "the mentor's HP panel";
}

// The tally's OK only closes it: the player stays in scene 2004 (the scene's
// fight controls still up) until the server moves him back to town.
TEST(integration_ways_back, overlord_tally_ok)
{
    const WayBackCase& c = kCases[5];
    DevServerProcess server(c.server);
    ASSERT_TRUE(server.ok());
    TempDir dir("overlordok");
    const RunResult run = Play(c, dir, server);
    CheckWayBack(c, run, dir, server);
}

}  // namespace
