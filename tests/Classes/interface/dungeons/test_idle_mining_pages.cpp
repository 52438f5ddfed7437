// The idle-fight panel and the mining page as a player meets them (the
// mining page's cells clear of the pages its view keeps): the
// idle-fight start through the real dispatch, frames under the pinned clock,
// taps through SDL and the UI manager, the message box's answers, the
// commands on the loopback peer and the shipped tables; the offline choices
// end the process through the terminate hook in a child process.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/dungeons/GuaJiPage.h"
#include "interface/dungeons/MiningPage1.h"
#include "interface/dungeons/MiningRewardPage.h"
#include "interface/items/ShopPageTest.h"
#include "interface/social/MyTeamMiniPage.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/Monster.h"
#include "vxUI/vxUIManager.h"

namespace {

class IdleMiningTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_guaji = m_pInterface->GetGuaJiPage();
        m_mining = m_pInterface->GetMiningPage1();
        m_mining->m_bWalking = false;
        m_mining->m_listReward.clear();
        m_main->SetIsMining(false);
        ForgetPrompts();
    }
    void TearDown() override
    {
        m_guaji->Close();
        m_mining->Close();
        m_mining->m_bWalking = false;
        m_main->SetIsMining(false);
        ShopPageTest::TearDown();
    }
    // The server's idle-fight start: fight time and counter.
    void StartIdleFight(int nFightSeconds, int nCounter)
    {
        MsgBytes m = MsgBytes::Ext(277, 22).i32(10, 1).i32(14, nFightSeconds).i32(18, nCounter);
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&m.b[0]), static_cast<int>(m.b.size()));
        m_main->GetAAI().UnLock();
    }
    static int Vip(const char* pszColumn) { return celldb("vipfunction")->cellToInt32(22u, pszColumn); }
    bool MiningOpen(uint32_t dwMine, uint32_t dwSeconds)
    {
        MsgBytes m = MsgBytes(127, 18).u32(6, dwMine).u32(10, dwSeconds);
        return m_mining->Open(m.b.data(), static_cast<int>(m.b.size()));
    }
    void Reward(uint32_t dwLeft, uint32_t dwKind, int32_t nAmount)
    {
        MsgBytes m = MsgBytes(135, 18).u32(6, dwLeft).u32(10, dwKind).i32(14, nAmount);
        ASSERT_TRUE(m_mining->AddRewardInfo(m.b.data(), static_cast<int>(m.b.size())));
    }

    CGuaJiPage* m_guaji = nullptr;
    CMiningPage1* m_mining = nullptr;
};

// ---- the idle-fight panel ----

TEST_F(IdleMiningTest, BallFillsOverThreeMinutesAndRestarts)
{
    StartIdleFight(600, 3);
    ASSERT_TRUE(m_guaji->IsVisible());
    EXPECT_EQ(m_guaji->m_nValue1, 600);
    EXPECT_EQ(m_guaji->m_nValue2, 3);
    struct Step {
        int millis;
        int percent;
    } steps[] = {{45000, 25}, {45000, 50}, {89999, 99}, {1, 0}, {90000, 50}};
    uint32_t total = 0;
    for (const Step& s : steps) {
        Tick(s.millis);
        total += static_cast<uint32_t>(s.millis);
        SCOPED_TRACE(total);
        EXPECT_EQ(m_guaji->m_dwElapsed, total);
        EXPECT_EQ(m_guaji->BallPercent(), s.percent);
    }
    // A new start restarts the ball.
    StartIdleFight(600, 3);
    Tick(16);
    EXPECT_EQ(m_guaji->m_dwElapsed, 16u);
}

TEST_F(IdleMiningTest, SpeedUpShowsAboveTheVipLevelAndPricesWholeMinutesLeft)
{
    const int show = Vip("show_vip_lev");
    for (int vip : {show - 1, show, show + 1}) {
        if (vip < 0) continue;
        SCOPED_TRACE(vip);
        m_main->GetPlayerProperty().viplevel = static_cast<unsigned int>(vip);
        StartIdleFight(600, 0);
        Tick(16);
        EXPECT_EQ(m_guaji->m_bSpeedShown, vip > show);
        EXPECT_EQ(Shown(m_guaji, 1009), vip > show);
    }
    const zConfigTable* pGold = celldb("goldvitonhook");
    ASSERT_NE(pGold, nullptr);
    struct Case {
        int fight;
        int elapsedMs;
        int row;
    } cases[] = {{59, 0, 0}, {60, 0, 1}, {600, 0, 10}, {600, 61000, 8}, {30, 31000, 0}, {30, 900000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fight);
        StartIdleFight(c.fight, 0);
        if (c.elapsedMs) Tick(c.elapsedMs);
        EXPECT_EQ(m_guaji->SpeedPriceRow(), c.row);
        EXPECT_EQ(m_guaji->SpeedPrice(), pGold->cellToInt32(static_cast<uint32_t>(c.row), "gold"));
    }
    // Passed countdowns stay below zero (shown as "00:00:00"), never wrap.
    EXPECT_LT(m_guaji->SecondsLeft(30), 0);
    std::string text;
    gm::ChangeUint2TimeStr(m_guaji->SecondsLeft(30), text);
    EXPECT_EQ(text, "00:00:00");
}

TEST_F(IdleMiningTest, StopAndSpeedUpAskFirstThenSendTheirCommands)
{
    m_main->GetPlayerProperty().viplevel = static_cast<unsigned int>(Vip("show_vip_lev") + 1);
    StartIdleFight(600, 0);
    Tick(16);
    ForgetSent();

    // Stop: the question, then 277 mode 2 with the brain unlocked.
    m_main->GetAAI().Lock();
    TapAt(hud::Rect(m_guaji, 1003));
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(120329));
    EXPECT_TRUE(SentOf(247, 277).empty()) << "nothing before the answer";
    ASSERT_NE(m_box->m_pfnYes, nullptr);
    m_box->m_pfnYes(nullptr);
    std::vector<std::string> stop = SentOf(247, 277);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].size(), 30u);
    EXPECT_EQ(LE32(stop[0], 10), 2u);
    EXPECT_EQ(stop[0].substr(14), std::string(16, '\0'));
    EXPECT_FALSE(m_main->GetAAI().IsLocked());
    m_box->Close();

    // Speed-up below the needed VIP level: a notice, no question.
    const int need = Vip("vip_level");
    m_main->GetPlayerProperty().viplevel = static_cast<unsigned int>(need - 1);
    TapAt(hud::Rect(m_guaji, 1009));
    EXPECT_TRUE(Prompted(120356));
    EXPECT_FALSE(m_box->IsVisible());

    m_main->GetPlayerProperty().viplevel = static_cast<unsigned int>(need);
    TapAt(hud::Rect(m_guaji, 1009));
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(120339));
    m_box->m_pfnYes(nullptr);
    std::vector<std::string> speed = SentOf(247, 279);
    ASSERT_EQ(speed.size(), 1u);
    EXPECT_EQ(speed[0].size(), 14u);
    EXPECT_EQ(LE32(speed[0], 10), 0u);
    m_box->Close();

    // The offline question's middle answer asks for the offline information.
    TapAt(hud::Rect(m_guaji, 1001));
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->GetType(), EMSG_YESNOLOOK);
    EXPECT_EQ(m_box->m_strText, Text(120328));
    ASSERT_NE(m_box->m_pfnOk, nullptr);
    m_box->m_pfnOk(nullptr);
    std::vector<std::string> info = SentOf(247, 278);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].size(), 10u);
    EXPECT_EQ(m_box->m_strText, Text(180361));
}

// In the child: the offline answers end the process through the terminate
// hook; it exits 42 when only the voice files went and the status is 0.
std::string g_voiceFolder;
void CheckOfflineEnd(int nStatus)
{
    struct stat st;
    auto exists = [&](const char* name) { return ::stat((g_voiceFolder + "/" + name).c_str(), &st) == 0; };
    const bool ok = nStatus == 0 && !exists("a1.spx") && !exists("b2.spx") && exists("keep.txt") &&
                    exists("sub/c3.spx");
    std::_Exit(ok ? 42 : 43);
}

void MakeVoiceFiles()
{
    g_voiceFolder = cc::getExternalStoragePath();
    while (g_voiceFolder.size() > 1 && g_voiceFolder.back() == '/') g_voiceFolder.pop_back();
    ::mkdir((g_voiceFolder + "/sub").c_str(), 0700);
    for (const char* name : {"a1.spx", "b2.spx", "keep.txt", "sub/c3.spx"}) {
        std::ofstream(g_voiceFolder + "/" + name) << "x";
    }
}

TEST_F(IdleMiningTest, OfflineAnswersEndTheProcessThroughTheHook)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MakeVoiceFiles();
            cc::SetTerminateHook(&CheckOfflineEnd);
            OfflineGuajiYes(nullptr);
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_EXIT(
        {
            cc::SetTerminateHook(nullptr);
            OffLineMining(nullptr);
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "")
        << "the default hook exits with status 0";
}

// ---- the mining page ----

TEST_F(IdleMiningTest, MiningTimeTexts)
{
    struct Case {
        unsigned int seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"}, {9, "00:00:09"}, {3725, "01:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"}};
    for (const Case& c : cases) {
        std::string s = "old";
        CMiningPage1::SetTimetoStr(c.seconds, s);
        EXPECT_EQ(s, c.text) << c.seconds;
    }
}

TEST_F(IdleMiningTest, RewardLinesKeepTheNewestFiveAndCountdownStopsAtZero)
{
    AddMonster(900, 8.0f);
    ASSERT_TRUE(MiningOpen(900, 2));
    ASSERT_TRUE(m_mining->IsVisible());
    EXPECT_EQ(m_mining->m_strRemain, "00:00:02");

    // Kinds 1 and 2 name their texts, 0 is the red nothing line, others a goods name.
    Reward(2, 1, 5);
    Reward(2, 2, 6);
    Reward(2, 0, 7);
    ASSERT_EQ(m_mining->m_listReward.size(), 3u);
    EXPECT_EQ(m_mining->m_listReward[0].strText, Formatted(180099, Text(180102), 5));
    EXPECT_EQ(m_mining->m_listReward[1].strText, Formatted(180099, Text(180103), 6));
    EXPECT_EQ(m_mining->m_listReward[2].strText, Text(180101));
    EXPECT_EQ(m_mining->m_listReward[2].dwColor, 0xFF98120Du);
    Reward(2, 1, 8);
    Reward(2, 1, 9);
    Reward(2, 1, 10);
    ASSERT_EQ(m_mining->m_listReward.size(), 5u) << "the sixth line drops the oldest";
    EXPECT_EQ(m_mining->m_listReward.front().strText, Formatted(180099, Text(180103), 6));
    EXPECT_EQ(m_mining->m_listReward.back().strText, Formatted(180099, Text(180102), 10));

    // Amount 0: only the progress and the time left.
    m_mining->m_fProgress = 3.0f;
    Reward(1, 1, 0);
    EXPECT_EQ(m_mining->m_listReward.size(), 5u);
    EXPECT_EQ(m_mining->m_dwRemainSeconds, 1u);
    EXPECT_EQ(m_mining->m_fProgress, 0.0f);

    // The one-second tick: 1 → 0, then 0 stays 0.
    for (int second = 0; second < 3; ++second) {
        for (int f = 0; f < 4; ++f) Tick(250);
    }
    EXPECT_EQ(m_mining->m_dwRemainSeconds, 0u);
    EXPECT_EQ(m_mining->m_strRemain, "00:00:00");

    // Lines start at the top while they fit, else the newest stands on the bottom row.
    EXPECT_EQ(CMiningPage1::FirstLineY(2, 100, 20), 80.0f);
    EXPECT_EQ(CMiningPage1::FirstLineY(4, 100, 20), 80.0f);
    EXPECT_EQ(CMiningPage1::FirstLineY(5, 100, 20), 80.0f);
    EXPECT_EQ(CMiningPage1::FirstLineY(5, 90, 20), 80.0f);
    EXPECT_EQ(CMiningPage1::FirstLineY(5, 70, 20), 80.0f) << "the oldest runs off the top";
    EXPECT_EQ(CMiningPage1::FirstLineY(2, 70, 20), 50.0f);
}

TEST_F(IdleMiningTest, TimeBarAndRewardLinesLieClearOfThePagesTheMiningViewKeeps)
{
    // The town set, then the mining view (the town bar, the quest tracker and
    // the activity bar hidden): the time text, the bar and the reward lines
    // lie clear of every control of the pages still shown (the chat strip's
    // band along the bottom edge among them), which may be drawn over them.
    m_pInterface->ShowMainLoopPage();
    AddMonster(900, 8.0f);
    ASSERT_TRUE(MiningOpen(900, 3600));
    m_pInterface->ShowMiningPage(true);
    ASSERT_TRUE(m_mining->IsVisible());
    ASSERT_TRUE(m_pInterface->GetPage(22)->IsVisible()) << "the chat strip";
    auto overlap = [](const RECTF& a, const RECTF& b) {
        return std::max(a.left, b.left) < std::min(a.right, b.right) &&
               std::max(std::min(a.top, a.bottom), std::min(b.top, b.bottom)) <
                   std::min(std::max(a.top, a.bottom), std::max(b.top, b.bottom));
    };
    for (unsigned int nID : {1000u, 3000u, 4000u}) {
        const RECTF cell = m_mining->GetControl(nID)->m_rect;
        for (vx::ui::Dialog* pPage : vx::ui::Manager::GetInstance()->GetDialogList()) {
            if (!pPage || pPage == m_mining || !pPage->IsVisible()) continue;
            for (vx::ui::Control* pControl : pPage->m_listControl) {
                if (pControl && pControl->IsVisible()) {
                    EXPECT_FALSE(overlap(cell, pControl->m_rect))
                        << "mining " << nID << " under " << pPage->m_strTemplate << " " << pControl->GetID();
                }
            }
        }
    }
    m_pInterface->HideAll();
}

TEST_F(IdleMiningTest, StartForAMineOutsideTheSceneLeavesThePageHidden)
{
    ASSERT_TRUE(MiningOpen(901, 60));
    EXPECT_FALSE(m_mining->IsVisible());
    MsgBytes shortMsg(127, 13);
    EXPECT_FALSE(m_mining->Open(shortMsg.b.data(), 13));
    EXPECT_FALSE(m_mining->AddRewardInfo(shortMsg.b.data(), 13));
}

TEST_F(IdleMiningTest, WalkArrivalSendsTheStartWhileThePageIsHidden)
{
    CMonster* mine = AddMonster(900, 8.0f);
    ASSERT_FALSE(m_mining->IsVisible());
    m_mining->BeginMining(900);
    ASSERT_TRUE(m_mining->m_bWalking);
    EXPECT_EQ(m_mining->m_fTargetX, 7.0f) << "the role stands left of the mine";
    EXPECT_FALSE(m_mining->m_bFaceLeft);
    bool sent = false;
    for (int i = 0; i < 600 && !sent; ++i) {
        Tick(33);
        sent = !SentOf(127).empty();
    }
    ASSERT_TRUE(sent);
    EXPECT_FALSE(m_mining->IsVisible());
    EXPECT_FALSE(m_mining->m_bWalking);
    std::vector<std::string> start = SentOf(127);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].size(), 18u);
    EXPECT_EQ(LE32(start[0], 6), 900u);
    EXPECT_EQ(start[0].substr(10), std::string(8, '\0'));
    EXPECT_FLOAT_EQ(m_main->GetDir(), 90.0f);
    (void)mine;

    // Mining: the stop button sends 1/132 with the running mine.
    ASSERT_TRUE(MiningOpen(900, 60));
    ForgetSent();
    TapAt(hud::Rect(m_mining, 2001));
    EXPECT_TRUE(SentOf(132).empty()) << "not mining yet";
    m_main->SetIsMining(true);
    TapAt(hud::Rect(m_mining, 2001));
    std::vector<std::string> stop = SentOf(132);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].size(), 14u);
    EXPECT_EQ(LE32(stop[0], 6), 900u);

    // Already mining, a missing mine or a team: no walk.
    m_mining->m_bWalking = false;
    m_mining->BeginMining(900);
    EXPECT_FALSE(m_mining->m_bWalking) << "already mining";
    m_main->SetIsMining(false);
    m_mining->BeginMining(12345);
    EXPECT_FALSE(m_mining->m_bWalking) << "no such mine";
}

TEST_F(IdleMiningTest, OfflineMiningAsksWithItsHelp)
{
    AddMonster(900, 8.0f);
    ASSERT_TRUE(MiningOpen(900, 60));
    TapAt(hud::Rect(m_mining, 2000));
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->GetType(), EMSG_YESNOLOOK);
    EXPECT_EQ(m_box->m_strText, Text(180127));
    ASSERT_NE(m_box->m_pfnOk, nullptr);
    m_box->m_pfnOk(nullptr);
    EXPECT_EQ(m_box->m_strText, Text(180361));
    ASSERT_NE(m_box->m_pfnOk, nullptr);
    m_box->m_pfnOk(nullptr);
    EXPECT_EQ(m_box->m_strText, Text(180127)) << "back to the question";
}

TEST_F(IdleMiningTest, RewardGridShowsFourteenEmptySlotsAndCloses)
{
    CMiningRewardPage* grid = m_pInterface->GetMiningRewardPage();
    grid->Open();
    Tick(16);
    ASSERT_TRUE(grid->IsVisible());
    EXPECT_TRUE(grid->m_listEntry.empty());
    TapAt(hud::Rect(grid, 2000));
    EXPECT_FALSE(grid->IsVisible());
}

}  // namespace
