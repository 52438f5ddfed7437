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

#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "WayOutRun.h"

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

void Play(const WorldBossCase& c, const char* dirName)
{
    std::vector<std::string> args = {"--world", "--server-time", "12:30", "--role-level", "30"};
    args.insert(args.end(), c.server.begin(), c.server.end());
    DevServerProcess server(args);
    ASSERT_TRUE(server.ok());
    TempDir dir(dirName);
    PlayWayOut(server.httpPort(), dir, {"world-boss", std::string("world-boss-") + c.end}, c.shots);
    EXPECT_EQ(server.grep("scene request 10 (world boss)").size(), 1u) << server.log();
    EXPECT_TRUE(server.grep("is not in the scene configuration").empty()) << server.log();
    for (const char* line : c.logged) {
        EXPECT_EQ(server.grep(line).size(), 1u) << line << "\n" << server.log();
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
