// The daily activity page as a player meets it: the rows built from the
// role's daily tasks, its variables and the server clock (1/117, TZ=UTC), the
// page opened through the activity bar's script function and driven by taps
// through SDL, the gift boxes claimed over the loopback peer.

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "interface/items/ShopPageTest.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/DailyTaskPage.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShoppingMallPage.h"
#include "game/PageFunctions.h"
#include "scene/Player.h"
#include "vxUI/vxScrollbar.h"

namespace {

// Built-in rows, three daily tasks 7101-7103 and the chain 300101-300103.
const char* const kDailyTasks =
    "tasks\n"
    "ID,TTYPE,ISDELETE,TNAME,TDESTDESC,TASKALLTIME,TAYHYD,ADDORDER,NEXTTASKID,PRETASKID,COMPAREAANDSHOWORDER\n"
    "300017,5,0,30681,30672,1,0,1,0,0,\n"
    "300018,5,0,30682,30684,1,0,2,0,0,\n"
    "300040,5,0,30683,30685,1,0,3,0,0,\n"
    "300019,5,0,30687,30688,1,0,4,20,23,\n"
    "7101,4,0,30193,30191,5,10,5,0,0,\n"
    "7102,4,0,30193,30191,5,10,6,0,0,\n"
    "7103,4,1,30193,30191,5,10,7,0,0,\n"
    "300101,4,0,30193,30191,1,5,8,0,0,chain300101300102300103@300101:300102:300103\n"
    "300102,4,0,30193,30191,1,5,9,0,0,chain300101300102300103@300101:300102:300103\n"
    "300103,4,0,30193,30191,1,5,10,0,0,chain300101300102300103@300101:300102:300103\n";

// Only row 1 carries a maxpoint; the blank cells below leave the bar's top at 100. The third
// column is each box's threshold, so 40 points reach boxes 1 and 2 but not box 3 at 60.
const char* const kDailyBoxes =
    "boxes\nID,maxpoint,activepointlimit,imagesetid,iconid_close,iconid_open,giftname,giftgoodoriname,rewarddesc\n"
    "1,100,20,4,9,10,30921,gold_bag,1:30:30931\n2,,40,4,9,10,30922,gold_bag,\n3,,60,4,9,10,30923,gold_bag,\n"
    "4,,80,4,9,10,30924,gold_bag,\n5,,100,4,9,10,30925,gold_bag,\n";

// The constant is midnight UTC of that day and the arguments add hours and minutes. DailyUtc(17,
// 59) gives 1709596800 + 61200 + 3540 = 1709661540.
int64_t DailyUtc(int h, int mi)
{
    // 2024-03-05, a Tuesday.
    return 1709596800LL + h * 3600 + mi * 60;
}

// Both daily pages share this fixture. It owns the table override, while the page belongs to the
// interface and is merely borrowed. Each test starts from a closed page, no team, no month card
// and a server clock at 16:00, an hour at which neither stamina row is claimable.
class DailyActivityPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        // The zone has to be in place before anything converts server time to an hour of the day;
        // tzset makes the C library read the new value. Under another zone the 13:00 and 19:00
        // cases would land in different hours.
        setenv("TZ", "UTC", 1);
        tzset();
        ShopPageTest::SetUp();
        // The page gets its rows and boxes from these tables, so they are installed before a test
        // opens or refreshes it.
        Tables(kDailyBoxes);
        m_page = m_pInterface->GetDailyActivityPointPage();
        m_page->Close();
        m_main->m_bInTeam = false;
        m_main->SaveVarInt("DW_MONTHCARD", 0);
        // Fed as a message, so the clock moves by the same route a server update takes. Tests that
        // need another hour call ServerTime again before Refresh or Open.
        ServerTime(DailyUtc(16, 0));
    }
    void TearDown() override
    {
        m_page->Close();
        // The month card test ends with the mall open, so it is closed here along with the page.
        m_pInterface->GetShoppingMallPage()->Close();
        // The override is dropped while the base fixture is still standing, before its own
        // teardown runs.
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    void Tables(const char* pszBoxes)
    {
        // The old override goes first. With a single reset(new ...) the new object would be built
        // before the old one was destroyed, and the old destructor would then run on top of the
        // new tables.
        m_tables.reset();
        m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{
            {"task.csv", kDailyTasks}, {"activepointreward.csv", pszBoxes}}));
    }
    void Feed(const std::string& b)
    {
        // msgParse takes a non-const pointer, so it gets a writable copy and the caller's bytes
        // stay as they were. The string must not be empty, since its first byte is cast to the
        // message header.
        std::string bytes = b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // The time fills bytes 6 to 9 of a 10-byte message as an unsigned 32-bit value, hence the
    // narrowing cast.
    void ServerTime(int64_t t) { Feed(MsgBytes(117, 10).u32(6, static_cast<uint32_t>(t)).b); }
    // The tests use state 1 for a task that is taken, 2 for complete, 4 for done, and 3 as a value
    // the pages do not list. Calling it again for the same id replaces the state, which the chain
    // test relies on.
    void Daily(int32_t id, int32_t state, int32_t progress = 0)
    {
        taskItem t;
        t.id = id;
        t.state = state;
        t.process = progress;
        m_main->AddDailyTask(t);
    }
    // Through the page opener the activity bar's script function calls.
    void OpenPage()
    {
        OpenUI("dailytaskpage");
        Tick(16);
    }
    // The map is ordered by display position and not by task id, hence the scan. The result points
    // into the page's map, so tests look it up again after each Refresh instead of keeping it.
    // Null means that the task is not listed.
    const CDailyActivityPointPage::_TASK_NEWS_* Row(int32_t id)
    {
        for (const auto& r : m_page->m_mapTask) {
            if (r.second.id == id) return &r.second;
        }
        return nullptr;
    }
    // The ids come out in display order, so the result can be compared with an expected list.
    std::vector<int32_t> Ids()
    {
        std::vector<int32_t> ids;
        for (const auto& r : m_page->m_mapTask) ids.push_back(r.second.id);
        return ids;
    }
    // The centre of the row's button at the current offset (design points).
    void ButtonCentre(int nRow, float* x, float* y)
    {
        const RECTF rcList = hud::Rect(m_page, 2000);
        // Control 6005 is the button of row 0 at offset 0. Each further row lies one pitch (row
        // height plus a gap of 5) lower in y, and scrolling raises y by the offset. At offset 0,
        // row 1 is therefore one pitch below the control's own place.
        const RECTF rc = hud::Moved(hud::Rect(m_page, 6005), 0.0f,
                                    m_page->m_fOffset - nRow * (m_page->m_fRowHeight + 5.0f));
        *x = (rc.left + rc.right) / 2.0f;
        *y = (rc.top + rc.bottom) / 2.0f;
        (void)rcList;
    }

    CDailyActivityPointPage* m_page = nullptr;
    std::unique_ptr<SampleTablesOverride> m_tables;
};

TEST_F(DailyActivityPageTest, ThreeRowsShowTheTrackFourScrollByOneRow)
{
    OpenPage();
    ASSERT_TRUE(m_page->IsVisible());
    ASSERT_EQ(3u, m_page->m_mapTask.size()) << "month card and the two stamina rows";
    EXPECT_TRUE(Shown(m_page, 1006));
    EXPECT_FALSE(Shown(m_page, 1005));
    float x = 0, y = 0;
    ButtonCentre(1, &x, &y);
    // Pressing 300 units left of the button puts the finger on the row itself, so the gesture is a
    // scroll and cannot count as a button press.
    PressAt(x - 300.0f, y);
    Tick(16);
    DragTo(x - 300.0f, y + 80.0f);
    Tick(16);
    ReleaseAt(x - 300.0f, y + 80.0f);
    Tick(16);
    EXPECT_EQ(0.0f, m_page->m_fOffset) << "three rows do not scroll";
    m_page->Close();

    // A taken task adds the fourth row to the month card and the two stamina rows.
    Daily(7101, 1, 2);
    OpenPage();
    ASSERT_EQ(4u, m_page->m_mapTask.size());
    EXPECT_TRUE(Shown(m_page, 1005));
    auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_page->GetControl(1005));
    ASSERT_NE(nullptr, bar);
    // One row of the four lies outside the view, which makes the range a quarter of the bar's
    // height, cut to a whole number.
    EXPECT_EQ(static_cast<int>(0.25f * hud::Height(hud::Rect(m_page, 1005))), bar->GetMaxPos());
    PressAt(x - 300.0f, y - 100.0f);
    Tick(16);
    // Ten steps of 30 carry the finger 300 units, from y - 100 to y + 200, with a frame after each
    // step so that the page sees a moving finger and not one jump.
    for (int i = 1; i <= 10; ++i) {
        DragTo(x - 300.0f, y - 100.0f + 30.0f * i);
        Tick(16);
    }
    ReleaseAt(x - 300.0f, y + 200.0f);
    Tick(16);
    // The comparison is exact because the offset is clamped to one row pitch, however far the
    // finger went.
    EXPECT_EQ(m_page->m_fRowHeight + 5.0f, m_page->m_fOffset) << "one row pitch at most";
}

TEST_F(DailyActivityPageTest, MonthCardRowFollowsTheCardsDaysAndClaim)
{
    // This is the time SetUp fed to the client, so the seconds left in each case count from the
    // page's own clock.
    const int64_t now = DailyUtc(16, 0);
    struct Case {
        const char* name;
        int card;
        int64_t left;  // seconds of the card left
        int got;
        int state, caption;
        std::string desc;
    };
    // Days and claim decide together. An unclaimed card is state 2 even with 12 hours left, which
    // counts as 1 day. A claimed card is state 4 with 5 days left but state 8 with 3, where the
    // button leads to the mall. The text also changes, from 30673 at 5 days to 30674 at 3.
    const Case cases[] = {
        {"no card", 0, 0, 0, 7, 30678, Text(30672)},
        {"12 hours left, not claimed", 1, 12 * 3600, 0, 2, 30675, Formatted(30674, 1)},
        {"claimed with 5 days left", 1, 5 * 86400, 1, 4, 30679, Formatted(30673, 5)},
        {"claimed with 3 days left", 1, 3 * 86400, 1, 8, 30676, Formatted(30674, 3)},
    };
    for (const Case& c : cases) {
        m_main->SaveVarInt("DW_MONTHCARD", c.card);
        // The variable holds the moment of expiry and not a duration, so the case's remaining
        // seconds are added to the current time.
        m_main->SaveVarInt("DW_MONTHCARD_LIMITETIME", static_cast<int>(now + c.left));
        m_main->SaveVarInt("DW_GET_MONTHCARD_REWARD", c.got);
        m_page->Refresh();
        const auto* row = Row(300017);
        ASSERT_NE(nullptr, row) << c.name;
        EXPECT_EQ(c.state, row->state) << c.name;
        EXPECT_EQ(c.caption, m_page->CaptionOf(*row)) << c.name;
        EXPECT_EQ(c.desc, row->desc) << c.name;
    }
    // With 3 days left the row's button opens the mall and closes the page.
    OpenPage();
    // The last case's variables are still set here, so the row offers the mall. Forgetting what
    // was sent so far leaves just the messages caused by the tap.
    ForgetSent();
    ASSERT_EQ(300017, m_page->m_mapTask.begin()->second.id) << "order key 1 leads its group";
    float x = 0, y = 0;
    ButtonCentre(0, &x, &y);
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x, y);
    Tick(16);
    Tick(16);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_TRUE(SentText("s_requestshoppinginfo")) << "the mall asks for its goods";
}

TEST_F(DailyActivityPageTest, StaminaRowsOpenInTheirHours)
{
    struct Case {
        const char* name;
        int h, flag1, flag2;
        int midday, evening;
    };
    // Flag 1 belongs to the midday row and flag 2 to the evening row. Outside its hours a row is
    // state 9; inside them it is 2 while its flag is 0 and 4 once the flag is 1. At 13:00 with
    // flag 1 set, the midday row is 4 and the evening row stays 9.
    const Case cases[] = {
        {"16:00", 16, 0, 0, 9, 9},
        {"13:00, midday not taken", 13, 0, 0, 2, 9},
        {"13:00, midday taken", 13, 1, 0, 4, 9},
        {"17:59 is still before the evening", 17, 0, 0, 9, 9},
        {"19:00, evening not taken", 19, 0, 0, 9, 2},
        {"19:00, evening taken", 19, 0, 1, 9, 4},
    };
    for (const Case& c : cases) {
        // The 17 o'clock case runs at 17:59, the last minute before the evening opens; the others
        // use the full hour.
        ServerTime(DailyUtc(c.h, c.h == 17 ? 59 : 0));
        m_main->SaveVarInt("VIT_TAKE_FALGE_1", c.flag1);
        m_main->SaveVarInt("VIT_TAKE_FALGE_2", c.flag2);
        m_page->Refresh();
        ASSERT_NE(nullptr, Row(300018));
        ASSERT_NE(nullptr, Row(300040));
        EXPECT_EQ(c.midday, Row(300018)->state) << c.name;
        EXPECT_EQ(c.evening, Row(300040)->state) << c.name;
        EXPECT_EQ(c.evening == 9 ? 40664 : c.evening == 2 ? 30675 : 30679, m_page->CaptionOf(*Row(300040))) << c.name;
        EXPECT_EQ(nullptr, Row(300019)) << "activity 10230 is closed";
    }
    // A claimable row goes first and its button takes the stamina; a finger
    // that moved on the button takes nothing.
    ServerTime(DailyUtc(19, 0));
    m_main->SaveVarInt("VIT_TAKE_FALGE_2", 0);
    OpenPage();
    // The evening row has order key 3, behind the month card's 1 and the midday row's 2. It leads
    // here because it is claimable, and the taps below aim at row 0 on that ground.
    ASSERT_EQ(300040, m_page->m_mapTask.begin()->second.id);
    // The moved press runs first: it sends nothing, so the row is still claimable when the plain
    // tap follows.
    for (bool moved : {true, false}) {
        ForgetSent();
        float x = 0, y = 0;
        ButtonCentre(0, &x, &y);
        PressAt(x, y);
        Tick(16);
        if (moved) {
            // Two units are enough to cancel the press. The finger returns to its starting point
            // before the release, so it is the movement that counts and not where the finger ends.
            DragTo(x, y + 2.0f);
            Tick(16);
        }
        ReleaseAt(x, y);
        Tick(16);
        Tick(16);
        EXPECT_EQ(!moved, SentText("s_takevit")) << (moved ? "moved" : "tapped");
    }
    EXPECT_TRUE(m_page->IsVisible()) << "the page stays open";
}

TEST_F(DailyActivityPageTest, ShowOrderListsTheFirstOpenStepOfAChain)
{
    struct Case {
        const char* name;
        int s1, s2, s3;
        std::vector<int32_t> shown;
    };
    // The last table column gives the chain's order. The page shows the first step that is not
    // done (state 4), or the last step when all are done. With states 4, 1, 3 it skips 300101 and
    // shows 300102.
    const Case cases[] = {
        {"first done, second taken", 4, 1, 3, {300102}},
        {"all done", 4, 4, 4, {300103}},
        {"first complete", 2, 3, 3, {300101}},
    };
    for (const Case& c : cases) {
        Daily(300101, c.s1);
        Daily(300102, c.s2);
        Daily(300103, c.s3);
        m_page->Refresh();
        // The stamina rows and the month card are listed too, so the chain's ids are picked out
        // before comparing.
        std::vector<int32_t> chain;
        for (int32_t id : Ids()) {
            if (id >= 300101 && id <= 300103) chain.push_back(id);
        }
        EXPECT_EQ(c.shown, chain) << c.name;
    }
    // Unknown states are not listed; deleted rows neither; complete rows lead.
    Daily(7101, 3);
    Daily(7102, 2);
    // Task 7103 is complete but marked as deleted in the table, so its state must not bring it
    // into the list.
    Daily(7103, 2);
    m_page->Refresh();
    EXPECT_EQ(nullptr, Row(7101));
    EXPECT_EQ(nullptr, Row(7103));
    // The last case left 300101 complete as well. Its order key is 8 against 6 for 7102, so 7102
    // comes first among the complete rows.
    EXPECT_EQ(7102, m_page->m_mapTask.begin()->second.id);
    EXPECT_EQ(1, m_page->GetIsHavaTaskCanShellout());
    OpenPage();
    EXPECT_EQ(0, m_page->GetIsHavaTaskCanShellout()) << "0 while the page is open";
}

TEST_F(DailyActivityPageTest, BoxesUnlockByPointsAndAClaimIsSentOnce)
{
    struct Case {
        const char* name;
        const char* table;
        float max;
        size_t boxes;
    };
    // The cases keep a bare pointer into this string, so it has to outlive the loop below.
    const std::string six = std::string(kDailyBoxes) + "6,,120,4,9,10,30925,gold_bag,\n";
    // A maxpoint of 0 becomes 1. A threshold of 0 ends the reading, so the row with 60 behind it
    // is dropped. Six rows give six boxes, so the number of boxes comes from the table and is not
    // fixed at five.
    const Case cases[] = {
        {"five boxes", kDailyBoxes, 100.0f, 5},
        {"maxpoint 0", "b\nID,maxpoint,activepointlimit\n1,0,20\n2,,40\n", 1.0f, 2},
        {"threshold 0 ends the list", "b\nID,maxpoint,activepointlimit\n1,50,20\n2,,0\n3,,60\n", 50.0f, 1},
        {"six rows", six.c_str(), 100.0f, 6},
    };
    for (const Case& c : cases) {
        // Swapping the table does not touch what the page has already read; the reload after it
        // does.
        Tables(c.table);
        m_page->ReloadPointRewards();
        EXPECT_EQ(c.max, m_page->m_fMaxPoint) << c.name;
        EXPECT_EQ(c.boxes, m_page->m_mapPointRewards.size()) << c.name;
    }

    Tables(kDailyBoxes);
    // Forty points meet the second box's threshold exactly, and that is enough to unlock it. The
    // reward variable marks box 1 as already claimed.
    m_main->SaveVarInt("FM_ACTIVE_POINT", 40);
    m_main->SaveVarInt("FM_ACITVE_REWARD_1", 1);
    OpenPage();
    EXPECT_TRUE(m_page->IsGiftHaveGet(1)) << "claimed today";
    EXPECT_TRUE(m_page->m_mapPointRewards.at(2).unlocked);
    EXPECT_FALSE(m_page->m_mapPointRewards.at(3).unlocked);
    ForgetSent();
    // Box controls lie 100 apart from 4000, so 4100 is box 2 and 4200 is box 3.
    TapPage(163, 4100);
    TapPage(163, 4100);
    const std::vector<std::string> claims = SentOf(247, 286);
    ASSERT_EQ(1u, claims.size()) << "a second tap before the reply sends nothing";
    EXPECT_EQ(18u, claims[0].size());
    // The claim names its box, counted from 1, in the last four bytes of the 18-byte message. The
    // replies below carry the box number at the same place.
    EXPECT_EQ(2u, LE32(claims[0], 14));
    Feed(MsgBytes::Ext(286, 18).u32(14, 2).b);
    EXPECT_TRUE(m_page->IsGiftHaveGet(2));
    // Box 4 needs 80 points and the player has 40, yet the server's word wins and the box becomes
    // both claimed and unlocked.
    Feed(MsgBytes::Ext(286, 18).u32(14, 4).b);
    EXPECT_TRUE(m_page->IsGiftHaveGet(4)) << "a reply marks even a box not yet unlocked";
    EXPECT_TRUE(m_page->m_mapPointRewards.at(4).unlocked);
    // The table has no box 9, so this reply must leave no claimed mark behind.
    Feed(MsgBytes::Ext(286, 18).u32(14, 9).b);
    EXPECT_FALSE(m_page->IsGiftHaveGet(9));
    ForgetSent();
    TapPage(163, 4200);
    EXPECT_TRUE(SentOf(247, 286).empty()) << "a locked box shows its goods";
}

TEST_F(DailyActivityPageTest, PointBarFillsUpToItsTopAndStops)
{
    const RECTF bar = hud::Rect(m_page, 3201);
    // A strip near the bar's far end (the fill grows from top towards bottom).
    const float yFar = bar.bottom - 12.0f;
    // Each reading sets the points, opens the page anew, draws a frame and closes the page again,
    // so the four samples differ in nothing but the points. The strip is 6 units high and inset by
    // 4 at the sides to keep clear of the bar's edges.
    auto strip = [&](int points) {
        m_main->SaveVarInt("FM_ACTIVE_POINT", points);
        OpenPage();
        Tick(16);
        const std::vector<Rgba> px = ReadDesignRect(bar.left + 4.0f, yFar, bar.right - 4.0f, yFar + 6.0f);
        m_page->Close();
        return px;
    };
    const std::vector<Rgba> empty = strip(0);
    const std::vector<Rgba> half = strip(50);
    const std::vector<Rgba> full = strip(100);
    const std::vector<Rgba> over = strip(500);
    EXPECT_EQ(0, CountChangedPixels(empty, half)) << "half the points leave the far end empty";
    EXPECT_GT(CountChangedPixels(empty, full), 0) << "the full bar reaches it";
    EXPECT_EQ(0, CountChangedPixels(full, over)) << "more points than the maximum fill no further";
}

// Each box's label (written upwards from its control's lower edge at 0.8)
// stays clear of every box, and the points text sits on its panel 3001.
TEST_F(DailyActivityPageTest, BoxLabelsAndThePointsTextStayClearOfTheBoxes)
{
    const float fSize = static_cast<float>(vx::ui::Manager::GetInstance()->GetTypeFont(0)->GetFontSize());
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Box k has its picture at control 4000 + 100k and its label at 4002 + 100k. Each label is
        // checked against all five boxes, its own included.
        const RECTF label = hud::Rect(m_page, 4002 + 100 * static_cast<unsigned int>(k));
        const float y0 = label.top, y1 = label.top + 0.8f * fSize;
        for (int j = 0; j < 5; ++j) {
            const RECTF box = hud::Rect(m_page, 4000 + 100 * static_cast<unsigned int>(j));
            // The label must lie wholly above or below the box in y with 2 units to spare.
            // Sideways distance does not count, so a label beside a box at the same height fails.
            EXPECT_TRUE(y1 + 2.0f <= box.top || y0 - 2.0f >= box.bottom) << "box " << j;
        }
    }
    const RECTF panel = hud::Rect(m_page, 3001);
    // The points text starts 5 units past the lower edge of control 3200 and takes 1.2 times the
    // font size; both ends must fall inside the panel.
    const float y0 = hud::Rect(m_page, 3200).bottom + 5.0f;
    EXPECT_GE(y0, panel.top);
    EXPECT_LE(y0 + 1.2f * fSize, panel.bottom);
}

TEST_F(DailyActivityPageTest, InATeamTheLeaveQuestionComesFirst)
{
    m_main->m_bInTeam = true;
    ForgetSent();
    OpenPage();
    EXPECT_FALSE(m_page->IsVisible());
    ASSERT_TRUE(m_box->IsVisible());
    // The answer is given by calling the box's callback directly, without a tap. The page opens
    // only after it.
    m_box->m_pfnYes(nullptr);
    EXPECT_TRUE(m_page->IsVisible());
    bool bLeft = false;
    // Several messages of type 50 may have been sent, so one with 85 in byte 15 is enough. The
    // size check keeps shorter messages from being read past their end.
    for (const std::string& c : SentOf(50)) bLeft = bLeft || (c.size() > 15 && static_cast<uint8_t>(c[15]) == 85);
    EXPECT_TRUE(bLeft);
}

}  // namespace

namespace {

// The daily task page: the twin list without points and boxes.
class DailyTaskPageTest : public DailyActivityPageTest {
protected:
    void SetUp() override
    {
        // The base part comes first because it sets up the interface, the tables and the clock
        // that the task page is taken from and filled with.
        DailyActivityPageTest::SetUp();
        m_tasks = m_pInterface->GetDailyTaskPage();
        m_tasks->Close();
    }
    void TearDown() override
    {
        // The task page is closed before the base teardown takes the tables away.
        m_tasks->Close();
        DailyActivityPageTest::TearDown();
    }
    // This page has a row type of its own, so the base fixture's Row cannot serve here. The
    // pointer is valid for the rows as they stand, and null means that the task is not listed.
    const CDailyTaskPage::_TASK_NEWS_* TaskRow(int32_t id)
    {
        for (const auto& r : m_tasks->m_mapTask) {
            if (r.second.id == id) return &r.second;
        }
        return nullptr;
    }
    CDailyTaskPage* m_tasks = nullptr;
};

TEST_F(DailyTaskPageTest, OneStaminaRowServesBothWindowsAndDoneTasksAreLeftOut)
{
    Daily(7101, 4);
    Daily(7102, 1);
    Daily(7103, 3);
    struct Case {
        const char* name;
        int h, flag1, flag2;
        int state, caption;
    };
    // Row 300018 stands for both windows and the hour picks the flag it reads. At 13:00 a set
    // evening flag is ignored and the row stays claimable. At 19:00 the same flags make it taken,
    // and a set midday flag no longer matters.
    const Case cases[] = {
        {"16:00", 16, 0, 0, 9, 30680},
        {"13:00, midday flag", 13, 0, 1, 2, 30675},
        {"19:00 reads the evening flag", 19, 0, 1, 4, 30679},
        {"19:00, evening not taken", 19, 1, 0, 2, 30675},
    };
    for (const Case& c : cases) {
        ServerTime(DailyUtc(c.h, 0));
        m_main->SaveVarInt("VIT_TAKE_FALGE_1", c.flag1);
        m_main->SaveVarInt("VIT_TAKE_FALGE_2", c.flag2);
        m_tasks->Refresh();
        ASSERT_NE(nullptr, TaskRow(300018)) << c.name;
        EXPECT_EQ(c.state, TaskRow(300018)->state) << c.name;
        EXPECT_EQ(c.caption, m_tasks->CaptionOf(*TaskRow(300018))) << c.name;
        EXPECT_EQ(nullptr, TaskRow(300040)) << c.name;
        EXPECT_EQ(nullptr, TaskRow(7101)) << "done today: " << c.name;
        EXPECT_EQ(nullptr, TaskRow(7103)) << "unknown state: " << c.name;
        EXPECT_NE(nullptr, TaskRow(7102)) << c.name;
    }
}

TEST_F(DailyTaskPageTest, ADragOfUpToFiftyOnTheButtonStillClicks)
{
    ServerTime(DailyUtc(13, 0));
    m_main->SaveVarInt("VIT_TAKE_FALGE_1", 0);
    struct Case {
        const char* name;
        float dy;
        bool sends;
    };
    // The furthest point of the drag decides, not the place of release. The finger returns to its
    // start in both drag cases, yet 40 units still click and 60 do not. The daily activity page is
    // stricter and gives up the press after 2 units.
    const Case cases[] = {{"tap", 0.0f, true}, {"40 units", 40.0f, true}, {"60 units", 60.0f, false}};
    for (const Case& c : cases) {
        m_tasks->Open(false);
        Tick(16);
        ASSERT_EQ(300018, m_tasks->m_mapTask.begin()->second.id) << "the claimable row first";
        const RECTF rc = CDailyTaskPage::ButtonOf(m_tasks->RowRect(0));
        // The press lands 5 units inside the button's edge, and the release comes at the same
        // point, so a missing click can be laid to the drag alone.
        const float x = (rc.left + rc.right) / 2.0f, y = rc.top + 5.0f;
        ForgetSent();
        PressAt(x, y);
        Tick(16);
        if (c.dy > 0.0f) {
            DragTo(x, y + c.dy);
            Tick(16);
            DragTo(x, y);
            Tick(16);
        }
        ReleaseAt(x, y);
        Tick(16);
        Tick(16);
        EXPECT_EQ(c.sends, SentText("s_takevit")) << c.name;
        m_tasks->Close();
    }
}

}  // namespace
