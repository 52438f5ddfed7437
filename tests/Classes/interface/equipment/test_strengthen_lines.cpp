// The strengthen rules (cost of a step, bonus of a level) and the strengthen
// page's two description-line builders, on small tables of their own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PageTap.h"
#include "SampleTablesOverride.h"
#include "TempDir.h"
#include "platform/CCFileUtils.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ItemsPageTest.h"

namespace {

// Rows sit at the levels the tests ask for, so a target between two rows has to be clamped onto
// one. Odds are stored times 100 (7000 shows as 70) and "propery" times 10000 (1000 becomes the
// rate 0.1), while "basepropery" is a flat amount. Row 1 has zero bonus and zero "fuwen" on
// purpose: it covers the "+0" text and the minimum of one rune.
const char* const kUpgrade =
    "upgrade\n"
    "LEVEL,propery,basepropery,cmoney,cgold,odds,fail_upgrade,fuwenoriname,fuwen,cgoldtomoney\n"
    "0,0,0,0,0,0,0,,0,0\n"
    "1,0,0,100,0,5000,0,qianghuafuwen,0,100\n"
    "2,1000,5,200,0,9000,1,qianghuafuwen,1,100\n"
    "10,1000,5,1000,10,7000,2,qianghuafuwen,3,100\n"
    "20,2000,20,2000,20,4000,2,qianghuafuwen,5,100\n"
    "45,4500,45,4500,45,1000,3,qianghuafuwen,9,100\n";
// The row is found by the level cap, not by the target level, and must match exactly: cap 20 finds
// 1.1, cap 45 finds 1.2, cap 12 finds nothing. A price is multiplied by "upgrade", the position
// column and the quality column. Quality 0 uses white (1) and quality 2 uses purple (1.5).
const char* const kParam =
    "param\n"
    "LEVEL,upgrade,mountpos_1,mountpos_2,white,blue,purple,orange,red\n"
    "20,1.1,1,1,1,1.2,1.5,2,3\n"
    "45,1.2,1,1,1,1.2,1.5,2,3\n";
// Row 13 sets the VIP level, 4, from which the right-hand lines show the protection text instead
// of the VIP notice.
const char* const kVip = "vip\nID,vip_level,show_vip_lev\n13,4,2\n";
// The right-hand builder produces no lines when this table is empty, so it has to be loaded even
// in tests that don't look at its value.
const char* const kLimit = "limit\nID,value\n1,1\n";

// Base fixture for the strengthen rules. It swaps in the small tables, borrows the interface's own
// page and gives the strings short texts, so that expected lines can be written out in full.
class StrengthenLinesTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        Tables({{"upgradexpand.csv", kUpgrade}, {"consumeparam.csv", kParam}, {"vipfunction.csv", kVip},
                {"limit.csv", kLimit}});
        m_qh = m_pInterface->GetQianghuaPage();
        // The cap is set by hand: goods at level 20 count as finished, and "(cap %d)" reads "(cap
        // 20)".
        m_qh->m_nLevelCap = 20;
        // The format and the word "Any" together make "Occ:Any", the last title line of goods
        // without an occupation.
        SetString(30209, "Occ:%s");
        SetString(30210, "Any");
        SetString(30050, "Atk");
        SetString(30352, "Now");
        SetString(30343, "Next");
        SetString(30864, "(cap %d)");
        SetString(30344, "Odds");
        SetString(30346, "Rules");
        // The <BR> must split into two lines; the right-hand tests look for both halves at the end
        // of the list.
        SetString(30353, "Rich one<BR>rich two");
        SetString(32010, "Top level reached");
        SetString(120342, "VIP only");
        SetString(30356, "Protected:");
        SetString(30433, "levels");
    }
    void TearDown() override
    {
        // The override goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        m_tables.reset();
        ItemsPageTest::TearDown();
    }
    void Tables(const std::vector<std::pair<std::string, std::string>>& files)
    {
        // The old override is destroyed first. A plain assignment would build the new one while
        // the old one is still alive and only then run the old destructor.
        m_tables.reset();
        m_tables = std::make_unique<SampleTablesOverride>(files);
    }
    // Outputs of one cost query. The -9 and "x" starting values appear in no table, so a field
    // that still holds one was left untouched by the call.
    struct Cost {
        int money = -9, gold = -9, odds = -9, fail = -9, flat = -9, nameId = -9, runes = -9;
        float rate = -9.0f;
        std::string rune = "x";
    };
    // Asks for the cost of reaching the given level, not of leaving it. Position 1 has the factor
    // 1, so by default the position doesn't change a price.
    Cost Expend(int level, int quality, int cap, int pos = 1)
    {
        Cost c;
        m_qh->GetUpgradeExpend(c.money, c.gold, c.odds, c.fail, c.rate, level, quality, c.flat, cap, c.rune, c.nameId,
                               c.runes, pos, false);
        return c;
    }
    // Keeps just the run texts of a line, so that a comparison also checks how the line is cut
    // into runs: "Atk+100" and "+15" are two entries, not one.
    static std::vector<std::string> Texts(const CQianghuaPage::DescLine& line)
    {
        std::vector<std::string> v;
        for (const auto& r : line) v.push_back(r.text);
        return v;
    }
    std::unique_ptr<SampleTablesOverride> m_tables;
    CQianghuaPage* m_qh = nullptr;
};

TEST_F(StrengthenLinesTest, CostOfAStep)
{
    // Level is the target of the step. Odds are expected as a whole percentage, and money, gold
    // and runes after the fraction is dropped: 9 runes x 1.2 x 1.5 = 16.2 gives 16, and 5 x 1.1 x
    // 1.5 = 8.25 gives 8.
    struct Case {
        const char* what;
        int level, quality, cap;
        int money, gold, odds, runes;
    } cases[] = {
        {"1000 x 1.2 x 1.0 x 1.5; fuwen 3 -> 12 x 10 x 15 / 1000 x 3", 10, 2, 45, 1800, 18, 70, 5},
        {"fuwen 0 still costs one rune", 1, 2, 45, 180, 0, 50, 1},
        {"target 0 reads row 0", 0, 2, 45, 0, 0, 0, 1},
        {"a negative target reads row 0", -3, 2, 45, 0, 0, 0, 1},
        {"above max(cap, 20): that row", 60, 2, 45, 8100, 81, 10, 16},
        {"limit 12 is passed as cap 20: row 20, parameters of 20", 30, 2, 20, 3300, 33, 40, 8},
        {"a raw cap of 12 has no parameter row", 10, 2, 12, 0, 0, 70, 1},
        {"quality 5 names no column", 10, 5, 45, 0, 0, 70, 1},
    };
    // A missing parameter row or quality column makes the price 0 but leaves the odds and the
    // one-rune minimum in place, so a price of 0 doesn't mean that the step was refused.
    for (const Case& c : cases) {
        const Cost got = Expend(c.level, c.quality, c.cap);
        EXPECT_EQ(got.money, c.money) << c.what;
        EXPECT_EQ(got.gold, c.gold) << c.what;
        EXPECT_EQ(got.odds, c.odds) << c.what;
        EXPECT_EQ(got.runes, c.runes) << c.what;
    }
    // Without a rune name the caller's name id stays.
    EXPECT_EQ(Expend(0, 2, 45).nameId, -9);
    EXPECT_EQ(Expend(10, 2, 45).rune, "qianghuafuwen");
    EXPECT_FLOAT_EQ(Expend(10, 2, 45).rate, 0.1f);
    // Rate and flat amount come straight from row 10 (1000 / 10000 and 5); cap and quality scale
    // the price, not the bonus.
    EXPECT_EQ(Expend(10, 2, 45).flat, 5);
}

TEST_F(StrengthenLinesTest, CostWithoutTables)
{
    // Empty text makes the upgrade table null, which the assertion below confirms before the rules
    // are tried without it.
    Tables({{"upgradexpand.csv", ""}, {"consumeparam.csv", kParam}});
    ASSERT_EQ(GetEquipUpgradexpandTable(), nullptr);
    const Cost c = Expend(10, 2, 45);
    // Without the table money and gold become -1, which tells "no data" apart from a price of 0.
    // The other outputs are cleared, so none keeps its -9.
    EXPECT_EQ(c.money, -1);
    EXPECT_EQ(c.gold, -1);
    EXPECT_EQ(c.odds, 0);
    EXPECT_EQ(c.runes, 0);
    EXPECT_EQ(c.nameId, 0);
    EXPECT_EQ(c.rune, "");
    // Nonzero starting values prove that the bonus query writes zeros itself when the table is
    // missing, rather than leaving the caller's values.
    float rate = 5.0f;
    int flat = 5;
    m_qh->GetCurPinZhiLevelAdd(rate, 10, 0, flat);
    EXPECT_FLOAT_EQ(rate, 0.0f);
    EXPECT_EQ(flat, 0);
}

TEST_F(StrengthenLinesTest, LeftLines)
{
    // Expected line counts per list. Below the cap the current list is a heading, the attributes
    // and an empty separator, and the after list is a heading and the attributes. With a base
    // attack that makes 3 and 2; at the cap the separator and the whole after list drop out,
    // leaving 2 and 0.
    struct Case {
        const char* what;
        Props props;
        size_t title, current, after;
    } cases[] = {
        {"no limit, occupation or base: name, power, grade, occupation; headings only", {{EGP_PINZHI, 1}}, 4, 2, 1},
        {"at the cap: no after lines, no empty separator", {{EGP_GOODSLEVEL, 20}, {EGP_BASEATTACKADD, 100}}, 4, 2, 0},
        {"a level limit adds its line", {{EGP_LEVELLIMIT, 12}, {EGP_BASEATTACKADD, 100}}, 5, 3, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new id for each case keeps the goods of one case from standing in for those of
        // another.
        const std::string id = "left-" + std::to_string(++n);
        Goods(id, "sword_01", c.props);
        CQianghuaPage::Description title, count, current, after;
        unsigned int a = 7, b = 7;
        m_qh->SetGoodDescLineInfoLeft(id.c_str(), title, count, current, after, a, b);
        EXPECT_EQ(title.size(), c.title) << c.what;
        EXPECT_EQ(current.size(), c.current) << c.what;
        EXPECT_EQ(after.size(), c.after) << c.what;
        // The count list is the current and after lines together; the left box takes its drag
        // range from it.
        EXPECT_EQ(count.size(), current.size() + after.size()) << c.what;
        ASSERT_FALSE(title.empty()) << c.what;
        EXPECT_EQ(Texts(title.back()), std::vector<std::string>{"Occ:Any"}) << c.what;
        EXPECT_EQ(Texts(current.front()), std::vector<std::string>{"Now"}) << c.what;
    }
    // An unknown id leaves everything empty.
    CQianghuaPage::Description title{{}}, count, current, after;
    unsigned int a = 7, b = 7;
    // Title starts with one empty line and the numbers with 7, so the checks below show that an
    // unknown id clears old results instead of returning early with them.
    m_qh->SetGoodDescLineInfoLeft("nobody", title, count, current, after, a, b);
    EXPECT_TRUE(title.empty());
    EXPECT_EQ(a, 0u);
}

TEST_F(StrengthenLinesTest, BonusRunsAndNameColour)
{
    // Level 0 adds nothing (no green run now) and row 1 promises 0 ("+0");
    // level 2 adds 5 + 100 x 0.1 = 15.
    Goods("b0", "sword_01", {{EGP_GOODSLEVEL, 0}, {EGP_PINZHI, 7}, {EGP_BASEATTACKADD, 100}});
    CQianghuaPage::Description title, count, current, after;
    unsigned int a = 0, b = 0;
    m_qh->SetGoodDescLineInfoLeft("b0", title, count, current, after, a, b);
    ASSERT_EQ(current.size(), 3u);
    // The second line is the first attribute, behind the "Now" heading. A current bonus of 0 is
    // left out, whereas the next level's bonus is written even when it is 0.
    EXPECT_EQ(Texts(*std::next(current.begin())), std::vector<std::string>{"Atk+100"}) << "no green run at bonus 0";
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(Texts(after.back()), (std::vector<std::string>{"Atk+100", "+0"})) << "row 1 promises +0";
    EXPECT_EQ(title.front().front().color, 0xFFFFFFFFu) << "quality 7 is white";
    EXPECT_EQ(title.front().front().size, 1);
    // The name line carries the cap as its last run, filled in from m_nLevelCap.
    EXPECT_EQ(Texts(title.front()).back(), "(cap 20)");

    Goods("b1", "sword_01", {{EGP_GOODSLEVEL, 2}, {EGP_PINZHI, 2}, {EGP_BASEATTACKADD, 100}});
    // The lists still hold the lines of "b0". Had the call appended to them, the second line would
    // still be the old "Atk+100" without its bonus.
    m_qh->SetGoodDescLineInfoLeft("b1", title, count, current, after, a, b);
    const std::vector<std::string> now = Texts(*std::next(current.begin()));
    EXPECT_EQ(now, (std::vector<std::string>{"Atk+100", "+15"}));
    EXPECT_EQ(title.front().front().color, 0xFFE300E6u);
    // Above level 0 the strengthen level is a run of its own, right behind the name.
    EXPECT_EQ(Texts(title.front())[1], "+2");
}

// A page of its own with the info box (2102, 300 wide), the rune button
// (3000), the name controls (1100, 1102) and the two line boxes (1200, 2200).
class StrengthenRightLinesTest : public StrengthenLinesTest {
protected:
    void SetUp() override
    {
        StrengthenLinesTest::SetUp();
        // The layout lies in a folder named after the design size, while Create gets the bare file
        // name, so the folder has to be built from the same two numbers.
        const std::string strFile = "interface/" + std::to_string(vx::graphics::GetDesignWidth()) + "x" +
                                    std::to_string(vx::graphics::GetDesignHeight()) + "/qianghuatest.xml";
        ASSERT_TRUE(m_dir.write(strFile, R"(<?xml version="1.0" encoding="UTF-8"?>
<Dialog text="" style="" rect="0,0,960,640" image_rect="" imagesetID="0" fontID="0"><Control>
<Static id="2102" text="" style="HWS_VISIBLE," rect="500,100,300,300" imagesetID="0" fontID="0"/>
<Static id="1100" text="" style="HWS_VISIBLE," rect="20,540,400,60" imagesetID="0" fontID="0"/>
<Static id="1102" text="" style="HWS_VISIBLE," rect="20,420,80,80" imagesetID="0" fontID="0"/>
<Static id="1200" text="" style="HWS_VISIBLE," rect="20,150,220,200" imagesetID="0" fontID="0"/>
<Static id="2200" text="" style="HWS_VISIBLE," rect="260,150,220,200" imagesetID="0" fontID="0"/>
<Button id="3000" text="" style="HWS_VISIBLE," rect="500,40,100,40" imagesetID="0" fontID="0"/>
</Control></Dialog>
)"));
        cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
        m_saved = pFiles->getSearchPaths();
        // The temporary folder goes in front of the existing paths so that its layout is found
        // first; the old paths stay behind it for everything else the page loads.
        std::vector<std::string> paths{m_dir.folder()};
        paths.insert(paths.end(), m_saved.begin(), m_saved.end());
        pFiles->setSearchPaths(paths);
        m_own = std::make_unique<CQianghuaPage>();
        ASSERT_TRUE(m_own->Create("qianghuatest.xml"));
        m_own->m_nLevelCap = 20;
    }
    void TearDown() override
    {
        // An open popup is closed before its window is destroyed. The search paths are restored
        // afterwards, while the temporary folder still exists, since m_dir goes with the fixture
        // itself.
        if (m_own->IsVisible()) {
            m_own->EndPopup();
        }
        m_own->Destroy();
        m_own.reset();
        cc::CCFileUtils::sharedFileUtils()->setSearchPaths(m_saved);
        StrengthenLinesTest::TearDown();
    }
    TempDir m_dir{"qianghua"};
    std::vector<std::string> m_saved;
    std::unique_ptr<CQianghuaPage> m_own;
};

TEST_F(StrengthenRightLinesTest, CapTextRichTextAndRuneButton)
{
    // Fourteen words are too long for one line of the 300 wide info box, so this text has to wrap.
    SetString(32010, "one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
    SetString(30186, "Runes");
    SetString(30187, "%s x%d");
    Goods("top", "sword_01", {{EGP_GOODSLEVEL, 20}});
    CQianghuaPage::Description spare, infoCount, info;
    unsigned int a = 0, b = 0;
    m_own->SetGoodDescLineInfoRight("top", spare, infoCount, info, a, b);
    std::vector<std::string> firsts;
    // An empty line has no front run, so it is recorded as an empty text instead of being read.
    for (const auto& line : info) firsts.push_back(line.empty() ? "" : line.front().text);
    ASSERT_GE(firsts.size(), 4u) << "the cap text wraps into two or more lines, then two rich lines";
    EXPECT_EQ(firsts.front().rfind("one two", 0), 0u);
    // Counted from the end, because the number of wrapped lines before the rich text depends on
    // the font.
    EXPECT_EQ(firsts[firsts.size() - 2], "Rich one");
    EXPECT_EQ(firsts.back(), "rich two");

    // Below the cap with a rune cost the rune lines and the button show.
    vx::ui::Window* pButton = m_own->GetControl(3000);
    ASSERT_NE(pButton, nullptr);
    Goods("low", "sword_01", {{EGP_GOODSLEVEL, 9}, {EGP_PINZHI, 0}, {EGP_EQUIPPOS, 1}});
    // Level 9 asks for the cost of level 10 at cap 20, quality 0: 1000 x 1.1 = 1100 money, 10 x
    // 1.1 = 11 gold and 3 x 1.1 = 3.3, so 3 runes. The page keeps these numbers in its members,
    // where the checks below read them.
    m_own->SetGoodDescLineInfoRight("low", spare, infoCount, info, a, b);
    EXPECT_TRUE(pButton->IsVisible());
    EXPECT_EQ(m_own->m_nRuneCount, 3);
    EXPECT_EQ(m_own->m_strRuneName, "qianghuafuwen");
    EXPECT_EQ(m_own->m_nStepMoney, 1100);
    EXPECT_EQ(m_own->m_nStepGold, 11);
    EXPECT_EQ(m_own->m_strOdds, "70%");
    bool bRunes = false;
    for (const auto& line : infoCount) {
        bRunes = bRunes || (!line.empty() && line.front().text == "Runes");
    }
    EXPECT_TRUE(bRunes);
}

TEST_F(StrengthenLinesTest, RightLines)
{
    // VIP 0 is below the 4 of row 13, so the first call has to give the VIP notice.
    m_main->GetPlayerProperty().viplevel = 0;
    Goods("r1", "sword_01", {{EGP_GOODSLEVEL, 0}, {EGP_PINZHI, 0}, {EGP_EQUIPPOS, 1}});
    CQianghuaPage::Description spare{{}}, infoCount, info;
    unsigned int a = 7, b = 7;
    // The leftover line and the two 7s have to be gone afterwards, although this builder puts
    // nothing of its own into the first list.
    m_qh->SetGoodDescLineInfoRight("r1", spare, infoCount, info, a, b);
    EXPECT_TRUE(spare.empty());
    EXPECT_EQ(a + b, 0u);
    EXPECT_EQ(m_qh->m_strOdds, "50%") << "odds 5000 in the table";
    ASSERT_FALSE(infoCount.empty());
    EXPECT_EQ(Texts(infoCount.front()), (std::vector<std::string>{"Odds", "50%"}));
    // The VIP line below row 13's level is one run.
    bool bVip = false;
    for (const auto& line : info) {
        if (!line.empty() && line.front().text == "VIP only") {
            bVip = true;
            EXPECT_EQ(line.size(), 1u);
        }
    }
    EXPECT_TRUE(bVip);

    m_main->GetPlayerProperty().viplevel = 4;
    // The same goods are built again and only the VIP level differs, so the change from notice to
    // protection line comes from that alone. The line now has three runs: label, number and unit.
    m_qh->SetGoodDescLineInfoRight("r1", spare, infoCount, info, a, b);
    bool bProtected = false;
    for (const auto& line : info) {
        if (!line.empty() && line.front().text == "Protected:") {
            bProtected = true;
            EXPECT_EQ(Texts(line), (std::vector<std::string>{"Protected:", "0", "levels"}));
        }
    }
    EXPECT_TRUE(bProtected);

    // At the cap: rules, the split 32010 and the rich text only.
    Goods("r2", "sword_01", {{EGP_GOODSLEVEL, 20}});
    m_qh->SetGoodDescLineInfoRight("r2", spare, infoCount, info, a, b);
    std::vector<std::string> firsts;
    for (const auto& line : infoCount) firsts.push_back(line.empty() ? "" : line.front().text);
    ASSERT_GE(firsts.size(), 2u);
    EXPECT_EQ(firsts.front(), "Rules");
    // At the cap the count list is the "Rules" heading followed by as many lines as the info list;
    // the odds and cost lines are gone.
    EXPECT_EQ(info.size() + 1, infoCount.size());

    // Without the limit table nothing is built.
    Tables({{"upgradexpand.csv", kUpgrade}, {"consumeparam.csv", kParam}, {"limit.csv", ""}});
    // The lists still hold the lines of "r2", so an empty count list also shows that the old
    // content is dropped.
    m_qh->SetGoodDescLineInfoRight("r1", spare, infoCount, info, a, b);
    EXPECT_TRUE(infoCount.empty());
}

// ---- The page's line boxes: drag scrolling and drawing ----

class StrengthenBoxesTest : public StrengthenRightLinesTest {
protected:
    void SetUp() override
    {
        StrengthenRightLinesTest::SetUp();
        // The page stays open only while its goods is held.
        Goods("boxes-sword", "sword_01", {{EGP_GOODSLEVEL, 0}});
        m_own->m_strGoodsID = "boxes-sword";
        m_own->BeginPopup();
        // Height of one line: font size plus 5. The upper scroll bound is the number of lines
        // times this step.
        m_step = static_cast<float>(vx::ui::Manager::GetInstance()->GetTypeFont(0)->GetFontSize()) + 5.0f;
    }
    // Builds n equal lines of one run each, for tests in which the number of lines matters and not
    // their text.
    static CQianghuaPage::Description Lines(size_t n, const char* text = "Attack+100", uint32_t color = 0xFFFFFFFFu)
    {
        CQianghuaPage::tagDescContent run;
        run.text = text;
        run.color = color;
        return CQianghuaPage::Description(n, CQianghuaPage::DescLine{run});
    }
    // A drag of the box's middle by (dx, dy), starting dyFrom points off the middle.
    void Drag(unsigned int nBox, float dx, float dy, float dyFrom = 0.0f)
    {
        const RECTF box = hud::Rect(m_own.get(), nBox);
        const float x = (box.left + box.right) / 2.0f, y = (box.top + box.bottom) / 2.0f + dyFrom;
        PressAt(x, y);
        // The frame between press and move lets the page take the touch down first. With the one
        // after the move, 32 ms pass before the release, which the glide test relies on for its
        // speed.
        Tick(16);
        DragTo(x + dx, y + dy);
        Tick(16);
        ReleaseAt(x + dx, y + dy);
    }
    // The page alone over a cleared frame; the light strokes of a rectangle.
    LightStrokes Draw(const RECTF& rc)
    {
        // The frame runs before the clear, so whatever it drew is wiped and the reading holds the
        // page's own Render alone.
        Tick(16);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_own->Render();
        return ReadLightStrokes(rc.left, rc.top, rc.right, rc.bottom);
    }
    LightStrokes Draw(unsigned int nID) { return Draw(hud::Rect(m_own.get(), nID)); }
    // The page alone over a cleared frame; the pixels of a rectangle.
    std::vector<Rgba> Pixels(const RECTF& rc)
    {
        Tick(16);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_own->Render();
        return ReadDesignRect(rc.left, rc.top, rc.right, rc.bottom);
    }
    float m_step = 25.0f;
};

TEST_F(StrengthenBoxesTest, DragsOnlyStraightInsideALongBoxAndClamps)
{
    const float h = hud::Height(hud::Rect(m_own.get(), 1200));
    // Lower scroll bound and starting offset: the box height less 30. The upper bound below is 30
    // lines x step, so 750 with a step of 25.
    const int low = static_cast<int>(h - 30.0f);
    ASSERT_EQ(m_own->m_leftScroll.scroll, low) << "the offset starts at the box top";
    ASSERT_EQ(m_own->m_rightScroll.scroll, static_cast<int>(hud::Height(hud::Rect(m_own.get(), 2200)) - 30.0f));
    const size_t longBox = 30, shortBox = 3;
    const int high = static_cast<int>(static_cast<float>(longBox) * m_step);
    // The left box scrolls by m_count and the right one by m_infoCount, so the two counts differ
    // where a case must show which list is used. In the outside case the touch starts 20 below the
    // box and ends 20 inside it. In the held cases the 40 points would overshoot: high - 10 + 40
    // is cut to high, low + 10 - 40 to low.
    struct Case {
        const char* what;
        unsigned int box;
        size_t count, infoCount;
        int from;
        float dx, dy, dyFrom;
        int left, right;  // offsets after the drag
    } cases[] = {
        {"a straight drag moves the left box by the count lines", 1200, longBox, shortBox, low, 0, 40, 0, low + 40, low},
        {"the right box follows the info count lines", 2200, shortBox, longBox, low, 0, 40, 0, low, low + 40},
        {"a sideways move does not drag", 1200, longBox, longBox, low, 3, 40, 0, low, low},
        {"a box that is not too long never moves", 1200, shortBox, longBox, low, 0, 40, 0, low, low},
        {"from outside into the box does not drag", 1200, longBox, longBox, low, 0, 40, -h / 2.0f - 20.0f, low, low},
        {"held at lines x step", 1200, longBox, longBox, high - 10, 0, 40, 0, high, low},
        {"held at the box height - 30", 1200, longBox, longBox, low + 10, 0, -40, 0, low, low},
    };
    for (const Case& c : cases) {
        m_own->m_count = Lines(c.count);
        m_own->m_infoCount = Lines(c.infoCount);
        // Fresh states drop the speed and glide of the case before; the offsets are then set
        // again, since a default one is not the starting offset.
        m_own->m_leftScroll = DescScroll{};
        m_own->m_rightScroll = DescScroll{};
        (c.box == 1200 ? m_own->m_leftScroll : m_own->m_rightScroll).scroll = c.from;
        (c.box == 1200 ? m_own->m_rightScroll : m_own->m_leftScroll).scroll = low;
        Drag(c.box, c.dx, c.dy, c.dyFrom);
        // Both offsets are checked each time, so a drag that also moved the other box would fail.
        EXPECT_EQ(m_own->m_leftScroll.scroll, c.left) << c.what;
        EXPECT_EQ(m_own->m_rightScroll.scroll, c.right) << c.what;
        // No glide into the next case.
        m_own->m_leftScroll.glide = m_own->m_rightScroll.glide = 0;
        Tick(16);
    }
}

TEST_F(StrengthenBoxesTest, ReleaseGlidesWithTheDragSpeed)
{
    m_own->m_count = Lines(30);
    const int low = m_own->m_leftScroll.scroll;
    // About 40 points in 32 ms; the release is taken on the next frame, which
    // also glides once: 89 frames left, offset + speed x 89 x 0.25.
    Drag(1200, 0, 40);
    EXPECT_EQ(m_own->m_leftScroll.scroll, low + 40);
    Tick(16);
    const float speed = m_own->m_leftScroll.speed;
    EXPECT_NEAR(speed, 40.0f / 32.0f, 0.05f);
    // A release sets 90 glide frames and the frame that takes it uses up one. That frame moves the
    // offset by 1.25 x 89 x 0.25 = 27.8, so from low + 40 to low + 67 once the fraction is cut.
    EXPECT_EQ(m_own->m_leftScroll.glide, 89);
    EXPECT_EQ(m_own->m_leftScroll.scroll, static_cast<int>(static_cast<float>(low + 40) + speed * 89.0f * 0.25f));
    // 100 frames outlast the 89 that are left, so the glide has ended either way, and the offset
    // shows that it was held at the bound.
    for (int i = 0; i < 100; ++i) Tick(16);
    EXPECT_EQ(m_own->m_leftScroll.scroll, static_cast<int>(30.0f * m_step)) << "the glide stops at the bound";

    // A touch down inside the box zeroes the speed; a touch down or up outside
    // it leaves speed and glide.
    const RECTF box = hud::Rect(m_own.get(), 1200);
    const float x = (box.left + box.right) / 2.0f, y = (box.top + box.bottom) / 2.0f;
    m_own->m_leftScroll.glide = 0;
    m_own->m_leftScroll.speed = 2.0f;
    // This touch starts and ends to the right of the box, so neither its press nor its release may
    // change the speed of 2 set above.
    PressAt(box.right + 20.0f, y);
    Tick(16);
    ReleaseAt(box.right + 20.0f, y + 30.0f);
    Tick(16);
    EXPECT_FLOAT_EQ(m_own->m_leftScroll.speed, 2.0f);
    EXPECT_EQ(m_own->m_leftScroll.glide, 0);
    PressAt(x, y);
    Tick(16);
    EXPECT_FLOAT_EQ(m_own->m_leftScroll.speed, 0.0f);
    ReleaseAt(x, y);
    Tick(16);

    // A touch lifted in the millisecond it came down has no speed.
    DescScroll s;
    s.speed = 3.0f;
    // Both times are 500, so the 50 points were covered in 0 ms. The speed must come out as 0
    // rather than from a division by zero, while the glide frames are still set.
    s.Up(box, x, y, y - 50.0f, 500, 500);
    EXPECT_FLOAT_EQ(s.speed, 0.0f);
    EXPECT_EQ(s.glide, 90);
}

TEST_F(StrengthenBoxesTest, BoxesDrawClippedFromTheirTopAndTheNameCentred)
{
    m_own->m_current = Lines(30);
    m_own->m_after = Lines(2);
    m_own->m_info = Lines(1);
    EXPECT_GT(Draw(1200).share, 0.02f) << "the box is full of lines";
    // Below the box and its background (which reaches 5 lower) nothing is drawn.
    RECTF below = hud::Rect(m_own.get(), 1200);
    const float h = hud::Height(below);
    // Y grows upwards here, so subtracting moves the rectangle down the screen: the box height,
    // the 5 of the background and 1 more to clear its edge.
    below.top -= h + 6.0f;
    below.bottom -= h + 6.0f;
    EXPECT_EQ(Draw(below).count, 0) << "lines past the box are clipped";
    // The two after lines change only the top half of box 2200 (over its background).
    const RECTF box = hud::Rect(m_own.get(), 2200);
    const float half = (box.top + box.bottom) / 2.0f;
    // The field named bottom holds the larger y, the upper edge on screen, which is why the upper
    // half runs from the middle to box.bottom.
    const RECTF upper{box.left, box.right, half, box.bottom}, lower{box.left, box.right, box.top, half};
    m_own->m_after.clear();
    // The box has a background of its own, so its empty picture is taken first and the line
    // drawing is judged by the pixels that differ from it.
    const std::vector<Rgba> emptyUpper = Pixels(upper), emptyLower = Pixels(lower);
    m_own->m_after = Lines(2);
    EXPECT_GT(CountChangedPixels(emptyUpper, Pixels(upper)), 0) << "two lines at the top of the box";
    EXPECT_EQ(CountChangedPixels(emptyLower, Pixels(lower)), 0);
    EXPECT_GT(Draw(2102).cy, 0.8f);

    // One line in the left box and in the info box: the info box draws at 0.8;
    // the boxes stay at their tops whatever the offset.
    m_own->m_current = Lines(1);
    const LightStrokes top = Draw(1200);
    // Both boxes hold the same single line, so fewer light strokes in the info box come from its
    // smaller scale.
    EXPECT_LT(Draw(2102).count, top.count);
    m_own->m_leftScroll.scroll += 60;
    // The offset is 60 higher but the line stays at the same height: a changed offset alone
    // doesn't move what the box draws.
    EXPECT_FLOAT_EQ(Draw(1200).cy, top.cy);

    // A title of one line is centred in its name block 1100, clear of the
    // head lines beside 1102.
    m_own->m_title = Lines(1, "Sword");
    const LightStrokes title = Draw(1100);
    EXPECT_GT(title.count, 0);
    // The strokes' centre is given as a share of the width, so 0.5 is the middle of the name
    // block; the tolerance allows for uneven letter shapes.
    EXPECT_NEAR(title.cx, 0.5f, 0.05f);
}

}  // namespace
