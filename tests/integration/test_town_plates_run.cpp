// veilclient headless at 960 x 640 in devserver's plain town: the player stands
// at the spawn point and along the road (back, front, both ends;
// tests/fixtures/town-plates.input), and at each stop the name plates of the
// player (title, union and name lines) and of the NPCs in view lie clear of
// the town's controls (info bar, activity icons, tracker, chat, stick), the
// player's own whole on the screen (linux/PlateCheck.h prints one line a stop).

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "TempDir.h"
#include "VeilPaths.h"

namespace {

TEST(integration_town_plates, the_players_plate_stands_clear_of_the_town_controls_along_the_road)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("townplates");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string script = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/town-plates.input";
    const RunResult run = runClient(devRunArgs(server.httpPort(), script, dir.file("last.png"), 4000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    std::istringstream lines(run.out);
    std::string line;
    std::set<std::string> spots;
    while (std::getline(lines, line)) {
        if (line.rfind("plates town ", 0) != 0) continue;
        EXPECT_EQ(line.substr(line.size() - 3), " ok") << line;
        spots.insert(line.substr(0, line.rfind(' ')));
    }
    // The spawn point, the back and front of the road, its right end at the
    // back and front, its left end.
    EXPECT_GE(spots.size(), 6u) << run.out;
    EXPECT_EQ(spots.count("plates town 1000 2.0,-2.0"), 1u) << "the spawn point: " << run.out;
    EXPECT_TRUE(readPng(dir.file("back.png")).ok);
}

}  // namespace
