// The gem inlay page of slot 49 and its gem sums: holes by hole count and
// strengthen level, the two modes, the stone list of the bag's fitting gems,
// the button gate and its notices, the requests and the description's drag.
// Taps go through the UI manager; the clock is pinned.

#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "../items/ShopPageTest.h"
#include "interface/equipment/XiangQianPage.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxTime.h"

namespace {

// g_neg lowers attack and critical; g_zero adds nothing.
const char kInlay[] =
    "gem by goods key\n"
    "GEM,gongji,mphuifu,fangyu,shanbi,hphuifu,hp,mp,baoji,kangbaoji,hit,baojiadd,baojidef\n"
    "gem_gj_1,10,0,0,0,0,0,0,0,0,0,0,0\n"
    "gem_gj_3,30,0,0,0,0,5,0,0,0,0,0,0\n"
    "gem_fy_2,0,0,20,0,0,0,0,0,0,0,0,0\n"
    "g_neg,-10,0,0,0,0,0,0,-3,0,0,0,0\n"
    "g_zero,0,0,0,0,0,0,0,0,0,0,0,0\n";

class XiangQianPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_tables = std::make_unique<SampleTablesOverride>(
            std::vector<std::pair<std::string, std::string>>{{"inlayequipinfo.csv", kInlay}});
        m_page = m_pInterface->GetXiangQianPage();
        m_page->Close();
    }
    void TearDown() override
    {
        m_page->Close();
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    // A bag item with the hole count and strengthen level (and more properties); the page opened on it.
    CGoods* Item(int holes, int level, Props more = {})
    {
        m_page->Close();
        Props props{{EGP_GOODSTYPE, 2}, {EGP_HOLE_NUM, holes}, {EGP_GOODSLEVEL, level}};
        props.insert(props.end(), more.begin(), more.end());
        CGoods* g = Goods("xq-item-" + std::to_string(++m_nItems), "sword_01", props);
        m_page->Open(g->GetUUID());
        Tick(16);
        return g;
    }
    // A bag gem of the type and level.
    CGoods* Gem(const char* orig, int type, int level)
    {
        return Goods("xq-gem-" + std::to_string(++m_nGems), orig,
                     {{EGP_GOODSTYPE, type}, {EGP_GEM_LEVEL, level}, {EGP_CURRENTACCOUNT, 1}, {EGP_DISPLAYNAME, 40104}});
    }
    std::string Label(unsigned int id) { return ControlText(m_page, id); }
    int Calls(const char* func)
    {
        int n = 0;
        for (const std::string& c : Sent()) n += c.find(func) != std::string::npos;
        return n;
    }

    std::unique_ptr<SampleTablesOverride> m_tables;
    int m_nItems = 0;
    int m_nGems = 0;
    CXiangQianPage* m_page = nullptr;
};

TEST_F(XiangQianPageTest, GemValuesOnlyEverAdd)
{
    const struct {
        const char* what;
        std::vector<const char*> gems;
        std::vector<int> totals;
    } cases[] = {
        {"an empty name changes nothing", {"", nullptr}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"an unknown gem adds 0", {"no_such_gem"}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"twice the same gem doubles", {"gem_gj_3", "gem_gj_3"}, {61, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0}},
        {"a negative cell lowers", {"gem_gj_1", "g_neg"}, {1, 0, 0, 0, 0, 0, 0, -3, 0, 0, 0, 0}},
        {"columns keep their order", {"gem_fy_2", "g_zero"}, {1, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        int v[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (const char* gem : c.gems) {
            m_page->CalculateStoneAddValueInfo(gem, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                               v[11]);
        }
        EXPECT_EQ(std::vector<int>(v, v + 12), c.totals) << c.what;
    }
    // A total that ends at 0 prints nothing, though two gems added to it.
    const int totals[12] = {0, 0, 0, 0, 0, 7, 0, -3, 0, 0, 0, 0};
    std::vector<std::string> lines;
    CXiangQianPage::StoneValueLines(totals, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{Text(30052) + "+7", Text(30334) + "+-3"}));
    // A gem of all zeros: the detail panel holds its heading only.
    m_page->CalculateStoneDetailInfo("g_zero");
    EXPECT_EQ(m_page->m_detail.size(), 1u);
}

TEST_F(XiangQianPageTest, LockedHolesAnnounceTheirLevelsInOrder)
{
    const std::string open = Text(30221);
    const struct {
        int holes;
        int level;
        std::vector<std::string> labels;
    } cases[] = {
        {2, 25, {open, open, Formatted(30340, 30), Formatted(30340, 40), "", ""}},
        {2, 40, {open, open, "", "", "", ""}},
        {1, 0, {open, Formatted(30340, 20), Formatted(30340, 30), Formatted(30340, 40), "", ""}},
        {6, 0, {open, open, open, open, open, open}},
    };
    for (const auto& c : cases) {
        Item(c.holes, c.level);
        ASSERT_TRUE(m_page->IsVisible());
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(Label(2001 + 100 * i), c.labels[i]) << c.holes << "/" << c.level << " hole " << i + 1;
        }
        EXPECT_EQ(Label(2601), "") << "no weapon hole";
    }
    // A gem in hole 1 shows its name.
    Item(2, 0, {{EGP_HOLE_GEM_1, 3501}});
    EXPECT_EQ(Label(2001), Text(40805));
}

TEST_F(XiangQianPageTest, HolesSwitchTheModeAndTheWeaponHoleNeedsTheProperty)
{
    Item(2, 25);
    TapPage(49, 2000);
    EXPECT_FALSE(m_page->m_bDescMode);
    EXPECT_EQ(m_page->m_nSelectedHole, 1);
    TapPage(49, 2002);
    EXPECT_TRUE(m_page->m_bDescMode) << "the selected hole again deselects it";
    EXPECT_EQ(m_page->m_nSelectedHole, -1);
    // A locked hole takes no press.
    TapPage(49, 2200);
    EXPECT_EQ(m_page->m_nSelectedHole, -1);
    // Without the weapon-hole property 2600 and 2602 do nothing, by touch or by script.
    for (unsigned int id : {2600u, 2602u}) {
        TapPage(49, id);
        m_page->OnTouchBt(static_cast<int>(id));
        EXPECT_EQ(m_page->m_nSelectedHole, -1) << id;
    }
    Item(2, 25, {{EGP_HOLE_WEAPEAN, 0}});
    m_page->OnTouchBt(2602);
    EXPECT_EQ(m_page->m_nSelectedHole, CXiangQianPage::kWeaponHole);
}

TEST_F(XiangQianPageTest, TheStoneListHoldsTheBagsFittingGems)
{
    Gem("gem_gj_1", 5, 1);
    Gem("gem_fy_2", 6, 2);
    Gem("gem_gj_3", 5, 3);
    Gem("gem_wq_1", 13, 1);
    CGoods* item = Item(2, 0, {{EGP_HOLE_WEAPEAN, 0}});
    TapPage(49, 2000);
    ASSERT_EQ(m_page->m_stones.size(), 3u) << "the weapon gem does not fit hole 1";
    std::vector<int> order;
    for (const auto& row : m_page->m_stones) {
        const CGoods* g = m_main->GetGoodsByID(row.goodsId.c_str());
        order.push_back(static_cast<int>(g->getEGP(EGP_GOODSTYPE) * 10 + g->getEGP(EGP_GEM_LEVEL)));
        EXPECT_EQ(row.selected, 0);
    }
    EXPECT_EQ(order, (std::vector<int>{62, 53, 51})) << "type, then level, highest first";
    EXPECT_FALSE(Shown(m_page, 3002));
    // Inlay without a picked stone: notice 30384, nothing sent, back to the description.
    ForgetPrompts();
    ForgetSent();
    TapPage(49, 5000);
    EXPECT_TRUE(Prompted(30384));
    EXPECT_EQ(Calls("s_inlaygem"), 0);
    EXPECT_TRUE(m_page->m_bDescMode);
    // Pick the top row by a tap inside it, then inlay.
    TapPage(49, 2000);
    const RECTF area = hud::Rect(m_page, 3001);
    const float top = area.top + static_cast<float>(m_page->m_nListOffset);
    TapAt(RECTF{area.left, area.right, top, top + CXiangQianPage::kRowHeight});
    Tick(16);
    ASSERT_EQ(m_page->m_strStoneID, m_page->m_stones.front().goodsId);
    const std::string stone = m_page->m_strStoneID;
    TapPage(49, 5000);
    ASSERT_EQ(Calls("s_inlaygem"), 1);
    EXPECT_TRUE(SentText(std::string(item->GetUUID()))) << "the item";
    EXPECT_TRUE(SentText(stone)) << "the picked stone";
    EXPECT_TRUE(m_page->m_strStoneID.empty());
    // The weapon hole lists the weapon gem only.
    TapPage(49, 2600);
    ASSERT_EQ(m_page->m_stones.size(), 1u);
    EXPECT_EQ(m_main->GetGoodsByID(m_page->m_stones[0].goodsId.c_str())->getEGP(EGP_GOODSTYPE), 13u);
}

TEST_F(XiangQianPageTest, NoFittingStoneOffersTheMall)
{
    Gem("gem_gj_1", 5, 1);
    Item(2, 0, {{EGP_HOLE_WEAPEAN, 0}});
    TapPage(49, 2600);
    EXPECT_TRUE(m_page->m_stones.empty());
    ASSERT_TRUE(Shown(m_page, 3002));
    EXPECT_EQ(Label(3002), Text(33101));
    ForgetSent();
    TapPage(49, 3002);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_TRUE(SentText("s_requestshoppinginfo"));
}

TEST_F(XiangQianPageTest, RemovalNeedsAGemAndAFreeBagSlot)
{
    CGoods* item = Item(2, 0, {{EGP_HOLE_GEM_1, 3501}});
    // An empty hole has nothing to remove.
    TapPage(49, 2100);
    ForgetPrompts();
    ForgetSent();
    TapPage(49, 5001);
    EXPECT_TRUE(Prompted(30385));
    EXPECT_EQ(Calls("s_remove"), 0);
    // Hole 1 holds a gem: removed into the first free slot.
    const int slot = m_main->GetOneEmptyPosInBag();
    ASSERT_GE(slot, 0);
    TapPage(49, 2000);
    TapPage(49, 5001);
    EXPECT_EQ(Calls("s_remove"), 1);
    EXPECT_TRUE(SentText(std::string(item->GetUUID()) + ",1," + std::to_string(slot)));
    // A full bag: notice 30339 and no request.
    for (int i = 0; i < CPlayer::kBagSlots && m_main->GetOneEmptyPosInBag() >= 0; ++i) {
        GiveBagGoods("potion_hp", 1);
    }
    ASSERT_LT(m_main->GetOneEmptyPosInBag(), 0);
    TapPage(49, 2000);
    ForgetPrompts();
    ForgetSent();
    TapPage(49, 5001);
    EXPECT_TRUE(Prompted(30339));
    EXPECT_EQ(Calls("s_remove"), 0);
}

TEST_F(XiangQianPageTest, ADragReleasedInTheSameMillisecondDoesNotFling)
{
    // A long description: every hole holds a gem of many totals.
    SetString(196300, "one<BR>two<BR>three<BR>four<BR>five<BR>six<BR>seven<BR>eight<BR>nine<BR>ten<BR>eleven<BR>twelve");
    Item(6, 0, {{EGP_GOODSDESC, 196300}});
    ASSERT_GT(m_page->m_desc.size(), 10u);
    const RECTF box = hud::Rect(m_page, 1200);
    const float x = (box.left + box.right) / 2.0f;
    const float h = static_cast<float>(vx::graphics::GetDesignHeight());
    const struct {
        const char* what;
        int gapMs;
        bool glides;
    } cases[] = {{"same millisecond", 0, false}, {"over 16 ms", 16, true}};
    for (const auto& c : cases) {
        // The touch handed to the page directly: the frame queue would spread it over frames.
        m_page->m_descScroll.scroll = static_cast<int>(hud::Height(box) - 30.0f);
        cc::CCTouch touch;
        touch.setTouchInfo(3, x, h - (box.top + 20.0f));
        m_page->TouchBegan(&touch, nullptr);
        if (c.gapMs) Tick(c.gapMs);
        touch.setTouchInfo(3, x, h - (box.top + 80.0f));
        m_page->TouchMoved(&touch, nullptr);
        m_page->TouchEnded(&touch, nullptr);
        const int released = m_page->m_descScroll.scroll;
        EXPECT_EQ(released, static_cast<int>(hud::Height(box) - 30.0f) + 60) << c.what << ": the drag";
        for (int i = 0; i < 10; ++i) Tick(16);
        EXPECT_EQ(m_page->m_descScroll.scroll != released, c.glides) << c.what;
    }
}

}  // namespace
