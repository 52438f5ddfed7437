// veilclient headless at 960 x 640 plays the endless tower and the team copy
// from the town to each of their ends against devserver --world, by input
// steps only (tests/fixtures/way-out/tower*.input, team-copy*.input), and shows
// the player back in the town afterwards (the input player's way-out line).
// The tower: the activity list's row walks to its keeper, 开始挑战 enters
// scene 994 on the floor after those finished; a floor's monsters down, the
// server's answer opens the floor's tally, whose 下一层 leads up a floor and
// whose 返回 back to the town; a fall or the floor's countdown run out opens
// the defeat page, whose leave returns to the town; the name bar's leave
// (离开), confirmed, tells the server, which gives the run up and moves the
// player to the town. The team copy: the team
// icon's rooms, the stage page's team challenge, the team list's 创建 and the
// team page's 进入 alone take the player into scene 1301 at its team level;
// its guard down shows the result page, a fall the defeat page, each leading
// back to the town once the player has left the team (the town is not the
// team's target: the way back asks first); one who keeps his team gets the
// fight screen back. The name bar's leave, confirmed, has the server move the
// player to the town.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "WayOutRun.h"

namespace {

struct EndCase {
    const char* name;
    std::vector<std::string> inputs;  // tests/fixtures/way-out/NAME.input, played one after the other
    std::vector<std::string> server;  // devserver's switches
    // devserver's log lines, each expected that many times.
    std::vector<std::pair<const char*, size_t>> logged;
    std::vector<const char*> shots;
};

const EndCase kCases[] = {
    {"tower_floors_cleared",
     {"tower", "tower-won"},
     {"--world"},
     {{"tower entered on floor 4", 1}, {"scene tower floor cleared", 2}, {"tower next floor 5", 1},
      {"scene next-floor", 1}},
     {"tower-page", "tower-floor", "tower-tally", "tower-floor-5", "tower-tally-5", "tower-won"}},
    {"tower_lost",
     {"tower", "tower-lost"},
     {"--world", "--tower-fall"},
     {{"tower entered on floor 4", 1}, {"tower run ended on floor 4 (left)", 1}, {"scene tower floor cleared", 0}},
     {"tower-defeat", "tower-lost"}},
    {"tower_time_limit",
     {"tower", "tower-time-limit"},
     {"--world", "--tower-time-limit", "4000"},
     {{"tower entered on floor 4", 1}, {"scene tower floor out of time", 1}, {"scene tower floor cleared", 0}},
     {"tower-time-out", "tower-time-limit"}},
    {"tower_given_up",
     {"tower", "tower-give-up"},
     {"--world"},
     {{"tower entered on floor 4", 1}, {"scene tower escape", 1}, {"tower run ended on floor 4 (left)", 1}},
     {"tower-give-up-ask", "tower-given-up"}},
    {"team_copy_won",
     {"team-copy", "team-copy-won"},
     {"--world"},
     {{"team challenge scene 1301 level 1", 1}, {"team copy 1301 level 1 admitted", 1}, {"scene team-leave", 1}},
     {"team-list", "team-page", "team-copy-fight", "team-copy-result", "team-copy-leave", "team-copy-won"}},
    {"team_copy_lost",
     {"team-copy", "team-copy-lost"},
     {"--world", "--team-copy-fall"},
     {{"team copy 1301 level 1 admitted", 1}, {"scene team-leave", 1}},
     {"team-copy-fight", "team-copy-defeat", "team-copy-lost"}},
    // The leave-team question of the way back answered no: the room's fight
    // screen comes back, and its leave leads out later.
    {"team_copy_won_kept_in_the_team",
     {"team-copy", "team-copy-won-kept"},
     {"--world"},
     {{"team copy 1301 level 1 admitted", 1}, {"scene team-leave", 0}, {"fight of scene 1301 left (escape)", 1}},
     {"team-copy-kept", "team-copy-kept-back"}},
    {"team_copy_given_up",
     {"team-copy", "team-copy-give-up"},
     {"--world"},
     {{"team copy 1301 level 1 admitted", 1}, {"fight of scene 1301 left (escape)", 1}},
     {"team-copy-give-up-ask", "team-copy-given-up"}},
};

class integration_tower_team_copy_run : public ::testing::TestWithParam<EndCase> {};

TEST_P(integration_tower_team_copy_run, ends_and_leads_back_to_the_town)
{
    const EndCase& c = GetParam();
    DevServerProcess server(c.server);
    ASSERT_TRUE(server.ok());
    TempDir dir("towerteam");
    const RunResult run = PlayWayOut(server.httpPort(), dir, c.inputs, c.shots, 20000);
    EXPECT_EQ(run.out.find(" stuck"), std::string::npos) << run.out;
    for (const std::string& line : missingResourceLines(run.out, {"tower", "monster"})) {
        ADD_FAILURE() << line;
    }
    for (const auto& [line, times] : c.logged) {
        EXPECT_EQ(server.grep(line).size(), times) << line << "\n" << server.log();
    }
}

INSTANTIATE_TEST_SUITE_P(integration_tower_team_copy_run, integration_tower_team_copy_run, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
