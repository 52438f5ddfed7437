// veilclient headless at 960 x 640 plays the world boss fight against
// devserver, from the town by input steps (the boss challenge page's world
// boss card, the world boss page's enter button in its time window), to each
// of its ends, and shows the player back in town afterwards:
// - the boss killed by play: the scene tells the server of the boss's fall,
//   whose end message (with the reward) leads back;
// - the time up: the server's end message leads back;
// - the player fallen: the world boss's own death page (not the fail page)
//   counts down to the free revive, the player stands again and fights on
//   until the time is up;
// - the player leaving by the name bar's escape: the server moves him back.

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

struct WorldBossCase {
    const char* name;
    const char* end;                  // tests/fixtures/way-out/world-boss-END.input
    std::vector<std::string> server;  // devserver's switches besides the common ones
    std::vector<const char*> shots;   // the last is back in town
    std::vector<const char*> logged;  // devserver lines that must each appear once
    size_t townAsks;                  // the town asked for: at the login, and at the end unless the server moved
};

const WorldBossCase kCases[] = {
    {"killed",
     "won",
     {"--world-boss-hp", "300"},
     {"world-boss-page", "world-boss-fight", "world-boss-killed", "world-boss-won"},
     {"world boss fight won (boss killed)", "(world boss reward)"},
     2},
    {"time up", "time", {"--world-boss-time", "6000"}, {"world-boss-time-up", "world-boss-time-back"},
     {"world boss fight over (time limit)"},
     2},
    {"fallen",
     "fallen",
     {"--world-boss-fall", "--world-boss-time", "12000"},
     {"world-boss-death", "world-boss-revived", "world-boss-fallen-back"},
     {"world boss fight over (time limit)", "devserver: relive "},
     2},
    {"left", "left", {}, {"world-boss-leave-ask", "world-boss-left"}, {"world boss fight left (escape)"}, 1},
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Play(const WorldBossCase& c, const char* dirName)
{
    std::vector<std::string> args = {"--world", "--server-time", "12:30", "--role-level", "30"};
    args.insert(args.end(), c.server.begin(), c.server.end());
    DevServerProcess server(args);
    ASSERT_TRUE(server.ok());
    TempDir dir(dirName);
    const std::string fixtures = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/way-out/";
    const std::string script = dir.file("steps.input");
    {
        std::ofstream out(script);
        out << ReadFile(fixtures + "world-boss.input") << ReadFile(fixtures + "world-boss-" + c.end + ".input");
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), script, dir.file("last.png"), 60000));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("back-by"), std::string::npos) << run.out;
    for (const std::string& line : missingResourceLines(run.out, {".wav", ".png", ".xml", ".lua", "Model["})) {
        ADD_FAILURE() << line;
    }
    EXPECT_EQ(server.grep("scene request 10 (world boss)").size(), 1u) << server.log();
    EXPECT_TRUE(server.grep("is not in the scene configuration").empty()) << server.log();
    for (const char* line : c.logged) {
        EXPECT_EQ(server.grep(line).size(), 1u) << line << "\n" << server.log();
    }
    for (const char* shot : c.shots) {
        EXPECT_TRUE(readPng(dir.file(std::string(shot) + ".png")).ok) << shot;
    }
    EXPECT_EQ(server.grep("devserver: scene request 1000 ").size(), c.townAsks) << server.log();
}

TEST(integration_world_boss, killed)
{
    Play(kCases[0], "worldbosskilled");
}

TEST(integration_world_boss, time_up)
{
    Play(kCases[1], "worldbosstime");
}

TEST(integration_world_boss, fallen_revived_by_its_death_page)
{
    Play(kCases[2], "worldbossfallen");
}

TEST(integration_world_boss, left_by_the_escape)
{
    Play(kCases[3], "worldbossleft");
}

}  // namespace
