// The union list and the union founding page as a player meets them: the
// list arrives as the server's union list (1/151) through the game core's
// handler, buttons are tapped through SDL, message boxes answered by their
// buttons, and requests reach the loopback peer. Tables of known values stand
// in for the sample ones.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "interface/items/ShopPageTest.h"
#include "game/GameManager.h"
#include "interface/social/CreateGameUnionPage.h"
#include "interface/social/GameUnionListPage.h"
#include "platform/CCRandom.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxEditBox.h"

namespace {

// Filled by position, and rank comes after createTime: {12, 80, 5, 3, 1, 2, "Strong", 900} is
// union 12 with power 80, 5 members, level 3, creation time 1 and rank 2, asking for 900 power to
// join. The last two fields have defaults so that most lists can omit them.
struct ListedUnion {
    uint32_t id;
    uint32_t power, members, level, createTime, rank;
    std::string name;
    uint32_t joinPower = 0;
    uint32_t hall = 1;
};

MsgBytes UnionListMsg(const std::vector<ListedUnion>& unions)
{
    // A 10-byte head with the count at 6, then one 708-byte record for each union: nine make 10 +
    // 6372 = 6382 bytes. The offsets do not follow the order of the struct's fields.
    MsgBytes m(151, 10);
    m.i32(6, static_cast<int32_t>(unions.size()));
    for (const ListedUnion& u : unions) {
        MsgBytes r(0, 708);
        r.u32(0, u.id).u32(4, u.power).u32(8, u.members).text(12, u.name).text(140, "notice of " + u.name);
        r.u32(652, u.joinPower).u32(656, 1).u32(660, u.createTime).u32(664, u.rank).u32(668, u.level);
        r.u32(672, u.hall).text(676, "first");
        m.append(r.b);
    }
    return m;
}

// Nine unions of ranks 1-9, ids 101-109.
std::vector<ListedUnion> NineUnions()
{
    std::vector<ListedUnion> v;
    for (uint32_t i = 0; i < 9; ++i) {
        // Power falls and creation time rises along with the rank, so the different ways of
        // ordering agree: U1 has power 900 and time 1000, U9 has 892 and 1008.
        v.push_back({101 + i, 900 - i, 5, 3, 1000 + i, i + 1, "U" + std::to_string(i + 1)});
    }
    return v;
}

// Founding asks for level 25, power 100 and 5000 money; joining asks for level 20. The expected
// texts and limits in the tests come from this row.
const char* const kUnionLev =
    "union founding\nID,create_level,create_power,create_money,join_level_limit\n1,25,100,5000,20\n";
// effectd_param1 is the member maximum the list shows: 20 for a hall of level 1, 30 for level 2.
const char* const kHalls = "halls\nID,effectd_param1,effectd_param2,effectd_param3,effectd_param4\n1,20,2,1,3\n2,30,3,2,4\n";

// Runs the list page and the founding page on tables of its own. Tests open a page, feed the list,
// tap, then read the box, the prompts or the sent commands. Both pages outlive a test, so what a
// test changes in them has to be put back.
class UnionPagesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // Held by pointer so that TearDown can drop the override at a chosen moment: after the
        // pages are closed and before the base teardown.
        m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{
            {"unionlev.csv", kUnionLev}, {"unionbuildingupgrade.csv", kHalls}}));
        m_list = m_pInterface->GetGameUnionListPage();
        m_create = m_pInterface->GetCreateGameUnionPage();
        m_list->Close();
        m_create->Close();
        // Meets each founding condition with room to spare, so a test that wants a refusal lowers
        // just one value.
        m_main->SetLevel(30);
        m_main->SaveVarInt("PLAYER_POWER", 500);
        m_main->SetMoney(8000, false);
        m_pManager->SetBlackBack(false);
        ForgetSent();
        ForgetPrompts();
    }
    void TearDown() override
    {
        m_list->Close();
        m_create->Close();
        m_pManager->SetBlackBack(false);
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    void Feed(const MsgBytes& m)
    {
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    void OpenList(const std::vector<ListedUnion>& unions)
    {
        // The list is opened before the reply is fed, as in play, and the frame lets the page show
        // it before a test taps or reads.
        m_list->Open();
        Feed(UnionListMsg(unions));
        Tick(16);
    }
    std::string PageText() { return ControlText(m_list, 4301); }
    std::string RowName(int i)
    {
        const CGameUnionListPage::tagUnionDetelInfo* p = m_list->RowUnion(i);
        // A row past the last union has no record and gives an empty name.
        return p ? p->name : "";
    }
    // A hidden box counts as saying nothing, so text left from an earlier question cannot satisfy
    // a check.
    bool BoxSays(int nTextID) { return m_box->IsVisible() && m_box->m_strText.find(Text(nTextID)) != std::string::npos; }
    // Null when the control is not an edit box; the callers use the result unchecked.
    vx::ui::EditBox* NameBox() { return dynamic_cast<vx::ui::EditBox*>(m_create->GetControl(4002)); }

    std::unique_ptr<SampleTablesOverride> m_tables;
    CGameUnionListPage* m_list = nullptr;
    CCreateGameUnionPage* m_create = nullptr;
};

// ---- The list ----

TEST_F(UnionPagesTest, NineUnionsTurnOverTwoPagesAndNoFurther)
{
    m_list->Open();
    const std::vector<std::string> ask = SentOf(151);
    ASSERT_EQ(1u, ask.size());
    EXPECT_EQ(10u, ask[0].size());
    EXPECT_FALSE(Shown(m_list, 4300)) << "hidden until a list arrives";
    Feed(UnionListMsg(NineUnions()));
    Tick(16);
    EXPECT_EQ("1/2", PageText());
    EXPECT_TRUE(Shown(m_list, 4300) && Shown(m_list, 4301) && Shown(m_list, 4302));
    EXPECT_EQ("U1", RowName(0));
    EXPECT_EQ("U8", RowName(7));
    EXPECT_EQ(101u, m_list->m_dwSelectUnion) << "the lowest rank is selected";
    EXPECT_EQ("U1", ControlText(m_list, 5000));
    EXPECT_EQ("notice of U1", ControlText(m_list, 5221));

    TapPage(91, 4300);
    EXPECT_EQ("1/2", PageText()) << "no page before the first";
    TapPage(91, 4302);
    EXPECT_EQ("2/2", PageText());
    EXPECT_EQ("U9", RowName(0)) << "the ninth alone";
    EXPECT_EQ("", RowName(1));
    TapPage(91, 4302);
    EXPECT_EQ("2/2", PageText()) << "no page after the last";

    // Page 2 holds one union, so its second row is empty and the selection made on page 1 stays.
    TapPage(91, 4201);
    EXPECT_EQ(101u, m_list->m_dwSelectUnion) << "a row past the last union selects nothing";
    // The row is counted from the page's start: row 0 of page 2 is the ninth union, id 109.
    TapPage(91, 4200);
    EXPECT_EQ(109u, m_list->m_dwSelectUnion);
    EXPECT_EQ("U9", ControlText(m_list, 5000));
    EXPECT_EQ("3", ControlText(m_list, 5201));
}

TEST_F(UnionPagesTest, TiesFallToCreationTimeThenTheGreaterNameAndTiedRanksKeepBothUnions)
{
    struct Case {
        const char* what;
        ListedUnion a, b;
        std::string kept;  // of two records of one union and rank, the one sorted last stays
    };
    // Both records share id 7 and rank 1, so they take the same key and the one sorted later
    // overwrites the other. In "older first" Birch (time 100) sorts before Alder (300), so Alder
    // is kept. The members and level cases give the creation times the other way round, so time
    // alone would keep the wrong one.
    const Case cases[] = {
        {"older first", {7, 50, 5, 2, 300, 1, "Alder"}, {7, 50, 5, 2, 100, 1, "Birch"}, "Alder"},
        {"same time: the greater name first", {7, 50, 5, 2, 100, 1, "Cedar"}, {7, 50, 5, 2, 100, 1, "Alder"}, "Alder"},
        {"more power first", {7, 60, 5, 2, 100, 1, "Cedar"}, {7, 50, 5, 2, 300, 1, "Alder"}, "Alder"},
        {"more members first", {7, 50, 6, 2, 300, 1, "Alder"}, {7, 50, 5, 2, 100, 1, "Cedar"}, "Cedar"},
        {"higher level first", {7, 50, 5, 1, 100, 1, "Alder"}, {7, 50, 5, 2, 300, 1, "Cedar"}, "Alder"},
    };
    for (const Case& c : cases) {
        OpenList({c.a, c.b});
        ASSERT_EQ(1u, m_list->m_mapUnion.size()) << c.what;
        EXPECT_EQ(c.kept, m_list->m_mapUnion.begin()->second.name) << c.what;
        m_list->Close();
    }
    // Two unions of one rank both keep their row, keyed by rank and id.
    OpenList({{8, 50, 5, 2, 100, 1, "Alder"}, {9, 50, 5, 2, 100, 1, "Birch"}, {10, 40, 5, 2, 100, 2, "Cedar"}});
    // Rows follow the key, rank and then id, so union 8 stands before 9. By the tie rule of names
    // Birch would come first; that sorting decides only which of two equal keys stays.
    EXPECT_EQ("Alder", RowName(0));
    EXPECT_EQ("Birch", RowName(1));
    EXPECT_EQ("Cedar", RowName(2));
    EXPECT_EQ("1/1", PageText());
}

TEST_F(UnionPagesTest, AnEmptyListKeepsWhatIsShown)
{
    OpenList(NineUnions());
    TapPage(91, 4302);
    TapPage(91, 4200);
    // A list of no unions is ignored while one is shown: the rows, the page and the selection all
    // stay.
    Feed(UnionListMsg({}));
    Tick(16);
    EXPECT_EQ(9u, m_list->m_mapUnion.size());
    EXPECT_EQ("2/2", PageText());
    EXPECT_EQ(109u, m_list->m_dwSelectUnion);
    m_list->Close();
    // After Close the old list is gone, so the empty reply now finds nothing to keep and the page
    // buttons stay hidden.
    OpenList({});
    EXPECT_FALSE(Shown(m_list, 4300) || Shown(m_list, 4301) || Shown(m_list, 4302));
    EXPECT_EQ("", ControlText(m_list, 5000));
}

TEST_F(UnionPagesTest, JoinChecksLevelPowerAndRoomBeforeAsking)
{
    // One union for each outcome: Full has 20 of 20 members, Strong asks 900 power of a player
    // with 500, Open has 19 members and asks exactly 500, and Big hall has 20 members but room for
    // 30.
    std::vector<ListedUnion> unions = {{11, 90, 20, 3, 1, 1, "Full"}, {12, 80, 5, 3, 1, 2, "Strong", 900},
                                       {13, 70, 19, 3, 1, 3, "Open", 500}, {14, 60, 20, 3, 1, 4, "Big hall", 0, 2}};
    OpenList(unions);
    EXPECT_EQ("20/20", m_list->RowUnion(0)->memberText);
    EXPECT_EQ("20/30", m_list->RowUnion(3)->memberText) << "the hall level's maximum";
    struct Case {
        int row;
        int level;
        int box;      // text of the box, 0 none
        bool prompt;  // the level toast
    };
    const Case cases[] = {{0, 30, 30542, false}, {1, 30, 30541, false}, {2, 19, 0, true}, {2, 30, 30601, false},
                          {3, 30, 30601, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A box left from the round before would be taken for this round's answer.
        m_box->Close();
        ForgetPrompts();
        m_main->SetLevel(c.level);
        TapPage(91, 4200 + static_cast<unsigned int>(c.row));
        TapPage(91, 7000);
        EXPECT_EQ(c.box != 0, m_box->IsVisible());
        if (c.box) {
            EXPECT_TRUE(BoxSays(c.box));
            EXPECT_EQ(c.box == 30601 ? EMSG_YESNO : EMSG_OK, m_box->GetType());
        }
        // The 20 in the toast is join_level_limit; level 19 misses it by one.
        EXPECT_EQ(c.prompt, Prompted(Formatted(39800, 20)));
        EXPECT_TRUE(SentOf(152).empty());
    }

    // Yes sends the 14-byte join request and closes the list.
    m_box->Close();
    // The last round left the player at level 30, so Open can be joined again.
    TapPage(91, 4202);
    TapPage(91, 7000);
    ASSERT_TRUE(BoxSays(30601));
    TapPage(10, 1002);
    const std::vector<std::string> join = SentOf(152);
    ASSERT_EQ(1u, join.size());
    EXPECT_EQ(14u, join[0].size());
    EXPECT_EQ(13u, LE32(join[0], 6));
    EXPECT_EQ(m_main->GetID(), LE32(join[0], 10));
    EXPECT_FALSE(m_list->IsVisible());
}

TEST_F(UnionPagesTest, NothingSelectedOrABlackBackgroundSendsNothing)
{
    OpenList({});
    TapPage(91, 7000);
    EXPECT_TRUE(Prompted(30543));
    EXPECT_FALSE(m_box->IsVisible());

    OpenList({{11, 90, 5, 3, 1, 1, "Open"}});
    m_pManager->SetBlackBack(true);
    // With level 30, power 500 and this money founding would be granted, so only the black
    // background keeps the second button silent.
    m_main->SetMoney(90000, false);
    TapPage(91, 7000);
    TapPage(91, 7001);
    EXPECT_FALSE(m_box->IsVisible()) << "the buttons only click";
    EXPECT_FALSE(m_create->IsVisible());
    EXPECT_TRUE(m_list->IsVisible());
}

TEST_F(UnionPagesTest, FoundingConditionsListEachVerdictOrOpenTheFoundingPage)
{
    OpenList({});
    m_main->SetLevel(30);
    m_main->SaveVarInt("PLAYER_POWER", 50);
    m_main->SetMoney(8000, false);
    TapPage(91, 7001);
    ASSERT_TRUE(BoxSays(30544));
    const std::string& t = m_box->m_strText;
    // The box lists a line for each condition, with its verdict behind it: 30548 for one that is
    // met, 30549 for one that is not. Only power, 50 against 100, fails here.
    EXPECT_NE(std::string::npos, t.find(Formatted(30545, 25) + Text(30548))) << t;
    EXPECT_NE(std::string::npos, t.find(Formatted(30546, 100) + Text(30549))) << t;
    EXPECT_NE(std::string::npos, t.find(Formatted(30547, "5,000") + Text(30548))) << t;
    EXPECT_FALSE(m_create->IsVisible());

    m_box->Close();
    // Exactly the required power is enough.
    m_main->SaveVarInt("PLAYER_POWER", 100);
    TapPage(91, 7001);
    EXPECT_FALSE(m_box->IsVisible());
    EXPECT_FALSE(m_list->IsVisible());
    EXPECT_TRUE(m_create->IsVisible());
}

// ---- Founding ----

TEST_F(UnionPagesTest, NamesAreMeasuredByWidthAndRefusedWholeNeverCut)
{
    m_main->SaveVarInt("PLAYER_POWER", 100);
    m_create->Open();
    struct Case {
        const char* what;
        std::string name;
        int refusal;  // 0: the confirmation asks
    };
    // The limit is 8 units, with a CJK character counting two and a Latin letter one: four CJK
    // make 8 and pass, five make 10 and are refused. Spaces alone count as no name, but a space
    // before a letter is allowed.
    const Case cases[] = {
        {"four CJK", "铁血盟会", 0},
        {"five CJK", "铁血盟会团", 30550},
        {"eight Latin", "Oakhalls", 0},
        {"nine Latin", "Oakhallss", 30550},
        {"three spaces", "   ", 30551},
        {"empty", "", 30551},
        {"a space and a letter", " a", 0},
        {"a banned word", "黑帮", 30552},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_box->Close();
        NameBox()->Clear();
        NameBox()->InsertText(c.name.c_str());
        TapPage(92, 7000);
        ASSERT_TRUE(m_box->IsVisible());
        EXPECT_EQ(c.refusal ? EMSG_OK : EMSG_YESNO, m_box->GetType());
        const std::string want = c.refusal ? Text(c.refusal) : Formatted(30554, "5,000");
        EXPECT_NE(std::string::npos, m_box->m_strText.find(want))
            << m_box->m_strText;
    }
    // A wide limit lets a long name pass the width check (only 32 units are
    // measured), but a name the 128-byte field cannot hold is refused.
    m_create->m_nNameLenLimit = 200;
    m_box->Close();
    NameBox()->Clear();
    // The name field has 128 bytes, so 130 letters do not fit even before a closing zero.
    NameBox()->InsertText(std::string(130, 'x').c_str());
    TapPage(92, 7000);
    EXPECT_TRUE(BoxSays(30550));
    // Called directly to show that sending refuses such a name by itself, without the button's
    // check in front of it.
    m_create->SendFoundCommand();
    EXPECT_TRUE(SentOf(150).empty()) << "never sent cut";
    // The page outlives this test, so the usual limit is put back.
    m_create->m_nNameLenLimit = 8;
    EXPECT_TRUE(SentOf(150).empty()) << "nothing before the confirmation";
}

TEST_F(UnionPagesTest, TwentyFiveBadgesPageByTenAndOpenFramesTheSeededBadge)
{
    ASSERT_EQ(25u, m_create->m_mapBadge.size());
    EXPECT_EQ(3u, m_create->m_nPageCount);
    EXPECT_TRUE(Shown(m_create, 7001) && Shown(m_create, 7002) && Shown(m_create, 7003));
    // Seeding twice with the same value makes Open draw the number just drawn here, so the
    // expected badge is known without fixing it in the test.
    cc::random::Seed(7);
    const int r = vx::math::MathRandNumber(1, 25);
    cc::random::Seed(7);
    m_create->Open();
    EXPECT_EQ(r, m_create->m_nSelectBadge) << "badge ids run 1-25";
    // Ten badges a page, rounded up: badge 10 is on page 1, badge 11 on page 2 and badge 25 on
    // page 3.
    EXPECT_EQ(static_cast<uint32_t>((r + 9) / 10), m_create->m_nCurPage);
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%d/3", (r + 9) / 10);
    EXPECT_EQ(sz, ControlText(m_create, 7002));
    Tick(16);
    // The selected cell's frame (white to yellow, 4 units of the 8 it is
    // grown by) lies around its cell; the other cells have none.
    const int at = (r - 1) % 10;
    for (int i = 0; i < 10; ++i) {
        const RECTF rc = hud::Rect(m_create, 5100 + static_cast<unsigned int>(i));
        // The strip above the cell (design y up): from its top edge to the
        // top grown by 8.
        int bright = 0;
        for (const Rgba& p : ReadDesignRect(rc.left, rc.bottom - 1.0f, rc.right, rc.bottom + 9.0f)) {
            // Blue is left out of the test because the frame runs from white to yellow, which
            // differ only in blue.
            bright += p.r > 200 && p.g > 200 ? 1 : 0;
        }
        if (i == at) {
            EXPECT_GT(bright, 100) << "cell " << i;
        } else {
            EXPECT_LT(bright, 10) << "cell " << i;
        }
    }
    // A tapped cell names its badge.
    TapPage(92, 5100 + static_cast<unsigned int>((at + 1) % 10));
    // Turns page and cell into a badge id: page 3, cell 4 gives 25, the last. Cell 5 would give
    // 26, which does not exist, so that tap leaves the seeded badge selected.
    const int64_t want = static_cast<int64_t>((m_create->m_nCurPage - 1) * 10 + (at + 1) % 10 + 1);
    EXPECT_EQ(want <= 25 ? want : r, m_create->m_nSelectBadge);
    // The last page's five badges fill five cells; the rest are hidden, not blank buttons.
    while (m_create->m_nCurPage < 3) {
        TapPage(92, 7003);
    }
    for (unsigned int i = 0; i < 10; ++i) {
        EXPECT_EQ(i < 5, Shown(m_create, 5100 + i)) << "cell " << i << " of the last page";
    }
    // Going back to a full page has to show again the five cells that the last page hid.
    TapPage(92, 7001);
    for (unsigned int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Shown(m_create, 5100 + i)) << "cell " << i << " of a full page";
    }
}

TEST_F(UnionPagesTest, YesSendsTheFoundCommandWithTheSelectedBadge)
{
    m_main->SaveVarInt("PLAYER_POWER", 100);
    m_create->Open();
    // Open picks a random badge and so a random page. The third cell is filled on all three, even
    // on the last with its five badges, so this tap always selects one.
    TapPage(92, 5102);
    const int64_t badge = m_create->m_nSelectBadge;
    NameBox()->Clear();
    NameBox()->InsertText("Oakhall");
    TapPage(92, 7000);
    ASSERT_TRUE(m_box->IsVisible());
    TapPage(10, 1002);
    const std::vector<std::string> sent = SentOf(150);
    ASSERT_EQ(1u, sent.size());
    // Six bytes of head, the 128-byte name and the 4-byte badge at 134.
    EXPECT_EQ(138u, sent[0].size());
    EXPECT_EQ("Oakhall", std::string(sent[0].c_str() + 6));
    EXPECT_EQ(static_cast<uint32_t>(badge), LE32(sent[0], 134));
    EXPECT_FALSE(m_create->IsVisible());

    // Back opens the list again.
    m_create->Open();
    TapPage(92, 1000);
    EXPECT_FALSE(m_create->IsVisible());
    EXPECT_TRUE(m_list->IsVisible());
}

TEST_F(UnionPagesTest, BadgeFilesOfFewOrNoBadges)
{
    // 77 is a marker: it shows whether a failed look-up wrote to its outputs.
    uint32_t set = 77, icon = 77;
    EXPECT_FALSE(m_create->GetGameUnionIconInfoBig(99, set, icon));
    EXPECT_FALSE(m_create->GetGameUnionIconInfoSmall(99, set, icon));
    EXPECT_EQ(77u, set) << "untouched for an unknown badge";
    EXPECT_EQ(77u, icon);
    ASSERT_TRUE(m_create->GetGameUnionIconInfoBig(4, set, icon));
    EXPECT_EQ(44u, set);
    EXPECT_EQ(3u, icon);

    std::string ten = "<U><UNIONNAME namelen=\"0\"/>";
    for (int i = 1; i <= 10; ++i) {
        ten += "<UNIONBADGE id=\"" + std::to_string(i) + "\" createpageimagesetid=\"44\" createpageiconid=\"" +
               std::to_string(i - 1) + "\"/>";
    }
    // Repeats id 3 without an image set, so ten badges remain from eleven entries and the later
    // entry's values count.
    ten += "<UNIONBADGE id=\"3\" createpageiconid=\"9\"/></U>";
    {
        SampleTablesOverride files({{std::string("creategameunion.xml"), ten}});
        m_create->LoadCrerateUnionXML_Data();
        EXPECT_EQ(10u, m_create->m_mapBadge.size());
        // Ten badges fit on one page, so there is nothing to turn and the page controls are
        // hidden.
        EXPECT_FALSE(Shown(m_create, 7001) || Shown(m_create, 7002) || Shown(m_create, 7003));
        ASSERT_TRUE(m_create->GetGameUnionIconInfoBig(3, set, icon));
        EXPECT_EQ(0u, set) << "a later badge of the same id replaces it; a missing attribute is 0";
        EXPECT_EQ(9u, icon);
        EXPECT_EQ(8, m_create->m_nNameLenLimit) << "namelen 0 keeps 8";
    }
    {
        // No badges: founding is refused with a notice, never sent with badge 1.
        SampleTablesOverride files({{"creategameunion.xml", std::string("<U><UNIONNAME namelen=\"10\"/>")}});
        m_create->LoadCrerateUnionXML_Data();
        EXPECT_TRUE(m_create->m_mapBadge.empty());
        m_main->SaveVarInt("PLAYER_POWER", 100);
        m_create->Open();
        NameBox()->Clear();
        NameBox()->InsertText("Oakhall");
        TapPage(92, 7000);
        EXPECT_TRUE(BoxSays(30553));
        // The button was refused with a notice; the direct call shows that the command itself also
        // refuses to go out without a badge.
        m_create->SendFoundCommand();
        EXPECT_TRUE(SentOf(150).empty());
    }
    // The override has ended with its block, so loading again reads the usual file and brings back
    // the 25 badges for later tests. The limit is set by hand first, since a file may leave it
    // unchanged, as namelen 0 does.
    m_create->m_nNameLenLimit = 8;
    m_create->LoadCrerateUnionXML_Data();
    EXPECT_EQ(25u, m_create->m_mapBadge.size());
}

}  // namespace
