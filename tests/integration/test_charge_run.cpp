// The town's activity bar from its shipped script and the score hand-over of a
// dungeon's script. veilclient headless at 960 x 640 plays charge.input
// against devserver: the bar's icons are pictured with their counts, a tap on
// the bounty icon and a touch of icon 3 open their pages, the VIP wing page
// and the gift-code entry are reached the way a player reaches them; the
// first-charge, hire, score-shop and black-market icons go on the bar's rows
// leftwards, clear of the town's middle. In
// dungeon 2001 (in process, pinned clock, real Lua) the scene's own script
// starts the countdown, hands the score values over and opens the result.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ClientRun.h"
#include "DevServerProcess.h"
#include "FightScenario.h"
#include "TempDir.h"
#include "VeilPaths.h"
#include "interface/framework/DaojishiPage.h"
#include "interface/framework/Interface.h"
#include "interface/results/SorcePage.h"
#include "scene/Scene.h"

namespace {

// Pixels within 40 of the colour in every channel.
auto Near(int r, int g, int b)
{
    return [=](const Rgb& p) { return std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40; };
}

TEST(integration_charge, activity_bar_icons_open_their_pages)
{
    DevServerProcess server({"--world", "--code-result", "1", "--var", "dj_totalhunttimes=3", "--var", "DW_FREE_MONEY_PRAY_NUM=4", "--var",
                             "DW_FREE_MONEY_PRAY_TIME=2000000000"});
    ASSERT_TRUE(server.ok());
    TempDir dir("chargerun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run =
        runClient(devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/charge.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    for (const std::string& line : missingLines(run.out)) {
        for (const char* name : {"activities", "luaactivitypage", "bountymissionpage", "huodongpage", "ImageSet"}) {
            EXPECT_EQ(line.find(name), std::string::npos) << line;
        }
    }
    EXPECT_EQ(run.out.find("luaactivitypage_lua.lua:"), std::string::npos) << "the bar's script ran without errors";
    EXPECT_EQ(server.grep("gift code sub-id 116 of 74 bytes \"VEIL2026\"").size(), 1u) << server.log();
    EXPECT_TRUE(readPng(dir.file("wing.png")).ok);
    EXPECT_TRUE(readPng(dir.file("code.png")).ok);

    // The bar (540-960 x 432-592): the first row from the right: bosses, PvP,
    // bounty, activity list, prayer, sign-in, then hire and first charge; the
    // second row: teams, union, friends, gift, daily, draw, then black market
    // and score shop; 52 square, 6 apart. Each icon's picture fills the middle
    // of its square.
    const Png bar = readPng(dir.file("bar.png"));
    ASSERT_TRUE(bar.ok);
    struct Icon {
        const char* what;
        int left;
        int bottom;
        int r, g, b;
    };
    const Icon icons[] = {
        {"bosses", 902, 540, 0x7a, 0x3a, 0x1a},  {"PvP", 844, 540, 0x8a, 0x2a, 0x4a},
        {"bounty", 786, 540, 0x7a, 0x2a, 0x2a},  {"activity list", 728, 540, 0x2a, 0x6a, 0x3a},
        {"prayer", 670, 540, 0x8a, 0x6a, 0x1a},  {"sign-in", 612, 540, 0x2a, 0x6a, 0x8a},
        {"teams", 902, 478, 0x6a, 0x6a, 0x2a},   {"union", 844, 478, 0x4a, 0x4a, 0x8a},
        {"friends", 786, 478, 0x2a, 0x7a, 0x6a}, {"gift", 728, 478, 0x8a, 0x3a, 0x6a},
        {"daily", 670, 478, 0x3a, 0x6a, 0x5a},   {"draw", 612, 478, 0x5a, 0x3a, 0x8a},
        {"hire", 554, 540, 0x3a, 0x5a, 0x7a},    {"first charge", 496, 540, 0x2a, 0x4a, 0x7a},
        {"black market", 554, 478, 0x2a, 0x2a, 0x2a}, {"score shop", 496, 478, 0x2a, 0x6a, 0x3a},
    };
    for (const Icon& i : icons) {
        EXPECT_GT(countPixels(bar, i.left + 12, i.bottom + 12, i.left + 40, i.bottom + 40, Near(i.r, i.g, i.b)), 250)
            << i.what;
    }
    // The counts in the corners: 3 hunts on the bounty icon, 6 prayers on the
    // prayer icon, in yellow over the picture.
    const auto yellow = [](const Rgb& p) { return p.r > 200 && p.g > 130 && p.b < 80; };
    EXPECT_GT(countPixels(bar, 818, 572, 842, 596, yellow), 15) << "bounty count";
    EXPECT_GT(countPixels(bar, 702, 572, 726, 596, yellow), 15) << "prayer count";
    EXPECT_EQ(countPixels(bar, 760, 572, 784, 596, yellow), 0) << "no count on the activity list";
}

}  // namespace

using integration_charge_dungeon = MonsterFightScenario;

// The countdown, the score values and the result page of a won fight
// (OpenFightResultPage(0); 1 is a lost one) from the dungeon's own script.
TEST_F(integration_charge_dungeon, scene_script_hands_the_score_to_the_result_page)
{
    DevServerProcess server({"--fights"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterLoadedScene(server, 2001));
    CScene* dungeon = m_pManager->GetCurrentScene();
    CToLuaScript* script = dungeon->GetLuaScript();
    ASSERT_NE(nullptr, script) << "dungeon 2001 runs a script";
    ASSERT_EQ(0, script->ExecuteString("OpenDaoshu('', 5)\n"
                                       "SetFightScore(3, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,"
                                       " 26, 27, 28, 29, 30, 31, 32)\n"
                                       "OpenFightResultPage(0)\n"));
    EXPECT_TRUE(m_pInterface->GetDaojishiPage()->IsVisible());
    CSorcePage* score = m_pInterface->GetScorePage();
    EXPECT_TRUE(score->IsVisible());
    EXPECT_EQ(3, score->m_cGrade);
    ASSERT_EQ(22u, score->m_vValues.size());
    EXPECT_EQ(11, score->m_vValues.front());
    EXPECT_EQ(32, score->m_vValues.back());
}
