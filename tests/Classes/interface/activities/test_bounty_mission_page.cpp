// The bounty page as a player meets it: the list arrives as the server's
// bounty message (1/240), the page is opened through its script opener and
// driven by taps and drags through SDL; requests reach the loopback peer.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "interface/items/ShopPageTest.h"
#include "game/PageFunctions.h"
#include "interface/activities/BountyMissionPage.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"

namespace {

// Drives the bounty page end to end: a task list is packed into message bytes, parsed by the
// manager as if it had arrived, and then read back through the page's buttons, texts, scroll state
// and outgoing requests. The fixture swaps in small tables and resets the player's variables, so
// expected texts, levels and rewards can be worked out from the constants below. A test normally
// feeds a list, opens the page, clears the record of sent messages and then taps or drags. That
// order matters, because the page picks its selected row while opening and the counts of sent
// requests start from the last clearing.
struct BountyRow {
    int32_t id, process, state, star, target;
};

// Bounty task rows of a small task table: 7001-7008, each with its own region rules.
const char* const kBountyTasks =
    "tasks\n"
    "ID,TTYPE,ISDELETE,TNAME,TDESTDESC,TSUBDESC,TDESTMAPID,TDESTREGIONID,ICONTYPE,TMINLEVEL,TASKTYPENUM,TSUBEXP,"
    "TSUBMONEY,TSUBGOLD,TSUBMLI\n"
    "7001,3,0,30193,30191,30192,1,1001,0,1,10,1,1,1,0\n"
    "7002,3,0,30193,30191,30192,1,1001,0,1,10,1,1,0,1\n"
    "7003,3,0,30193,30191,30192,1,1001,0,1,10,1,1,1,0\n"
    "7004,3,0,30193,30191,30192,1,1001,0,1,10,1,1,1,0\n"
    "7005,3,0,30193,30191,30192,1,1001,0,1,10,1,1,1,0\n"
    "7006,3,0,30193,30191,30192,1,1001,0,1,10,1,1,1,0\n"
    "7007,3,0,30193,30191,30192,1,973,1,40,10,1,1,1,0\n"
    "7008,3,0,30193,30191,30192,1,980,2,1,10,0,0,0,0\n";

// The spider cave opens at level 35.
const char* const kBountyCaves = "caves\nID,OpenLevel\n1,35\n";
// The star column is a factor in ten-thousandths: star 3 turns a base of 10 into 10 x 15000 /
// 10000 = 15 before the level factors are applied in the formula test.
const char* const kBountyAddon = "addon\nID,star,gold\n1,10000,100\n2,12000,120\n3,15000,150\n";

class BountyMissionPageTest : public ShopPageTest {
protected:
    // Puts the player in a known state after the base fixture has built the interface and the main
    // player, since both are used here.
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{
            {"task.csv", kBountyTasks}, {"huntertaskaddon.csv", kBountyAddon}, {"spidercaves.csv", kBountyCaves}}));
        m_page = m_pInterface->GetBountyMissionPage();
        m_page->Close();
        // In a team the opener asks a question instead of showing the page, so tests that open it
        // directly rely on this flag being false.
        m_main->m_bInTeam = false;
        // Eight bounty tasks still to take today.
        m_main->SaveVarInt("HUNTTASK_BUY", 0);
        m_main->SaveVarInt("HUNAT_TASK_COUNT", 0);
        m_main->SaveVarInt("C_HUNT_REFRESH", 2);
        m_main->SetGold(1000, false);
    }
    // Undoes things in reverse: the page closes while the tables are still replaced, and the
    // replacement goes before the base fixture is torn down. The team flag is cleared because the
    // last test sets it.
    void TearDown() override
    {
        m_page->Close();
        m_main->m_bInTeam = false;
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    // Works on a copy of the bytes because msgParse takes a non-const pointer while the message is
    // passed as const.
    void Feed(const MsgBytes& m)
    {
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // Row order in the vector becomes the page's row index, which the tests use as the selected
    // key.
    void FeedBounty(const std::vector<BountyRow>& rows)
    {
        // The count sits at offset 6 and the rows start at 10, five 4-byte values to a row. Two
        // rows make 10 + 20 x 2 = 50 bytes, with the second id at offset 30.
        MsgBytes m(240, 10 + 20 * rows.size());
        m.u32(6, static_cast<uint32_t>(rows.size()));
        size_t at = 10;
        for (const BountyRow& r : rows) {
            m.i32(at, r.id).i32(at + 4, r.process).i32(at + 8, r.state).i32(at + 12, r.star).i32(at + 16, r.target);
            at += 20;
        }
        Feed(m);
    }
    // The tick after the opener gives the page one update before a test reads its controls. With
    // the player in a team the page stays closed after this call.
    void OpenPage()
    {
        OpenXuanShangPage();
        Tick(16);
    }
    bool Visible(unsigned int nID) { return Shown(m_page, nID); }
    // A missing control counts as disabled. The result says nothing about visibility, so the
    // button test compares it just for buttons that should be shown.
    bool Enabled(unsigned int nID)
    {
        vx::ui::Window* w = m_page->GetControl(nID);
        return w && w->IsEnable();
    }
    RECTF Row(int i) { return m_page->RowRect(i); }
    // A drag inside the list from the row's centre by dy, frame by frame in steps of step.
    void Drag(const RECTF& rc, float dy, float step)
    {
        const float x = (rc.left + rc.right) / 2.0f, y0 = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y0);
        Tick(16);
        float moved = 0.0f;
        // Works for a positive dy and a positive step; with a step of 0 the loop would not end.
        // The last move is cut to land exactly on dy: 30 in steps of 10 moves to 10, 20 and 30, so
        // the release at y0 + dy adds no movement of its own.
        while (moved < dy) {
            moved = std::min(dy, moved + step);
            DragTo(x, y0 + moved);
            Tick(16);
        }
        ReleaseAt(x, y0 + dy);
        Tick(16);
    }

    // Borrowed from the interface, which hands it out; the fixture closes the page but does not
    // delete it.
    CBountyMissionPage* m_page = nullptr;
    std::unique_ptr<SampleTablesOverride> m_tables;
};

TEST_F(BountyMissionPageTest, ButtonsFollowTheSelectedTaskAndTheRestOfTheList)
{
    // The columns ending in On matter just where the matching button is expected to be visible.
    // For a hidden button they are filler, because the checks below join both conditions.
    struct Case {
        const char* name;
        int32_t selected, other;  // states of the first (selected) and second task
        bool accept, acceptOn, handIn, handInOn, giveUp, giveUpOn, go, anim;
    };
    // Hand-in is shown but greyed for states 4 and 6 and lit for 2 and 7. Accept is greyed in the
    // third case, where the selected task is open but the other one has state 1.
    const Case cases[] = {
        {"free list, open task", 0, 0, true, true, false, true, false, true, false, false},
        {"free list, closed task", 4, 0, false, true, true, false, true, false, false, false},
        {"another task runs, open task", 3, 1, true, false, false, true, false, true, false, false},
        {"running task", 1, 0, false, true, false, true, true, true, true, false},
        {"complete task", 2, 0, false, true, true, true, true, true, false, true},
        {"give-up only", 6, 0, false, true, true, false, true, true, false, false},
        {"unknown state above 6", 7, 0, true, true, true, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        // The selected task comes second so that Init's choice is the first running one
        // (or the first task); the other task sits before it.
        FeedBounty({{7001, 0, c.selected, 1, 5}, {7002, 0, c.other, 1, 5}});
        OpenPage();
        // Row 0 carries c.selected, so the choice made on opening is overridden here. In the third
        // case the running task is row 1, and without this line the buttons could describe that
        // row instead.
        m_page->m_nSelectedKey = 0;
        // The buttons were set up for the row chosen on opening, so they have to be worked out
        // again after the key is changed by hand.
        m_page->RefurbishButtonType();
        EXPECT_EQ(c.accept, Visible(4002)) << c.name;
        EXPECT_EQ(c.handIn, Visible(4003)) << c.name;
        EXPECT_EQ(c.giveUp, Visible(4004)) << c.name;
        EXPECT_EQ(c.go, Visible(4005)) << c.name;
        // With c.accept false both sides are false whatever the control says, which leaves the
        // enabled state of a hidden button unchecked. The next two lines work the same way.
        EXPECT_EQ(c.accept && c.acceptOn, c.accept && Enabled(4002)) << c.name;
        EXPECT_EQ(c.handIn && c.handInOn, c.handIn && Enabled(4003)) << c.name;
        EXPECT_EQ(c.giveUp && c.giveUpOn, c.giveUp && Enabled(4004)) << c.name;
        EXPECT_EQ(c.anim, m_page->m_bShelloutAnim) << c.name;
        m_page->Close();
    }
}

// The first half opens the page without feeding a list and expects no task buttons and an empty
// description. The second half feeds exactly the four rows that fit, the largest list that must
// stay still.
TEST_F(BountyMissionPageTest, FourTasksDoNotScrollAndNoneHidesTheButtons)
{
    CLuaActivityPage* bar = m_pInterface->GetLuaActivityPage();
    // Raised before opening, so that finding it false afterwards shows that the opening itself
    // cleared it.
    bar->SetIsXuanShangAnim(true);
    OpenPage();
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_FALSE(bar->bountyAnim) << "opening the page stops the bar's bounty animation";
    EXPECT_FALSE(Visible(4002));
    EXPECT_FALSE(Visible(4003));
    EXPECT_FALSE(Visible(4004));
    EXPECT_EQ("", ControlText(m_page, 2005));
    m_page->Close();

    FeedBounty({{7001, 0, 0, 1, 5}, {7002, 0, 0, 2, 5}, {7003, 0, 0, 3, 5}, {7004, 0, 0, 1, 5}});
    OpenPage();
    EXPECT_FALSE(Visible(1009)) << "the bar is hidden with four tasks";
    EXPECT_TRUE(Visible(1008)) << "the empty track shows";
    // 30192 is the TSUBDESC cell of the task rows, so control 2005 must show the text with that
    // number.
    EXPECT_EQ(Text(30192), ControlText(m_page, 2005));
    const RECTF first = Row(0);
    // 150 units is more than the 90 that start inertia in the six-row test, so a list that could
    // move would move here. The ten ticks afterwards give a late fling time to show up.
    Drag(Row(1), 150.0f, 25.0f);
    for (int i = 0; i < 10; ++i) Tick(16);
    EXPECT_EQ(0.0f, m_page->m_scroll.fOffset) << "four rows never scroll";
    EXPECT_EQ(first.top, Row(0).top);
}

TEST_F(BountyMissionPageTest, ShortDragSelectsWithoutInertiaLongDragFlings)
{
    // Six rows with four in view leave a scroll range of (6 - 4) x 100 = 200 units, enough for
    // both drags to move the list.
    FeedBounty({{7001, 0, 0, 1, 5}, {7002, 0, 0, 1, 5}, {7003, 0, 0, 1, 5},
                {7004, 0, 0, 1, 5}, {7005, 0, 0, 1, 5}, {7006, 0, 0, 1, 5}});
    OpenPage();
    EXPECT_TRUE(Visible(1009));
    EXPECT_EQ(0, m_page->m_nSelectedKey);
    // 30 units: a tap on row 1 that moved the list, no inertia.
    Drag(Row(1), 30.0f, 10.0f);
    EXPECT_EQ(1, m_page->m_nSelectedKey) << "the row under the finger is selected";
    EXPECT_EQ(0, m_page->m_scroll.nFrames);
    const float afterShort = m_page->m_scroll.fOffset;
    EXPECT_NEAR(30.0f, afterShort, 0.5f);
    Tick(16);
    // Compared exactly, not within a tolerance: with no inertia frames left, another tick must not
    // change the offset at all.
    EXPECT_EQ(afterShort, m_page->m_scroll.fOffset);
    // 90 units in steps of 30: inertia of 90 frames with the last step.
    Drag(Row(2), 90.0f, 30.0f);
    // The tick that follows the release may already have used up some of the 90 frames, hence a
    // bound of 80 instead of an exact count.
    EXPECT_GT(m_page->m_scroll.nFrames, 80);
    // The offset is about 30 + 90 = 120 after the drag, so steps of 30 reach the limit of 200
    // within a few frames. A hundred ticks outlast the 90 inertia frames, so the value read is the
    // one at rest.
    for (int i = 0; i < 100; ++i) Tick(16);
    EXPECT_EQ(200.0f, m_page->m_scroll.fOffset) << "clamped to (6 - 4) x 100";
}

// Covers three outcomes of the refresh button: a question when no tasks are left, a request when
// the gold covers the price, and a gold notice when it falls one short. A balance equal to the
// price is enough.
TEST_F(BountyMissionPageTest, RefreshAsksOnlyWithNoneLeftAndChecksThePrice)
{
    FeedBounty({{7001, 0, 0, 1, 5}});
    struct Case {
        const char* name;
        int bought;       // "HUNTTASK_BUY": 0 leaves 8 to take, -8 none
        uint32_t gold;
        bool asks11513, sends, asksGold;
    };
    // The price is 2 x 5 + 10 = 20 gold.
    const Case cases[] = {
        {"tasks left, gold above the price", 0, 100, false, true, false},
        {"tasks left, gold equal to the price", 0, 20, false, true, false},
        {"tasks left, gold short", 0, 19, false, false, true},
        {"none left", -8, 100, true, false, false},
    };
    for (const Case& c : cases) {
        m_main->SaveVarInt("HUNTTASK_BUY", c.bought);
        m_main->SetGold(c.gold, false);
        OpenPage();
        // Anything sent while the page was opening is dropped, so the message count below belongs
        // to the tap alone.
        ForgetSent();
        TapPage(111, 4001);
        EXPECT_EQ(c.sends, SentOf(241).size() == 1u) << c.name;
        EXPECT_EQ(c.asks11513, m_box->IsVisible() && m_box->m_strText.find(Text(11513)) != std::string::npos)
            << c.name;
        EXPECT_EQ(c.asksGold, m_box->IsVisible() && m_box->m_strText.find(Text(180371)) != std::string::npos)
            << c.name;
        if (c.asks11513) {
            // Calls the box's yes handler directly. The check above has already shown that the tap
            // sent no 241 message, so the single one found next comes from this answer.
            m_box->m_pfnYes(nullptr);
            const std::vector<std::string> sent = SentOf(241);
            ASSERT_EQ(1u, sent.size()) << "yes refreshes";
            EXPECT_EQ(10u, sent[0].size());
            // The request is 10 bytes long, with a 4-byte value at offset 6 that is all ones for
            // this refresh.
            EXPECT_EQ(0xFFFFFFFFu, LE32(sent[0], 6));
        }
        // The box must be closed here, or its text could still be showing when the next case
        // checks which question was asked.
        m_box->Close();
        m_page->Close();
    }
}

TEST_F(BountyMissionPageTest, CompletedTaskClosingFiresTheEffectOnce)
{
    FeedBounty({{7001, 5, 2, 1, 5}, {7002, 0, 0, 1, 5}});
    OpenPage();
    // The effect is expected for the task in row 0, so the test first makes sure that this row is
    // the selected one.
    EXPECT_EQ(0, m_page->m_nSelectedKey);
    EXPECT_FALSE(m_page->m_bEffect);
    // Fed while the page is open: the new list alone must trigger the effect, with no tap or
    // reopening in between.
    FeedBounty({{7001, 5, 4, 1, 5}, {7002, 0, 0, 1, 5}});
    EXPECT_TRUE(m_page->m_bEffect) << "2 -> 4 fires";
    EXPECT_EQ(4, m_page->m_nEffectState);
    // Lowered by hand so that a second firing would be visible; otherwise the flag from the first
    // change would hide it.
    m_page->m_bEffect = false;
    FeedBounty({{7001, 5, 4, 1, 5}, {7002, 0, 0, 1, 5}});
    EXPECT_FALSE(m_page->m_bEffect) << "the same state again does not";
    // Reopened with a closed task then open again: the state follows without an effect.
    FeedBounty({{7001, 0, 0, 1, 5}, {7002, 0, 0, 1, 5}});
    EXPECT_FALSE(m_page->m_bEffect);
    EXPECT_EQ(0, m_page->m_nEffectState);
}

TEST_F(BountyMissionPageTest, AcceptHandInAndGiveUpReachTheServer)
{
    struct Case {
        const char* name;
        int32_t task;
        int level;
        int drumCount;
        int bought;
        int toast;  // 0: accepted
    };
    // Level cases sit on both sides of the table values. Task 7007 has a TMINLEVEL of 40 and is
    // tried at 30 and 45; task 7008 meets the cave OpenLevel of 35 at 30 and 40. For region 973 a
    // count of 2 today still passes and 3 does not.
    const Case cases[] = {
        {"plain task", 7001, 30, 0, 0, 0},
        {"none left to take", 7001, 30, 0, -8, 10957},
        {"region 973 below its level", 7007, 30, 0, 0, 10958},
        {"region 973 used up today", 7007, 45, 3, 0, 11333},
        {"region 973 open", 7007, 45, 2, 0, 0},
        {"spider cave without a cave id", 7008, 30, 0, 0, 10958},
        {"spider cave open", 7008, 40, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FeedBounty({{c.task, 0, 0, 1, 5}});
        m_main->SetLevel(c.level);
        m_main->SaveVarInt("DW_MUTONG_TODAY_NUM", c.drumCount);
        m_main->SaveVarInt("HUNTTASK_BUY", c.bought);
        OpenPage();
        ForgetSent();
        // Notices from the previous case would otherwise satisfy the check for this one, as two
        // neighbouring cases can expect the same number.
        ForgetPrompts();
        TapPage(111, 4002);
        EXPECT_EQ(c.toast == 0, SentText("s_addquest")) << c.name;
        // A toast of 0 makes both sides false, so an accepted task is judged by its s_addquest
        // request alone.
        EXPECT_EQ(c.toast != 0, c.toast != 0 && Prompted(c.toast)) << c.name;
        m_page->Close();
    }

    // State 2 with 5 of 5 done is the state in which both hand-in and give-up are enabled, so one
    // opening serves both taps.
    FeedBounty({{7001, 5, 2, 1, 5}});
    m_main->SaveVarInt("HUNTTASK_BUY", 0);
    OpenPage();
    ForgetSent();
    TapPage(111, 4003);
    EXPECT_TRUE(SentText("s_shelloutquest"));
    TapPage(111, 4004);
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_NE(std::string::npos, m_box->m_strText.find(Text(10959)));
    // Giving up goes out after the question is answered. The list of sent messages has not been
    // cleared since before the hand-in tap, so exactly one 242 message is allowed for both taps
    // and the answer together.
    m_box->m_pfnYes(nullptr);
    const std::vector<std::string> giveUp = SentOf(242);
    ASSERT_EQ(1u, giveUp.size());
    EXPECT_EQ(10u, giveUp[0].size());
    EXPECT_EQ(7001u, LE32(giveUp[0], 6));
}

TEST_F(BountyMissionPageTest, StarRewardsFillFreeSlotsAndFormulaRewardsFollowTheLevel)
{
    // The task and addon tables are given again because the formula half of this test still reads
    // them. As a local object this override ends with the test body, before TearDown releases the
    // fixture's own.
    SampleTablesOverride rewards(std::vector<std::pair<std::string, std::string>>{
        {"task.csv", kBountyTasks},
        {"huntertaskaddon.csv", kBountyAddon},
        {"huntertaskreward.csv",
         "rewards\nID,star_exp_1,star_money_1,star_gold_1,star_zhanhun_1,star_zhenqi_1,star_exp_2,star_money_2,"
         "star_gold_2,star_zhanhun_2,star_zhenqi_2\n"
         "20,100,0,0,0,7,1,1,1,1,9\n30,300,50,0,0,8,1,1,1,1,9\n"}});
    struct Case {
        const char* name;
        int level, star;
        bool have[4];
        int value[4];
        const char* names[4];
    };
    // Level 30 with star 1 reads 300, 50, 0, 0 and 8: the zero gold leaves slot 3 free and the 8
    // moves into it. Level 20 reads 100, 0, 0, 0 and 7, so the 7 lands in slot 2. Star 2 fills all
    // four slots with 1 and its 9 finds no place.
    const Case cases[] = {
        {"gold free: zhenqi takes slot 3", 30, 1, {true, true, true, false}, {300, 50, 8, 0},
         {"exp", "money", "zhenqi", ""}},
        {"level 20 bracket", 20, 1, {true, true, false, false}, {100, 7, 0, 0}, {"exp", "zhenqi", "", ""}},
        {"all four used: zhenqi dropped", 30, 2, {true, true, true, true}, {1, 1, 1, 1},
         {"exp", "money", "gold", "molijinghua"}},
    };
    for (const Case& c : cases) {
        m_main->SetLevel(c.level);
        // The names live in the page and outlast a call, so they are emptied to let unused slots
        // be compared with an empty string.
        for (std::string& s : m_page->m_strRewardName) s.clear();
        int v[4] = {};
        bool h[4] = {};
        m_page->GetHuntTaskReward(0, c.star, v[0], h[0], v[1], h[1], v[2], h[2], v[3], h[3]);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(c.have[k], h[k]) << c.name << " slot " << k + 1;
            EXPECT_EQ(c.value[k], v[k]) << c.name << " slot " << k + 1;
            EXPECT_EQ(c.names[k], m_page->m_strRewardName[k]) << c.name << " slot " << k + 1;
        }
    }
    // Set flags stay set: the caller clears them.
    int v[4] = {5, 5, 5, 5};
    bool h[4] = {true, true, true, true};
    m_main->SetLevel(20);
    // Star 9 has no columns in the table above, so the call finds no reward to set and the flags
    // keep what the caller put in.
    m_page->GetHuntTaskReward(0, 9, v[0], h[0], v[1], h[1], v[2], h[2], v[3], h[3]);
    EXPECT_TRUE(h[0] && h[1] && h[2] && h[3]);

    // Formula: k = 10 x 15000; level 30: exp 150000 x 3100 / 10000, money 150000 x 2821 / 10000, gold 5 x 1.
    FeedBounty({{7001, 0, 0, 3, 5}, {7002, 0, 0, 3, 5}});
    m_main->SetLevel(30);
    // Starting at -1 shows up a result that was never written, which a start of 0 would hide in
    // the zero cases.
    int money = -1, gold = -1, exp = -1;
    // Key and task id are set as a pair: row 0 is 7001 and row 1 is 7002, in the order they were
    // fed.
    m_page->m_nSelectedKey = 0;
    m_page->GetRewardTaskReward(7001, money, gold, exp);
    EXPECT_EQ(46500, exp);
    EXPECT_EQ(42315, money);
    EXPECT_EQ(5, gold);
    m_page->m_nSelectedKey = 1;
    m_page->GetRewardTaskReward(7002, money, gold, exp);
    EXPECT_EQ(0, gold) << "task 7002 gives no gold";
    m_page->m_nSelectedKey = 99;
    // Neither the key nor the id matches a fed row. Money and experience still hold non-zero
    // results from the call before, so a sum of 0 shows that they were overwritten.
    m_page->GetRewardTaskReward(424242, money, gold, exp);
    EXPECT_EQ(0, money + gold + exp) << "no task: zeros";
}

// Follows a guide id through its life: it is stored while the page is closed, kept when no row
// matches, and used up and set to -1 once an opening finds its row.
TEST_F(BountyMissionPageTest, GuideRectangleRemembersTheIdAndSelectsOnTheNextOpen)
{
    FeedBounty({{7001, 0, 0, 1, 5}, {7002, 0, 0, 1, 5}, {7003, 0, 0, 1, 5},
                {7004, 0, 0, 1, 5}, {7005, 0, 0, 1, 5}, {7006, 0, 0, 1, 5}});
    const RECTF none = GetBountyMissionRectf(9999, true);
    EXPECT_EQ(0.0f, none.left + none.right + none.top + none.bottom);
    EXPECT_EQ(9999, m_page->m_nGuideTaskID) << "an unknown id is kept";
    OpenPage();
    EXPECT_EQ(0, m_page->m_nSelectedKey) << "the guide found nothing: Init's choice stays";
    EXPECT_EQ(9999, m_page->m_nGuideTaskID);
    m_page->Close();

    const RECTF rc = GetBountyMissionRectf(7006, true);
    const RECTF tmpl = hud::Rect(m_page, 2002);
    // Rows are 100 units apart with later rows at smaller y, so row 5 starts 5 x 100 below the
    // template control 2002.
    EXPECT_EQ(tmpl.top - 500.0f, rc.top) << "row 5 at offset 0";
    OpenPage();
    EXPECT_EQ(5, m_page->m_nSelectedKey);
    // Puts row 5 last among the four in view, which is also the end of the scroll range: (6 - 4) x
    // 100 = 200.
    EXPECT_EQ(200.0f, m_page->m_scroll.fOffset) << "(5 - 3) x 100";
    EXPECT_EQ(-1, m_page->m_nGuideTaskID);
}

TEST_F(BountyMissionPageTest, InATeamTheLeaveQuestionComesFirst)
{
    FeedBounty({{7001, 0, 0, 1, 5}});
    m_main->m_bInTeam = true;
    ForgetSent();
    OpenXuanShangPage();
    EXPECT_FALSE(m_page->IsVisible());
    ASSERT_TRUE(m_box->IsVisible());
    // The test leaves m_bInTeam set at this point, so the page has to open on the answer itself
    // and not on a changed flag.
    m_box->m_pfnYes(nullptr);
    EXPECT_TRUE(m_page->IsVisible()) << "opened without asking again";
    bool bLeft = false;
    // Looks through all messages of command 50 for one with 85 at byte 15, since others may share
    // the command. The size test comes first so that byte 15 exists before it is read.
    for (const std::string& c : SentOf(50)) bLeft = bLeft || (c.size() > 15 && static_cast<uint8_t>(c[15]) == 85);
    EXPECT_TRUE(bLeft) << "the leave-team request went out";
}

}  // namespace
