// The headless client in the town against devserver: a duel invitation opens
// the question box, whose yes button sends the 22-byte answer that devserver
// records and answers with the duel, whose no button sends the refusal that
// devserver tells the inviter, and whose yes as the invitation's time runs out
// says so instead of answering; the ladder's messages and the elves reach
// their pages.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/HighLadderChallengeRewardPage.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/hud/MainScenePage.h"
#include "scene/Scene.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "net/ClientConnect.h"
#include "interface/growth/ElvesMianPage.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

class integration_feature_ladder : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        // The column-name patterns of the elf growth table are language texts.
        vx::language::Init("EngineConfig");
    }
};

TEST_F(integration_feature_ladder, duel_invitation_box_answers_yes)
{
    DevServerProcess server({"--world", "--duel-invite"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(FramesUntil([&] { return box->IsVisible() && box->IsCountingDown(); })) << server.log();
    vx::ui::Manager::GetInstance()->EndPopup();
    TapPage(10, 1002);
    const uint32_t self = m_pManager->GetMainPlayer()->GetGameObjectProperty()->dwID;
    const std::string answer = WireHead(247) + WireU32(51) + WireU32(0) + WireU32(7002) + WireU32(self);
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("duel-answer", answer); })) << server.log();
    EXPECT_FALSE(box->IsVisible());
    // The yes starts the duel: the role goes to the duel scene 1112, where
    // Bram stands as the hero fight's opponent and the countdown notify sets
    // the duel running on the fight HUD, which opens both HP pages.
    ASSERT_TRUE(FramesUntil([&] {
        CScene* scene = m_pManager->GetCurrentScene();
        return m_pManager->GetGameState() != E_WAITINGENTERSCENE && scene && scene->GetSceneID() == 1112 &&
               scene->GetPlayerByID(7002) != nullptr && m_pInterface->GetMainScenePage()->m_bDuelRunning;
    }, 2000))
        << server.log();
    EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_ONLINE);
    EXPECT_EQ(m_pManager->GetCurrentScene()->GetPlayerByID(7002)->GetName(), std::string("Bram"));
    EXPECT_TRUE(m_pManager->GetCurrentScene()->GetPlayerByID(7002)->IsVisible()) << "the opponent is shown";
    CJingJiChangeEnemyHpPage* enemy = m_pInterface->GetJingJiChangEnemyHpPage();
    EXPECT_TRUE(FramesUntil([&] { return enemy->IsVisible(); }, 600)) << "the HP pages after the countdown";
    EXPECT_EQ(enemy->m_dwEnemyID, 7002u);
    EXPECT_TRUE(server.waitFor("duel of " + std::to_string(self) + " against 7002 starts in 1112")) << server.log();
}

// The invitation's no button sends the refusal (1/247 sub-id 80), which
// devserver tells the inviter; the role stays in town.
TEST_F(integration_feature_ladder, duel_invitation_box_answers_no)
{
    DevServerProcess server({"--world", "--duel-invite"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(FramesUntil([&] { return box->IsVisible() && box->IsCountingDown(); })) << server.log();
    vx::ui::Manager::GetInstance()->EndPopup();
    TapPage(10, 1003);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("duel-refusal", WireHead(247) + WireU32(80)); }))
        << server.log();
    const uint32_t self = m_pManager->GetMainPlayer()->GetGameObjectProperty()->dwID;
    EXPECT_TRUE(server.waitFor("duel answer 1 of " + std::to_string(self) + " told to 7002")) << server.log();
    EXPECT_TRUE(server.grep("scene duel-answer").empty()) << "no yes was sent";
    Tick(16);
    EXPECT_EQ(m_pManager->GetCurrentScene()->GetSceneID(), 1000);
}

// The invitation's yes tapped as its 20 s run out (the release in the frame
// its box's countdown ends): the invitation is over, the box is gone and says
// so (text 40040), and no answer goes to devserver; the role stays in town.
TEST_F(integration_feature_ladder, duel_invitation_yes_as_its_time_runs_out_says_so)
{
    DevServerProcess server({"--world", "--duel-invite"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(FramesUntil([&] { return box->IsVisible() && box->IsCountingDown(); })) << server.log();
    vx::ui::Manager::GetInstance()->EndPopup();
    // Up to 10 ms before the last second: the press lands then, the release after.
    const uint32_t dwCame = m_pManager->m_dwDuelInviteTime;
    while (vx::time::GetCurTime() - dwCame + 16 < 18990) Tick(16);
    Tick(static_cast<int>(18990 - (vx::time::GetCurTime() - dwCame)));
    ASSERT_TRUE(box->IsVisible());
    TapPage(10, 1002, 10);
    EXPECT_FALSE(box->IsVisible());
    CPromptPage* prompt = m_pInterface->GetPromptPage();
    ASSERT_FALSE(prompt->m_listPrompt.empty());
    EXPECT_NE(prompt->m_listPrompt.back().strText.find(vx::language::GetStringByID(40040)), std::string::npos);
    // An answer would have gone in the release's frame: once devserver has read
    // a command sent after it (the next ping), it has read the answer too.
    const uint32_t dwSent = vx::net::g_externMsgIncresID;
    const auto readLater = [&] {
        for (const std::string& line : server.grep("recv game 1/")) {
            const size_t at = line.find(" seq ");
            if (at != std::string::npos && std::strtoul(line.c_str() + at + 5, nullptr, 10) > dwSent) return true;
        }
        return false;
    };
    ASSERT_TRUE(FramesUntil(readLater)) << server.log();
    EXPECT_TRUE(server.grep("scene duel-answer").empty()) << "no yes was sent\n" << server.log();
    EXPECT_EQ(m_pManager->GetCurrentScene()->GetSceneID(), 1000);
}

TEST_F(integration_feature_ladder, ladder_and_elves_reach_their_pages)
{
    DevServerProcess server({"--world", "--ladder", "--elves"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    CTheChartsPage* charts = m_pInterface->GetTheChartsPage();
    // The town's own rank request is answered too: wait for the rank list as well.
    // The role joins the world's ladder under its five players.
    ASSERT_TRUE(FramesUntil([&] { return self->GetCurLadderRank() == 6 && !charts->m_vecRows.empty(); }))
        << server.log();
    EXPECT_EQ(self->GetYestadayLadderRank(), 1);
    ASSERT_EQ(charts->m_vecRows.size(), 6u);
    EXPECT_EQ(charts->m_vecRows[0].strName, "Bram");
    EXPECT_EQ(charts->m_vecRows[0].nLadderDan, 21);
    EXPECT_EQ(charts->m_vecRows[5].strName, self->GetName());
    EXPECT_EQ(charts->m_vecRows[5].nRank, 6);
    // A role new to the ladder has fought no one: its fight record (sent
    // before the ranks) is empty.
    EXPECT_TRUE(m_pInterface->GetHighLadderChallengePage()->m_listRecord.empty());
    CElvesMianPage* elves = m_pInterface->GetElvesMianPage();
    ASSERT_TRUE(FramesUntil([&] { return elves->GetElvesData(31) != nullptr; })) << server.log();
    EXPECT_EQ(elves->GetElvesData(32), nullptr) << "closed in the pet book";
    EXPECT_EQ(elves->GetElvesData(31)->nHP, 150);
    EXPECT_GT(elves->GetElvesData(31)->dwCruiseEnd, 0u);
}

// Ladder fights reported through the client's own report: devserver keeps
// one ladder, so the result's ranks, the ladder page's 第N名 on its next
// opening, the opponents (by rank) and the rankings' ladder list agree after
// each; each fight takes one of the fights left and starts the cool-down, whose
// clearing costs 5 gold; the fights used up, one bought costs the VIP table's
// price; the daily reward gives its goods once. The purse, the bag, the fights
// left and the cool-down shown follow devserver.
TEST_F(integration_feature_ladder, fights_change_the_rank_the_fights_left_and_the_cool_down)
{
    DevServerProcess server({"--world", "--ladder", "--server-time", "12:00"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    ASSERT_TRUE(FramesUntil([&] { return self->GetCurLadderRank() == 6; })) << server.log();
    CPromptGuide* guide = m_pManager->GetPromptGuide();
    const int free = guide->GetArmsDrillHallChallengeNumber();
    ASSERT_EQ(free, 6) << "LADDERFREE of VIP 1";
    CHighLadderChallengePage* ladder = m_pInterface->GetHighLadderChallengePage();
    CHighLadderChallengeRewardPage* result = m_pInterface->GetHighLadderChallengeRewardPage();
    CTheChartsPage* charts = m_pInterface->GetTheChartsPage();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    // The ladder page opened afresh, its opponents in: each one's rank.
    const auto openLadder = [&] {
        ladder->Open();
        std::map<std::string, int> ranks;
        EXPECT_TRUE(FramesUntil([&] { return ladder->GetPlayers().size() == 5u; })) << server.log();
        for (CPlayer* p : ladder->GetPlayers()) ranks[p->GetName()] = p->GetCurLadderRank();
        return ranks;
    };
    // The rankings' ladder list: each player's rank, once all the lists are
    // in (the online-time list comes last; each reply opens the page).
    const auto rankList = [&] {
        charts->Open(2);
        std::map<std::string, int> ranks;
        EXPECT_TRUE(FramesUntil([&] {
            ranks.clear();
            int online = 0;
            for (const auto& r : charts->m_vecRows) {
                if (r.nList == 10) ranks[r.strName] = r.nRank;
                online += r.nList == 4;
            }
            return ranks.size() == 6u && online == 12;
        })) << server.log();
        charts->Close();
        return ranks;
    };
    struct Fight {
        const char* against;
        uint32_t id;
        bool won;
        int rankAfter;      // the player's
        int opponentAfter;  // on the ladder page
    } fights[] = {
        {"Cira", 7003, false, 6, 2},  // lost: nothing moves
        {"Fay", 7006, true, 5, 6},    // won against the fifth: the two swap
        {"Bram", 7002, true, 1, 5},   // won against the first: the two swap
        {"Dorn", 7004, false, 1, 3},  // lost against one below: nothing moves
        {"Eli", 7005, true, 1, 4},    // won against one below: nothing moves
        {"Cira", 7003, false, 1, 2},  // the last free fight
    };
    int taken = 0;
    int64_t gold = self->GetGold();
    for (const Fight& f : fights) {
        SCOPED_TRACE(f.against);
        std::map<std::string, int> ranks = openLadder();
        ASSERT_EQ(ranks.count(f.against), 1u);
        // The opponents come by rank: the page files them so, the first ranked last.
        const std::vector<CPlayer*> shown = ladder->GetPlayers();
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i - 1]->GetCurLadderRank(), shown[i]->GetCurLadderRank());
        if (taken > 0) {
            // The last fight's cool-down runs; clearing it costs 5 gold.
            ASSERT_TRUE(FramesUntil([&] { return !ladder->FreshFightWaitTime(); })) << "the cool-down";
            EXPECT_GT(ladder->m_nWaitLeft, 0);
            EXPECT_LE(ladder->m_nWaitLeft, 600);
            ASSERT_TRUE(ladder->GetControl(5001)->IsVisible()) << "the clear icon";
            TapPage(168, 5001);
            ASSERT_TRUE(box->IsVisible());
            TapPage(10, 1002);
            ASSERT_TRUE(FramesUntil([&] { return ladder->FreshFightWaitTime() && self->GetGold() == gold - 5; }))
                << self->GetGold() << " gold\n" << server.log();
            gold -= 5;
        }
        const int opponentRank = ranks[f.against];
        ladder->Close();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_LADDER);
        self->OnFight(f.won ? 1 : 0, static_cast<int>(f.id), opponentRank, 0, f.against);
        ++taken;
        ASSERT_TRUE(FramesUntil([&] { return result->IsVisible(); })) << server.log();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        // The result's card of the player shows his rank after the fight.
        bool cardShown = false;
        for (const auto& card : result->m_cards) {
            if (card.strName == self->GetName()) {
                cardShown = true;
                EXPECT_NE(card.strRank.find(std::to_string(f.rankAfter)), std::string::npos) << card.strRank;
            }
        }
        EXPECT_TRUE(cardShown) << "the player's card";
        ASSERT_TRUE(FramesUntil([&] { return guide->GetArmsDrillHallChallengeNumber() == free - taken; }))
            << "the fights left\n" << server.log();
        result->Close();
        // The ladder page asks again and shows what devserver keeps, as the rankings do.
        ranks = openLadder();
        ASSERT_TRUE(FramesUntil([&] { return self->GetCurLadderRank() == f.rankAfter; }))
            << "rank " << self->GetCurLadderRank() << "\n" << server.log();
        EXPECT_EQ(ranks[f.against], f.opponentAfter);
        ladder->Close();
        std::map<std::string, int> listed = rankList();
        EXPECT_EQ(listed[self->GetName()], f.rankAfter);
        for (const auto& r : ranks) EXPECT_EQ(listed[r.first], r.second) << r.first;
    }

    // No fight left: the buy icon; one fight costs LADDERPRICE (10) in gold.
    ASSERT_EQ(guide->GetArmsDrillHallChallengeNumber(), 0);
    openLadder();
    ASSERT_TRUE(FramesUntil([&] { return ladder->GetControl(2502)->IsVisible(); })) << "the buy icon";
    TapPage(168, 2502);
    ASSERT_TRUE(box->IsVisible());
    TapPage(10, 1002);
    ASSERT_TRUE(FramesUntil([&] {
        return guide->GetArmsDrillHallChallengeNumber() == 1 && static_cast<int64_t>(self->GetGold()) == gold - 10;
    })) << self->GetGold() << " gold\n" << server.log();
    EXPECT_EQ(self->GetVarInt("FM_PAY_COUNT"), 1);
    ladder->Close();

    // The daily reward of yesterday's rank 1 (2 sword_01 and 5 potion_hp):
    // the claim gives its goods, once; the next opening finds it taken.
    self->SaveVarInt("function_offlinevs", 1);
    self->SaveVarInt("s_20", 1);  // the ladder's guide seen
    const int swords = self->GetGoodsAmountInBags("sword_01");
    const int potions = self->GetGoodsAmountInBags("potion_hp");
    openLadder();
    ASSERT_TRUE(FramesUntil([&] { return ladder->GetControl(2802)->IsEnable(); })) << "the claim button";
    TapPage(168, 2802);
    ASSERT_TRUE(FramesUntil([&] {
        return box->IsVisible() && self->GetGoodsAmountInBags("sword_01") == swords + 2 &&
               self->GetGoodsAmountInBags("potion_hp") == potions + 5;
    })) << server.log();
    box->Close();
    ladder->Close();
    openLadder();
    EXPECT_TRUE(FramesUntil([&] { return self->IsGetTodayLadderReward() && !ladder->GetControl(2802)->IsEnable(); }));
    ladder->Close();
}

// devserver keeps each role's ladder fights as they happened: after each
// fight the ladder page, opened again, shows it as its newest line, naming the
// opponent, and a risen rank as the rank the page shows; the lines before stay.
TEST_F(integration_feature_ladder, each_fight_becomes_the_newest_line_of_the_ladder_history)
{
    DevServerProcess server({"--world", "--ladder", "--server-time", "12:00"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    ASSERT_TRUE(FramesUntil([&] { return self->GetCurLadderRank() == 6; })) << server.log();
    CHighLadderChallengePage* ladder = m_pInterface->GetHighLadderChallengePage();
    CHighLadderChallengeRewardPage* result = m_pInterface->GetHighLadderChallengeRewardPage();
    const auto& lines = ladder->m_listRecord;
    const auto text = [](int id, const char* name, int rank) {
        char sz[256];
        std::snprintf(sz, sizeof(sz), vx::language::GetStringByID(id), name, rank);
        return std::string(sz);
    };
    struct Fight {
        const char* against;
        uint32_t id;
        bool won;
        int rankAfter;
        int textId;  // the newest line's
    } fights[] = {
        {"Cira", 7003, false, 6, 30818},  // lost: the rank stays
        {"Fay", 7006, true, 5, 30816},    // won against the fifth: risen to 5
        {"Bram", 7002, true, 1, 30816},   // won against the first: risen to 1
        {"Eli", 7005, true, 1, 30817},    // won against one below: the rank stays
    };
    size_t fought = 0;
    for (const Fight& f : fights) {
        SCOPED_TRACE(f.against);
        ladder->Open();
        ASSERT_TRUE(FramesUntil([&] { return ladder->GetPlayers().size() == 5u && lines.size() == fought; }))
            << lines.size() << " lines\n" << server.log();
        int opponentRank = 0;
        for (CPlayer* p : ladder->GetPlayers()) {
            if (std::string(p->GetName()) == f.against) opponentRank = p->GetCurLadderRank();
        }
        ASSERT_GT(opponentRank, 0);
        ladder->Close();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_LADDER);
        self->OnFight(f.won ? 1 : 0, static_cast<int>(f.id), opponentRank, 0, f.against);
        ASSERT_TRUE(FramesUntil([&] { return result->IsVisible(); })) << server.log();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        result->Close();
        ++fought;
        ladder->Open();
        ASSERT_TRUE(FramesUntil([&] { return lines.size() == fought && self->GetCurLadderRank() == f.rankAfter; }))
            << lines.size() << " lines, rank " << self->GetCurLadderRank() << "\n" << server.log();
        const std::string& newest = lines.front();
        EXPECT_NE(newest.find(text(f.textId, f.against, self->GetCurLadderRank())), std::string::npos) << newest;
        ladder->Close();
    }
}

}  // namespace
