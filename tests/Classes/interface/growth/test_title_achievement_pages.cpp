// The titles page (slot 90) and the achievement pages (slots 94, 95): the
// catalogue and its look-up, the tab order, the worn title's scroll, drags,
// the row lines, the validity line, the wear requests; the achievement
// chapters, start rows, order, claims and rewards. Own small tables where the
// values matter; taps and drags go through SDL, the view and the UI manager on
// the pinned clock; claims run the player's real Lua script.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/items/ItemsPageTest.h"
#include "SampleTablesOverride.h"
#include "interface/growth/AchievementGuidePage.h"
#include "interface/growth/AchievementPage.h"
#include "interface/growth/TitlePage.h"
#include "interface/hud/HudDraw.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"

namespace {

// Middle of a rectangle, the point where the tests below press, drag and release on controls and
// list rows.
float Cx(const RECTF& rc) { return (rc.left + rc.right) / 2.0f; }
float Cy(const RECTF& rc) { return (rc.top + rc.bottom) / 2.0f; }

// ---- Titles ----

const char kTitleHead[] = "titles\nTITLE,titletype,iconid,imagesetid,titletypepos,origtitle,shownameid,dcripid,livetime,property\n";

// Fixture for the titles page. The page comes from the shared interface, while the held titles and
// the worn one live in the role, so both are reset before and after each test; otherwise one
// test's titles would change the order or the opening tab in the next.
class TitlePageTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_page = m_pInterface->GetTitlePage();
        m_page->Close();
        m_main->ClearTitle();
        // Clearing the held titles is a separate step from taking off the worn one: the current
        // title is replaced with the default record m_none.
        m_main->SetCurTitle(&m_none);
    }
    void TearDown() override
    {
        m_page->Close();
        m_main->ClearTitle();
        m_main->SetCurTitle(&m_none);
        ItemsPageTest::TearDown();
    }
    // Puts a title into the role's held list with the time it was gained. The name is cut to the
    // record's buffer and always terminated by snprintf. Call it before OpenPage when the test
    // depends on held titles coming first.
    void Hold(const char* name, uint32_t gained = 1700000000u)
    {
        stUseTitle t;
        t.dwValue = gained;
        std::snprintf(t.szTitle, sizeof(t.szTitle), "%s", name);
        m_main->AddTitle(&t);
    }
    // Sets only the current title and does not add it to the held ones. A test that needs a title
    // both held and worn calls Hold as well.
    void Wear(const char* name)
    {
        stUseTitle t;
        std::snprintf(t.szTitle, sizeof(t.szTitle), "%s", name);
        m_main->SetCurTitle(&t);
    }
    // The keys in the page's own list order, so that one comparison checks the filter and the
    // sorting together.
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> out;
        for (const auto& t : m_page->GetList()) out.push_back(t.strKey);
        return out;
    }
    // Opens the page and runs one frame. A failed ASSERT here returns from this helper only, so
    // the calling test still goes on.
    void OpenPage()
    {
        m_page->Open();
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }

    CTitlePage* m_page = nullptr;
    stUseTitle m_none;
};

// Entries in a cell are separated by @, a name and its value by a colon. In the first case the
// zero and the unknown name drop out, leaving property 1 with "100". In the third, "7:9" yields
// "7", the gap between the two @ is skipped and the last name is not kept.
TEST_F(TitlePageTest, PropertyCellsKeepKnownNonZeroEntries)
{
    struct Case {
        const char* cell;
        std::vector<std::pair<int, std::string>> want;  // property, value text
    } cases[] = {
        {"ERP_BASEHP:100@ERP_BASEMP:0@ERP_UNKNOWN:5", {{1, "100"}}},
        {"ERP_BASEHIT@ERP_BASEDODGE:-3", {{8, "-3"}}},
        {"ERP_BASECRITICAL_HURT_DEF:7:9@@ERP_BASE_RAGE:4", {{12, "7"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        std::map<int, CTitlePage::tagTitleAddPro> got;
        CTitlePage::ParseProperty(c.cell, got);
        ASSERT_EQ(got.size(), c.want.size());
        // A std::map walks its keys in ascending order, so the wanted pairs must be listed by
        // ascending property number. The size check above keeps the index inside the wanted list.
        size_t i = 0;
        for (const auto& e : got) {
            EXPECT_EQ(e.first, c.want[i].first);
            EXPECT_EQ(e.second.nProperty, c.want[i].first);
            EXPECT_EQ(e.second.strValue, c.want[i].second);
            EXPECT_EQ(e.second.nValue, std::atoi(c.want[i].second.c_str()));
            ++i;
        }
    }
}

// Create alone has to fill the catalogue, because callers look titles up without ever opening the
// page. An unknown name or an empty one gives null, so callers must check the result before using
// it.
TEST_F(TitlePageTest, CatalogueAnswersFromCreationOnBeforeAnyOpening)
{
    // A fresh page, never opened: head titles and the new-title notice read it.
    CTitlePage fresh;
    ASSERT_TRUE(fresh.Create("titlepage.xml"));
    const CTitlePage::tagTitleInfo* p = fresh.GetTitleInfoByTitleOriname("Slayer");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->nType, 1);
    // Lifetimes are in seconds: 604800 is 7 times 86400, seven days.
    EXPECT_EQ(p->dwLiveTime, 604800u);
    EXPECT_EQ(p->mapAddPro.size(), 6u);
    EXPECT_EQ(fresh.GetTitleInfoByTitleOriname(""), nullptr);
    EXPECT_EQ(fresh.GetTitleInfoByTitleOriname("Nobody"), nullptr);
    EXPECT_FALSE(fresh.IsVisible());
    // This page is a local object outside the interface's set, so the test ends it explicitly.
    fresh.Destroy();
}

// The worn title is looked up in the catalogue and its attributes are added to the stored base
// values. Wanderer gives 100 HP (1000 to 1100); Hunter gives 20 attack (50 to 70) and 15 hit (90
// to 105). A name outside the catalogue adds nothing. The titles are worn here without being held.
TEST_F(TitlePageTest, TheTitleInUseAddsItsAttributesToTheFinalProperties)
{
    m_page->ReadTitleCsvData();
    m_main->SaveVarInt("PLAYER_HP", 1000);
    m_main->SaveVarInt("PLAYER_ATTACK", 50);
    m_main->SaveVarInt("PLAYER_HIT", 90);
    struct Case {
        const char* worn;
        uint32_t hp, attack, hit;
    } cases[] = {{"", 1000, 50, 90}, {"Wanderer", 1100, 50, 90}, {"Hunter", 1000, 70, 105}, {"Nobody", 1000, 50, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worn);
        Wear(c.worn);
        // The result is worked out from the base values again each time and does not build on the
        // previous one: after Wanderer's 1100 HP, Hunter must be back at 1000.
        m_main->UpdatePlayerFinalProperty();
        const tagPlayerFinalProperty& f = m_main->GetPlayerFinalProperty();
        EXPECT_EQ(f.hp, c.hp);
        EXPECT_EQ(f.attack, c.attack);
        EXPECT_EQ(f.hit, c.hit);
    }
}

// Held titles come before the others, and titletypepos sorts inside each group. B (1) and A (5)
// are held, D (0) and C (2) are not, which gives B, A, D, C even though D has the lowest position
// of all. E has type 2 and appears only on the other tab.
TEST_F(TitlePageTest, OwnedTitlesFirstEachGroupByPosition)
{
    SampleTablesOverride tables({{"title.csv", std::string(kTitleHead) +
                                                   "A,1,1,5,5,A,39811,0,0,\n"
                                                   "B,1,1,5,1,B,39811,0,0,\n"
                                                   "C,1,1,5,2,C,39811,0,0,\n"
                                                   "D,1,1,5,0,D,39811,0,0,\n"
                                                   "E,2,1,5,0,E,39811,0,0,\n"}});
    Hold("A");
    Hold("B");
    OpenPage();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"B", "A", "D", "C"}));
    EXPECT_EQ(m_page->GetSelectKey(), "B") << "the first entry";
    EXPECT_EQ(m_page->GetWornKey(), "");
    // A tab switch rebuilds the list from the catalogue.
    TapPage(90, 3);
    EXPECT_EQ(m_page->GetType(), 2);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"E"}));
}

// Type 1 also has an entry, X, so opening on type 2 can only come from the worn title. All six
// titles of that tab are held, which leaves them in plain position order and puts T4 at index 4.
TEST_F(TitlePageTest, WornTitleOpensItsTabScrolledToIt)
{
    std::string rows = kTitleHead;
    rows += "X,1,1,5,0,X,39811,0,0,\n";
    for (int i = 0; i < 6; ++i) {
        rows += "T" + std::to_string(i) + ",2,1,5," + std::to_string(i) + ",T" + std::to_string(i) + ",39811,0,0,\n";
    }
    SampleTablesOverride tables({{"title.csv", rows}});
    for (const char* t : {"T0", "T1", "T2", "T3", "T4", "T5"}) Hold(t);
    Wear("T4");
    OpenPage();
    EXPECT_EQ(m_page->GetType(), 2);
    EXPECT_EQ(m_page->GetWornKey(), "T4");
    EXPECT_EQ(m_page->GetSelectKey(), "T4");
    const float row = hud::Height(hud::Rect(m_page, 7));
    ASSERT_GT(row, 0.0f);
    // Each row takes its height plus a gap of 5, so four rows above T4 give an offset of four such
    // steps.
    EXPECT_FLOAT_EQ(m_page->GetOffset(), 4.0f * (row + 5.0f));

    // A drag moves the list and stays within its end.
    const RECTF area = hud::Rect(m_page, 6);
    PressAt(Cx(area), Cy(area));
    Tick(16);
    DragTo(Cx(area), Cy(area) + 150.0f);
    Tick(16);
    ReleaseAt(Cx(area), Cy(area) + 150.0f);
    Tick(16);
    // The furthest offset is the height of six rows with their gaps, less the visible area and
    // less the gap after the last row. Dragging towards a larger y raises the offset, and here it
    // is stopped at that limit.
    EXPECT_FLOAT_EQ(m_page->GetOffset(), 6.0f * (row + 5.0f) - hud::Height(area) - 5.0f);
}

// Three rows leave nothing to scroll, so even a drag of 200 must keep the offset at 0. None of the
// titles is held, so position alone orders them and index 1 is B.
TEST_F(TitlePageTest, ThreeTitlesNeverDragAndAPressSelectsARow)
{
    SampleTablesOverride tables({{"title.csv", std::string(kTitleHead) +
                                                   "A,1,1,5,0,A,39811,0,0,\n"
                                                   "B,1,1,5,1,B,39811,0,0,\n"
                                                   "C,1,1,5,2,C,39811,0,0,\n"}});
    OpenPage();
    const RECTF area = hud::Rect(m_page, 6);
    PressAt(Cx(area), Cy(area));
    Tick(16);
    DragTo(Cx(area), Cy(area) + 200.0f);
    Tick(16);
    ReleaseAt(Cx(area), Cy(area) + 200.0f);
    Tick(16);
    EXPECT_EQ(m_page->GetOffset(), 0.0f);

    // Pressing the second row without dragging selects it.
    const RECTF second = m_page->CalClipingRectWithIndex(1);
    PressAt(Cx(second), Cy(second));
    Tick(16);
    ReleaseAt(Cx(second), Cy(second));
    Tick(16);
    EXPECT_EQ(m_page->GetSelectKey(), "B");
}

// CalRectList fills the lines for one title and returns how many it used. Slayer's six attributes
// become four lines plus the ellipsis, five in all; Wanderer's single attribute gives one line and
// no ellipsis.
TEST_F(TitlePageTest, RowsShowFourAttributesAndAnEllipsis)
{
    m_page->ReadTitleCsvData();
    const CTitlePage::tagTitleInfo* slayer = m_page->GetTitleInfoByTitleOriname("Slayer");
    ASSERT_NE(slayer, nullptr);
    ASSERT_EQ(slayer->mapAddPro.size(), 6u);
    // Room for the fullest result: four attribute lines and the ellipsis.
    CTitlePage::tagRowLine lines[5];
    ASSERT_EQ(m_page->CalRectList(*slayer, 20.0f, lines), 5);
    EXPECT_STREQ(lines[4].pszName, "  ...");
    EXPECT_STREQ(lines[4].pszValue, "  ...");
    // With a font height of 20 the lines are 21 apart, so the fourth starts at 3 times 21, which
    // is 63. The ellipsis would start at 84 but is pulled up by 0.6 times 20, to 72.
    EXPECT_FLOAT_EQ(lines[3].fDown, 63.0f) << "one font height plus 1 apart";
    EXPECT_FLOAT_EQ(lines[4].fDown, 84.0f - 12.0f) << "0.6 font heights closer";
    const CTitlePage::tagTitleInfo* wanderer = m_page->GetTitleInfoByTitleOriname("Wanderer");
    ASSERT_NE(wanderer, nullptr);
    EXPECT_EQ(m_page->CalRectList(*wanderer, 20.0f, lines), 1);
}

// A long description ends before the attribute column, which rises to its
// line when a title has four attributes; a short one keeps its size.
TEST_F(TitlePageTest, DescriptionsEndBeforeTheAttributeColumn)
{
    vx::ui::TypeFont* font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    ASSERT_NE(font, nullptr);
    // The room for a description is the distance between the left edges of controls 11 and 12, not
    // the width of control 11.
    const float fRoom = hud::Rect(m_page, 12).left - hud::Rect(m_page, 11).left;
    for (const char* desc : {"斩杀千敌者（限时）", "斩杀千敌者斩杀千敌者斩杀千敌者（限时）"}) {
        SCOPED_TRACE(desc);
        // GetRichTextWidth measures the unscaled text, so it has to be multiplied by the scale
        // before it is compared with the room.
        EXPECT_LT(font->GetRichTextWidth(desc) * m_page->DescScale(desc), fRoom);
    }
    EXPECT_FLOAT_EQ(m_page->DescScale("旅人"), 1.0f);
}

// The line depends on ownership, lifetime and time left. 90061 seconds are 1 day, 1 hour, 1 minute
// and 1 second, shown with days; 3723 are 1 hour, 2 minutes and 3 seconds, shown without them. An
// owned title whose time has run out gets the same text as a permanent one. Only the timed title
// that is not owned changes colour.
TEST_F(TitlePageTest, ValidityLineByOwnershipAndTimeLeft)
{
    const uint32_t now = 1700100000u;
    // The time left is measured against the service time, so this must be set before
    // FreshTitleTime or the exact seconds would not match.
    m_pManager->FreshServiceTime(now);
    struct Case {
        const char* name;
        uint8_t owned;
        uint32_t life;
        uint32_t left;  // seconds of life left when owned and timed
        std::string want;
        uint32_t colour;
    } cases[] = {
        {"permanent", 1, 0, 0, Text(30785), 0xFF4AD9DBu},
        {"a day and more", 1, 200000, 90061, Formatted(30786, 1, 1, 1, 1), 0xFF4AD9DBu},
        {"under a day", 1, 200000, 3723, Formatted(30787, 1, 2, 3), 0xFF4AD9DBu},
        {"over", 1, 200000, 0, Text(30785), 0xFF4AD9DBu},
        {"not owned, permanent", 0, 0, 0, Text(30785), 0xFF4AD9DBu},
        {"not owned, timed", 0, 200000, 0, Text(30788), 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTitlePage::tagTitleInfo t;
        t.strKey = "Slayer";
        t.byOwned = c.owned;
        t.dwLiveTime = c.life;
        // Works back from the wanted time left to the gain time. With a life of 200000 and 90061
        // left, the title was gained 109939 seconds before now.
        t.dwGainTime = c.life ? now - (c.life - c.left) : now;
        m_page->FreshTitleTime(t);
        EXPECT_EQ(m_page->GetTimeText(), c.want);
        EXPECT_EQ(m_page->GetTimeColor(), c.colour);
    }
}

// Both buttons send the same message about the selected title; only the number after the name
// differs, 2 for take-off and 1 for wear. The page keeps its worn title until an answer arrives,
// so a request alone must not change what it shows.
TEST_F(TitlePageTest, WearAndTakeOffGoThroughTheRelay)
{
    Hold("Hunter");
    Hold("Wanderer");
    Wear("Wanderer");
    OpenPage();
    EXPECT_EQ(m_page->GetSelectKey(), "Wanderer");
    // The worn title shows take-off only.
    EXPECT_TRUE(m_page->GetControl(23)->IsVisible());
    EXPECT_FALSE(m_page->GetControl(21)->IsVisible());
    ForgetSent();
    TapPage(90, 23);
    std::vector<std::string> sent = SentOf(50);
    ASSERT_EQ(sent.size(), 1u);
    // The name starts at byte 20, the action is at 14 + 134 = 148 and a last number at 152, which
    // ends the message at 156. That leaves 128 bytes for the name with its terminator.
    ASSERT_EQ(sent[0].size(), 156u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][14]), 1);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][15]), 143);
    // The explicit length of 9 keeps the closing zero byte in the comparison, so the name's
    // terminator is checked too.
    EXPECT_EQ(sent[0].substr(20, 9), std::string("Wanderer\0", 9));
    EXPECT_EQ(LE32(sent[0], 14 + 134), 2u) << "take off";

    // Select Hunter (the first row: held titles by position) and wear it.
    const RECTF row = m_page->CalClipingRectWithIndex(0);
    PressAt(Cx(row), Cy(row));
    Tick(16);
    ReleaseAt(Cx(row), Cy(row));
    Tick(16);
    // The wear button acts on the selection, so the test stops here if the press did not pick
    // Hunter.
    ASSERT_EQ(m_page->GetSelectKey(), "Hunter");
    // Drops the take-off request, so the count of one below covers the wear request alone.
    ForgetSent();
    TapPage(90, 21);
    sent = SentOf(50);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(20, 7), std::string("Hunter\0", 7));
    EXPECT_EQ(LE32(sent[0], 14 + 134), 1u) << "wear";
    EXPECT_EQ(LE32(sent[0], 14 + 138), 0u);
    EXPECT_EQ(m_page->GetWornKey(), "Wanderer") << "nothing changes before the answer";
}

TEST_F(TitlePageTest, UnheldOrOverlongTitlesSendNothing)
{
    // At 130 characters the key is three over the longest name a record can hold.
    const std::string longKey(130, 'k');
    SampleTablesOverride tables({{"title.csv", std::string(kTitleHead) + "L,1,1,5,0," + longKey +
                                                   ",39811,0,0,\nG,1,1,5,1,G,39811,0,0,\n"}});
    OpenPage();
    // The over-long key leads the list; the role cannot hold it (its record
    // name has 127 bytes) and no request may carry it.
    ASSERT_EQ(m_page->GetSelectKey(), longKey);
    ForgetSent();
    TapPage(90, 21);
    EXPECT_TRUE(SentOf(50).empty());
    TapPage(90, 23);
    EXPECT_TRUE(SentOf(50).empty()) << "no worn title";
}

// ---- Achievements ----

const char kAchHead[] = "achievements\nKEY,achid,hidetype,iconid,imagesetid,dcripid,achnameid,achpoint,showtype,tarvalue1,money,gold\n";

// Fixture for the achievement pages. States and progress belong to the role, so its map is emptied
// on both sides of each test; entries without a record then count as incomplete.
class AchievementPageTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        m_page = m_pInterface->GetAchievementPage();
        m_page->Close();
        m_main->GetAchMap().clear();
    }
    void TearDown() override
    {
        m_page->Close();
        m_main->GetAchMap().clear();
        ItemsPageTest::TearDown();
    }
    // Gives the role one achievement record. State 1 is incomplete and 2 complete; reward 1 means
    // already taken, so state 2 with reward 0 is a claimable entry. The progress goes into step 1,
    // where the page reads it. The tests record before opening the page and change an open page
    // through SetAchievementData.
    void Record(int id, int state, int reward, int progress = 0)
    {
        stAchieveInfo info;
        info.achid = id;
        info.state = static_cast<uint8_t>(state);
        info.nreward = reward;
        info.steps[1] = stAchStep{1, progress, false};
        m_main->AddAchievement(&info);
    }
    // A focus of -1 names no entry; any wanted entry is passed by its id, not by its row.
    void OpenPage(int chapter, int startRow = 0, int focus = -1)
    {
        m_page->Open(false, chapter, startRow, focus, nullptr);
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }
    // ChapterEntry returns null past the last row, which ends the loop, so the chapter's size need
    // not be known.
    std::vector<int> ChapterIds() const
    {
        std::vector<int> out;
        for (int r = 0; const CAchievementPage::ACHIMENTINFORMATION* e = m_page->ChapterEntry(r); ++r) {
            out.push_back(e->nID);
        }
        return out;
    }
    // One full drag with a frame after the press, the move and the release, so that the page
    // handles them one at a time. A positive dy raises the list's offset, a negative one lowers
    // it.
    void Drag(float dy)
    {
        const RECTF area = hud::Rect(m_page, 1010);
        PressAt(Cx(area) - 200.0f, Cy(area));
        Tick(16);
        DragTo(Cx(area) - 200.0f, Cy(area) + dy);
        Tick(16);
        ReleaseAt(Cx(area) - 200.0f, Cy(area) + dy);
        Tick(16);
    }

    CAchievementPage* m_page = nullptr;
};

// Rows are 120 high and four fit in view: 7 entries leave 3 times 120 = 360 to scroll, 9 leave 5
// times 120 = 600, and 3 leave nothing. Control 1008 shows when the chapter can scroll, control
// 1007 when it cannot.
TEST_F(AchievementPageTest, ChapterSizesSetTheBarAndTheDrag)
{
    // The sample chapters hold 3, 7 and 9 entries.
    struct Case {
        int chapter;
        int entries;
        bool bar;
        float maxOffset;
    } cases[] = {{0, 3, false, 0.0f}, {1, 7, true, 360.0f}, {2, 9, true, 600.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        m_page->Close();
        OpenPage(c.chapter);
        EXPECT_EQ(m_page->GetChapterCount(c.chapter), c.entries);
        EXPECT_EQ(m_page->GetControl(1008)->IsVisible(), c.bar);
        EXPECT_EQ(m_page->GetControl(1007)->IsVisible(), !c.bar);
        // Three drags of 250 add up to 750, past the longest limit of 600; two would reach only
        // 500.
        Drag(250.0f);
        Tick(16);
        Drag(250.0f);
        Tick(16);
        Drag(250.0f);
        EXPECT_FLOAT_EQ(m_page->GetOffset(), c.maxOffset) << "dragged to the end";
        Drag(-250.0f);
        Drag(-250.0f);
        Drag(-250.0f);
        EXPECT_FLOAT_EQ(m_page->GetOffset(), 0.0f);
    }
}

// The start row is held to the last one that still fills the view: nine entries less four visible
// give row 5, so both 6 and 9 end there. A focus entry is moved to the front instead, and the
// start row then becomes 0, whatever was asked for.
TEST_F(AchievementPageTest, StartRowsAndTheFocusEntry)
{
    struct Case {
        int start;
        int focus;
        int wantRow;
        int wantFirst;
    } cases[] = {{6, -1, 5, 31}, {9, -1, 5, 31}, {0, -1, 0, 31}, {3, 37, 0, 37}};
    for (const Case& c : cases) {
        // Folds both inputs into one label: start 3 with focus 37 reads 337, start 6 without a
        // focus reads 599.
        SCOPED_TRACE(c.start * 100 + c.focus);
        m_page->Close();
        OpenPage(2, c.start, c.focus);
        EXPECT_EQ(m_page->GetStartRow(), c.wantRow);
        EXPECT_FLOAT_EQ(m_page->GetOffset(), c.wantRow * 120.0f) << "no row -1 even for a moment";
        EXPECT_EQ(ChapterIds().front(), c.wantFirst);
    }
}

// 32 and 36 are complete and not yet taken, so they lead. 34 and the entries without a record
// follow as incomplete, and 31 goes last because its reward is taken. Inside each group the ids
// ascend.
TEST_F(AchievementPageTest, ClaimableThenIncompleteThenTakenEachById)
{
    Record(36, 2, 0);
    Record(32, 2, 0);
    Record(31, 2, 1);
    Record(34, 1, 0, 5);
    OpenPage(2);
    EXPECT_EQ(ChapterIds(), (std::vector<int>{32, 36, 33, 34, 35, 37, 38, 39, 31}));
    EXPECT_EQ(m_page->IsChapterHaveCanFinish(2), 1);
    EXPECT_EQ(m_page->IsChapterHaveCanFinish(1), 0);
    const CAchievementPage::ACHIMENTINFORMATION* e = m_page->ChapterEntry(3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->nProgress, 5);
    // Updates change entries in place; the order stays.
    m_page->SetAchievementData(34, 2, 0, -4);
    // Entry 34 is claimable now but stays in row 3, since an update does not sort the list again.
    EXPECT_EQ(m_page->ChapterEntry(3)->nState, 2);
    EXPECT_EQ(m_page->ChapterEntry(3)->nProgress, 0) << "a negative progress becomes 0";
    // Neither 12 nor -1 is an id of the open chapter, so these updates must not add a row to it.
    m_page->SetAchievementData(12, 2, 0, 1);
    m_page->SetAchievementData(-1, 2, 0, 1);
    EXPECT_EQ(ChapterIds().size(), 9u);
}

// The last two columns are money and gold. Money wins when both are set: 52 has 120 and 50 and
// pays 120 as kind 0. Gold counts only without money, as in 51, which is kind 1 with 50. With
// neither, the entry is kind 0 with an amount of 0.
TEST_F(AchievementPageTest, RewardKindsFromMoneyAndGold)
{
    SampleTablesOverride tables({{"achiment.csv", std::string(kAchHead) +
                                                      "1,51,0,189,0,196626,196607,10,0,10,0,50\n"
                                                      "2,52,0,189,0,196626,196607,10,0,10,120,50\n"
                                                      "3,53,0,189,0,196626,196607,10,0,10,0,0\n"}});
    OpenPage(0);
    struct Case {
        int id;
        int kind;
        uint32_t amount;
    } cases[] = {{51, 1, 50}, {52, 0, 120}, {53, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CAchievementPage::ACHIMENTINFORMATION* e = nullptr;
        for (const auto& x : m_page->GetList()) {
            if (x.nID == c.id) e = &x;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->nRewardKind, c.kind);
        EXPECT_EQ(e->dwReward, c.amount);
    }
    EXPECT_EQ(Text(10264), "元宝") << "gold's name";
}

TEST_F(AchievementPageTest, AClaimWaitsForTheServer)
{
    Record(35, 2, 0, 20);
    Record(33, 1, 0, 3);
    OpenPage(2);
    ASSERT_EQ(ChapterIds().front(), 35);
    // An incomplete entry's button only clicks.
    ForgetSent();
    // Only 35 is claimable, so it takes row 0 and the incomplete entries follow by id. Row 1 is
    // therefore 31, which has no record at all.
    const RECTF incomplete = m_page->RewardRect(1);
    PressAt(Cx(incomplete), Cy(incomplete));
    Tick(16);
    ReleaseAt(Cx(incomplete), Cy(incomplete));
    Tick(16);
    EXPECT_FALSE(SentText("s_rewardAchievement"));

    const RECTF claim = m_page->RewardRect(0);
    PressAt(Cx(claim), Cy(claim));
    Tick(16);
    // The press only remembers which entry was hit; the claim is checked after the release.
    EXPECT_EQ(m_page->GetPressedID(), 35);
    ReleaseAt(Cx(claim), Cy(claim));
    Tick(16);
    EXPECT_TRUE(SentText("s_rewardAchievement"));
    EXPECT_EQ(m_page->ChapterEntry(0)->byRewardTaken, 0) << "unchanged until the update";
}

// The finger is still moving when it lifts: the last frame before the release adds 2 to the 40
// already dragged. That leaves glide steps to run, and the list moves on without further input.
TEST_F(AchievementPageTest, AReleaseFarAwayWithAStepGlides)
{
    OpenPage(2);
    const RECTF area = hud::Rect(m_page, 1010);
    const float x = Cx(area) - 200.0f;
    PressAt(x, Cy(area));
    Tick(16);
    DragTo(x, Cy(area) + 40.0f);
    Tick(16);
    DragTo(x, Cy(area) + 42.0f);
    Tick(16);
    ReleaseAt(x, Cy(area) + 42.0f);
    Tick(16);
    EXPECT_GE(m_page->GetGlideSteps(), 88);
    EXPECT_LE(m_page->GetGlideSteps(), 90);
    const float before = m_page->GetOffset();
    Tick(16);
    // No event is sent between the two readings, so only the glide can have raised the offset.
    EXPECT_GT(m_page->GetOffset(), before);
}

// Opening by id fills the popup's fields from the catalogue, including the chapter that entry 35
// belongs to. RenderPic returns 1 while the popup is up and 0 once it is over: after 2400 ms it
// still shows, after 2600 ms the limit of 2500 has passed.
TEST_F(AchievementPageTest, PopupShowsTheRowForTwoAndAHalfSeconds)
{
    CAchievementGuidePage* popup = m_pInterface->GetAchievementGuidePage();
    EXPECT_EQ(popup->Open(35, false), 1);
    EXPECT_EQ(popup->m_nIcon, 189);
    EXPECT_EQ(popup->m_nNameID, 196622);
    EXPECT_EQ(popup->m_dwPoints, 30u);
    EXPECT_EQ(popup->m_nChapter, 2);
    EXPECT_EQ(popup->RenderPic(), 1);
    Tick(2400);
    EXPECT_EQ(popup->RenderPic(), 1);
    Tick(200);
    EXPECT_EQ(popup->RenderPic(), 0);
}

}  // namespace
