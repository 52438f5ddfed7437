// veilclient headless at 960 x 640 plays the escort activity's fights against
// devserver (--open-fights), from the town by input steps (the activity
// list's escort row, the escort page, its 劫镖 to the plunder page), to each of
// their ends, and shows the player back afterwards:
// - the escort run: the started vehicle's cart rolls to the far end of the
//   escort scene; the server's notice ends the run and its 确定 leads to town;
// - the plunder won: the player strikes the cart down; the server's notice
//   leads to town, where the plunder page opens again;
// - the plunder lost: the player falls; the defeat page's leave leads to town
//   and the plunder page. The fallen player's strikes, still held, do not
//   count: the cart is not won after the fall.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "WayOutRun.h"

namespace {

struct EscortCase {
    std::vector<std::string> inputs;  // tests/fixtures/way-out/NAME.input, played one after the other
    std::vector<std::string> server;  // devserver's switches besides the common ones
    std::vector<const char*> shots;   // the last is back
    std::vector<const char*> logged;  // devserver lines that must each appear once
    std::vector<const char*> absent = {};  // devserver lines that must not appear
};

const EscortCase kCases[] = {
    {{"escort", "escort-run", "escort-arrived"},
     {},
     {"escort-page", "escort-run", "escort-arrived", "escort-back"},
     {"escort run scene 2007", "escort run over (cart arrived)", "(escort reward)"}},
    {{"escort", "plunder", "plunder-won"},
     {},
     {"plunder-page", "plunder-fight", "plunder-won", "plunder-won-back"},
     {"plunder fight scene 2008", "plunder fight won (cart fallen)", "(plunder reward)"}},
    {{"escort", "plunder", "plunder-lost"},
     {"--plunder-fall"},
     {"plunder-fight", "plunder-defeat", "plunder-lost-back"},
     {"plunder fight scene 2008"},
     {"plunder fight won", "(plunder reward)"}},
};

void Play(const EscortCase& c, const char* dirName)
{
    std::vector<std::string> args = {"--world", "--open-fights"};
    args.insert(args.end(), c.server.begin(), c.server.end());
    DevServerProcess server(args);
    ASSERT_TRUE(server.ok());
    TempDir dir(dirName);
    PlayWayOut(server.httpPort(), dir, c.inputs, c.shots);
    EXPECT_TRUE(server.grep("is not in the scene configuration").empty()) << server.log();
    for (const char* line : c.logged) {
        EXPECT_EQ(server.grep(line).size(), 1u) << line << "\n" << server.log();
    }
    for (const char* line : c.absent) {
        EXPECT_TRUE(server.grep(line).empty()) << line << "\n" << server.log();
    }
    // Back in town: the town asked for once at the login and once more at the end.
    EXPECT_EQ(server.grep("devserver: scene request 1000 ").size(), 2u) << server.log();
}

TEST(integration_escort_fights, escort_run_arrives)
{
    Play(kCases[0], "escortarrived");
}

TEST(integration_escort_fights, plunder_won)
{
    Play(kCases[1], "plunderwon");
}

TEST(integration_escort_fights, plunder_lost)
{
    Play(kCases[2], "plunderlost");
}

}  // namespace
