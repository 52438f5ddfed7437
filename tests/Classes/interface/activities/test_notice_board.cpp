// The activity notice board as a player meets it: the server's activity
// records arrive as (1,247)/274 messages and its notice as 257, the board is
// opened, dragged and tapped through SDL; a button runs the player script's
// function, whose notify reaches the loopback peer.

#include <memory>
#include <string>
#include <vector>

#include "SceneMsgSupport.h"
#include "game/GameManager.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "scene/Player.h"
#include "support/user_default/CCUserDefault.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxUI/vxFont.h"

namespace {

// Describes one activity record for NoticeRecord to pack. The defaults give a shown record without
// level limit or done variable, so a test names just the fields it is about.
struct NoticeRecordSpec {
    int32_t id;
    // Higher values are listed first.
    int32_t order;
    std::string xml;
    bool shown = true;
    int32_t minLevel = 0;
    // Name of a role variable; when that variable is set, the entry loses its button. An empty
    // name means there is none.
    std::string doneVar = std::string();
};

// Packs one record into message 274. The record starts at offset 22 and has a fixed part of 465
// bytes, so the XML begins at 487 and runs to the end.
MsgBytes NoticeRecord(const NoticeRecordSpec& r)
{
    // The added 1 is the XML's closing zero byte. Five characters of XML give 465 + 5 + 1 = 471,
    // and a message of 493 bytes.
    const size_t len = 465 + r.xml.size() + 1;
    MsgBytes m = MsgBytes::Ext(274, 22 + len);
    m.i32(10, 1).i32(14, r.id).u32(18, static_cast<uint32_t>(len));
    // Text fields have fixed places: the variable name has 64 bytes before the title at 86, and
    // the title 256 before the flag at 342. A longer string would run into the next field.
    m.text(22, r.doneVar).text(86, "activity " + std::to_string(r.id)).u8(342, r.shown ? 1 : 0);
    m.text(343, "2026-12-01 00:00").text(407, "2026-12-31 23:59");
    m.i32(471, 4).i32(475, 9).i32(479, r.minLevel).i32(483, r.order).text(487, r.xml);
    return m;
}

// Repeats the same body, which lets a test get several entries from a single record.
std::string NoticeXml(const std::string& activityBody, int nActivities = 1)
{
    std::string s = "<notice>";
    for (int i = 0; i < nActivities; ++i) s += "<activity>" + activityBody + "</activity>";
    return s + "</notice>";
}

// The text goes into the attribute as it is, so characters with a meaning in XML must be passed
// already escaped.
std::string NoticeText(const std::string& desc)
{
    return "<content type=\"str\"><textcontent desc=\"" + desc + "\"/></content>";
}

// Each goods element has its own num, from 1 to n, and makes a block of its own on the board, so n
// sets the height of the content.
std::string NoticeGoods(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += "<content type=\"goods\"><goods name=\"potion\" imagesetid=\"4\" iconid=\"5\" num=\"" +
             std::to_string(i + 1) + "\"/></content>";
    }
    return s;
}

// Function and parameter are inserted without escaping; a quote in the parameter has to be written
// as &quot; by the caller.
std::string NoticeButton(const std::string& function, const std::string& param)
{
    return "<content type=\"button\" name=\"Join\" imagesetid=\"0\" iconid=\"108\" clientfunction=\"" + function +
           "\" clientparam=\"" + param + "\"/>";
}

// Fixture for the notice board. Records fed as messages land in the manager's activity map,
// loadfile turns them into entries, and showing the board lays the selected entry out as blocks.
// Map, dialog queue and stored "new" marks outlive the board, so they are reset around each test.
class NoticeBoardTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_pManager->m_mapActivity.clear();
        m_board = m_pInterface->GetGameActivityNoticePage();
        m_board->Close();
        // Emptied after the board is closed, here and in TearDown, since leaving the board can put
        // the sign-in page into this queue.
        m_pManager->m_listPopDialog.clear();
        // These two values do not meet the condition for queueing the sign-in page, so closing the
        // board in other tests leaves the queue alone.
        m_main->SaveVarInt("function_everyday_sign", 0);
        m_main->SaveVarInt("SIGN_DAY", 1);
        // The marks are kept in the user defaults, and one test turns one off. Ids 1 to 9 cover
        // the records used here, so each begins as new.
        for (int id = 1; id <= 9; ++id) {
            cc::CCUserDefault::sharedUserDefault()->setBoolForKey(("show_new_activity_" + std::to_string(id)).c_str(),
                                                                   true);
        }
        ForgetSent();
    }
    void TearDown() override
    {
        m_board->Close();
        m_pManager->m_listPopDialog.clear();
        m_pManager->m_mapActivity.clear();
        // The last test stores a guide name on the shared sign-in page; it must not remain there
        // for later tests.
        m_pInterface->GetSignInRewardPage()->m_strGuide.clear();
        ShopPageTest::TearDown();
    }
    void Feed(const MsgBytes& m)
    {
        // A writable copy, because the parser takes a non-const pointer.
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // The records, then the board's open and the server's notice.
    void Show(const std::vector<NoticeRecordSpec>& records)
    {
        for (const NoticeRecordSpec& r : records) Feed(NoticeRecord(r));
        m_board->Open();
        // The order matters: Open sends its requests but leaves the board hidden, and it is this
        // notice that shows it, provided the records before it produced an entry.
        Feed(MsgBytes::Ext(257, 14).u32(10, 1));
        Tick(16);
    }
    std::vector<std::string> Titles()
    {
        std::vector<std::string> out;
        for (const auto& e : m_board->m_vActivity) out.push_back(e.strTitle);
        return out;
    }
    // Content type 2 is a button, 0 a line of text. The index is not checked, so callers first
    // assert that the entry exists.
    bool HasButton(size_t nEntry)
    {
        for (const auto& c : m_board->m_vActivity[nEntry].vContents) {
            if (c.nType == 2) return true;
        }
        return false;
    }
    // The player-script notifies "activity_…" sent since the last call, by their data.
    std::vector<std::string> ActivityCalls()
    {
        std::vector<std::string> out;
        for (const std::string& c : SentOf(3)) {
            // The length test comes first, since the name at 10 and the length field at 138 are
            // read from the message. 13 is the length of "activity_test", so the comparison covers
            // the start of the name.
            if (c.size() >= 142 && c.compare(10, 13, "activity_test") == 0) {
                const uint32_t n = LE32(c, 138);
                const std::string data = c.substr(142, n);
                // The data is cut at its first zero byte. Without one, find gives npos and the
                // whole string is kept.
                out.push_back(data.substr(0, data.find('\0')));
            }
        }
        // Clears what was read, so the next call reports new notifies and not these again.
        ForgetSent();
        return out;
    }
    // The rectangle is asked for at each call, so it matches the board's present scroll position.
    // The index counts blocks of the selected entry, not contents.
    POINTF ButtonCentre(size_t nBlock)
    {
        const RECTF rc = m_board->ButtonRect(nBlock);
        return POINTF{(rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f};
    }

    CGameActivityNotice* m_board = nullptr;
};

// Separates asking from showing. Open sends one request for the records and one for the notice and
// stays hidden; a notice that finds no entries leaves it hidden too.
TEST_F(NoticeBoardTest, OpeningAsksForTheActivitiesAndTheNoticeShowsTheBoard)
{
    m_board->Open();
    const std::vector<std::string> asks = SentOf(247, 274);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].size(), 22u);
    // The request's whole payload, bytes 10 to 21, is zero.
    EXPECT_EQ(asks[0].substr(10, 12), std::string(12, '\0'));
    const std::vector<std::string> notices = SentOf(247, 257);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].size(), 14u);
    EXPECT_FALSE(m_board->IsVisible()) << "opening does not show the board";
    // An empty list keeps the board closed when the notice comes.
    Feed(MsgBytes::Ext(257, 14));
    EXPECT_FALSE(m_board->IsVisible());
    Show({{1, 1, NoticeXml(NoticeText("hello"))}});
    EXPECT_TRUE(m_board->IsVisible());
}

// Feeds records, reloads and compares the titles. An entry stands for an activity element, not for
// a record, so two elements give the same title twice. A record that is hidden, above the role's
// level or unreadable adds nothing.
TEST_F(NoticeBoardTest, RecordsBecomeEntriesByTheirHeaderAndXml)
{
    struct Case {
        const char* name;
        std::vector<NoticeRecordSpec> records;
        std::vector<std::string> titles;
    };
    const std::string ok = NoticeXml(NoticeText("a line"));
    // The titles carry the ids, which makes the order visible: ids 1, 2, 3 with orders 5, 9, 1
    // come out as 2, 1, 3. The level limit is inclusive, so 30 is listed and 31 is not.
    const Case cases[] = {
        {"two activity elements give two entries", {{1, 1, NoticeXml(NoticeText("x"), 2)}},
         {"activity 1", "activity 1"}},
        {"orders 5, 9, 1 are listed 9, 5, 1", {{1, 5, ok}, {2, 9, ok}, {3, 1, ok}},
         {"activity 2", "activity 1", "activity 3"}},
        {"not shown", {{1, 1, ok, false}}, {}},
        {"above the role's level", {{1, 1, ok, true, 31}}, {}},
        {"at the role's level", {{1, 1, ok, true, 30}}, {"activity 1"}},
        {"malformed XML", {{1, 1, "<notice><activity>"}, {2, 1, "not xml at all"}}, {}},
        {"no activity element", {{1, 1, "<notice><other/></notice>"}}, {}},
        {"empty XML", {{1, 1, ""}}, {}},
    };
    for (const Case& c : cases) {
        // The cases reuse the same ids, so records of the previous case must be gone before the
        // next is loaded.
        m_pManager->m_mapActivity.clear();
        for (const NoticeRecordSpec& r : c.records) Feed(NoticeRecord(r));
        // The result stays 1 when every record was rejected, so it says nothing about whether
        // entries exist.
        EXPECT_EQ(m_board->loadfile(), 1) << c.name;
        EXPECT_EQ(Titles(), c.titles) << c.name;
    }
}

// The record is sent once. It is kept in the map although the level is too low, and loadfile
// applies the limit anew each time, so level 35 brings it in without another message.
TEST_F(NoticeBoardTest, ALevelBelowTheMinimumListsTheActivityOnceItRises)
{
    Feed(NoticeRecord({1, 1, NoticeXml(NoticeText("x")), true, 35}));
    m_board->loadfile();
    EXPECT_TRUE(m_board->m_vActivity.empty());
    m_main->SetLevel(35);
    m_board->loadfile();
    EXPECT_EQ(m_board->m_vActivity.size(), 1u);
}

// A variable at 1 removes the button but keeps the entry, whose text is still listed. A value of
// 0, or no variable name, leaves the button in place.
TEST_F(NoticeBoardTest, TheDoneVariableLeavesTheButtonOut)
{
    const std::string xml = NoticeXml(NoticeText("x") + NoticeButton("activity_test", "p"));
    struct Case {
        const char* var;
        int value;
        bool button;
    };
    for (const Case& c : {Case{"DONE_A", 1, false}, Case{"DONE_A", 0, true}, Case{"", 0, true}}) {
        m_pManager->m_mapActivity.clear();
        m_main->SaveVarInt("DONE_A", c.value);
        Feed(NoticeRecord({1, 1, xml, true, 0, c.var}));
        m_board->loadfile();
        ASSERT_EQ(m_board->m_vActivity.size(), 1u);
        EXPECT_EQ(HasButton(0), c.button) << c.var << "=" << c.value;
    }
}

// The description has no spaces, so the wrapping must break inside a word. Each piece has to fit
// the width of control 5001.
TEST_F(NoticeBoardTest, ALongDescriptionIsOneTextItemALine)
{
    const std::string desc(400, 'w');
    Feed(NoticeRecord({1, 1, NoticeXml(NoticeText(desc))}));
    m_board->loadfile();
    ASSERT_EQ(m_board->m_vActivity.size(), 1u);
    const auto& items = m_board->m_vActivity[0].vContents;
    ASSERT_GT(items.size(), 1u);
    vx::ui::TypeFont* pFont = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const float fWidth = hud::Width(hud::Rect(m_board, 5001));
    std::string joined;
    for (const auto& item : items) {
        EXPECT_EQ(item.nType, 0);
        EXPECT_LE(pFont->GetWidthFromString(item.strText.c_str()), fWidth);
        joined += item.strText;
    }
    // Joined again, the pieces must equal the input, which shows that wrapping neither drops a
    // character nor adds one.
    EXPECT_EQ(joined, desc);
}

// Goods are used because each makes exactly one block. Four fit the view; the fifth gives a
// positive largest offset, and control 5004 appears with it.
TEST_F(NoticeBoardTest, FiveBlocksScrollFourDoNot)
{
    struct Case {
        int goodsRows;
        bool scrolls;
    };
    for (const Case& c : {Case{4, false}, Case{5, true}}) {
        m_board->Close();
        m_pManager->m_mapActivity.clear();
        Show({{1, 1, NoticeXml(NoticeGoods(c.goodsRows))}});
        ASSERT_TRUE(m_board->IsVisible());
        EXPECT_EQ(m_board->m_vRectElem.size(), static_cast<size_t>(c.goodsRows));
        EXPECT_EQ(m_board->m_fMaxOffset > 0.0f, c.scrolls) << c.goodsRows;
        EXPECT_EQ(m_board->GetControl(5004)->IsVisible(), c.scrolls) << c.goodsRows;
    }
}

// Five lines fill one block of four and leave a second with one. The goods close that unfinished
// block, so "tail" starts a fourth instead of joining the line before the goods.
TEST_F(NoticeBoardTest, FourTextLinesMakeABlockAndGoodsCloseThePendingOne)
{
    std::string body;
    for (int i = 0; i < 5; ++i) body += NoticeText("line");
    body += NoticeGoods(1) + NoticeText("tail");
    Show({{1, 1, NoticeXml(body)}});
    const auto& blocks = m_board->m_vRectElem;
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].vLines.size(), 4u);
    EXPECT_EQ(blocks[1].vLines.size(), 1u);
    EXPECT_EQ(blocks[2].nType, 1);
    EXPECT_EQ(blocks[3].vLines.size(), 1u);
    // The y axis points up: blocks further down the board have smaller values.
    EXPECT_GT(blocks[0].y, blocks[1].y);
    EXPECT_GT(blocks[1].y, blocks[2].y);
}

// The read mark is stored under the activity's id, not its row: row 1 is id 2, because order 9
// goes before order 5.
TEST_F(NoticeBoardTest, ASelectedEntryStaysReadAfterReloading)
{
    const std::string xml = NoticeXml(NoticeText("x"));
    Show({{1, 9, xml}, {2, 5, xml}});
    ASSERT_EQ(m_board->m_vActivity.size(), 2u);
    EXPECT_FALSE(m_board->m_vActivity[0].bNew) << "the first entry is selected on showing";
    EXPECT_TRUE(m_board->m_vActivity[1].bNew);
    const RECTF rcList = hud::Rect(m_board, 6000);
    const RECTF rcRow = hud::Rect(m_board, 2000);
    const float x = (rcRow.left + rcRow.right) / 2.0f;
    // One row height below the first row; subtracting moves down, since y grows upwards.
    const float y = (rcRow.top + rcRow.bottom) / 2.0f - hud::Height(rcRow);
    ASSERT_TRUE(hud::Inside(rcList, x, y));
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x, y);
    Tick(16);
    EXPECT_EQ(m_board->m_nSelected, 1);
    EXPECT_FALSE(m_board->m_vActivity[1].bNew);
    // The default passed is true, so a false result must come from a stored value.
    EXPECT_FALSE(cc::CCUserDefault::sharedUserDefault()->getBoolForKey("show_new_activity_2", true));
    // Builds the entries anew, so their marks can come from the stored values alone.
    m_board->loadfile();
    for (const auto& e : m_board->m_vActivity) EXPECT_FALSE(e.bNew) << e.strTitle;
}

// The limit is exclusive and works in both directions: 30 units leave no momentum, 31 and -31 do.
// Eight goods are twice what fits, so there is room to scroll.
TEST_F(NoticeBoardTest, ADragOfThirtyUnitsHasNoMomentumALongerOneHas)
{
    struct Case {
        float dy;
        bool momentum;
    };
    for (const Case& c : {Case{30.0f, false}, Case{31.0f, true}, Case{-31.0f, true}}) {
        m_board->Close();
        m_pManager->m_mapActivity.clear();
        Show({{1, 1, NoticeXml(NoticeGoods(8))}});
        const RECTF rc = hud::Rect(m_board, 5000);
        const float x = rc.left + 20.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        DragTo(x, y + c.dy);
        Tick(16);
        ReleaseAt(x, y + c.dy);
        Tick(16);
        EXPECT_EQ(m_board->m_nMomentumFrames > 0, c.momentum) << c.dy;
        const float fBefore = m_board->m_fOffset;
        // One more frame without a finger on the board. The offset is compared for the positive
        // drag, the direction in which it grows.
        Tick(16);
        if (c.momentum && c.dy > 0) {
            EXPECT_GT(m_board->m_fOffset, fBefore) << "the list keeps scrolling";
        }
    }
}

// Calls the touch handlers directly with ids 3 and 4. The board holds the id it follows in
// m_nTouchID, with -1 for none, and lets it go when that same finger ends.
TEST_F(NoticeBoardTest, ASecondFingerIsIgnoredWhileTheFirstIsFollowed)
{
    Show({{1, 1, NoticeXml(NoticeGoods(8))}});
    ASSERT_EQ(m_board->m_nTouchID, -1);
    const RECTF rc = hud::Rect(m_board, 5000);
    cc::CCTouch first, second;
    first.setTouchInfo(3, rc.left + 20.0f, rc.top + 100.0f);
    second.setTouchInfo(4, rc.left + 40.0f, rc.top + 150.0f);
    m_board->TouchBegan(&first, nullptr);
    EXPECT_EQ(m_board->m_nTouchID, 3);
    // Returning false declines the touch; the id being followed must stay 3.
    EXPECT_FALSE(m_board->TouchBegan(&second, nullptr));
    second.setTouchInfo(4, rc.left + 40.0f, rc.top + 250.0f);
    m_board->TouchMoved(&second, nullptr);
    EXPECT_EQ(m_board->m_fOffset, 0.0f) << "the second finger does not drag";
    m_board->TouchEnded(&second, nullptr);
    // The end of a foreign finger must not free the board, or the first finger's drag would be
    // lost.
    EXPECT_EQ(m_board->m_nTouchID, 3);
    m_board->TouchEnded(&first, nullptr);
    EXPECT_EQ(m_board->m_nTouchID, -1);
}

// Taps a button and reads the notify that its script function sends. The parameter has to arrive
// unchanged as one piece of data.
TEST_F(NoticeBoardTest, AButtonRunsOnlyItsActivityFunctionWithItsParameter)
{
    struct Case {
        const char* function;
        const char* xmlParam;  // as written in the XML
        float dx;              // the release moved sideways from the press
        std::vector<std::string> calls;
    };
    // The XML reader turns &quot; into a plain quote, so the expected data differs from the
    // attribute as written. Names without the "activity_" start are expected to give no call.
    const Case cases[] = {
        // Script text in the parameter stays one argument, never run.
        {"activity_test", "a&quot;,1); os.exit(&quot;", 0.0f, {"a\",1); os.exit(\""}},
        {"activity_test", "after a drag", 40.0f, {"after a drag"}},
        {"s_addgold", "100", 0.0f, {}},
        {"", "x", 0.0f, {}},
    };
    for (const Case& c : cases) {
        m_board->Close();
        m_pManager->m_mapActivity.clear();
        Show({{1, 1, NoticeXml(NoticeText("x") + NoticeButton(c.function, c.xmlParam))}});
        // Block 0 is the text and block 1 the button, the index used below.
        ASSERT_EQ(m_board->m_vRectElem.size(), 2u) << c.function;
        ForgetSent();
        const POINTF p = ButtonCentre(1);
        PressAt(p.x, p.y);
        Tick(16);
        EXPECT_TRUE(m_board->m_vRectElem[1].vIcons[0].bPressed);
        if (c.dx != 0.0f) {
            // Moves 40 units aside and back before the release. The finger lifts on the button, so
            // the tap still counts and the function runs once.
            DragTo(p.x + c.dx, p.y);
            Tick(16);
            DragTo(p.x, p.y);
            Tick(16);
        }
        ReleaseAt(p.x, p.y);
        Tick(16);
        EXPECT_EQ(ActivityCalls(), c.calls) << c.function << " " << c.xmlParam;
        // The pressed look must end with the release, also when no function was run.
        EXPECT_FALSE(m_board->m_vRectElem[1].vIcons[0].bPressed);
    }
}

// The sign-in page is queued when function_everyday_sign is 1 and SIGN_DAY is 0. In the other two
// cases the guide held on that page is used at once and its name cleared; when the page is queued
// the name is kept.
TEST_F(NoticeBoardTest, ClosingQueuesTheSignInPageOrRunsTheHeldGuideOnce)
{
    struct Case {
        int everydaySign, signDay;
        bool queued;
    };
    CSignInRewardPage* pSign = m_pInterface->GetSignInRewardPage();
    for (const Case& c : {Case{1, 0, true}, Case{1, 1, false}, Case{0, 0, false}}) {
        m_pManager->m_listPopDialog.clear();
        m_main->SaveVarInt("function_everyday_sign", c.everydaySign);
        m_main->SaveVarInt("SIGN_DAY", c.signDay);
        // Set again for each case, since a case without queueing clears it.
        pSign->m_strGuide = "guide_no_such_guide";
        Show({{1, 1, NoticeXml(NoticeText("x"))}});
        TapPage(133, 1004);
        EXPECT_FALSE(m_board->IsVisible());
        // The list is tested for emptiness before back() is called, and the page must be the last
        // one in it.
        const bool queued = !m_pManager->m_listPopDialog.empty() && m_pManager->m_listPopDialog.back() == pSign;
        EXPECT_EQ(queued, c.queued) << c.everydaySign << " " << c.signDay;
        EXPECT_EQ(pSign->m_strGuide.empty(), !c.queued) << "the held guide runs once, then its name is cleared";
    }
}

}  // namespace
