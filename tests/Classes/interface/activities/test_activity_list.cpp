// The activity list as a player meets it: the entries of a small "huodong"
// table at the role's level, the page opened through its page opener and
// driven by taps and drags through SDL.

#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "interface/activities/HuodongPage.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "game/PageFunctions.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxScrollbar.h"

namespace {

// GBK names as the table stores them.
const std::string kActivitySpider = "\xd6\xa9\xd6\xeb\xb6\xb4\xd1\xa8";   // spider cave
const std::string kActivityEscort = "\xbb\xa4\xcb\xcd\xce\xef\xd7\xca";   // escort
const std::string kActivityMachine = "\xbb\xfa\xb9\xd8\xb3\xc7";          // machine city

// A title line, then eleven column names. A row appended to it needs the same eleven fields in
// this order, with an empty field still holding its comma.
const char* const kActivityHeader =
    "activities\nID,level,name,miaoshu,imagesetid,iconid,jiangli,energyconsumption,mapid,goalnpc,activityname\n";

// n plain entries with ids 100, 101, ... at level 1 (key order is their order).
std::string ActivityRows(int n)
{
    std::string s = kActivityHeader;
    for (int i = 0; i < n; ++i) {
        s += std::to_string(100 + i) + ",1,30193,30191,4,9,exp@money,5,0,N_x,plain\n";
    }
    return s;
}

// Runs the activity page against a "huodong" table that each test supplies. A test first calls
// Table and sets the role's level or variables, then calls OpenPage, and after that reads the
// page's entries, controls and scroll offset. Changing the table or the role later needs another
// OpenPage before the entries are checked again.
class ActivityListTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetHuodongPage();
        // The page belongs to the interface, not to the fixture, so it is closed here to start
        // each test from the same state.
        m_page->Close();
        m_main->m_bInTeam = false;
    }
    void TearDown() override
    {
        m_page->Close();
        // The override goes while the base fixture is still set up, after the page that was opened
        // on its table has been closed.
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    void Table(const std::string& csv)
    {
        // Destroys the old override before the new one is built. The next line alone would
        // construct the new one first and run the old destructor after it.
        m_tables.reset();
        m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{{"huodong.csv", csv}}));
    }
    void OpenPage()
    {
        // Closing first makes this a real opening even when the page is already up, as when a test
        // changes the level and calls it twice.
        m_page->Close();
        OpenUI("huodong");
        Tick(16);
    }
    std::vector<int32_t> Ids()
    {
        std::vector<int32_t> ids;
        for (const auto& e : m_page->m_entries) ids.push_back(e.id);
        return ids;
    }
    // A drag in the list from (x, y0) through the steps, then released.
    void DragList(float y0, const std::vector<float>& steps)
    {
        const RECTF rcList = hud::Rect(m_page, 2000);
        // Cut to a whole unit, as the callers do with y0.
        const float x = static_cast<float>(static_cast<int>(rcList.left + 200.0f));
        float y = y0;
        PressAt(x, y);
        Tick(16);
        // Steps are relative moves, each given its own frame, so the page sees a series of moves
        // and not one jump.
        for (float dy : steps) {
            y += dy;
            DragTo(x, y);
            Tick(16);
        }
        ReleaseAt(x, y);
        Tick(16);
    }

    CHuodongPage* m_page = nullptr;
    std::unique_ptr<SampleTablesOverride> m_tables;
};

TEST_F(ActivityListTest, EntriesUpToTheRolesLevelByLevelKeepingTableOrder)
{
    Table(std::string(kActivityHeader) +
          "1,30,30193,30191,4,9,,5,0,N_x,a\n"
          "2,31,30193,30191,4,9,,5,0,N_x,b\n"
          "3,12,30193,30191,4,9,,5,0,N_x,c\n"
          "4,12,30193,30191,4,9,,5,0,N_x,d\n"
          "0,1,30193,30191,4,9,,5,0,N_x,e\n"
          "5,1,30193,30191,4,9,,5,0,N_x,f\n");
    m_main->SetLevel(30);
    OpenPage();
    // Levels 1, 12, 12 and 30 in ascending order. Ids 3 and 4 share level 12 and stay as the table
    // has them, and level 30 equals the role's own, so the limit is inclusive.
    EXPECT_EQ((std::vector<int32_t>{5, 3, 4, 1}), Ids()) << "level 31 above the role, key 0 skipped";
    m_main->SetLevel(29);
    OpenPage();
    EXPECT_EQ((std::vector<int32_t>{5, 3, 4}), Ids()) << "one level below";
    EXPECT_EQ(Text(30191), ControlText(m_page, 2002)) << "the first entry's description";
}

TEST_F(ActivityListTest, WithoutTheTableTheListIsEmpty)
{
    Table("");
    OpenPage();
    EXPECT_TRUE(m_page->IsVisible());
    EXPECT_TRUE(m_page->m_entries.empty());
    EXPECT_FALSE(Shown(m_page, 1009));
    Tick(16);
    float x = 0, y = 0;
    WindowCentre(*m_page->GetControl(2004), &x, &y);
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x, y);
    Tick(16);
    EXPECT_TRUE(m_page->IsVisible()) << "go does nothing without an entry";
}

TEST_F(ActivityListTest, FiveEntriesDoNotScrollSixScrollByOneRow)
{
    const RECTF rcList = hud::Rect(m_page, 2000);
    const float y0 = static_cast<float>(static_cast<int>(rcList.top + 20.0f));
    // Ten steps of 20 make 200 units, more than two rows of 91, so only the list's own limit can
    // stop the offset at 0 or 91.
    const std::vector<float> up(10, 20.0f);
    Table(ActivityRows(5));
    OpenPage();
    EXPECT_FALSE(Shown(m_page, 1009));
    DragList(y0, up);
    Tick(16);
    EXPECT_EQ(0.0f, m_page->m_list.fOffset);

    Table(ActivityRows(6));
    OpenPage();
    ASSERT_TRUE(Shown(m_page, 1009));
    auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_page->GetControl(1009));
    // One row of six is out of view, so the bar's range is a sixth of its height, cut to a whole
    // number.
    EXPECT_EQ(static_cast<int>(1.0f / 6.0f * hud::Height(hud::Rect(bar))), bar->GetMaxPos());
    DragList(y0, up);
    Tick(16);
    EXPECT_EQ(91.0f, m_page->m_list.fOffset) << "one row of 91 units at most";
}

TEST_F(ActivityListTest, ALastStepOfOneUnitDoesNotGlide)
{
    Table(ActivityRows(12));
    OpenPage();
    // Whole design units, which window pixels cannot carry: the page's own
    // touch handlers.
    const RECTF rcList = hud::Rect(m_page, 2000);
    const float x = rcList.left + 200.0f, y0 = rcList.top + 40.0f;
    // Touches keep their points with y from the top.
    const float h = static_cast<float>(vx::graphics::GetDesignHeight());
    struct Case {
        float last;
        bool glides;
    };
    // A last move of 1 unit in either direction leaves no glide frames and 1.5 does, so the size
    // of the move counts and exactly 1 is still too small.
    for (const Case c : {Case{1.0f, false}, Case{-1.0f, false}, Case{1.5f, true}}) {
        // Clears what the previous case did to the list, so each result depends on its own three
        // moves.
        m_page->m_list.Reset();
        cc::CCTouch touch;
        touch.setTouchInfo(0, x, h - y0);
        m_page->TouchBegan(&touch, nullptr);
        float y = y0;
        for (float dy : {20.0f, 20.0f, c.last}) {
            y += dy;
            touch.setTouchInfo(0, x, h - y);
            m_page->TouchMoved(&touch, nullptr);
        }
        m_page->TouchEnded(&touch, nullptr);
        EXPECT_EQ(c.glides, m_page->m_list.nFrames > 0) << c.last;
    }
}

TEST_F(ActivityListTest, SpiderCaveCountsAreLimitedByTheBoughtEntries)
{
    Table(std::string(kActivityHeader) + "1,1,30193,30191,4,9,,5,0,N_x," + kActivitySpider + "\n");
    m_main->SaveVarInt("ENTER_ZZD", 4);
    for (int bought : {2, 1}) {
        // With 4 entries made, 2 bought shows 4 and 1 bought shows 3, which fits a cap of 2 plus
        // the bought ones. The last number in the text stays 2 in both cases.
        m_main->SaveVarInt("BUY_ZZD", bought);
        OpenPage();
        ASSERT_EQ(1u, m_page->m_entries.size());
        EXPECT_EQ(Text(30193) + Formatted(11332, bought == 2 ? 4 : 3, 2), m_page->m_entries[0].name) << bought;
    }
}

TEST_F(ActivityListTest, GuideSelectsAndScrollsToTheEntry)
{
    Table(ActivityRows(12));
    OpenPage();
    // An id that is not in the list is refused.
    EXPECT_FALSE(m_page->OpenGuideNow(999, 0, false, false));
    struct Case {
        int id;
        float scroll;
    };
    // Twelve rows of 91 less the five in view leave 7 * 91 = 637 as the furthest offset, which the
    // last entry needs. Entry 101 is the second row, so going to it afterwards has to bring the
    // list back to 0.
    for (const Case c : {Case{111, 637.0f}, Case{101, 0.0f}}) {
        EXPECT_TRUE(m_page->OpenGuideNow(c.id, 0, false, false)) << c.id;
        EXPECT_EQ(c.id - 100, m_page->m_nSelected) << c.id;
        EXPECT_EQ(c.scroll, m_page->m_list.fOffset) << c.id;
    }
}

TEST_F(ActivityListTest, RowTapsSelectAndTheEscortShowsItsNotice)
{
    // The two rows differ in description, 30191 and 30192, so the text in control 2002 shows which
    // one is selected.
    Table(std::string(kActivityHeader) + "1,1,30193,30191,4,9,money,5,0,N_x,plain\n" +
          "2,2,30193,30192,4,9,money@gold_bag,5,0,N_x," + kActivityEscort + "\n");
    OpenPage();
    ASSERT_EQ(2u, m_page->m_entries.size());
    Tick(16);
    EXPECT_EQ("", ControlText(m_page, 4004));
    // Rows count from 0, so this is the second entry, the escort.
    TapAt(m_page->RowRect(1, 2001));
    Tick(16);
    EXPECT_EQ(1, m_page->m_nSelected);
    EXPECT_EQ(Text(30192), ControlText(m_page, 2002));
    EXPECT_EQ(Text(180600), ControlText(m_page, 4004));
}

TEST_F(ActivityListTest, TheMachineCityUsedUpShowsTheToastAndCloses)
{
    Table(std::string(kActivityHeader) + "1,1,30193,30191,4,9,exp,5,973,,"
          + kActivityMachine + "\n");
    m_main->SaveVarInt("DW_MUTONG_TODAY_NUM", 3);
    OpenPage();
    // Drops prompts raised so far, so the toast checked below can only come from the tap.
    ForgetPrompts();
    float x = 0, y = 0;
    WindowCentre(*m_page->GetControl(2004), &x, &y);
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x, y);
    Tick(16);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_TRUE(Prompted(11333));
    EXPECT_FALSE(m_pInterface->GetBasicExercisePage()->IsVisible());
}

}  // namespace
