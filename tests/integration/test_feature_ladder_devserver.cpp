// The headless client in the town against devserver: a duel invitation opens
// the question box, whose yes button sends the 22-byte answer that devserver
// records and answers with the duel, whose no button sends the refusal that
// devserver tells the inviter, and whose yes as the invitation's time runs out
// says so instead of answering; the ladder's messages and the elves reach
// their pages.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    ASSERT_TRUE(FramesUntil([&] { return self->GetCurLadderRank() == 5 && !charts->m_vecRows.empty(); }))
        << server.log();
    EXPECT_EQ(self->GetYestadayLadderRank(), 1);
    ASSERT_EQ(charts->m_vecRows.size(), 5u);
    EXPECT_EQ(charts->m_vecRows[0].strName, "Bram");
    EXPECT_EQ(charts->m_vecRows[0].nLadderDan, 21);
    const auto& lines = m_pInterface->GetHighLadderChallengePage()->m_listRecord;
    ASSERT_EQ(lines.size(), 2u);
    // Newest first: Cira's won attack, then the role's won attack on Bram (rank 12 to 5).
    EXPECT_NE(lines.front().find("Cira"), std::string::npos);
    EXPECT_NE(lines.back().find("Bram"), std::string::npos);
    EXPECT_NE(lines.back().find("5"), std::string::npos);
    CElvesMianPage* elves = m_pInterface->GetElvesMianPage();
    ASSERT_TRUE(FramesUntil([&] { return elves->GetElvesData(31) != nullptr; })) << server.log();
    EXPECT_EQ(elves->GetElvesData(32), nullptr) << "closed in the pet book";
    EXPECT_EQ(elves->GetElvesData(31)->nHP, 150);
    EXPECT_GT(elves->GetElvesData(31)->dwCruiseEnd, 0u);
}

// Ladder fights reported through the client's own report: devserver keeps
// the player's standing, so the result's ranks, the ladder page's rank on its
// next opening, the opponents' ranks and the fights left agree after each.
TEST_F(integration_feature_ladder, fights_change_the_rank_and_the_fights_left)
{
    DevServerProcess server({"--world", "--ladder"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    ASSERT_TRUE(FramesUntil([&] { return self->GetCurLadderRank() == 5; })) << server.log();
    CPromptGuide* guide = m_pManager->GetPromptGuide();
    const int free = guide->GetArmsDrillHallChallengeNumber();
    ASSERT_GT(free, 2);
    CHighLadderChallengePage* ladder = m_pInterface->GetHighLadderChallengePage();
    CHighLadderChallengeRewardPage* result = m_pInterface->GetHighLadderChallengeRewardPage();
    struct Fight {
        const char* against;
        uint32_t id;
        bool won;
        int rankAfter;      // the player's
        int opponentAfter;  // on the ladder page
    } fights[] = {
        {"Cira", 7003, false, 5, 4},  // lost: nothing moves
        {"Bram", 7002, true, 5, 5},   // won against the same rank: nothing moves
        {"Fay", 7006, true, 1, 5},    // won against the first: the two swap
    };
    int taken = 0;
    for (const Fight& f : fights) {
        SCOPED_TRACE(f.against);
        ladder->Open();
        CPlayer* opponent = nullptr;
        ASSERT_TRUE(FramesUntil([&] {
            for (CPlayer* p : ladder->GetPlayers()) {
                if (p->GetID() == f.id) opponent = p;
            }
            return opponent != nullptr;
        })) << server.log();
        const int opponentRank = opponent->GetCurLadderRank();
        ladder->Close();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_LADDER);
        self->OnFight(f.won ? 1 : 0, static_cast<int>(f.id), opponentRank, 0, f.against);
        ++taken;
        ASSERT_TRUE(FramesUntil([&] { return result->IsVisible(); })) << server.log();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        // The result's card of the player shows his rank after the fight.
        bool shown = false;
        for (const auto& card : result->m_cards) {
            if (card.strName == self->GetName()) {
                shown = true;
                EXPECT_NE(card.strRank.find(std::to_string(f.rankAfter)), std::string::npos) << card.strRank;
            }
        }
        EXPECT_TRUE(shown) << "the player's card";
        ASSERT_TRUE(FramesUntil([&] { return guide->GetArmsDrillHallChallengeNumber() == free - taken; }))
            << "the fights left\n" << server.log();
        result->Close();
        // The ladder page asks again and shows what devserver keeps.
        ladder->Open();
        ASSERT_TRUE(FramesUntil([&] {
            opponent = nullptr;
            for (CPlayer* p : ladder->GetPlayers()) {
                if (p->GetID() == f.id) opponent = p;
            }
            return opponent != nullptr && self->GetCurLadderRank() == f.rankAfter;
        })) << "rank " << self->GetCurLadderRank() << "\n" << server.log();
        EXPECT_EQ(opponent->GetCurLadderRank(), f.opponentAfter);
        ladder->Close();
    }
}

}  // namespace
