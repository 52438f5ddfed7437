// The endless tower, its ranking and its floor rewards as a player meets
// them: the role variables the server sets, taps through SDL and the UI
// manager, the public script's tower requests on the loopback peer, the
// ranking rows the handler hands over and the shipped tower tables.

#include <algorithm>
#include <string>
#include <vector>

#include "data/TowerConfig.h"
#include "FingerTouch.h"
#include "game/GameServices.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/EndlessTrialRankPage.h"
#include "interface/dungeons/EndlessTrialRewardPage.h"
#include "interface/growth/PlayersinfoPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "SampleTablesOverride.h"
#include "vxUI/vxScrollbar.h"

namespace {

// The role variables a tower test starts from, written to the player by OpenWith. Tests fill them
// by position, so a changed field order would silently change their meaning.
struct Vars {
    int finished = 0;
    int best = 0;
    int entered = 0;
    // Tells a run that can be resumed (0) from one that needs a reset (1). It makes no difference
    // while entered is 0.
    int cont = 0;
    int resetDay = 0;
    // The resets the page has already noted. When it lags behind resetDay, opening the page sends
    // a request to catch up.
    int clientResets = 0;
};

// Fixture for the tower page, its ranking and its floor rewards. Tests set role variables, open
// the page, tap it and then look at the commands sent and the prompts shown. The pages and the
// public script are shared state, so TearDown puts them back.
class TowerPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // The tower requests go through functions of the public script, so it is loaded and
        // registered before a page opens.
        m_public = new CToLuaScript(false);
        m_public->ExecuteScriptFile("public_lua/publicfunction.lua");
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, m_public);
        m_page = m_pInterface->GetEndlessTrialPage();
        m_rank = m_pInterface->GetEndlessTrialRankPage();
        m_reward = m_pInterface->GetEndlessTrialRewardPage();
        ForgetPrompts();
        // Other suites load tower files of their own; the page starts floors of the sample one.
        ASSERT_EQ(LoadTowerConfig(), 1);
        // Floor 56 is the highest start floor the tests tap, so its presence shows that the sample
        // table is the one loaded.
        ASSERT_NE(GetFloorInfo(56), nullptr);
    }
    void TearDown() override
    {
        // Ranking and rewards are hidden with ShowWindow because their Close brings the tower page
        // back.
        m_rank->ShowWindow(false);
        m_reward->ShowWindow(false);
        m_page->Close();
        // Starting a floor sets this flag, and the next test must not find it set.
        m_page->ResetEnterScene();
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, nullptr);
        ShopPageTest::TearDown();
    }
    // Stores the variables, reopens the page so that it reads them, and runs one frame. The VIP
    // level is written too, so a call without it goes back to level 0.
    void OpenWith(const Vars& v, unsigned int vip = 0)
    {
        m_main->SaveVarInt("T_FINISHFLOOR", v.finished);
        m_main->SaveVarInt("T_MAXFLOOR", v.best);
        m_main->SaveVarInt("T_ENTER_COUNT", v.entered);
        m_main->SaveVarInt("TOWER_CONTINUE", v.cont);
        m_main->SaveVarInt("TOWER_RESET_DAY", v.resetDay);
        m_main->SaveVarInt("CLIENT_FLOOR_NUM", v.clientResets);
        m_main->GetPlayerProperty().viplevel = vip;
        m_page->Close();
        m_page->Open();
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
        // Opening can itself send commands, such as the note about resets. They are dropped so
        // that a test sees just what its own taps cause.
        ForgetSent();
        ForgetPrompts();
    }
    // Whether one sent command carries all the texts.
    bool SentWith(std::initializer_list<const char*> texts)
    {
        // The texts must be found together in a single command. Separate SentText checks would
        // also pass when they came from different commands.
        for (const std::string& c : Sent()) {
            if (std::all_of(texts.begin(), texts.end(), [&](const char* t) { return c.find(t) != std::string::npos; }))
                return true;
        }
        return false;
    }
    bool Enabled(unsigned int nID)
    {
        vx::ui::Window* w = m_page->GetControl(nID);
        // A control that does not exist counts as disabled.
        return w && w->IsEnable();
    }
    // The floor cell k of the grid, with the row scrolled into the window.
    void TapCell(int k)
    {
        // Four cells make a row, and rows count from 1. Cell 11 lies in row 3, column 3, which
        // gives a scroll of two row heights and control 4004.
        const int h = k / 4 + 1;
        m_page->m_scroll.fOffset = -static_cast<float>(h - 1) * m_page->RowHeight();
        RECTF rc = hud::Rect(m_page, 4001u + static_cast<unsigned int>(k % 4));
        // The scroll and the row's own distance cancel out, so the tap lands where the controls of
        // the first row lie.
        const float dy = m_page->m_scroll.fOffset + static_cast<float>(h - 1) * m_page->RowHeight();
        rc.top += dy;
        rc.bottom += dy;
        TapAt(rc);
    }

    CToLuaScript* m_public = nullptr;
    CEndlessTrialPage* m_page = nullptr;
    CEndlessTrialRankPage* m_rank = nullptr;
    CEndlessTrialRewardPage* m_reward = nullptr;
};

// ---- the tower page ----

TEST_F(TowerPageTest, SweepShowsWholeBlocksButChecksEveryFloor)
{
    struct Case {
        const char* what;
        int best, finished;
        bool enabled;
        int shown;  // -1: text 40718
        unsigned int gold;
        bool asks;  // else notice 40705 (gold) or 120535 (nothing left)
    } cases[] = {
        {"best 12, swept 3: 14 shown, 18 short by one", 12, 3, true, 14, 17, false},
        {"best 12, swept 3: 18 in hand asks", 12, 3, true, 14, 18, true},
        {"best 10, swept 10", 10, 10, false, -1, 1000, false},
        {"best 4 never sweeps", 4, 0, false, -1, 1000, false},
    };
    // With best 12 and floor 3 swept, the numbers fit two gold a floor. The button shows the
    // floors up to the last whole block, (10 - 3) * 2 = 14, while the check covers all of them,
    // (12 - 3) * 2 = 18. So 17 gold is refused although the button shows 14.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->GetPlayerProperty().gold = c.gold;
        // Vars takes the finished floor first, the other way round from the case table.
        OpenWith(Vars{c.finished, c.best, 1, 0, 0, 0});
        EXPECT_EQ(Enabled(3004), c.enabled);
        EXPECT_EQ(ControlText(m_page, 3004), c.shown < 0 ? Text(40718) : Formatted(40687, c.shown));
        // A question left open by the preceding case would hide whether this tap asks one.
        m_box->Close();
        TapAt(hud::Rect(m_page, 3004));
        if (!c.enabled) {
            EXPECT_FALSE(m_box->IsVisible()) << "a disabled sweep button asks nothing";
            continue;
        }
        // An enabled button leads to exactly one of two results: the question when the gold
        // suffices, or notice 40705 when it does not.
        EXPECT_EQ(m_box->IsVisible(), c.asks);
        EXPECT_EQ(Prompted(40705), !c.asks);
        if (c.asks) {
            EXPECT_EQ(m_box->m_strText, Text(40703));
            ASSERT_NE(m_box->m_pfnYes, nullptr);
            // The answer is given by calling the stored handler. The sweep request goes out here,
            // after the yes, and not with the tap.
            m_box->m_pfnYes(nullptr);
            EXPECT_TRUE(SentText("s_onceChallenge"));
        }
    }
}

TEST_F(TowerPageTest, SweepDisplayClimbsToTheBestFloorAndStops)
{
    m_main->GetPlayerProperty().gold = 100;
    OpenWith(Vars{3, 12, 1, 0, 0, 0});
    // The experience is set before the answer arrives because the message box quotes it.
    m_main->SetCurSceneGotExp(480);
    // Type 0 accepts the sweep, and 1000 is the duration of a block of five floors, so one floor
    // takes 200 ms.
    m_page->OnceChallenge(0, 1000);
    EXPECT_TRUE(m_page->m_bSweeping);
    EXPECT_EQ(m_box->m_strText, Formatted(40715, 480));
    // During the sweep 3002 is enabled and the start button 3003 is not.
    EXPECT_TRUE(Enabled(3002));
    EXPECT_FALSE(Enabled(3003));
    m_box->Close();
    int frames = 0;
    // The limit of 2000 frames stops the loop if the display does not reach the best floor.
    while (m_page->m_bSweeping && frames < 2000) {
        Tick(16);
        ++frames;
    }
    EXPECT_FALSE(m_page->m_bSweeping);
    EXPECT_EQ(m_page->m_nSweepFloor, 12);
    // Nine floors of 200 ms at 16 ms a frame give 112 in whole numbers, so the climb from 3 to 12
    // must take more frames than that.
    EXPECT_GT(frames, 9 * 200 / 16) << "one floor per fifth of the duration";

    struct Refusal {
        int type;
        int notice;
    } refusals[] = {{1, 120159}, {2, 120160}, {3, 120161}};
    // Other types refuse the sweep. Each has its own notice and leaves the display standing still.
    for (const Refusal& r : refusals) {
        ForgetPrompts();
        m_page->OnceChallenge(r.type, 1000);
        EXPECT_TRUE(Prompted(r.notice)) << r.type;
        EXPECT_FALSE(m_page->m_bSweeping);
    }
}

// Cell k starts floor 5 * k + 1 and needs a best floor of at least 5 * k, so cell 11 starts floor
// 56 from best 55. Cell 12 starts nothing: best 59 gets the notice for a floor not yet reached,
// best 60 another one.
TEST_F(TowerPageTest, FloorCellsStartEveryFifthFloorUpToTheBest)
{
    struct Case {
        int cell;
        int best;
        const char* start;  // notify data of "s_starttower"; null: none
        int toast;          // 0: none
    } cases[] = {
        {0, 0, "1,0,0", 0},      {1, 5, "6,0,0", 0},      {1, 4, nullptr, 10729},
        {11, 55, "56,0,0", 0},   {12, 60, nullptr, 11517}, {12, 59, nullptr, 10729},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell) + " best " + std::to_string(c.best));
        OpenWith(Vars{0, c.best, 0, 0, 0, 0});
        // The flag from a case that started a floor would otherwise still be set for the next.
        m_page->ResetEnterScene();
        // A value other than 0 is needed to see that starting a floor clears it.
        m_main->SetNq(50);
        TapCell(c.cell);
        if (c.start) {
            EXPECT_TRUE(SentWith({"s_starttower", c.start}));
            EXPECT_TRUE(m_page->IsEnterScene());
            EXPECT_EQ(m_main->GetNq(), 0);
        } else {
            EXPECT_FALSE(SentText("s_starttower"));
            EXPECT_FALSE(m_page->IsEnterScene());
        }
        if (c.toast) {
            EXPECT_TRUE(Prompted(c.toast));
        }
    }
}

// The page follows the finger that went down first. A second finger pressing and lifting on a cell
// must neither start a floor nor leave one pending.
TEST_F(TowerPageTest, ASecondFingerChangesNothing)
{
    OpenWith(Vars{0, 12, 0, 0, 0, 0});
    const RECTF window = hud::Rect(m_page, 4000);
    const RECTF cell = hud::Rect(m_page, 4001);
    const float cx = (cell.left + cell.right) / 2.0f, cy = (cell.top + cell.bottom) / 2.0f;
    // The first finger drags in the window's empty top right; the second taps floor 1.
    FingerDown(1, window.right - 10.0f, window.bottom - 10.0f);
    // The frame lets the page take up the first finger before the second one arrives.
    Tick(16);
    FingerDown(2, cx, cy);
    Tick(16);
    FingerUp(2, cx, cy);
    Tick(16);
    EXPECT_FALSE(SentText("s_starttower"));
    // The value -1 stands for no floor waiting to start.
    EXPECT_EQ(m_page->m_nPendingFloor, -1);
    // Lifting the first finger ends its own touch on an empty spot, so it starts nothing either.
    FingerUp(1, window.right - 10.0f, window.bottom - 10.0f);
    Tick(16);
    EXPECT_FALSE(SentText("s_starttower"));
    // Alone, the same tap starts floor 1.
    FingerDown(3, cx, cy);
    Tick(16);
    FingerUp(3, cx, cy);
    Tick(16);
    // This is the cross-check: the same point does start a floor, so the silence above came from
    // the second finger and not from a missed cell.
    EXPECT_TRUE(SentWith({"s_starttower", "1,0,0"}));
}

TEST_F(TowerPageTest, RunButtonsFollowTheDaysEntries)
{
    struct Case {
        int entered, cont;
        bool start, resume, reset;
    } cases[] = {{0, 0, true, false, false}, {0, 1, true, false, false}, {1, 0, false, true, false},
                 {1, 1, false, false, true}};
    // Exactly one of the three buttons is enabled in each case: start before the first entry of
    // the day, resume after it, and reset once the run is over.
    for (const Case& c : cases) {
        OpenWith(Vars{3, 12, c.entered, c.cont, 0, 0});
        EXPECT_EQ(Enabled(3003), c.start);
        EXPECT_EQ(Enabled(3002), c.resume);
        EXPECT_EQ(Enabled(1006), c.reset);
    }
    // The start button continues the run.
    OpenWith(Vars{0, 12, 0, 0, 0, 0});
    TapAt(hud::Rect(m_page, 3003));
    // The start button sends a different request from the floor cells, which send s_starttower.
    EXPECT_TRUE(SentText("s_continuetower"));
}

TEST_F(TowerPageTest, ResetsAreCountedByThePageAndLimitedByVip)
{
    // Two resets bought today and none noted: the page notes two.
    m_main->SaveVarInt("TOWER_RESET_DAY", 2);
    m_main->SaveVarInt("CLIENT_FLOOR_NUM", 0);
    // Open is called directly because OpenWith would drop the command that is checked next.
    m_page->Open();
    EXPECT_TRUE(SentWith({"s_savevarint", "CLIENT_FLOOR_NUM,2,1"}));
    // Noted: the resets left are "floorreset" less two, never below 0.
    struct Left {
        unsigned int vip;
        int noted;
        int left;
    } lefts[] = {{5, 2, 0}, {4, 1, 1}, {3, 2, 0}};
    // The results give VIP 4 and 5 two resets and VIP 3 one. With two noted, VIP 3 would come to 1
    // - 2 = -1 and is shown 0.
    for (const Left& l : lefts) {
        // Bought and noted resets are equal, so the page has nothing to catch up on.
        OpenWith(Vars{3, 12, 1, 1, l.noted, l.noted}, l.vip);
        Tick(16);
        EXPECT_TRUE(m_page->GetControl(9012)->IsVisible());
        EXPECT_EQ(ControlText(m_page, 9012), Formatted(40686, l.left)) << "vip " << l.vip;
    }
    // Every reset used: VIP 3 is told a higher level gives more, VIP 5 that none are left.
    struct Used {
        unsigned int vip;
        int used;
        int notice;
    } used[] = {{3, 1, 40725}, {5, 2, 40688}};
    for (const Used& u : used) {
        // The used resets reach the level's limit, one for VIP 3 and two for VIP 5, so the tap
        // ends in a notice without a question.
        OpenWith(Vars{3, 12, 1, 1, u.used, u.used}, u.vip);
        TapAt(hud::Rect(m_page, 1006));
        EXPECT_TRUE(Prompted(u.notice)) << "vip " << u.vip;
        EXPECT_FALSE(m_box->IsVisible());
    }
    // One left: asked, and yes buys it.
    OpenWith(Vars{3, 12, 1, 1, 1, 1}, 5);
    // VIP 5 has used one of its two resets here.
    TapAt(hud::Rect(m_page, 1006));
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(40706));
    m_box->m_pfnYes(nullptr);
    EXPECT_TRUE(SentText("s_cooldowntower"));
    m_box->Close();
    // The server's answer: the page notes one more reset.
    ForgetSent();
    // The answer 0 means that the reset was granted. One was noted before, so the page now asks to
    // store 2.
    m_page->ResetChallenge(0);
    EXPECT_TRUE(SentWith({"s_savevarint", "CLIENT_FLOOR_NUM,2,1"}));
    EXPECT_FALSE(m_page->GetControl(3005)->IsVisible());
    // The other answers are refusals, shown as a notice.
    for (const auto& r : {std::make_pair(1, 120159), std::make_pair(2, 120162)}) {
        ForgetPrompts();
        m_page->ResetChallenge(r.first);
        EXPECT_TRUE(Prompted(r.second));
    }
}

TEST_F(TowerPageTest, EntryIsOpenAgainTenMinutesAfterTheLast)
{
    const uint32_t now = 1700000000;
    // The clock is set to a fixed second, so the limit can be tested exactly on both sides.
    m_pManager->FreshServiceTime(now);
    struct Case {
        int count;
        int last;
        int open;
    } cases[] = {{0, static_cast<int>(now), 1}, {1, 0, 1}, {1, static_cast<int>(now - 599), 0},
                 {1, static_cast<int>(now - 600), 1}};
    // With no entry counted the tower is open even if the last one was just now, and a last entry
    // of 0 is open too. Otherwise 599 seconds are too few and 600 are enough.
    for (const Case& c : cases) {
        m_main->SaveVarInt("T_ENTER_COUNT", c.count);
        m_main->SaveVarInt("T_LAST_ENTER", c.last);
        EXPECT_EQ(m_page->GetEndlessTrialEnterNumber(), c.open) << c.count << " " << c.last;
    }
}

TEST_F(TowerPageTest, OpeningShowsTheFinishedFloorsRowAndReward)
{
    OpenWith(Vars{0, 0, 0, 0, 0, 0});
    EXPECT_EQ(m_page->m_scroll.fOffset, 0.0f);
    EXPECT_TRUE(m_page->m_bHasReward) << "floor 0 shows the reward of floor 1";
    EXPECT_EQ(m_page->m_strGoods1, "potion_hp");
    EXPECT_EQ(ControlText(m_page, 7001), Formatted(10966, 1));
    OpenWith(Vars{9, 12, 1, 0, 0, 0});
    // Row 3 is brought to the top by scrolling up two row heights, the same sum TapCell uses.
    EXPECT_EQ(m_page->m_scroll.fOffset, -2.0f * m_page->RowHeight()) << "floor 9 lies in row 3";
    EXPECT_EQ(ControlText(m_page, 7002), Formatted(40685, 12));
}

// ---- the ranking ----

CEndlessTrialRankPage::ENDLESSTRIALDATA Row(int id, int rank, int value, const std::string& name)
{
    // A ranking row as the handler would pass it on. The row value, 1 to 4, and the extra value
    // are derived from the id so that rows differ; no check here reads them.
    CEndlessTrialRankPage::ENDLESSTRIALDATA d;
    d.nRoleID = id;
    d.nRank = rank;
    d.nFloor = value;
    d.nRowValue = 1 + id % 4;
    d.nExtra = 100 * id;
    d.strName = name;
    return d;
}

// Opening the ranking just sends a request. Rows then arrive one by one through ObtainData, and
// RelatedOperate closes the list, shows the ranking and hides the tower.
TEST_F(TowerPageTest, RankingOpensOnItsRowsAndReplacesTheTower)
{
    OpenWith(Vars{3, 12, 1, 0, 0, 0});
    m_rank->Open();
    const std::vector<std::string> asked = SentOf(59);
    // One request goes out, with all bits set in the four bytes from offset 6 to the end.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size(), 10u);
    EXPECT_EQ(LE32(asked[0], 6), 0xFFFFFFFFu);
    EXPECT_FALSE(m_rank->IsVisible()) << "hidden until the rows arrive";

    vx::ui::Window* pBar = m_rank->GetControl(2001);
    const float fBar = hud::Height(hud::Rect(pBar));
    // Eight rows fit on the page, so 8 and 9 lie on either side of the limit, and 0 checks that an
    // empty ranking still opens.
    for (int n : {0, 8, 9}) {
        SCOPED_TRACE(std::to_string(n) + " rows");
        m_rank->ShowWindow(false);
        // The tower is opened again each time, otherwise its being hidden afterwards would prove
        // nothing.
        OpenWith(Vars{3, 12, 1, 0, 0, 0});
        m_rank->Open();
        for (int i = 0; i < n; ++i) m_rank->ObtainData(Row(7002 + i, i + 1, 50 - i, "P" + std::to_string(i)));
        m_rank->RelatedOperate();
        Tick(16);
        EXPECT_TRUE(m_rank->IsVisible());
        EXPECT_FALSE(m_page->IsVisible());
        EXPECT_EQ(pBar->IsVisible(), n > 8);
        EXPECT_EQ(m_rank->GetControl(2000)->IsVisible(), n <= 8);
        // One row of nine is out of view, so the bar can travel a ninth of its height, cut to a
        // whole number.
        EXPECT_EQ(m_rank->m_nScrollMax, n > 8 ? static_cast<int>(1.0f / 9.0f * fBar) : 0);
        // The one surplus row amounts to 51 units of scrolling.
        EXPECT_EQ(m_rank->MaxOffset(), n > 8 ? 51.0f : 0.0f);
    }
    // Closing brings the tower back.
    m_rank->Close();
    EXPECT_TRUE(m_page->IsVisible());
}

TEST_F(TowerPageTest, RankingSortKeepsTiesInArrivalOrder)
{
    // Init comes first because the whole list is compared below, and rows of an earlier test would
    // show up in it.
    m_rank->Init();
    m_rank->ObtainData(Row(1, 4, 20, "low"));
    m_rank->ObtainData(Row(2, 2, 40, "first of two"));
    m_rank->ObtainData(Row(3, 1, 55, "top"));
    m_rank->ObtainData(Row(4, 3, 40, "second of two"));
    // The rows arrive as 20, 40, 55, 40 and are expected as 55, 40, 40, 20. The two of equal value
    // must keep their order, which std::sort, for one, would not promise.
    m_rank->RelatedOperate();
    std::vector<std::string> names;
    for (const auto& r : m_rank->m_listData) names.push_back(r.strName);
    EXPECT_EQ(names, (std::vector<std::string>{"top", "first of two", "second of two", "low"}));
}

// A tap on a row asks for that player's information. The request has a name field of 32 bytes with
// a terminator, so at most 31 bytes fit, and the cut must not split a UTF-8 character.
TEST_F(TowerPageTest, RowTapsAskOncePerTwoSecondsWithTheNameCut)
{
    OpenWith(Vars{3, 12, 1, 0, 0, 0});
    m_rank->Open();
    const std::string forty(40, 'n');
    // 30 bytes and a three-byte character: the cut falls before the character.
    const std::string straddling = std::string(30, 'a') + "\xe4\xb8\xad" + "zz";
    m_rank->ObtainData(Row(7002, 1, 50, forty));
    m_rank->ObtainData(Row(7003, 2, 40, straddling));
    m_rank->RelatedOperate();
    Tick(16);
    ForgetSent();
    TapAt(m_rank->RowRect(0));
    // The time is shortened by 32 ms, two frames of 16, so that the second tap falls 1.5 seconds
    // after the first.
    Tick(1500 - 32);
    TapAt(m_rank->RowRect(1));
    std::vector<std::string> asked = SentOf(101);
    ASSERT_EQ(asked.size(), 1u) << "a tap 1.5 s after the first sends nothing";
    // The name takes bytes 22 to 53 and a last value of four bytes follows, which makes 58.
    ASSERT_EQ(asked[0].size(), 58u);
    EXPECT_EQ(LE32(asked[0], 10), 7002u);
    EXPECT_EQ(asked[0].substr(22, 32), std::string(31, 'n') + std::string(1, '\0'));
    // This brings the time to about 2.1 seconds after the first tap. It also shows that the
    // refused tap did not start the wait again.
    Tick(600);
    ForgetSent();
    TapAt(m_rank->RowRect(1));
    asked = SentOf(101);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(LE32(asked[0], 10), 7003u);
    // Cutting at 31 bytes would keep one byte of the three-byte character, so the name ends at 30
    // and the rest is zero.
    EXPECT_EQ(asked[0].substr(22, 32), std::string(30, 'a') + std::string(2, '\0'));
    EXPECT_EQ(LE32(asked[0], 54), 0u);
    // The player's information shown over the ranking gives it back when it closes.
    CPlayersinfoPage* pInfo = m_pInterface->GetPlayersinfoPage();
    // The information page takes over the popup place here, and its Close must hand it back to the
    // ranking.
    pInfo->BeginPopup();
    pInfo->Close();
    EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), m_rank);
}

TEST_F(TowerPageTest, ListsDragAndFlingWithinTheirEnds)
{
    // The floor rows scroll below 0 only: a drag up is held at 0, one down flings on.
    OpenWith(Vars{0, 12, 0, 0, 0, 0});
    const RECTF window = hud::Rect(m_page, 4000);
    const float x = window.right - 10.0f;
    float y = window.bottom - 10.0f;
    FingerDown(1, x, y);
    Tick(16);
    for (int i = 0; i < 5; ++i) {
        // The argument itself moves y on by 10, so the finger covers 50 units in five frames.
        FingerMove(1, x, y += 10.0f);
        Tick(16);
    }
    FingerUp(1, x, y);
    Tick(16);
    EXPECT_EQ(m_page->m_scroll.fOffset, 0.0f);
    y = window.bottom - 10.0f;
    FingerDown(2, x, y);
    Tick(16);
    for (int i = 0; i < 5; ++i) {
        FingerMove(2, x, y -= 10.0f);
        Tick(16);
    }
    FingerUp(2, x, y);
    Tick(16);
    // One frame after the lift the fling has 89 left, so the 100 frames further down are enough
    // for it to run out.
    EXPECT_EQ(m_page->m_scroll.nFrames, 89);
    EXPECT_LT(m_page->m_scroll.fSpeed, 0.0f);
    const float fReleased = m_page->m_scroll.fOffset;
    // Five moves of -10 give -50. The margin of 2 allows for small differences in the finger's
    // position.
    EXPECT_NEAR(fReleased, -50.0f, 2.0f);
    for (int i = 0; i < 100; ++i) Tick(16);
    EXPECT_EQ(m_page->m_scroll.nFrames, 0);
    // The list has to travel clearly further after the lift, which tells a fling from a plain
    // stop.
    EXPECT_LT(m_page->m_scroll.fOffset, fReleased - 10.0f);

    // The ranking of nine rows scrolls 51 at most; a drag taps no row.
    m_rank->Open();
    for (int i = 0; i < 9; ++i) m_rank->ObtainData(Row(7002 + i, i + 1, 50 - i, "P" + std::to_string(i)));
    m_rank->RelatedOperate();
    Tick(16);
    ForgetSent();
    const RECTF row = m_rank->RowRect(0);
    const float rx = (row.left + row.right) / 2.0f;
    float ry = (row.top + row.bottom) / 2.0f;
    FingerDown(3, rx, ry);
    Tick(16);
    // Eight moves of 10 make 80 units, more than the 51 the list can scroll, so the end must hold
    // it.
    for (int i = 0; i < 8; ++i) {
        FingerMove(3, rx, ry += 10.0f);
        Tick(16);
    }
    FingerUp(3, rx, ry);
    // The fling gets time to finish, so the offset is compared at rest.
    for (int i = 0; i < 100; ++i) Tick(16);
    EXPECT_EQ(m_rank->m_scroll.fOffset, m_rank->MaxOffset());
    EXPECT_FALSE(m_rank->m_scroll.bDrag);
    EXPECT_TRUE(SentOf(101).empty());
}

// ---- the floor rewards ----

TEST_F(TowerPageTest, RewardsListBlocksOfFiveFloors)
{
    OpenWith(Vars{3, 12, 1, 0, 0, 0});
    // Control 3000 of the tower page opens the rewards, which take the tower's place until they
    // are closed.
    TapAt(hud::Rect(m_page, 3000));
    ASSERT_TRUE(m_reward->IsVisible());
    EXPECT_FALSE(m_page->IsVisible());
    // The 100 floors make 20 blocks of five, each kept under its last floor, from 5 to 100.
    ASSERT_EQ(m_reward->m_mapReward.size(), 20u) << "100 rows";
    EXPECT_EQ(m_reward->m_mapReward.begin()->first, 5);
    EXPECT_EQ(m_reward->m_mapReward.rbegin()->first, 100);
    const float fBar = hud::Height(hud::Rect(m_reward->GetControl(1005)));
    EXPECT_EQ(m_reward->m_nScrollMax, static_cast<int>(8.0f / 10.0f * fBar));
    EXPECT_TRUE(m_reward->GetControl(1005)->IsVisible());
    // at() throws if block 50 is missing, where operator[] would add an empty one that passes the
    // next check.
    const auto& fifty = m_reward->m_mapReward.at(50);
    EXPECT_TRUE(fifty.strGoods2.empty()) << "a block with one goods is listed";
    m_reward->Close();
    EXPECT_TRUE(m_page->IsVisible());
}

TEST_F(TowerPageTest, RewardBlocksWithAGoodsButNoCountAreLeftOut)
{
    std::string csv = "tower rewards\nFLOOR,FR_Exp,FR_Goods,FR_G_NUM,FR_Goods1,FR_G_NUM1\n";
    // The experience of a floor equals its number, so a block's sum shows which floors went into
    // it. Every fifth floor carries goods, and floor 10 has its count set to 0.
    for (int f = 1; f <= 17; ++f) {
        const bool bad = f == 10;
        csv += std::to_string(f) + "," + std::to_string(f) + "," + (f % 5 == 0 ? "potion_hp" : "") + "," +
               (f % 5 == 0 && !bad ? "2" : "0") + ",,0\n";
    }
    // The table is replaced before the page opens, as opening builds the blocks.
    SampleTablesOverride tables({{"towerreward.csv", csv}});
    m_reward->Open();
    ASSERT_TRUE(m_reward->IsVisible());
    std::vector<int> keys;
    for (const auto& e : m_reward->m_mapReward) keys.push_back(e.first);
    EXPECT_EQ(keys, (std::vector<int>{5, 15})) << "block 10 left out, rows 16-17 are no block";
    // The sums are 15 and 65. Leaving out block 10 must not let its floors run into block 15.
    EXPECT_EQ(m_reward->m_mapReward.at(5).nExp, 1 + 2 + 3 + 4 + 5);
    EXPECT_EQ(m_reward->m_mapReward.at(15).nExp, 11 + 12 + 13 + 14 + 15);
    // Two blocks fit on the page, so there is no bar and nothing to scroll.
    EXPECT_FALSE(m_reward->GetControl(1005)->IsVisible());
    EXPECT_EQ(m_reward->MaxOffset(), 0.0f);
    // Hidden rather than closed, since Close would open the tower page, which this test did not
    // use.
    m_reward->ShowWindow(false);
}

}  // namespace
