// The quest log as a player meets it: rows built from the role's main,
// circle and bounty tasks over a small task table, the page opened through
// its page opener and driven by taps and drags through SDL.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PageTap.h"
#include "SampleTablesOverride.h"
#include "interface/activities/TaskPage.h"
#include "interface/hud/MiniMapPage.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "game/PageFunctions.h"
#include "scene/Player.h"
#include "vxUI/vxScrollbar.h"

namespace {

// Main chain 1001 -> 1002 (level 25) -> 1003; circle tasks 2001-2005, a
// gift-bag task 2101 (500 gold), bounty tasks 3001 and 3002 whose target text
// (10166) is a format the bounty numbers do not fit.
const char* const kQuestLogTasks =
    "tasks\n"
    "ID,TTYPE,ISDELETE,TLEVEL,NEXTTASKID,TNAME,TDESTDESC,TASKALLTIME,TAYMONEY,TPAYEXP,TAYGOLD,ADDORDER,"
    "ISLIBAOTASK,COMPELETENEEDGOLD\n"
    "1001,1,0,1,1002,30193,30191,3,10,20,0,1,0,0\n"
    "1002,1,0,25,1003,30193,30191,2,100,200,0,1,0,0\n"
    "1003,1,0,1,0,30193,30191,2,100,200,0,1,0,0\n"
    "2001,2,0,1,0,30193,30191,5,10,0,0,5,0,0\n"
    "2002,2,0,1,0,30193,30191,5,10,0,0,1,0,0\n"
    "2003,2,0,1,0,30193,30191,5,10,0,0,3,0,0\n"
    "2004,2,0,1,0,30193,30191,5,10,0,0,4,0,0\n"
    "2005,2,0,1,0,30193,30191,5,10,0,0,2,0,0\n"
    "2101,2,0,1,0,30193,30191,4,0,0,1,6,1,500\n"
    "3001,3,0,1,0,30193,10166,1,0,0,0,7,0,0\n"
    "3002,3,0,1,0,30193,10166,1,0,0,0,8,0,0\n";

// At levels 21-30: star 1 gives experience, star 2 only its extra reward.
const char* const kQuestLogHuntRewards = "rewards\nID,star_exp_1,star_zhenqi_1,star_exp_2,star_zhenqi_2\n30,100,0,0,7\n";

// Fixture for the quest log. Tests set tasks on the player with Main, Circle and Bounty, let the
// page build its rows through Refresh or by opening it, and read the rows back with Row and Ids.
// The sample tables stand in from SetUp to TearDown, so the ids and figures in the tests come from
// the tables above.
class QuestLogTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{
            {"task.csv", kQuestLogTasks}, {"huntertaskreward.csv", kQuestLogHuntRewards}}));
        m_page = m_pInterface->GetTaskPage();
        m_page->Close();
        m_main->m_bInTeam = false;
        m_main->ClearTask();
        // A main task of id 0 leaves the main slot empty, so a test lists a main task when it sets
        // one itself.
        Main(0, 0);
    }
    void TearDown() override
    {
        m_page->Close();
        m_main->ClearTask();
        // Tasks are cleared while the sample tables are still in place, and the tables go before
        // the base class tears down.
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    // Overwrites the one main task. The item takes progress before state, the reverse of this
    // helper's parameters, so the two are easy to swap by mistake.
    void Main(int32_t id, int32_t state, int32_t progress = 0)
    {
        m_main->GetMainTask() = taskItem{id, progress, state, 0, 1};
    }
    // The quest is added first and then changed in place through the pointer GetTask returns. A
    // failed ASSERT in here leaves this helper, not the test that called it.
    void Circle(int32_t id, int32_t state, int32_t progress = 0)
    {
        m_main->AddQuest(id);
        taskItem* t = m_main->GetTask(id);
        ASSERT_NE(nullptr, t);
        t->state = state;
        t->process = progress;
    }
    // Puts a bounty task in the given slot with progress 0 and state 1; the star picks the reward
    // columns, star_exp_1 for star 1.
    void Bounty(int nIndex, int32_t id, int32_t star)
    {
        m_main->SetHuntTask(nIndex, taskItem{id, 0, 1, star, 4});
    }
    void OpenPage()
    {
        OpenUI("taskpage");
        Tick(16);
    }
    // Searches by task id because the map's key is something else. The pointer leads into the
    // page's own map, so it should be fetched again after each Refresh.
    const CTaskPage::_TASK_NEWS_* Row(int32_t id)
    {
        for (const auto& r : m_page->m_mapTask) {
            if (r.second.id == id) return &r.second;
        }
        return nullptr;
    }
    // Gives the ids in map order, which is the order of the rows, so comparing the whole list
    // checks content and sorting together.
    std::vector<int32_t> Ids()
    {
        std::vector<int32_t> ids;
        for (const auto& r : m_page->m_mapTask) ids.push_back(r.second.id);
        return ids;
    }
    // RowRect follows the current scroll, so the centre holds for the moment of the call.
    void ButtonCentre(int nRow, float* x, float* y)
    {
        const RECTF rc = CTaskPage::ButtonOf(m_page->RowRect(nRow));
        *x = (rc.left + rc.right) / 2.0f;
        *y = (rc.top + rc.bottom) / 2.0f;
    }

    CTaskPage* m_page = nullptr;
    std::unique_ptr<SampleTablesOverride> m_tables;
};

// Task 1001 in state 4 is done, so its successor 1002 is listed in state 3. Level 25 is the limit:
// at 24 the row names the level needed, with a total of 1 and no rewards, while at 25 and 30 it
// shows the task's own total 2, money 100 and experience 200. The target starts at 0 although 1001
// had progress 3.
TEST_F(QuestLogTest, ADoneMainTaskShowsItsSuccessorOrItsLevel)
{
    struct Case {
        const char* name;
        int level;
        std::string title, target;
        int total, money, exp;
    };
    const std::string title = Formatted(10164, Text(30193).c_str());
    const Case cases[] = {
        {"level reached", 30, title, Formatted(10166, Text(30191).c_str(), 0, 2), 2, 100, 200},
        {"one level below", 24, Formatted(10164, Formatted(30585, 25).c_str()),
         Formatted(10166, Formatted(30185, 25).c_str(), 0, 1), 1, 0, 0},
        {"at the level", 25, title, Formatted(10166, Text(30191).c_str(), 0, 2), 2, 100, 200},
    };
    Main(1001, 4, 3);
    for (const Case& c : cases) {
        m_main->SetLevel(c.level);
        m_page->Refresh();
        ASSERT_EQ(std::vector<int32_t>{1002}, Ids()) << c.name;
        const auto* row = Row(1002);
        EXPECT_EQ(3, row->state) << c.name;
        EXPECT_EQ(10162, CTaskPage::CaptionOf(*row)) << c.name;
        EXPECT_EQ(c.title, row->name) << c.name;
        EXPECT_EQ(c.target, m_page->TargetText(*row)) << c.name;
        EXPECT_EQ(c.total, row->total) << c.name;
        EXPECT_EQ(c.money, row->money) << c.name;
        EXPECT_EQ(c.exp, row->exp) << c.name;
    }
    // A main task in another state is not listed.
    Main(1001, 3);
    m_page->Refresh();
    EXPECT_TRUE(m_page->m_mapTask.empty());
}

// The title strip under a row's title: every title colour (main, bounty,
// gift-bag task) reads on it at a contrast of 3 or more.
TEST_F(QuestLogTest, TitleColoursReadOnTheTitleStrip)
{
    Main(1001, 1);
    OpenPage();
    ASSERT_TRUE(m_page->IsVisible());
    const RECTF row = m_page->RowRect(0);
    const float x = row.left + 30.0f + 4.0f;
    // The point lies inside the strip and clear of its left edge; a patch of 4 by 4 units is read
    // there and its first pixel taken as the background.
    const float y = row.top + m_page->m_fRowHeight * 0.6f + 16.0f;
    const std::vector<Rgba> px = ReadDesignRect(x, y, x + 4.0f, y + 4.0f);
    ASSERT_FALSE(px.empty());
    // Relative luminance as the web contrast guidelines define it: each sRGB channel is made
    // linear, then weighted. The contrast is (lighter + 0.05) / (darker + 0.05), so white on black
    // gives 1.05 / 0.05 = 21.
    const auto lin = [](double c) { c /= 255.0; return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto lum = [&](double r, double g, double b) { return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b); };
    const double back = lum(px[0].r, px[0].g, px[0].b);
    // The colours carry alpha in the top byte, which the shifts below leave out: 0xFFC89450 gives
    // red 200, green 148, blue 80.
    for (uint32_t c : {0xFFC89450u, 0xFF006699u, 0xFF00FF00u}) {
        const double text = lum((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        const double ratio = (std::max(text, back) + 0.05) / (std::min(text, back) + 0.05);
        EXPECT_GE(ratio, 3.0) << std::hex << c;
    }
}

// The tracker's progress line of a bounty task (text 11991 with the task's
// name and two-digit figures) fits the line's detail control at its scale.
TEST_F(QuestLogTest, TheTrackersBountyProgressFitsItsLine)
{
    vx::ui::TypeFont* font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    ASSERT_NE(font, nullptr);
    vx::ui::Window* detail = m_pInterface->GetMiniMapPage()->GetControl(2004);
    ASSERT_NE(detail, nullptr);
    char sz[256];
    std::snprintf(sz, sizeof(sz), vx::language::GetStringByID(11991), "悬赏任务", 10, 10);
    // The measured width is at full size, so the control's own text scale is applied before
    // comparing.
    EXPECT_LE(font->GetWidthFromString(sz) * detail->GetTextScale(), detail->m_rect.right - detail->m_rect.left)
        << sz;
}

// The tasks are added out of order and the main task last, so the expected list cannot come from
// insertion order. Finished ones (state 2) lead with orders 1 and 4, then come the unfinished with
// orders 1, 2, 3 and 5. The main task 1003 has order 1 and is therefore third.
TEST_F(QuestLogTest, FinishedTasksComeFirstEachGroupByOrder)
{
    Circle(2001, 1);
    Circle(2002, 2);
    Circle(2003, 1);
    Circle(2004, 2);
    Circle(2005, 1);
    Main(1003, 1, 1);
    OpenPage();
    EXPECT_EQ((std::vector<int32_t>{2002, 2004, 1003, 2005, 2003, 2001}), Ids());
    EXPECT_EQ(10171, CTaskPage::CaptionOf(*Row(2002)));
    EXPECT_EQ(Formatted(10165, Text(30193).c_str()), Row(2002)->name);
}

// A gift-bag task counts as finished by the gold the player holds, not by its stored state, which
// stays 1 here. The table asks for 500: 499 gives state 1, 500 gives state 2. The stored progress
// is 0, yet the row shows the table's total of 4.
TEST_F(QuestLogTest, AGiftBagTaskIsFinishedWithEnoughGold)
{
    Circle(2101, 1, 0);
    for (uint32_t gold : {499u, 500u}) {
        m_main->SetGold(gold, false);
        // The row is built from the gold at the time of the refresh, so each amount needs its own.
        m_page->Refresh();
        const auto* row = Row(2101);
        ASSERT_NE(nullptr, row) << gold;
        EXPECT_EQ(gold < 500 ? 1 : 2, row->state) << gold;
        EXPECT_EQ(4, row->progress) << "progress shows the total";
        EXPECT_EQ(gold < 500 ? 11002 : 10171, CTaskPage::CaptionOf(*row)) << gold;
        EXPECT_EQ(Formatted(11003, Text(30193).c_str()), row->name);
    }
}

// Star 1 gives 100 experience in the first slot. Star 2 has 0 experience and 7 in its other
// column, and that 7 moves up into exp, the first slot, instead of leaving a gap. A target text
// whose format does not fit the bounty's numbers is shown unformatted.
TEST_F(QuestLogTest, BountyRowsFormatTheirTargetCheckedAndPlaceRewardsAlike)
{
    Bounty(0, 3001, 1);
    Bounty(1, 3002, 2);
    m_page->Refresh();
    ASSERT_EQ((std::vector<int32_t>{3001, 3002}), Ids());
    // "%s" does not take the task's count: the text shows as it stands.
    EXPECT_EQ(Text(10166), m_page->TargetText(*Row(3001)));
    EXPECT_EQ(100, Row(3001)->exp);
    // The second row's only reward takes the first slot, as it would alone.
    EXPECT_EQ(7, Row(3002)->exp);
    EXPECT_EQ(0, Row(3002)->money);
    EXPECT_EQ(Formatted(11100, Text(30193).c_str()), Row(3002)->name);
}

TEST_F(QuestLogTest, ThreeRowsDoNotScrollFourScrollByOneRowPitch)
{
    Circle(2001, 1);
    Circle(2002, 1);
    Circle(2003, 1);
    OpenPage();
    ASSERT_TRUE(m_page->IsVisible());
    ASSERT_EQ(3u, m_page->m_mapTask.size());
    // Controls 1006 and 1005 take turns: the first shows while the rows fit, the second once the
    // list can scroll.
    EXPECT_TRUE(Shown(m_page, 1006));
    EXPECT_FALSE(Shown(m_page, 1005));
    const RECTF rcList = hud::Rect(m_page, 2000);
    const float x = rcList.left + 100.0f;
    // Moves in steps with a frame after each, as a finger would, and releases where the last step
    // ended.
    auto drag = [&](float y0, float dy, int steps) {
        PressAt(x, y0);
        Tick(16);
        for (int i = 1; i <= steps; ++i) {
            DragTo(x, y0 + dy * i);
            Tick(16);
        }
        ReleaseAt(x, y0 + dy * steps);
        Tick(16);
    };
    drag(rcList.top + 20.0f, 30.0f, 10);
    EXPECT_EQ(0.0f, m_page->m_fScroll) << "three rows do not scroll";
    m_page->Close();

    Circle(2004, 1);
    OpenPage();
    ASSERT_EQ(4u, m_page->m_mapTask.size());
    EXPECT_TRUE(Shown(m_page, 1005));
    EXPECT_FALSE(Shown(m_page, 1006));
    // The finger travels 12 x 30 = 360 units, yet the scroll stops at one row plus the gap of 10,
    // since with four rows just one lies outside the view.
    drag(rcList.top + 20.0f, 30.0f, 12);
    EXPECT_EQ(m_page->m_fRowHeight + 10.0f, m_page->m_fScroll) << "one row pitch at most";
}

// The release is back at the button's centre in both cases, so what decides is how far the finger
// went in between: 45 units still taps and the page closes, 55 does not. Closing also forgets the
// pressed row (-1).
TEST_F(QuestLogTest, AFingerThatMovedUnderFiftyUnitsStillTapsFartherDoesNot)
{
    Main(1003, 1, 1);
    struct Case {
        float moved;
        bool tapped;
    };
    for (const Case c : {Case{55.0f, false}, Case{45.0f, true}}) {
        OpenPage();
        ASSERT_TRUE(m_page->IsVisible());
        float x = 0, y = 0;
        ButtonCentre(0, &x, &y);
        PressAt(x, y);
        Tick(16);
        DragTo(x, y - c.moved);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
        Tick(16);
        EXPECT_EQ(c.tapped, !m_page->IsVisible()) << c.moved;
        m_page->Close();
        EXPECT_EQ(-1, m_page->m_press.pressed) << c.moved;
    }
}

// GetTaskRenderRect is more than a getter: it scrolls the list until the task's row is in view,
// stores the id as the guided task and returns the row's button. An id that is not listed gives an
// all-zero rectangle and leaves the guided id at 0.
TEST_F(QuestLogTest, AGuidedTaskIsScrolledIntoViewAndMarked)
{
    for (int32_t id : {2001, 2002, 2003, 2004, 2005}) Circle(id, 1);
    OpenPage();
    const RECTF none = m_page->GetTaskRenderRect(9999);
    EXPECT_EQ(0.0f, none.left + none.right + none.top + none.bottom);
    EXPECT_EQ(0u, m_page->m_nGuidedTaskId);
    // 2001 is last (order 5): row 4 of five, below the view until the list
    // moves it up to the list's lower edge.
    const RECTF rcList = hud::Rect(m_page, 2000);
    const RECTF rc = m_page->GetTaskRenderRect(2001);
    EXPECT_EQ(2001u, m_page->m_nGuidedTaskId);
    EXPECT_EQ(rcList.top, m_page->RowRect(4).top);
    // Taken after the call above, because RowRect depends on the scroll which that call changed.
    const RECTF want = CTaskPage::ButtonOf(m_page->RowRect(4));
    EXPECT_EQ(want.left, rc.left);
    EXPECT_EQ(want.right, rc.right);
    EXPECT_EQ(want.top, rc.top);
    EXPECT_EQ(want.bottom, rc.bottom);
    // The first row again: scrolled back to the top.
    m_page->GetTaskRenderRect(2002);
    EXPECT_EQ(0.0f, m_page->m_fScroll);
    EXPECT_EQ(2002u, m_page->m_nGuidedTaskId);
}

}  // namespace
