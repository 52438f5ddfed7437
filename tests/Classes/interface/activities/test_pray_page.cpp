// The prayer page as a player meets it: opened through its script opener,
// its buttons pressed through SDL, the blessing results arriving as server
// messages (1,247)/90; the requests reach the loopback peer.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "game/PageFunctions.h"
#include "interface/activities/PrayPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShopPageTest.h"
#include "scene/Player.h"
#include "vxUI/vxDrawProbe.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Three priced rows after a free one; the money formula of row 1.
const char* const kPrayAddon =
    "bless addon\n"
    "ID,blesspay,doubleaddon,percent,fa,fb,cc\n"
    "1,0,2,1.5,1.1,100,500\n"
    "2,5,3,1.5,1.1,100,500\n"
    "3,10,4,2.0,1.1,100,500\n"
    "4,20,6,2.5,1.1,100,500\n";
// The several-prayers button from VIP 2, usable from VIP 3.
const char* const kPrayVipFunctions = "vip functions\nID,vip_level,show_vip_lev\n12,3,2\n";

// Fixture for the prayer page. SetUp swaps the two sample tables in and puts the page and the
// player in a known state. A test then opens the page, presses a button, reads the request back
// with SentKinds and plays the server's part with Feed. The page's state runs from 0 (idle) to 1
// once a prayer is sent, to 2 while result lines appear, and back to 0.
class PrayPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the lines below use its interface and its player.
        ShopPageTest::SetUp();
        m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{
            {"blessaddon.csv", kPrayAddon}, {"vipfunction.csv", kPrayVipFunctions}}));
        m_page = m_pInterface->GetPrayPage();
        m_page->Close();
        // ClearShowData empties m_vLines, so a test does not start with log lines left by an
        // earlier one.
        m_page->ClearShowData();
        m_main->SetLevel(10);
        m_main->GetPlayerProperty().viplevel = 4;  // 2 paid prayers (sample VIP list)
        // The count selects the price row: 0 takes the first row, 1 the second. DW_CUR_PRAY_MONEY
        // above 0 makes the page send a collect request (kind 2), so 0 keeps such requests out of
        // tests that do not want them.
        m_main->SaveVarInt("PAY_BLESS_COUT", 0);
        m_main->SaveVarInt("DW_CUR_PRAY_MONEY", 0);
        m_main->SetGold(1000, false);
    }
    void TearDown() override
    {
        m_page->Close();
        m_main->GetPlayerProperty().viplevel = 0;
        // The sample tables are given up before the base class tears down, the reverse of the
        // order in SetUp.
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    // The bytes are copied first because msgParse takes a pointer to mutable data, while the
    // message comes in as const.
    void Feed(const MsgBytes& m)
    {
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // Builds a blessing result: the kind at offset 10, the entry count at 18, then 8 bytes for
    // each entry from 22, the money first and the doubled flag 4 bytes later. With three entries
    // the size is 22 + 24 = 46 and the last flag stands at 42.
    static MsgBytes Bless(int32_t kind, const std::vector<std::pair<int32_t, int32_t>>& entries)
    {
        MsgBytes m = MsgBytes::Ext(90, 22 + 8 * entries.size());
        m.i32(10, kind).i32(18, static_cast<int32_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) m.i32(22 + 8 * i, entries[i].first).i32(26 + 8 * i, entries[i].second);
        return m;
    }
    // Opening may itself send a collect request, so what was sent up to here is forgotten and
    // SentKinds reports what the test's own presses cause.
    void OpenPage()
    {
        OpenPrayPage();
        Tick(16);
        ForgetSent();
    }
    // Kinds of the blessing requests sent since the last call (or ForgetSent).
    std::vector<int32_t> SentKinds()
    {
        std::vector<int32_t> kinds;
        // A request is 22 bytes long: the kind at offset 10, and the 8 bytes from 14 to the end
        // must be zero.
        for (const std::string& c : SentOf(247, 90)) {
            EXPECT_EQ(c.size(), 22u);
            kinds.push_back(static_cast<int32_t>(LE32(c, 10)));
            EXPECT_EQ(c.substr(14, 8), std::string(8, '\0'));
        }
        // Forgetting here makes each call report new requests, so a test can check one step after
        // another.
        ForgetSent();
        return kinds;
    }
    // Press at the button's centre and release dx, dy away.
    void PressButton(const RECTF& rc, float dx = 0.0f, float dy = 0.0f)
    {
        // The middle of two edges is the same whichever of them is larger, so this does not depend
        // on the direction of the y axis.
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x + dx, y + dy);
        Tick(16);
    }
    bool FramesUntilIdle()
    {
        return FramesUntil([&] { return m_page->m_nState == 0; }, 400);
    }

    CPrayPage* m_page = nullptr;
    // Held through a pointer so that TearDown can end the override at a chosen moment, before the
    // base class is torn down.
    std::unique_ptr<SampleTablesOverride> m_tables;
};

// The level part of the price is cut to a whole number before the percent is applied. At level 10
// that gives 759, and 759 x 2.5 = 1,897.5 shows as 1,897; without the first cut it would be 1,898.
// At level 1 it is 500 + 110 = 610, x 1.5 = 915. Counts of 4 and 9 lie beyond the four rows and
// stay on the last one.
TEST_F(PrayPageTest, MoneyAndBonusFollowTheLevelAndTheNextRow)
{
    struct Case {
        const char* name;
        int level, count;
        int money, bonus;
    };
    const Case cases[] = {
        // int(500 + 100 x 1.1^10) = 759, x 1.5 = 1,138.
        {"level 10, first row", 10, 0, 1138, 2},
        {"second row", 10, 1, 1138, 3},
        {"third row doubles the percent", 10, 2, 1518, 4},
        {"at the row count: the last row", 10, 4, 1897, 6},
        {"past the row count: the last row", 10, 9, 1897, 6},
        {"level 1", 1, 0, 915, 2},
    };
    for (const Case& c : cases) {
        m_main->SetLevel(c.level);
        m_main->SaveVarInt("PAY_BLESS_COUT", c.count);
        OpenPage();
        EXPECT_EQ(m_page->m_nNextMoney, c.money) << c.name;
        EXPECT_EQ(m_page->m_nNextDouble, c.bonus) << c.name;
        // The page is closed so that the next case opens it afresh with its own level and count.
        m_page->Close();
    }
}

// The limit is inclusive on both sides: 30 units off the centre still prays, 31 does not. A
// release too far away sends nothing and leaves the state at 0, and in both cases the pressed
// button is forgotten (-1).
TEST_F(PrayPageTest, ReleaseWithinThirtyUnitsPrays)
{
    struct Case {
        float dx;
        bool prays;
    };
    for (const Case& c : {Case{30.0f, true}, Case{-30.0f, true}, Case{31.0f, false}, Case{-31.0f, false}}) {
        OpenPage();
        PressButton(m_page->FirstButton(), c.dx, 0.0f);
        EXPECT_EQ(SentKinds(), c.prays ? std::vector<int32_t>{0} : std::vector<int32_t>{}) << c.dx;
        EXPECT_EQ(m_page->m_nState, c.prays ? 1 : 0) << c.dx;
        EXPECT_EQ(m_page->m_nPressed, -1);
        m_page->Close();
    }
}

// Glyph quads (no outline copies) the prayer page draws.
class PrayGlyphs : public vx::ui::DrawProbe {
public:
    // The probe registers itself in a global pointer and the destructor clears it, so one probe
    // may exist at a time and its scope bounds what is recorded.
    explicit PrayGlyphs(vx::ui::Dialog* pPage) : m_pPage(pPage) { vx::ui::g_pDrawProbe = this; }
    ~PrayGlyphs() override { vx::ui::g_pDrawProbe = nullptr; }
    // The flag is on while the page itself is being drawn, which keeps glyphs of other dialogs out
    // of the list.
    void DialogBegin(vx::ui::Dialog* p) override { m_bIn = p == m_pPage; }
    void DialogEnd(vx::ui::Dialog*) override { m_bIn = false; }
    void ControlBegin(vx::ui::Control*) override {}
    void ControlEnd(vx::ui::Control*) override {}
    void Button(vx::ui::Control*, const RECTF&, bool, bool) override {}
    // The answer is true for every glyph, recorded or not, so the filter affects the list and not
    // the reply to the drawing code.
    bool Glyph(unsigned int code, float x, float y, float w, float h, uint32_t, bool bOutline) override
    {
        if (m_bIn && !bOutline) glyphs.push_back({code, x, y, w, h});
        return true;
    }
    void Icon(unsigned int, unsigned int, float, float, float, float, bool) override {}
    void MissingImageSet(unsigned int) override {}
    struct Quad {
        unsigned int code;
        float x, y, w, h;
    };
    // Quads pile up over frames and are not cleared, so a test that wants one frame runs one Tick
    // while the probe exists.
    std::vector<Quad> glyphs;

private:
    vx::ui::Dialog* m_pPage;
    bool m_bIn = false;
};

// The first button's price row: "祈福 5", the 37-unit gold icon, "金币". The
// icon has its own room: the tail's first glyph starts at least the icon's
// width and a unit on each side after the price's last digit.
TEST_F(PrayPageTest, ThePriceDigitStaysClearOfTheGoldIcon)
{
    m_main->SaveVarInt("PAY_BLESS_COUT", 1);  // row 2: 5 gold
    OpenPage();
    const RECTF rc = m_page->FirstButton();
    // Made after OpenPage, so the opening frame is not recorded and the list holds the single
    // frame drawn by the next Tick.
    PrayGlyphs probe(m_page);
    Tick(16);
    // -1 means not found; the two assertions below stop the test then, before the gap is computed
    // from it.
    float digitRight = -1.0f, tailLeft = -1.0f;
    for (const PrayGlyphs::Quad& q : probe.glyphs) {
        // A glyph counts when it lies between the button's left and right edges and its vertical
        // middle is inside. min and max are needed because top may be the larger or the smaller
        // edge.
        const float cy = q.y + q.h / 2.0f;
        if (q.x < rc.left || q.x + q.w > rc.right || cy < std::min(rc.top, rc.bottom) ||
            cy > std::max(rc.top, rc.bottom))
            continue;
        // The last '5' found wins while the tail keeps its first match, so the distance runs from
        // the end of the price to the start of the tail. It must be at least 37 + 2 = 39 units.
        if (q.code == '5') digitRight = q.x + q.w;
        if (q.code == 0x91D1 && tailLeft < 0.0f) tailLeft = q.x;  // 金 of 金币
    }
    ASSERT_GT(digitRight, 0.0f) << "the price digit in the button";
    ASSERT_GT(tailLeft, 0.0f) << "the tail in the button";
    EXPECT_GE(tailLeft - digitRight, 37.0f + 2.0f);
}

// The prayer details, drawn at 0.8 on control 2005, fit its width with the
// widest figures a prayer row gives.
TEST_F(PrayPageTest, ThePrayerDetailsFitTheirLine)
{
    vx::ui::TypeFont* font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    ASSERT_NE(font, nullptr);
    const RECTF rc = hud::Rect(m_page, 2005);
    char sz[256];
    std::snprintf(sz, sizeof(sz), vx::language::GetStringByID(180508), 9, 99998);
    // The font measures at full size, so the width is scaled by 0.8 before it is compared with the
    // control.
    EXPECT_LE(font->GetWidthFromString(sz) * 0.8f, rc.right - rc.left) << sz;
    std::snprintf(sz, sizeof(sz), vx::language::GetStringByID(180608), 9, 9, 99998);
    EXPECT_LE(font->GetWidthFromString(sz) * 0.8f, rc.right - rc.left) << sz;
}

// Each case sets VIP level, prayers used and gold, then presses one button and expects either a
// request or a message box, or neither. With count 1 the second row costs 5 gold, so 4 gold is one
// short. With count 2 the two paid prayers of VIP 4 are used up.
TEST_F(PrayPageTest, ButtonsAnswerByPrayersLeftGoldAndVip)
{
    struct Case {
        const char* name;
        int vip, count, gold;
        bool second;
        std::vector<int32_t> kinds;
        int boxText;  // 0: no box
    };
    const Case cases[] = {
        {"one prayer", 4, 0, 1000, false, {0}, 0},
        {"several prayers from VIP 3", 4, 0, 1000, true, {1}, 0},
        {"VIP 2 sees the second button, not yet usable", 2, 0, 1000, true, {}, 180497},
        {"gold below the next price", 4, 1, 4, false, {}, 180371},
        {"no paid prayer left, more with VIP", 4, 2, 1000, false, {}, 180516},
        {"no prayer left: the second button does nothing", 4, 2, 1000, true, {}, 0},
    };
    for (const Case& c : cases) {
        m_main->GetPlayerProperty().viplevel = static_cast<uint32_t>(c.vip);
        m_main->SaveVarInt("PAY_BLESS_COUT", c.count);
        m_main->SetGold(static_cast<uint32_t>(c.gold), false);
        OpenPage();
        // The box is closed before the press, so a visible box afterwards was opened by this
        // press.
        m_box->Close();
        ASSERT_TRUE(m_page->TwoButtons()) << c.name;
        PressButton(c.second ? m_page->SecondButton() : m_page->FirstButton());
        EXPECT_EQ(SentKinds(), c.kinds) << c.name;
        EXPECT_EQ(m_box->IsVisible(), c.boxText != 0) << c.name;
        // This text is a format that takes a number, so it is compared after formatting; the other
        // box texts are compared as they stand.
        if (c.boxText == 180497) {
            EXPECT_EQ(m_box->m_strText, Formatted(180497, 2)) << c.name;
        } else if (c.boxText != 0) {
            EXPECT_EQ(m_box->m_strText, Text(c.boxText)) << c.name;
        }
        m_box->Close();
        m_page->Close();
    }
}

// Follows one round of several prayers: request of kind 1, result with three entries, one line a
// frame in state 2, then a single collect request. The second entry has its flag set and so uses
// text 180515 instead of 180514.
TEST_F(PrayPageTest, SeveralPrayersShowOneLineAFrameThenCollectOnce)
{
    OpenPage();
    PressButton(m_page->SecondButton());
    ASSERT_EQ(SentKinds(), std::vector<int32_t>{1});
    // A second press while praying is ignored.
    PressButton(m_page->FirstButton());
    EXPECT_TRUE(SentKinds().empty());

    const size_t before = m_page->m_vLines.size();
    // Pending money is set before the result arrives, so that there is something to collect once
    // the lines are through.
    m_main->SaveVarInt("DW_CUR_PRAY_MONEY", 1);
    Feed(Bless(1, {{100, 0}, {200, 1}, {300, 0}}));
    ASSERT_EQ(m_page->m_vLines.size(), before + 2) << "an empty line and the count line";
    EXPECT_EQ(m_page->m_vLines[before], "");
    EXPECT_EQ(m_page->m_vLines[before + 1], Formatted(180579, 3));
    ASSERT_TRUE(FramesUntil([&] { return m_page->m_nState == 2; }, 400)) << "the spin slows down";
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) {
        Tick(16);
        counts.push_back(m_page->m_vLines.size());
    }
    // Three frames add one line each, up to before + 5; the fourth adds none.
    EXPECT_EQ(counts, (std::vector<size_t>{before + 3, before + 4, before + 5, before + 5}));
    EXPECT_EQ(m_page->m_vLines[before + 2], Formatted(180514, 100));
    EXPECT_EQ(m_page->m_vLines[before + 3], Formatted(180515, 200)) << "doubled";
    EXPECT_EQ(m_page->m_nState, 0);
    // Two further frames give a repeated collect the chance to show up, which would make the list
    // {2, 2}.
    Tick(16);
    Tick(16);
    EXPECT_EQ(SentKinds(), std::vector<int32_t>{2}) << "collected once";
}

// A result that brings no entry lines must still bring the page back to state 0, or its buttons
// would stay dead. The press just puts the page in state 1; the kind of the result fed afterwards
// need not match that request.
TEST_F(PrayPageTest, ResultsWithoutLinesReturnToIdle)
{
    struct Case {
        const char* name;
        MsgBytes result;
        size_t lines;
    };
    MsgBytes single = Bless(0, {{700, 0}});
    single.i32(18, 0);  // the one entry stands at 22 whatever the count says
    const Case cases[] = {
        {"several prayers of count 0", Bless(1, {}), 2},
        {"a collect answer", Bless(2, {}), 0},
        {"a single prayer with count 0", single, 2},
    };
    for (const Case& c : cases) {
        OpenPage();
        PressButton(m_page->FirstButton());
        ASSERT_EQ(m_page->m_nState, 1) << c.name;
        const size_t before = m_page->m_vLines.size();
        Feed(c.result);
        ASSERT_TRUE(FramesUntilIdle()) << c.name;
        EXPECT_EQ(m_page->m_vLines.size(), before + c.lines) << c.name;
        PressButton(m_page->FirstButton());
        EXPECT_EQ(m_page->m_nState, 1) << c.name << ": the buttons answer again";
        m_page->Close();
    }
}

// Calls OpenPrayPage directly, because the OpenPage helper would forget the very request that
// opening sends.
TEST_F(PrayPageTest, OpeningAndClosingCollectPendingMoney)
{
    m_main->SaveVarInt("DW_CUR_PRAY_MONEY", 3);
    OpenPrayPage();
    Tick(16);
    EXPECT_EQ(SentKinds(), std::vector<int32_t>{2});
    ForgetSent();
    TapPage(39, 1001);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(SentKinds(), std::vector<int32_t>{2});
}

TEST_F(PrayPageTest, TheLogScrollsToItsEndAndIsClearedAtLogOut)
{
    OpenPage();
    for (int i = 0; i < 8; ++i) {
        Feed(Bless(0, {{100 + i, 0}}));
        // State 2 is set by hand to skip the spin, so the result's line appears within the next
        // frames.
        m_page->m_nState = 2;
        Tick(16);
        Tick(16);
    }
    const int v = m_page->VisibleLines();
    // The log has to be longer than the view, otherwise the offset check below would prove nothing
    // about scrolling.
    ASSERT_GT(static_cast<int>(m_page->m_vLines.size()), v);
    EXPECT_FLOAT_EQ(m_page->m_fOffset, m_page->MaxOffset());
    EXPECT_TRUE(m_page->GetControl(4000)->IsVisible());
    m_page->ClearShowData();
    EXPECT_TRUE(m_page->m_vLines.empty());
}

}  // namespace
