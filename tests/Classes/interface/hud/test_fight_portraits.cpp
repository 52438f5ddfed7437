// Ally portraits of the fight: the hired mercenary (paid revive, dying clock,
// revive effects, empty-slot hint) and the team members. Pinned clock, the
// shipped sample tables, the real page table and message box.

#include "TeamSupport.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/hud/MercenaryNameBarPage.h"
#include "interface/hud/TeammemberNameBarPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/social/MyTeamPage.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

// Drives two ally portrait pages frame by frame and checks their state after each step. The
// fixture puts the game into the fight loop on map 2001 and clears the mercenary page, the message
// box and the prompt list. Hire then adds a fighter of camp 1 and records its id on the page, so
// that the record and the fighter share one id. Tick moves the clock and runs a frame, and most
// effects of a change in HP, team or time are checked only after it.
class FightPortraitsTest : public CombatTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the scene, manager and interface used below are inherited
        // from it.
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        ReadSceneConfig();
        m_scene->SetID(2001);
        m_pManager->m_eGameState = E_FIGHTLOOP;
        m_pInterface->ShowFightLoopPage(false);
        vx::ui::Manager::GetInstance()->EndPopup();
        m_page = m_pInterface->GetMercenaryNameBarPage();
        m_page->Reset();
        m_box = m_pInterface->GetMsgBoxPage();
        m_box->Close();
        // Toasted searches the whole list, so a prompt left from earlier would count as a new one.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
    }

    // A hired mercenary of the player's camp, shown on the page.
    CPlayer* Hire(uint32_t id, uint32_t hp)
    {
        CPlayer* m = AddOpponent(id, 5.0f, 1000, 1);
        m->SetHP(hp);
        m_page->SetMercenaryId(id, 1, false, false, false, 0, 0);
        // Has to follow SetMercenaryId, which hides the page.
        m_page->ShowWindow(true);
        return m;
    }
    bool Toasted(int nID)
    {
        std::string text = vx::language::GetStringByID(nID);
        // A substring match, so the prompt may carry more text around the table string.
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (p.strText.find(text) != std::string::npos) return true;
        }
        return false;
    }

    CMercenaryNameBarPage* m_page = nullptr;
    CMsgBoxPage* m_box = nullptr;
};

TEST_F(FightPortraitsTest, RecordsAndTheirQueries)
{
    EXPECT_EQ(0, m_page->GetIsMyMercenary(0)) << "an empty record matches nothing";
    m_page->SetMercenaryId(700, 1, true, true, true, 9, 9);
    EXPECT_FALSE(m_page->IsVisible()) << "SetMercenaryId hides the page";
    EXPECT_EQ(700u, m_page->GetMercenaryID(0));
    EXPECT_EQ(0u, m_page->GetMercenaryID(1));
    EXPECT_EQ(1, m_page->GetIsMyMercenary(700));
    EXPECT_EQ(0, m_page->GetIsMyMercenary(701));
    m_page->Reset();
    EXPECT_EQ(0, m_page->GetIsMyMercenary(700));
}

TEST_F(FightPortraitsTest, PaidReviveCostsByHireReliveAndGold)
{
    struct Row {
        int hireRelive;
        uint32_t gold;
        int cost;  // 0: refused with notice 30457
    };
    // The price is 2, 4 or 8 for HIRE_RELIVE 0, 1 or 2, and the gold must cover it. With
    // HIRE_RELIVE 1 the price is 4: 5 gold opens the question, 3 gold brings the notice.
    const Row rows[] = {{1, 5, 4}, {1, 3, 0}, {2, 100, 8}, {0, 100, 2}, {0, 1, 0}};
    uint32_t id = 800;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.hireRelive) + " gold " + std::to_string(r.gold));
        m_box->Close();
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        m_main->SaveVarInt("HIRE_RELIVE", r.hireRelive);
        m_main->SetGold(r.gold, false);
        // A fresh id per row, 801 to 805, so a target kept from the row before would fail the
        // check below.
        Hire(++id, 0);
        Tick(16);
        m_page->TouchOneMercenary();
        // The target is recorded even when the gold is too low and no box opens.
        EXPECT_EQ(id, m_page->m_dwReliveTarget);
        EXPECT_EQ(r.cost != 0, m_box->IsVisible());
        EXPECT_EQ(r.cost != 0, m_box->m_bRevive);
        EXPECT_EQ(r.cost == 0, Toasted(30457));
        if (r.cost != 0) {
            char expected[256];
            // The table string serves as the format, so it has to hold exactly one integer
            // conversion for the cost.
            std::snprintf(expected, sizeof(expected), vx::language::GetStringByID(30454), r.cost);
            EXPECT_EQ(expected, m_box->m_strText);
        }
    }
    EXPECT_EQ(2, CMercenaryNameBarPage::ReliveCost(0));
    EXPECT_EQ(4, CMercenaryNameBarPage::ReliveCost(1));
    EXPECT_EQ(8, CMercenaryNameBarPage::ReliveCost(2));
    // Counts above 2 stay at the highest price.
    EXPECT_EQ(8, CMercenaryNameBarPage::ReliveCost(7));
}

TEST_F(FightPortraitsTest, TheQuestionClosesWhenTheMercenaryRevivesByItself)
{
    m_main->SetGold(100, false);
    CPlayer* m = Hire(900, 0);
    Tick(16);
    m_page->TouchOneMercenary();
    ASSERT_TRUE(m_box->IsVisible());
    m->SetHP(500);
    Tick(16);
    EXPECT_FALSE(m_box->IsVisible()) << "closed on the next frame";
    // A living mercenary's touch asks nothing; a box without the mark stays.
    m_page->TouchOneMercenary();
    EXPECT_FALSE(m_box->IsVisible());
    m_box->Open("other", EMSG_OK, nullptr, nullptr, 30136, 0, 30140, false, false);
    Tick(16);
    EXPECT_TRUE(m_box->IsVisible());
    m_box->Close();
}

TEST_F(FightPortraitsTest, DyingClockBlinksTwoSecondsAndFillsInOverFifteen)
{
    CPlayer* m = Hire(901, 0);
    std::string blink;
    for (int t = 0; t < 2400; t += 100) {
        // The first frame starts the dying clock, so its 16 ms don't count and step t samples the
        // clock at t ms. Steps 0 to 200 show the icon, 300 to 500 hide it; 1800 and 1900 show it,
        // and 2000 ends the blinking early in its phase.
        Tick(t == 0 ? 16 : 100);
        blink += m_page->m_bBlinkShown ? '#' : '.';
    }
    // Phases of 600 ms, the icon in the first 300 of each, none from 2 s on.
    EXPECT_EQ(std::string("###...###...###...##....").substr(0, blink.size()), blink);
    // dwReliveTime is the end of the wait, so taking off its full length gives the start. Half of
    // 15000 ms is 7500, hence the ratio 0.5.
    const uint32_t start = m_page->m_mercenary[0].dwReliveTime - CMercenaryNameBarPage::kReviveMs;
    vx::time::SetCurTime(start + 7500);
    // Runs a frame at the time just set, without moving the clock further.
    Tick(0);
    EXPECT_NEAR(0.5f, m_page->m_fFillRatio, 0.01f) << "half filled in at 7.5 s";
    EXPECT_EQ(0u, m->GetHP());
}

TEST_F(FightPortraitsTest, EmptySlotHintFromItsFirstFrameAtMostThreePlays)
{
    m_page->ShowWindow(true);
    m_page->m_bHintDone = false;
    m_page->m_dwHintStart = 0;
    Tick(16);
    EXPECT_NE(0u, m_page->m_dwHintStart) << "the hint started on the first frame of the empty slot";
    EXPECT_EQ(45u, m_page->m_hint.dwAnimID);
    EXPECT_EQ(0u, m_page->m_hint.dwCurTime);
    Tick(40);
    EXPECT_EQ(40u, m_page->m_hint.dwCurTime);
    // The bound of 2000 frames, 100 s of game time, keeps a hint that never finishes from hanging
    // the test.
    for (int i = 0; i < 2000 && !m_page->m_bHintDone; ++i) Tick(50);
    EXPECT_TRUE(m_page->m_bHintDone);
    EXPECT_EQ(3u, m_page->m_hint.dwTimes);
    // Done for good: a later empty slot shows no hint.
    const uint32_t t = m_page->m_hint.dwCurTime;
    // A hint still playing would move dwCurTime on by this frame.
    Tick(50);
    EXPECT_EQ(t, m_page->m_hint.dwCurTime);

    // A hired mercenary ends a running hint at once.
    m_page->m_bHintDone = false;
    m_page->m_dwHintStart = 0;
    Hire(902, 1000);
    Tick(16);
    EXPECT_TRUE(m_page->m_bHintDone);
}

TEST_F(FightPortraitsTest, ReviveEffectsOfTheTwoSlotsEndOnTheirOwn)
{
    Hire(903, 1000);
    // Only the record is filled, with no fighter behind it: the effect's slot is found by the
    // recorded id alone.
    m_page->m_mercenary[1].dwID = 904;
    m_page->PlayReLiveSuccEffect(903);
    ASSERT_NE(nullptr, m_page->m_pEffect[0]) << "particles_effect/yanhua.plist";
    EXPECT_EQ(nullptr, m_page->m_pEffect[1]);
    Tick(1000);
    m_page->PlayReLiveSuccEffect(904);
    ASSERT_NE(nullptr, m_page->m_pEffect[1]);
    // The first effect is now 3100 ms old and the second 2100 ms, so a shared timer would end both
    // or neither. The next 1000 ms bring the second to 3100 as well.
    Tick(2100);  // past the first one's end only
    EXPECT_EQ(nullptr, m_page->m_pEffect[0]);
    EXPECT_NE(nullptr, m_page->m_pEffect[1]);
    Tick(1000);
    EXPECT_EQ(nullptr, m_page->m_pEffect[1]);
    m_page->PlayReLiveSuccEffect(905);  // nobody's
    EXPECT_EQ(nullptr, m_page->m_pEffect[0]);
    EXPECT_EQ(nullptr, m_page->m_pEffect[1]);
}

TEST_F(FightPortraitsTest, JoiningATeamClosesThePage)
{
    Hire(906, 1000);
    // Set by hand so that the check below can tell that closing also clears the target.
    m_page->m_dwReliveTarget = 906;
    HoldTeam(m_pInterface->GetMyTeamPage(), true);
    Tick(16);
    // Released before the checks, so a failing one can't leave the team held.
    HoldTeam(m_pInterface->GetMyTeamPage(), false);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(0u, m_page->m_dwReliveTarget);
}

TEST_F(FightPortraitsTest, TeamMembersTheTwoLowestIdsOfTheCampInFightMapsWithHeads)
{
    CTeammemberNameBarPage* team = m_pInterface->GetTeammemberNameBarPage();
    // 2001 shows team-member heads; 975 does not.
    team->Close();
    // The map is set and started before Open, which decides by the current map whether to show the
    // page.
    m_scene->SetID(975);
    m_scene->StartScene();
    team->Open();
    EXPECT_FALSE(team->IsVisible());
    m_scene->SetID(2001);
    m_scene->StartScene();
    team->Open();
    ASSERT_TRUE(team->IsVisible());
    // Added out of order on purpose: of 30, 12 and 20 the page takes 12 and 20 in ascending order
    // and leaves 30 out. Id 5 is lower than all of them but belongs to camp 2.
    AddOpponent(30, 4.0f, 1000, 1);
    AddOpponent(12, 4.0f, 1000, 1);
    AddOpponent(20, 4.0f, 1000, 1);
    AddOpponent(5, 4.0f, 1000, 2);  // another camp
    Tick(16);
    EXPECT_EQ(12u, team->m_dwShown[0]);
    EXPECT_EQ(20u, team->m_dwShown[1]);
}

}  // namespace
