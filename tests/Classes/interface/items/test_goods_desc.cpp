// The goods description popup: rich-text pieces measured with the UI font,
// description blocks built from goods properties and the sample tables
// (strengthen, star-up, gems, where-to-get), the star step, and the popup's
// columns and buttons for each place it opens from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemsPageTest.h"
#include "data/zConfigDB.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/framework/Interface.h"
#include "interface/items/GoodDesc2Page.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxUIManager.h"
#include "interface/equipment/QianghuaPage.h"

namespace {

using Page = CGoodDesc2Page;
using Props = ItemsPageTest::Props;

// Holds the fields of tagstringAndColor that the tests compare. The x position is left out because
// it depends on the font; the tests that care about it call StringChange directly.
struct Piece {
    std::string text;
    uint32_t color;
    // True for a piece that begins a line. The first piece of a text has it set too, so "xy"
    // followed by a coloured "ab" gives true, then false.
    bool newLine;
};

class GoodsDescTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        // The base part must run first, since m_pInterface is used on the next line. The popup is
        // then closed so that each test starts with it hidden.
        ItemsPageTest::SetUp();
        m_page = m_pInterface->GetGoodDesc2Page();
        m_page->Close();
    }
    void TearDown() override
    {
        m_page->Close();
        // The call names CombatTest directly, so teardown work that ItemsPageTest declares for
        // itself would not run from here.
        CombatTest::TearDown();
    }

    static std::vector<std::string> Texts(const Page::DescLine& line)
    {
        std::vector<std::string> out;
        for (const Page::tagDescContent& r : line) out.push_back(r.text);
        return out;
    }
    // Ends each line with a bar, so a blank line shows as a second bar: a title, one property and
    // the blank line give "title|label: +30||". A body with just the blank line gives "|", and an
    // empty body gives "".
    static std::string Joined(const Page::Description& d)
    {
        std::string out;
        for (const Page::DescLine& line : d) {
            for (const Page::tagDescContent& r : line) out += r.text;
            out += "|";
        }
        return out;
    }
    static std::string T(int id) { return vx::language::GetStringByID(id); }
    // Lays the text out from x 0 and y 0 and drops the positions. The default limit of 10000 is
    // wide enough that the short sample texts break at <BR> alone; a test of wrapping passes its
    // own limit.
    std::vector<Piece> Split(const char* text, uint32_t def, float maxX = 10000.0f)
    {
        std::vector<Page::tagstringAndColor> out;
        m_page->StringChange(text, out, def, 0.0f, 0.0f, maxX, 1.0f);
        std::vector<Piece> pieces;
        for (const auto& p : out) pieces.push_back({p.text, p.color, p.newLine});
        return pieces;
    }
    // Returns the ids in the order the page's container gives them, so comparing with an expected
    // list checks the order as well as the set of buttons.
    std::vector<int> Buttons() const
    {
        std::vector<int> out;
        for (const auto& b : m_page->m_buttons) out.push_back(b.first);
        return out;
    }

    Page* m_page = nullptr;
};

// ---- Rich text ----

TEST_F(GoodsDescTest, StringChangeSplitsColourTagsAndBreaks)
{
    // Colours are ARGB with the alpha in the top byte. A tag's six digits get full alpha, so
    // #ff0000 is expected as 0xFFFF0000.
    const uint32_t kDef = 0xFF000000;
    struct Case {
        const char* what;
        const char* text;
        // A break is not a piece of its own; it sets newLine on the piece that follows. This holds
        // across a closing tag: in "ab<BR></FONT>cd" the break sits in the red run, but "cd" in
        // the default colour carries the flag. A tag whose colour is malformed stays as text,
        // while its closing tag still disappears.
        std::vector<Piece> want;
    } cases[] = {
        {"tag then default", "<FONT color=#ff0000>abc</FONT>def",
         {{"abc", 0xFFFF0000, true}, {"def", kDef, false}}},
        {"default then tag", "xy<FONT color=#00ff00>ab</FONT>", {{"xy", kDef, true}, {"ab", 0xFF00FF00, false}}},
        {"three colour digits stay text", "<FONT color=#fff>a</FONT>", {{"<FONT color=#fff>a", kDef, true}}},
        {"break", "ab<BR>cd", {{"ab", kDef, true}, {"cd", kDef, true}}},
        {"two breaks make one", "ab<BR><BR>cd", {{"ab", kDef, true}, {"cd", kDef, true}}},
        {"break inside a tag", "<FONT color=#ff0000>ab<BR></FONT>cd", {{"ab", 0xFFFF0000, true}, {"cd", kDef, true}}},
        {"break between tags", "<FONT color=#ff0000>a</FONT><BR><FONT color=#00ff00>b</FONT>",
         {{"a", 0xFFFF0000, true}, {"b", 0xFF00FF00, true}}},
        {"one Chinese character stays on the line", "<FONT color=#ff0000>\xe4\xb8\xad</FONT>x",
         {{"\xe4\xb8\xad", 0xFFFF0000, true}, {"x", kDef, false}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        const std::vector<Piece> got = Split(c.text, kDef);
        // Must stop the test on a mismatch, because the loop below indexes the expected list by
        // the size of the result.
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.want[i].text) << c.what << " piece " << i;
            EXPECT_EQ(got[i].color, c.want[i].color) << c.what << " piece " << i;
            EXPECT_EQ(got[i].newLine, c.want[i].newLine) << c.what << " piece " << i;
        }
    }
    // The second piece of the first case starts where the first ends.
    std::vector<Page::tagstringAndColor> out;
    m_page->StringChange("<FONT color=#ff0000>abc</FONT>def", out, kDef, 0, 0, 10000, 1.0f);
    vx::ui::TypeFont* font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    ASSERT_EQ(out.size(), 2u);
    // The layout started at x 0, so the second piece's x is exactly the width of "abc" in the same
    // font. The tag itself takes no room.
    EXPECT_FLOAT_EQ(out[1].x, font->GetWidthFromString("abc"));
}

TEST_F(GoodsDescTest, StringChangeWrapsAtTheWidthAndMakesLines)
{
    vx::ui::TypeFont* font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    const float w = font->GetWidthFromString("\xe4\xb8\xad");
    ASSERT_GT(w, 0.0f);
    // Room for three characters and a third of a fourth.
    std::string text;
    for (int i = 0; i < 7; ++i) text += "\xe4\xb8\xad";
    // The extra third of a character keeps rounding from deciding whether the third one fits, and
    // is still too narrow for a fourth. Seven characters therefore split into 3, 3 and 1.
    const std::vector<Piece> got = Split(text.c_str(), 0xFF000000, 3.0f * w + w / 3.0f);
    ASSERT_EQ(got.size(), 3u);
    // Sizes are in bytes: this character takes three in UTF-8, so three characters make 9 and the
    // last line's single one makes 3.
    EXPECT_EQ(got[0].text.size(), 9u);
    EXPECT_EQ(got[1].text.size(), 9u);
    EXPECT_EQ(got[2].text.size(), 3u);
    for (const Piece& p : got) EXPECT_TRUE(p.newLine);
    std::vector<Page::tagstringAndColor> out;
    // The same layout again without Split, because PiecesToLines needs the page's own piece type.
    // Three pieces with newLine set must give three lines.
    m_page->StringChange(text.c_str(), out, 0xFF000000, 0, 0, 3.0f * w + w / 3.0f, 1.0f);
    Page::Description lines;
    Page::PiecesToLines(out, lines);
    EXPECT_EQ(lines.size(), 3u);

    // A piece longer than the old 1,024-unit buffer is measured whole; a
    // piece coming back longer than 255 units is cut on a character boundary.
    std::string longText;
    for (int i = 0; i < 1500; ++i) longText += "\xe4\xb8\xad";
    // The vector still holds the three pieces of the wrapped text. One piece afterwards shows that
    // StringChange replaces the earlier contents and does not append to them.
    m_page->StringChange(longText.c_str(), out, 0xFF000000, 0, 0, 1e9f, 1.0f);
    ASSERT_EQ(out.size(), 1u);
    // Of 1500 characters the first 255 are kept, 765 bytes. The remainder is dropped and does not
    // become a second piece, as the size check above shows.
    EXPECT_EQ(out[0].text.size(), 255u * 3u);
    std::string pairs;
    for (int i = 0; i < 200; ++i) pairs += "\xf0\x9f\x98\x80";  // two units each
    m_page->StringChange(pairs.c_str(), out, 0xFF000000, 0, 0, 1e9f, 1.0f);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text.size() % 4, 0u) << "no half surrogate pair";
    // Each of these characters needs two units, so 255 units hold 127 whole ones and the odd unit
    // stays unused: 127 x 4 = 508 bytes.
    EXPECT_EQ(out[0].text.size(), 127u * 4u);
}

TEST_F(GoodsDescTest, ColourCodesAndQualityColours)
{
    struct Case {
        const char* hex;
        // Short codes are read as plain hex numbers, so "1" is the lowest blue step and the empty
        // string is black. A character that is not a hex digit also gives black, while nine digits
        // or a null pointer give white.
        uint32_t want;
    } cases[] = {{"0096ff", 0xFF0096FF}, {"ffc600", 0xFFFFC600}, {"1", 0xFF000001}, {"", 0xFF000000},
                 {"12345z", 0xFF000000}, {"123456789", 0xFFFFFFFF}, {"ffffffff", 0xFFFFFFFF}, {nullptr, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_page->ChangeStringColor2Uint(c.hex), c.want) << (c.hex ? c.hex : "null");
    }
    CGoods* blue = Goods("q2", "armor_01", {{2, 1}});
    CGoods* legend = Goods("q5", "ring_05", {{2, 2}});
    // Has the same property as the blue potion-type goods above and differs in its name, so the
    // two colours show that the name's table row decides the result.
    CGoods* unknown = Goods("qx", "no_such_goods", {{2, 1}});
    EXPECT_EQ(m_page->GetGoodsPinZhiColorString(blue), "#0096ff");
    EXPECT_EQ(m_page->GetGoodsPinZhiColorString(legend), "#ee0000");
    EXPECT_EQ(m_page->GetGoodsPinZhiColorString(unknown), "#ffffff") << "a missing row reads as quality 0";
    // The comparison is case-sensitive: a null pointer answers with capital letters, a missing row
    // with small ones. Code that compares these strings has to allow for both.
    EXPECT_EQ(m_page->GetGoodsPinZhiColorString(nullptr), "#FFFFFF");
}

// ---- Blocks ----

TEST_F(GoodsDescTest, BaseBlockWithTheStrengthenBonus)
{
    struct Case {
        const char* what;
        Props props;
        // The title comes first, then a line for each property shown. Label, value, brackets and
        // bonus are separate pieces so that each can have its own colour. The blank line holds one
        // empty piece, which Texts returns as {""} and not as an empty list. No lines at all means
        // that no block was opened.
        std::vector<std::vector<std::string>> lines;  // body lines, blank last
    } cases[] = {
        {"+5 weapon: row 5 gives 100 x 0.1 + 3", {{2, 2}, {3, 5}, {300, 100}},
         {{T(30213)}, {T(40247) + ": ", "+100", "(", "+13", ")"}, {""}}},
        {"level 0: no brackets", {{2, 2}, {3, 0}, {300, 100}, {301, 40}},
         {{T(30213)}, {T(40247) + ": ", "+100"}, {T(40251) + ": ", "+40"}, {""}}},
        {"tenths of a percent", {{2, 1}, {307, 125}}, {{T(30213)}, {T(40256) + ": ", "+12.50%"}, {""}}},
        {"only 308 opens no block", {{2, 2}, {308, 50}}, {}},
    };
    for (const Case& c : cases) {
        CGoods* g = Goods(std::string("b-") + c.what, "sword_01", c.props);
        Page::Description body;
        m_page->GetJiChuShuXing(g, body);
        ASSERT_EQ(body.size(), c.lines.size()) << c.what;
        size_t i = 0;
        for (const Page::DescLine& line : body) {
            EXPECT_EQ(Texts(line), c.lines[i]) << c.what << " line " << i;
            ++i;
        }
    }
    // Colours and places of the +5 line: label, value at the label's width, bonus in green.
    CGoods* g = Goods("b-colour", "sword_01", {{2, 2}, {3, 5}, {300, 100}});
    Page::Description body;
    m_page->GetJiChuShuXing(g, body);
    // The title is the first line, so the property line is the second.
    const Page::DescLine& line = *std::next(body.begin());
    std::vector<uint32_t> colours;
    for (const auto& r : line) colours.push_back(r.color);
    // One colour for each of the five pieces: label, value, opening bracket, bonus, closing
    // bracket. The two brackets share a colour that differs from the bonus between them.
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFFEB4800, 0xFF000000, 0xFFEFE3D0, 0xFF00FF18, 0xFFEFE3D0}));
    vx::ui::TypeFont* font = vx::ui::Manager::GetInstance()->GetTypeFont(0);
    // The x of a piece is a whole number, so the measured width is truncated the same way before
    // comparing. The width includes the colon and the space after the label.
    EXPECT_EQ(std::next(line.begin())->x, static_cast<int>(font->GetRichTextWidth((T(40247) + ": ").c_str())));
}

TEST_F(GoodsDescTest, StarGemAndCrystalBlocks)
{
    // Star 0: no block. Star 1 of a quality-3 level-10 item: rate 0.05 x, flat 2.
    CGoods* plain = Goods("s0", "sword_03", {{2, 2}, {201, 3}, {202, 10}, {200, 1}, {251, 0}, {300, 100}, {320, 300}});
    Page::Description body;
    m_page->GetXingJiShuXing(plain, body);
    EXPECT_TRUE(body.empty());
    // Slots 320 and 321 hold property ids, not amounts. 320 names property 300, whose value 100
    // gives 100 x 0.05 + 2 = 7; 321 names 305, for which this sword has no value, and adds no
    // line.
    CGoods* starred = Goods("s1", "sword_03",
                            {{2, 2}, {201, 3}, {202, 10}, {200, 1}, {251, 1}, {300, 100}, {320, 300}, {321, 305}});
    m_page->GetXingJiShuXing(starred, body);
    EXPECT_EQ(Joined(body), T(30342) + "|" + T(30050) + ": +7||") << "100 x 0.05 + 2; slot 305 has no line";

    // Gems: two attack gems of levels 1 and 2 add up; a defence gem; an unknown index adds nothing and no icon.
    m_page->ClearDescContent();
    CGoods* socketed = Goods("g1", "sword_03", {{2, 2}, {231, 3501}, {232, 3502}, {233, 3601}, {234, 99999}});
    body.clear();
    // The last argument picks the column that gets the icons: true is the left one, m_col[0], and
    // false the right one, m_col[1]. The text lines go to body either way.
    m_page->GetBaoShiShuXing(socketed, body, true);
    EXPECT_EQ(Joined(body), T(30215) + "|" + T(30050) + ": +30|" + T(30051) + ": +8||");
    const zConfigTable* goods = GetGoodsTable();
    EXPECT_EQ(m_page->m_col[0].gemIcon[0][0], goods->cellToInt32("gem_gj_1", "imagesetid"));
    EXPECT_EQ(m_page->m_col[0].gemIcon[0][1], goods->cellToInt32("gem_gj_1", "iconid"));
    EXPECT_EQ(m_page->m_col[0].gemIcon[3][0], -1) << "a gem matching no goods row draws no icon";
    EXPECT_EQ(m_page->m_col[1].gemIcon[0][0], -1) << "only the left column was asked for";

    // All sockets present but empty: only the blank line.
    CGoods* empty = Goods("g0", "sword_03", {{2, 2}, {231, 0}, {232, 0}});
    body.clear();
    m_page->GetBaoShiShuXing(empty, body, false);
    EXPECT_EQ(Joined(body), "|");

    // Crystal: slot 7, every line red; none -> slot 7 stays empty.
    body.clear();
    CGoods* crystal = Goods("c1", "sword_03", {{2, 2}, {230, 3703}});
    m_page->GetJingShiShuXing(crystal, body, false);
    EXPECT_EQ(Joined(body), T(30498) + "|" + T(30052) + ": +150|" + T(77115) + ": +6||");
    for (const Page::DescLine& line : body) {
        // The colour is read from the first piece of lines that have exactly two; lines with
        // another number of pieces, such as the blank one, are passed over.
        if (line.size() == 2) {
            EXPECT_EQ(line.front().color, 0xFFCE1900u);
        }
    }
    // Index 6 is the seventh slot, counted from zero. The call passed false, so the icon lands in
    // the right column and the left one keeps its -1.
    EXPECT_EQ(m_page->m_col[1].gemIcon[6][1], goods->cellToInt32("gem_fz_3", "iconid"));
    EXPECT_EQ(m_page->m_col[0].gemIcon[6][0], -1);
}

TEST_F(GoodsDescTest, ColumnHeadsLevelLineAndSellValues)
{
    struct Case {
        int roleLevel;
        // The goods ask for level 30 in property 202. Level 29 is one short and shows red; level
        // 30 meets the requirement and shows green, so equality counts as enough.
        uint32_t levelColour;
    } cases[] = {{29, 0xFFFF0000}, {30, 0xFF00FF00}};
    for (const Case& c : cases) {
        // The level has to be set before the lines are built, because the colour is stored in the
        // piece at that moment.
        m_main->SetLevel(c.roleLevel);
        Goods("lv" + std::to_string(c.roleLevel), "ring_05", {{2, 2}, {5, 40111}, {201, 5}, {202, 30}, {900, 77}});
        Page::Description head, body;
        unsigned int money = 0, gold = 0;
        m_page->SetGoodDescLineInfoLeft(("lv" + std::to_string(c.roleLevel)).c_str(), head, body, money, gold, 200,
                                        nullptr);
        ASSERT_EQ(head.size(), 3u);
        EXPECT_EQ(head.front().front().color, 0xFFEE0000u) << "quality 5 name";
        EXPECT_EQ(std::next(head.begin())->front().text, T(30000) + ":+77");
        EXPECT_EQ(head.back().front().color, c.levelColour) << "role level " << c.roleLevel;
    }
    // Sell values: stack 5, price 10, 300 money and 41 gold spent.
    Goods("sell", "potion_hp", {{2, 1}, {101, 5}, {204, 10}, {503, 300}, {502, 41}});
    Page::Description head, body;
    unsigned int money = 0, gold = 0;
    m_page->SetGoodDescLineInfoLeft("sell", head, body, money, gold, 0, nullptr);
    EXPECT_EQ(money, 200u);
    EXPECT_EQ(gold, 100u);
    // The right column adds the quality and occupation lines for equipment.
    Goods("right", "sword_03", {{2, 2}, {225, 3}, {203, 0}});
    head.clear();
    m_page->SetGoodDescLineInfoRight("right", head, body, money, gold, 0, nullptr);
    ASSERT_EQ(head.size(), 4u);
    // The third head line has two pieces, label and value; back() below picks the value, which
    // carries the quality colour.
    EXPECT_EQ(Texts(*std::next(head.begin(), 2)), (std::vector<std::string>{T(10975), T(10978)}));
    EXPECT_EQ(std::next(head.begin(), 2)->back().color, 0xFFE300E6u);
    // No goods: nothing is touched.
    head.clear();
    // A marker value: for an unknown id the method returns without writing its outputs, so callers
    // must give money and gold a value first.
    money = 7;
    m_page->SetGoodDescLineInfoLeft("nobody", head, body, money, gold, 0, nullptr);
    EXPECT_TRUE(head.empty());
    EXPECT_EQ(money, 7u);
}

TEST_F(GoodsDescTest, StarStepFromTheTables)
{
    CChongXingPage* star = m_pInterface->GetChongXingPage();
    struct Case {
        const char* what;
        int quality, target, levelLimit;
        bool convert;
        std::string material;
        int count, money, odds, flat;
        // In the rows with a star, both bonus parts grow with the target: rate is 0.05 x star and
        // flat is 2 x star, so star 5 gives 0.25 and 10. Quality does not enter into them: quality
        // 7 has the same rate, flat and odds as quality 2, but its count and money are 0.
        float rate;
    } cases[] = {
        {"star 0", 3, 0, 10, false, "", 0, 0, 0, -1, 0.0f},
        {"star 2, purple, level 10: x2", 2, 2, 10, false, "xingshi_1", 6, 3000, 80, 4, 0.1f},
        {"quality 7 names no column", 7, 2, 10, false, "xingshi_1", 0, 0, 80, 4, 0.1f},
        {"materials as money", 0, 1, 0, true, "xingshi_1", 2, 1100, 90, 2, 0.05f},
        {"cmnum 0 adds nothing", 0, 5, 0, true, "xingshi_1", 0, 3000, 50, 10, 0.25f},
    };
    for (const Case& c : cases) {
        std::string material = "old";
        // The outputs start at values that differ from the star 0 row, which proves that material,
        // count, money, odds and rate are reset there. The exception is flat, which starts at the
        // -1 that row expects.
        int count = 9, money = 9, odds = 9, flat = -1;
        float rate = 9.0f;
        // Four of the outputs are plain ints, so a swapped pair would still compile. Here rate
        // stands before flat, the reverse of the struct above.
        star->CalCulateUpStarInfo(c.quality, c.target, material, count, money, odds, rate, flat, c.levelLimit, 1,
                                  c.convert);
        EXPECT_EQ(material, c.material) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        EXPECT_EQ(money, c.money) << c.what;
        EXPECT_EQ(odds, c.odds) << c.what;
        EXPECT_EQ(flat, c.flat) << c.what;
        EXPECT_FLOAT_EQ(rate, c.rate) << c.what;
    }
}

// ---- The popup ----

TEST_F(GoodsDescTest, ButtonsByGoodsAndPlace)
{
    // Opens the equipment functions whose buttons the cases expect. The where-to-get test further
    // down leaves these variables unset and finds gem combining inactive.
    for (const char* v : {"function_qianghua", "function_inlay", "function_upstar", "function_gemcom"}) {
        m_main->SaveVarInt(v, 1);
    }
    Goods("worn", "sword_01", {{2, 2}, {200, 1}, {201, 1}, {245, 1}}, 1);
    // Shares the value 1 of property 200 with the worn sword, so the popup finds something to
    // compare it with. The ring below has 7 there and gets one column.
    Goods("bagsword", "sword_03", {{2, 2}, {200, 1}, {201, 3}, {245, 2}, {251, 20}});
    Goods("ring", "ring_05", {{2, 3}, {200, 7}, {201, 2}});
    Goods("potions", "potion_hp", {{2, 1}, {101, 12}});
    Goods("locked", "potion_hp", {{2, 1}, {101, 12}, {EGP_EQUIPLOCK, 1}});
    // The two stone stacks lie on either side of the size at which button 15 appears: 11 is one
    // too few, 12 is enough.
    Goods("stone11", "xingshi_1", {{2, 14}, {101, 11}});
    Goods("stone12", "xingshi_1", {{2, 14}, {101, 12}});
    struct Case {
        const char* what;
        const char* uuid;
        // Where the popup is opened from: 0 is the bag, 1 the worn items, 2 another place. The
        // same twelve potions give three buttons from the bag and one from place 2.
        int place;
        std::vector<int> buttons;
        bool right;
    } cases[] = {
        {"bag sword over the worn one", "bagsword", 0, {1, 6, 7, 9, 12}, true},
        {"no worn item: one column", "ring", 0, {1, 6, 7, 12}, false},
        {"worn place: take off needs its icon", "worn", 1, {6, 7, 9}, false},
        {"twelve potions", "potions", 0, {3, 4, 5}, false},
        {"locked consumable: none", "locked", 0, {}, false},
        {"stone stack 11", "stone11", 0, {3, 14}, false},
        {"stone stack 12", "stone12", 0, {3, 14, 15}, false},
        {"elsewhere: only use and exchange", "potions", 2, {4}, false},
    };
    for (const Case& c : cases) {
        m_page->ShowGoodDesc(c.uuid, c.place);
        EXPECT_EQ(Buttons(), c.buttons) << c.what;
        // The second uuid is filled just when a right column is shown, so an empty one means that
        // nothing is being compared.
        EXPECT_EQ(m_page->GetCurSeeGoodsUUID2().empty(), !c.right) << c.what;
        EXPECT_TRUE(m_page->IsVisible()) << c.what;
        m_page->Close();
    }
    // Controls in key order; a button not shown answers 0.
    m_page->ShowGoodDesc("bagsword", 0);
    // A button's control is 5000 plus its position among the buttons shown. With 1, 6, 7, 9 and 12
    // visible, button 6 is second and gets 5001, and button 12 is fifth and gets 5004.
    EXPECT_EQ(m_page->GetFunctionControlIndex(1), 5000);
    EXPECT_EQ(m_page->GetFunctionControlIndex(6), 5001);
    EXPECT_EQ(m_page->GetFunctionControlIndex(12), 5004);
    EXPECT_EQ(m_page->GetFunctionControlIndex(3), 0);
    // The worn item is compared on the left; the bag item's stars and gems go right.
    EXPECT_TRUE(m_page->m_col[1].bStar);
    EXPECT_EQ(m_page->m_col[1].nStar, 20);
    EXPECT_TRUE(m_page->m_col[1].bGem);
    EXPECT_TRUE(m_page->m_col[0].bGem) << "the worn sword has sockets too";
    EXPECT_EQ(m_page->m_col[1].nArea, 3);
    m_page->Close();
    // Exchange is shown for the goods table's "bchanggeuse" but never run by a script.
    Goods("token", "duihuan_quan", {{2, 0}, {101, 1}});
    m_page->ShowGoodDesc("token", 0);
    ASSERT_EQ(Buttons(), (std::vector<int>{3, 16}));
    m_page->TouchFunctionBt(16);
    EXPECT_TRUE(m_page->IsVisible()) << "exchange is never run by a script";
    // The popup still shows the token here; opening it for other goods replaces the contents
    // without a Close in between.
    m_page->ShowGoodDesc("bagsword", 0);
    m_page->TouchFunctionBt(7);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(m_pInterface->GetQianghuaPage()->m_strGoodsID, "bagsword") << "strengthen opens for the goods";
    // The fixture closes just the popup, so a page opened by one of its buttons has to be closed
    // by the test itself.
    m_pInterface->GetQianghuaPage()->Close();
}

TEST_F(GoodsDescTest, StarCaptionAndWhereToGet)
{
    struct Case {
        int star, tier, stars;
    } cases[] = {{5, 0, 5}, {20, 1, 10}, {21, 2, 1}, {10, 0, 10}, {0, 0, 0}};
    for (const Case& c : cases) {
        int tier = -1, stars = -1;
        // Ten stars fill a tier, and a full ten still belongs to the tier it completes: 20 gives
        // tier 1 with 10 stars, and 21 starts tier 2 with 1. Star 0 gives 0 and 0.
        Page::StarTier(c.star, tier, stars);
        EXPECT_EQ(tier, c.tier) << c.star;
        EXPECT_EQ(stars, c.stars) << c.star;
    }
    // Five where-to-get entries for the star stone; none for a potion.
    Goods("stone", "xingshi_1", {{2, 14}, {101, 1}});
    Goods("potion", "potion_hp", {{2, 1}, {101, 1}});
    m_page->ShowGoodDesc("stone", 0);
    // Stops the test here if the list is shorter, since entries up to index 3 are read below.
    ASSERT_EQ(m_page->m_guides.size(), 5u);
    EXPECT_EQ(m_page->m_guides[1].sceneid, 2001);
    EXPECT_EQ(m_page->m_guides[1].touchfunction, "goods_touch_scene");
    EXPECT_EQ(m_page->m_guides[2].level, 40);
    EXPECT_FALSE(m_page->GuideActive(m_page->m_guides[2])) << "role level 30 is below 40";
    EXPECT_FALSE(m_page->GuideActive(m_page->m_guides[3])) << "gem combining is not open";
    EXPECT_TRUE(m_page->GuideActive(m_page->m_guides[0]));
    m_page->Close();
    m_page->ShowGoodDesc("potion", 0);
    // The potion must not show the five entries that the stone left behind.
    EXPECT_TRUE(m_page->m_guides.empty());
}

TEST_F(GoodsDescTest, GoodsLeavingTheBagClosesThePopup)
{
    Goods("leaving", "potion_hp", {{2, 1}, {101, 3}});
    m_page->ShowGoodDesc("leaving", 0);
    Tick(16);
    ASSERT_TRUE(m_page->IsVisible());
    m_main->DelGoodsInBags(m_main->GetGoodsByID("leaving"));
    // The page notices the loss during its frame update, so it closes on the tick after the
    // deletion and not at the deletion itself.
    Tick(16);
    EXPECT_FALSE(m_page->IsVisible());
    // An id the player does not hold opens nothing.
    m_page->ShowGoodDesc("never", 0);
    EXPECT_FALSE(m_page->IsVisible());
}

// Another player's goods keep every text as it came, quotes included.
TEST_F(GoodsDescTest, AnotherPlayersGoodsAreCopiedWhole)
{
    CGoods other;
    // The raw string keeps the JSON escapes, so the uuid decodes to a"b\c with a real quote and
    // backslash. A return value of 1 means that decoding succeeded.
    ASSERT_EQ(other.json_decode(R"({"origname":"ring_05","uuid":"a\"b\\c","propertyarray":[{"pid":2,"pvalue":3},{"pid":201,"pvalue":2}]})"),
              1);
    m_page->ShowGoodDesc(&other, 3);
    ASSERT_TRUE(m_page->IsVisible());
    ASSERT_NE(m_page->m_pObject, nullptr);
    EXPECT_STREQ(m_page->m_pObject->GetUUID(), "a\"b\\c");
    EXPECT_STREQ(m_page->m_pObject->GetOrigName(), "ring_05");
    // Compares the whole property set with the source goods, so a lost or altered property fails
    // here even if the two texts match.
    EXPECT_EQ(m_page->m_pObject->GetProperties(), other.GetProperties());
}

// A fling of the where-to-get list moves it one step a frame.
TEST_F(GoodsDescTest, WhereToGetFlingGlidesOneStepAFrame)
{
    Goods("stone", "xingshi_1", {{2, 14}, {101, 1}});
    m_page->ShowGoodDesc("stone", 0);
    ASSERT_EQ(m_page->m_guides.size(), 5u);
    m_page->m_fListOffset = 0.0f;
    m_page->m_nListCounter = 90;
    // The glide is set up by hand: 90 frames left, with a step of 0.01 for each frame still to go.
    m_page->m_fListStep = 0.01f;
    Tick(16);
    EXPECT_EQ(m_page->m_nListCounter, 89);
    // The counter drops before it is used: 90 becomes 89 and the list moves 89 x 0.01 = 0.89. The
    // next frame adds 0.88, so each step is a little shorter and the glide slows to a stop.
    EXPECT_FLOAT_EQ(m_page->m_fListOffset, 0.89f);
    Tick(16);
    EXPECT_EQ(m_page->m_nListCounter, 88);
    EXPECT_FLOAT_EQ(m_page->m_fListOffset, 0.89f + 0.88f);
}

}  // namespace
