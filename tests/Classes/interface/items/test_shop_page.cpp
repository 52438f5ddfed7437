// The NPC shop: its own shop-goods table over the shipped goods table, taps
// and held count buttons through the UI manager, the purchase through the
// public script's "s_buygoods" request.

#include <cstring>

#include "ShopPageTest.h"
#include "data/zConfigDB.h"
#include "interface/items/ShopPage.h"

namespace {

// Shop 1: positions 3, 1, 2, 4, 5 and a second row at 5; shop 2: five rows; shop 3: six.
const char kShopTable[] =
    "shop goods\n"
    "ID,ORIGNAME,SHOPID,SHOPPOS,GOODSTYPE,PRICE,PRICENUM\n"
    "101,gem_gj_1,1,3,1,20,5\n"
    "102,gem_fy_1,1,1,0,100,1\n"
    "103,yaoping,1,2,0,50,0\n"
    "104,sword_03,1,4,1,200,1\n"
    "105,cloak_04,1,5,0,300,1\n"
    "106,gem_fz_1,1,5,1,20,2\n"
    "201,cloak_04,2,1,0,300,1\n"
    "202,gem_fy_1,2,2,0,100,1\n"
    "203,gem_fy_2,2,3,0,100,1\n"
    "204,gem_fy_3,2,4,0,100,1\n"
    "205,gem_fy_4,2,5,0,100,1\n"
    "301,yaoping,3,1,0,50,0\n"
    "302,gem_fy_1,3,2,0,100,1\n"
    "303,gem_fy_2,3,3,0,100,1\n"
    "304,gem_fy_3,3,4,0,100,1\n"
    "305,gem_fy_4,3,5,0,100,1\n"
    "306,gem_fy_5,3,6,0,100,1\n";

// Runs the shop page on the small table above instead of the shipped shop goods. The table is
// swapped in the shared config database, so the set-up and the tear-down must stay a pair.
class ShopTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // Loads under the name of the shipped table, so the page finds these rows by its usual
        // lookup. The length leaves out the closing zero of the string.
        zConfigDB::GetInstance()->loadtableFromMemory("shopgoods", kShopTable, std::strlen(kShopTable));
        m_shop = m_pInterface->GetShopPage();
        m_shop->Close();
    }
    void TearDown() override
    {
        m_shop->Close();
        // Puts the shipped rows back, or later tests in the same process would read the test
        // table.
        zConfigDB::GetInstance()->loadtable("shopgoods", "data/shopgoods.csv");
        ShopPageTest::TearDown();
    }
    // Opens a shop and runs one frame before checking that it is up. A failed ASSERT leaves this
    // helper only; the test that called it goes on.
    void OpenShop(int nShop)
    {
        m_shop->Open(nShop);
        Tick(16);
        ASSERT_TRUE(m_shop->IsVisible());
    }
    // Reads the goods in the map's own order, which makes it a check of the sorting as well as of
    // the contents.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> out;
        for (const auto& e : m_shop->m_mapGoods) out.push_back(e.second.origname);
        return out;
    }
    void TapRow(int i) { TapAt(m_shop->RowRect(2001, i)); }

    CShopPage* m_shop = nullptr;
};

TEST_F(ShopTest, ListsByShopPositionAndShowsTheSelection)
{
    OpenShop(1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"gem_fy_1", "yaoping", "gem_gj_1", "sword_03", "cloak_04"}))
        << "by SHOPPOS; the second row at position 5 is dropped";
    EXPECT_EQ(m_shop->m_strOrigName, "gem_fy_1") << "the smallest position is selected";

    // The rows are tapped one after another without reopening the shop, so each case also shows
    // that nothing of the previous selection stays behind. The preset count is PRICENUM, raised to
    // 1 where the table has 0. GOODSTYPE 1 goes with currency text 10264 and GOODSTYPE 0 with
    // 10265.
    struct Case {
        const char* what;
        int row;
        const char* key;
        int count;
        bool buttons;
        int occText;
        int currency;
    } cases[] = {
        {"price count 0 is preset to 1", 1, "yaoping", 1, false, 10184, 10265},
        {"gold row with its price count", 2, "gem_gj_1", 5, true, 10184, 10264},
        {"maxcount 1 hides the count buttons", 3, "sword_03", 1, false, 10178, 10264},
        {"occupation 4", 4, "cloak_04", 1, true, 10181, 10265},
        {"back to the first row", 0, "gem_fy_1", 1, true, 10184, 10265},
    };
    for (const Case& c : cases) {
        TapRow(c.row);
        EXPECT_EQ(m_shop->m_nSelected, c.row) << c.what;
        EXPECT_EQ(m_shop->m_strOrigName, c.key) << c.what;
        EXPECT_EQ(m_shop->Count(), c.count) << c.what;
        EXPECT_EQ(ControlText(m_shop, 3006), std::to_string(c.count)) << c.what;
        EXPECT_EQ(Shown(m_shop, 3007), c.buttons) << c.what;
        EXPECT_EQ(Shown(m_shop, 3008), c.buttons) << c.what;
        EXPECT_EQ(m_shop->m_nCurrencyText, c.currency) << c.what;
        EXPECT_EQ(ControlText(m_shop, 3004), Formatted(10402, Text(c.occText))) << c.what;
        // The count text is placed from control 3007's right edge: 18 away while the buttons show,
        // 75 when they are hidden.
        const float countLeft = m_shop->GetControl(3006)->GetRect()->left;
        EXPECT_FLOAT_EQ(countLeft, m_shop->GetControl(3007)->GetRect()->right + (c.buttons ? 18.0f : 75.0f)) << c.what;
    }
}

TEST_F(ShopTest, FillingPresetsTheFirstRowAsATapDoes)
{
    // No row is tapped here, so the details must come from the filling itself. The two shops start
    // with different goods, one with occupation 4 and one without, to tell a real preset from
    // values left by the shop before.
    struct Case {
        int shop;
        const char* first;
        int count;
        int occText;
    } cases[] = {
        {2, "cloak_04", 1, 10181},
        {3, "yaoping", 1, 10184},
    };
    for (const Case& c : cases) {
        OpenShop(c.shop);
        EXPECT_EQ(m_shop->m_strOrigName, c.first) << c.shop;
        EXPECT_EQ(m_shop->Count(), c.count) << c.shop;
        EXPECT_EQ(ControlText(m_shop, 3004), Formatted(10402, Text(c.occText))) << c.shop;
        // cloak_04 can be bought up to 20 at a time and shows that number; the goods that open
        // shop 3 get the fixed text 10263 instead.
        EXPECT_EQ(ControlText(m_shop, 3003), c.shop == 2 ? Formatted(10401, 20) : std::string(Text(10263))) << c.shop;
        m_shop->Close();
    }
}

TEST_F(ShopTest, FiveRowsStayAndSixScrollByOneRow)
{
    // Five rows fit the list, so its offset cannot leave 0. The sixth adds one row of 98, and that
    // is the furthest the list may scroll.
    struct Case {
        int shop;
        bool scroll;
        float maxOffset;
    } cases[] = {{2, false, 0.0f}, {3, true, 98.0f}};
    for (const Case& c : cases) {
        OpenShop(c.shop);
        EXPECT_EQ(Shown(m_shop, 1005), c.scroll) << c.shop;
        EXPECT_EQ(Shown(m_shop, 1006), !c.scroll) << c.shop;
        // A long drag up the list, then its fling.
        const RECTF list = hud::Rect(m_shop, 2000);
        const float x = (list.left + list.right) / 2.0f;
        PressAt(x, list.top + 20.0f);
        Tick(16);
        // Ten moves of 40 take the finger from 20 to 420 past the list's top edge, far more than
        // the 98 there is to scroll, so the end stop is what gets tested.
        for (int k = 1; k <= 10; ++k) {
            DragTo(x, list.top + 20.0f + 40.0f * static_cast<float>(k));
            Tick(16);
        }
        ReleaseAt(x, list.top + 420.0f);
        // A hundred frames of 16 ms are 1.6 seconds, time for the fling to die down. Read earlier,
        // the offset could still be moving.
        for (int k = 0; k < 100; ++k) Tick(16);
        EXPECT_FLOAT_EQ(m_shop->m_scroll.fOffset, c.maxOffset) << c.shop;
        EXPECT_EQ(m_shop->m_nSelected, 0) << "a drag is no tap";
        m_shop->Close();
    }
}

TEST_F(ShopTest, HeldPlusClimbsToMaxcountAndMinusStopsAtOne)
{
    OpenShop(2);  // cloak_04: count 1, maxcount 20
    ForgetPrompts();
    const std::vector<int> up = Hold(m_shop, 3008, 75, [this] { return m_shop->Count(); });
    EXPECT_EQ(up[40], 2) << "one step during the first second";
    // Keeps each count once and leaves out the starting 1, so the size of every step can be
    // compared. From 2, six steps of 3 end exactly on 20.
    std::vector<int> climb;
    for (int n : up) {
        if (n != 1 && (climb.empty() || climb.back() != n)) climb.push_back(n);
    }
    EXPECT_EQ(climb, (std::vector<int>{2, 5, 8, 11, 14, 17, 20})) << "3 a frame from the first second on";
    EXPECT_TRUE(Prompted(Text(10192)));
    // Checked before the minus button is held, since that hold is meant to raise this toast.
    EXPECT_FALSE(Prompted(Text(10193)));

    // Starts from the 20 reached above: one step to 19, then six steps of 3 land exactly on 1. The
    // hold goes on after that, and this brings up the toast for the lowest count.
    const std::vector<int> down = Hold(m_shop, 3007, 75, [this] { return m_shop->Count(); });
    EXPECT_EQ(down[40], 19) << "one step during the first second";
    EXPECT_EQ(down.back(), 1);
    EXPECT_TRUE(Prompted(Text(10193))) << "the lowest count refuses with its toast";
    EXPECT_EQ(ControlText(m_shop, 3006), "1");
}

TEST_F(ShopTest, BuyChecksTheBalanceThenConfirms)
{
    // Both rows cost 100: row 0 is 1 × 100 money and row 2 is 5 × 20 gold. A balance of 99 is thus
    // one short and 100 just enough. The other currency is plentiful in the refused cases and 0 in
    // the accepted ones, so checking the wrong one would fail.
    struct Case {
        const char* what;
        int row;
        uint32_t money, gold;
        bool box;
        const char* sent;
    } cases[] = {
        {"money short", 0, 99, 1000, false, nullptr},
        {"gold short", 2, 100000, 99, false, nullptr},
        {"money enough", 0, 100, 0, true, "gem_fy_1,1"},
        {"gold enough", 2, 0, 100, true, "gem_gj_1,5"},
    };
    OpenShop(1);
    for (const Case& c : cases) {
        m_box->Close();
        // Brings the shop to the front again, as a case before may have put the message box there.
        m_shop->BeginPopup();
        TapRow(c.row);
        // The balances are set after the row is selected, so the purchase has to go by what the
        // player holds when buy is pressed.
        m_main->GetPlayerProperty().money = c.money;
        m_main->GetPlayerProperty().gold = c.gold;
        ForgetPrompts();
        ForgetSent();
        TapPage(45, 3009);
        EXPECT_EQ(m_box->IsVisible(), c.box) << c.what;
        if (!c.box) {
            const int currency = m_shop->m_nCurrencyText;
            EXPECT_TRUE(Prompted(Formatted(10266, Text(currency)))) << c.what;
            continue;
        }
        // The price in the box is the count times the unit price, for gem_gj_1 5 × 20 = 100.
        EXPECT_EQ(m_box->m_strText, Formatted(10177, Text(m_shop->m_nNameID), m_shop->Count(),
                                              m_shop->Count() * m_shop->m_nUnitPrice, Text(m_shop->m_nCurrencyText)))
            << c.what;
        // Nothing is bought until the box is answered with yes; the request goes out from there.
        TapPage(10, 1002);
        EXPECT_TRUE(SentText("s_buygoods")) << c.what;
        EXPECT_TRUE(SentText(c.sent)) << c.what;
        EXPECT_TRUE(m_shop->IsVisible()) << "the shop is the popup again";
    }
}

TEST_F(ShopTest, AnEmptyShopClearsTheDetailsAndBuysNothing)
{
    // A filled shop is opened first so that there are details to clear. Shop 9 has no rows in the
    // table, and the money is ample, so a lack of it cannot be what stops the purchase.
    OpenShop(1);
    m_main->GetPlayerProperty().money = 100000;
    m_shop->Close();
    OpenShop(9);
    EXPECT_TRUE(m_shop->m_mapGoods.empty());
    EXPECT_TRUE(m_shop->m_strOrigName.empty());
    EXPECT_EQ(ControlText(m_shop, 3000), "");
    EXPECT_EQ(ControlText(m_shop, 3004), "");
    EXPECT_FALSE(Shown(m_shop, 3009));
    ForgetSent();
    // Called directly as well, because the buy button is hidden and a tap may never get as far as
    // this method. With nothing selected it must neither open the box nor send anything.
    m_shop->BuySelected();
    TapPage(45, 3009);
    EXPECT_FALSE(m_box->IsVisible());
    EXPECT_FALSE(SentText("s_buygoods"));
}

}  // namespace
