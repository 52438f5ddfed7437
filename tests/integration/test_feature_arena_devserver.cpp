// The headless client in the town against devserver: the arena's opponent
// list (the role itself, an opponent and a third player, zlib role JSON) puts
// the opponent on the fight-prepare page; the tower ranking of nine rows
// (two with the same floors) replaces the tower page and a tapped row asks
// for that player's information. A won offline fight is confirmed by
// devserver's fight result (1/121), which opens the arena result page; its
// button leads back to the arena hub.

#include <gtest/gtest.h>

#include <string>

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
#include "WorldScenario.h"

namespace {

class integration_feature_arena : public WorldScenario {};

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
