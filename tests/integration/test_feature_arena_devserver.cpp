// The headless client in the town against devserver: the arena's opponent
// list (the role itself, an opponent and a third player, zlib role JSON) puts
// the opponent on the fight-prepare page; the tower ranking of nine rows
// (two with the same floors) replaces the tower page and a tapped row asks
// for that player's information. A won offline fight is confirmed by
// devserver's fight result (1/121), which opens the arena result page; its
// button leads back to the arena hub. A reported fight is booked in the
// role's one arena record: the fight record (1/220) changes the hub's rank,
// points and recent fights as the result page (filled by the public script's
// "OnArenaResult") says. Below ten challenges the hub counts down to the next
// one from the recovery time devserver keeps and sends.

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "game/GameServices.h"
#include "game/PageFunctions.h"
#include "interface/arena/JingJiChangRewardPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/arena/TheArenaFightPreparePage.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/EndlessTrialRankPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/PlayersinfoPage.h"
#include "interface/hud/HudDraw.h"
#include "LuaInterface/ToLuaScript.h"
#include "PageTap.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "WorldScenario.h"

namespace {

// A reported arena fight and what the pages show of it afterwards.
struct BookedFight {
    const char* name;
    int result;               // OnFight's result: 1 won
    int points, rank, money;  // the role's arena points, rank and copper after it (from 2, 35, 15000)
    int textId, textValue;    // the result page's text (0: none)
    int lineId;               // the hub's line of the fight: Briar and the changes
    std::vector<int> lineValues;
};

class integration_feature_arena : public WorldScenario {
protected:
    void PlayBookedFight(const BookedFight& c);
};

TEST_F(integration_feature_arena, opponent_list_fills_the_fight_prepare_page)
{
    DevServerProcess server({"--world", "--arena-fighters", "--arena-opponent-hp", "800"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CTheArenaFightPreparePage* prepare = m_pInterface->GetTheArenaFightPreparePage();
    ASSERT_TRUE(FramesUntil([&] { return prepare->m_dwVsPlayerID != 0; })) << server.log();
    EXPECT_EQ(prepare->m_dwVsPlayerID, 7002u);
    EXPECT_EQ(prepare->m_strVsName, "Briar");
    EXPECT_TRUE(prepare->IsVisible());
    EXPECT_EQ(m_pInterface->GetJingJiChangMyHpPage()->m_dwEnemyID, 7002u);
    CScene* town = m_pManager->GetCurrentScene();
    ASSERT_NE(town, nullptr);
    // The role's own copy did not displace the main player; the third player came too, hidden.
    EXPECT_EQ(town->GetPlayerByID(7001), m_pManager->GetMainPlayer());
    ASSERT_NE(town->GetPlayerByID(7003), nullptr);
    EXPECT_FALSE(town->GetPlayerByID(7003)->IsVisible());
    EXPECT_FALSE(town->GetPlayerByID(7002)->IsVisible());
    // The duel's 800 HP, which the arena scene counts four times, and the
    // default attack of an opponent the role beats.
    EXPECT_EQ(town->GetPlayerByID(7002)->GetVarInt("PLAYER_HP"), 200);
    EXPECT_EQ(town->GetPlayerByID(7002)->GetVarInt("PLAYER_ATTACK"), 120);
}

TEST_F(integration_feature_arena, a_won_fight_opens_the_result_page_whose_button_leads_to_the_hub)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
    m_pManager->GetMainPlayer()->OnFight(1, 7002, 0, 0, nullptr);
    CJingJiChangRewardPage* result = m_pInterface->GetJingJiChangRewardPage();
    ASSERT_TRUE(FramesUntil([&] { return result->IsVisible(); })) << server.log();
    EXPECT_TRUE(result->m_bFlag) << "won";
    const auto report = server.grep("scene offline-fight");
    ASSERT_EQ(report.size(), 1u) << server.log();
    // The opponent 7002 (0x1b5a) at 6, result 1 at 14.
    EXPECT_NE(report[0].find("bytes 013900000000" "5a1b0000" "00000000" "01000000"), std::string::npos) << report[0];

    const RECTF back = hud::Rect(result, 3000);
    PressAt((back.left + back.right) / 2.0f, (back.top + back.bottom) / 2.0f);
    Tick(16);
    ReleaseAt((back.left + back.right) / 2.0f, (back.top + back.bottom) / 2.0f);
    Tick(16);
    EXPECT_FALSE(result->IsVisible());
    EXPECT_TRUE(m_pInterface->GetTheArenaDirectPage()->IsVisible()) << "back to the hub";
}

void integration_feature_arena::PlayBookedFight(const BookedFight& c)
{
    SCOPED_TRACE(c.name);
    vx::language::Init("EngineConfig");  // the result's and the hub's texts
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    GameManager* manager = m_pManager;
    CInterface* pages = m_pInterface;
    CToLuaScript* pub = new CToLuaScript(false);
    pub->ExecuteScriptFile("public_lua/publicfunction.lua");
    manager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, pub);
    CPlayer* main = manager->GetMainPlayer();
    ASSERT_EQ(main->GetArenaRank(), 35);
    ASSERT_EQ(main->GetArenaLevel(), 2);
    ASSERT_TRUE(main->GetArenaRecords().empty());
    ASSERT_EQ(main->GetMoney(), 15000u);

    manager->SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
    main->OnFight(c.result, 7002, 0, 0, nullptr);
    CJingJiChangRewardPage* result = pages->GetJingJiChangRewardPage();
    ASSERT_TRUE(FramesUntil([&] { return result->IsVisible() && !main->GetArenaRecords().empty(); })) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return main->GetMoney() == static_cast<uint32_t>(c.money); })) << server.log();
    Tick(16);
    EXPECT_EQ(result->m_bFlag, c.result == 1);
    char text[256] = "";
    if (c.textId != 0) FormatCut(text, sizeof(text), hud::Text(c.textId), c.textValue);
    ASSERT_EQ(c.textId != 0, text[0] != '\0') << "text " << c.textId;
    EXPECT_EQ(result->m_szText, text) << "the result page's lines";
    EXPECT_EQ(main->GetArenaRank(), c.rank);
    EXPECT_EQ(main->GetArenaLevel(), c.points);
    ASSERT_EQ(main->GetArenaRecords().size(), 1u);
    EXPECT_STREQ(main->GetArenaRecords()[0].szName, "Briar");

    const RECTF ok = hud::Rect(result, 3000);
    PressAt((ok.left + ok.right) / 2.0f, (ok.top + ok.bottom) / 2.0f);
    Tick(16);
    ReleaseAt((ok.left + ok.right) / 2.0f, (ok.top + ok.bottom) / 2.0f);
    Tick(16);
    CTheArenaDirectPage* hub = pages->GetTheArenaDirectPage();
    ASSERT_TRUE(hub->IsVisible()) << "back to the hub";
    EXPECT_EQ(hub->m_fPoints, static_cast<float>(c.points)) << "the points bar";
    ASSERT_EQ(hub->m_vecLines.size(), 1u) << "the recent fights " << main->GetArenaRecords().size() << " w " << hud::Width(hud::Rect(hub, 1016))  << " rows " << hub->m_nVisibleRows << " id " << CTheArenaDirectPage::RecordTextId(main->GetArenaRecords()[0]) << " v " << main->GetArenaRecords()[0].nValue[0] << "," << main->GetArenaRecords()[0].nValue[2] << " text " << hud::Text(11106);
    char line[256];
    if (c.lineValues.size() == 2) {
        FormatCut(line, sizeof(line), hud::Text(c.lineId), "Briar", c.lineValues[0], c.lineValues[1]);
    } else {
        FormatCut(line, sizeof(line), hud::Text(c.lineId), "Briar", c.lineValues[0]);
    }
    ASSERT_NE(line[0], '\0') << "text " << c.lineId;
    EXPECT_EQ(hub->m_vecLines[0], line);

    // devserver's one record of the role says the same.
    const std::string booked = std::string("arena fight against 7002 ") + (c.result == 1 ? "won" : "lost") +
                               ": points " + std::to_string(c.points) + " rank " + std::to_string(c.rank);
    EXPECT_EQ(server.grep(booked).size(), 1u) << server.log();
    manager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, nullptr);
}

const BookedFight kBooked[] = {
    {"won", 1, 32, 34, 15500, 30460, 30, 11106, {30, 500}},
    {"lost", 0, 0, 35, 15000, 0, 0, 11174, {2}},
};

TEST_F(integration_feature_arena, a_won_fight_changes_the_hub_as_its_result_says) { PlayBookedFight(kBooked[0]); }
TEST_F(integration_feature_arena, a_lost_fight_changes_the_hub_as_its_result_says) { PlayBookedFight(kBooked[1]); }

TEST_F(integration_feature_arena, tower_ranking_replaces_the_tower_and_a_row_asks_for_the_player)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* main = m_pManager->GetMainPlayer();
    ASSERT_TRUE(FramesUntil([&] { return main->GetVarInt("T_MAXFLOOR") == 12; })) << server.log();
    OpenWujinshilianPage();
    CEndlessTrialPage* tower = m_pInterface->GetEndlessTrialPage();
    ASSERT_TRUE(tower->IsVisible());
    EXPECT_EQ(tower->m_nSweepFloor, main->GetVarInt("T_FINISHFLOOR"));

    CEndlessTrialRankPage* rank = m_pInterface->GetEndlessTrialRankPage();
    rank->Open();
    ASSERT_TRUE(FramesUntil([&] { return rank->IsVisible(); })) << server.log();
    const auto asked = server.grep("scene tower ranking");
    ASSERT_EQ(asked.size(), 1u) << server.log();
    EXPECT_NE(asked[0].find("bytes 013b00000000ffffffff"), std::string::npos) << asked[0];
    EXPECT_FALSE(tower->IsVisible());
    std::string names;
    for (const auto& row : rank->m_listData) names += row.strName + " ";
    EXPECT_EQ(names, "Bram Cira Dorn Eli Fay Gus Hana Ivo Jo ") << "Cira and Dorn share 40 floors";
    EXPECT_TRUE(rank->GetControl(2001)->IsVisible());

    // The second row (Cira, 7003).
    const RECTF row = rank->RowRect(1);
    PressAt((row.left + row.right) / 2.0f, (row.top + row.bottom) / 2.0f);
    Tick(16);
    ReleaseAt((row.left + row.right) / 2.0f, (row.top + row.bottom) / 2.0f);
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("player information 7003 Cira").empty(); })) << server.log();
    const auto info = server.grep("scene player information");
    ASSERT_EQ(info.size(), 1u) << server.log();
    EXPECT_NE(info[0].find("bytes 01650000000000000000"), std::string::npos) << info[0];
    // The found player's sheet opens over the ranking.
    CPlayersinfoPage* sheet = m_pInterface->GetPlayersinfoPage();
    ASSERT_TRUE(FramesUntil([&] { return sheet->IsVisible(); })) << server.log();
    sheet->Close();

    rank->Close();
    EXPECT_TRUE(tower->IsVisible()) << "closing the ranking reopens the tower";

    // A sweep of floors 4-12: the yes of the question asks the server through
    // the public script, whose answer starts the sweep display.
    CToLuaScript* pub = new CToLuaScript(false);
    pub->ExecuteScriptFile("public_lua/publicfunction.lua");
    m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, pub);
    main->GetPlayerProperty().gold = 100;
    const RECTF sweep = hud::Rect(tower, 3004);
    PressAt((sweep.left + sweep.right) / 2.0f, (sweep.top + sweep.bottom) / 2.0f);
    Tick(16);
    ReleaseAt((sweep.left + sweep.right) / 2.0f, (sweep.top + sweep.bottom) / 2.0f);
    Tick(16);
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(box->IsVisible());
    ASSERT_NE(box->m_pfnYes, nullptr);
    box->m_pfnYes(nullptr);
    box->Close();
    EXPECT_TRUE(FramesUntil([&] { return tower->m_bSweeping; })) << server.log();
    EXPECT_EQ(server.grep("s_onceChallenge").size(), 1u) << server.log();
    m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, nullptr);
}

}  // namespace

// The hub's challenge recovery as a player meets it: hidden while the count
// is full, else the time to the next challenge that devserver's recovery
// clock gives (an hour after ARENA_RECOVER_TIME, which a challenge taken from
// a full count starts and each recovered challenge moves on by an hour).
struct Recovery {
    const char* name;      // the test's name
    int chance;            // ARENA_CHANCE of the sample role
    long recoveredAgo;     // ARENA_RECOVER_TIME that many seconds ago (0: unset)
    bool challenge;        // one challenge is taken before the hub is looked at
    int chanceShown;       // the challenges the hub then shows
    int mostSeconds;       // the countdown shows at most this much
};

const Recovery kRecoveries[] = {
    // A full count shows no countdown until a challenge is taken.
    {"full_count", 10, 0, true, 9, 3600},
    {"one_left_clock_unset", 1, 0, false, 1, 3600},
    {"one_left_two_recovered_since", 1, 7300, false, 3, 3500},
};

class integration_arena_recovery : public WorldScenario, public ::testing::WithParamInterface<Recovery> {};

// Seconds of the hub's "MM:SS" countdown; -1 when it reads otherwise.
int CountdownSeconds(const std::string& text)
{
    int m = 0, s = 0;
    return std::sscanf(text.c_str(), "%d:%d", &m, &s) == 2 ? m * 60 + s : -1;
}

TEST_P(integration_arena_recovery, the_hub_counts_down_to_the_next_challenge)
{
    const Recovery& c = GetParam();
    std::vector<std::string> args = {"--world", "--var", "ARENA_CHANCE=" + std::to_string(c.chance)};
    if (c.recoveredAgo > 0) {
        args.push_back("--var");
        args.push_back("ARENA_RECOVER_TIME=" + std::to_string(static_cast<long>(std::time(nullptr)) - c.recoveredAgo));
    }
    DevServerProcess server(args);
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* main = m_pManager->GetMainPlayer();
    CTheArenaDirectPage* hub = m_pInterface->GetTheArenaDirectPage();
    hub->Open(false);
    ASSERT_TRUE(FramesUntil([&] { return hub->IsVisible(); }, 3000)) << server.log();
    Tick(16);
    if (c.challenge) {
        EXPECT_FALSE(hub->m_bRecoveryShown) << "a full count has nothing to recover";
        hub->TouchChangeBt();
        ASSERT_TRUE(FramesUntil([&] { return main->GetVarInt("ARENA_CHANCE") == c.chanceShown; })) << server.log();
        hub->TrueOpen();
        Tick(16);
    }
    EXPECT_EQ(main->GetVarInt("ARENA_CHANCE"), c.chanceShown);
    ASSERT_TRUE(hub->m_bRecoveryShown);
    const int left = CountdownSeconds(hub->m_strRecover);
    // Both clocks run on while the test runs: a lower bound far below the
    // expected time, and never the "00:00" of a recovery long past.
    EXPECT_LE(left, c.mostSeconds) << hub->m_strRecover;
    EXPECT_GT(left, c.mostSeconds - 600) << hub->m_strRecover;
}

INSTANTIATE_TEST_SUITE_P(cases, integration_arena_recovery, ::testing::ValuesIn(kRecoveries),
                         [](const ::testing::TestParamInfo<Recovery>& info) { return std::string(info.param.name); });
