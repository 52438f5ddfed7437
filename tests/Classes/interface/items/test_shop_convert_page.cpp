// The exchange shop: offers from the server's JSON through the script-bound
// filler, taps and held count buttons through the UI manager, the exchange
// through the public script's "s_convertgoods" request.

#include "ShopPageTest.h"
#include "game/ScriptResults.h"
#include "interface/items/ShopConvertPage.h"
#include "vxUI/vxScrollbar.h"

namespace {

// Builds one offer object of the server's JSON. The keys passed in are pasted in without escaping,
// so they must hold no quotes or backslashes. The image and icon ids and limitnum are fixed, as
// the tests vary just the goods, the cost and the two counts.
std::string Offer(int index, const char* goods, const char* cost, int costnum, int perbuy)
{
    return "{\"index\":" + std::to_string(index) + ",\"orgname\":\"" + goods + "\",\"costorgname\":\"" + cost +
           "\",\"costimageid\":4,\"costiconid\":5,\"costnum\":" + std::to_string(costnum) +
           ",\"limitnum\":9,\"perbuynum\":" + std::to_string(perbuy) + "}";
}

// Wraps n offers as the server sends them, with cellnum equal to the number of items. Indices
// start at 1, and the first offer alone has perbuynum 3: Offers(2) gives cloak_04 with index 1 and
// count 3, then sword_03 with index 2 and count 1.
std::string Offers(int n)
{
    std::string items;
    static const char* const kGoods[] = {"cloak_04", "sword_03", "gem_fy_1", "gem_fy_2", "gem_fy_3", "gem_fy_4"};
    for (int i = 0; i < n; ++i) {
        items += std::string(items.empty() ? "" : ",") + Offer(i + 1, kGoods[i % 6], "potion_hp", 2, i == 0 ? 3 : 1);
    }
    return "{\"cellnum\":" + std::to_string(n) + ",\"itemarry\":[" + items + "]}";
}

class ConvertTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetShopConvertPage();
        m_page->Close();
    }
    void TearDown() override
    {
        m_page->Close();
        ShopPageTest::TearDown();
    }
    // Takes the script's way in rather than calling the page, then runs one frame before the
    // caller looks at the controls or taps them.
    void Fill(const std::string& json)
    {
        InitConverShopData(json.c_str());
        Tick(16);
    }

    CShopConvertPage* m_page = nullptr;
};

TEST_F(ConvertTest, OffersFillTheListOrRefuseTheData)
{
    // Besides whether the page opens, each case says how many offers are left in the list. The
    // second offer of the third case lacks limitnum: the page stays closed, but the first offer,
    // read before it, is still in m_vGoods.
    struct Case {
        const char* what;
        std::string json;
        bool opens;
        size_t offers;
        bool scroll;
    } cases[] = {
        {"cellnum without itemarry", "{\"cellnum\":0}", true, 0, false},
        {"no cellnum", "{\"itemarry\":[" + Offer(1, "cloak_04", "potion_hp", 2, 1) + "]}", false, 0, false},
        {"a key missing in the second offer",
         "{\"cellnum\":2,\"itemarry\":[" + Offer(1, "cloak_04", "potion_hp", 2, 1) +
             ",{\"index\":2,\"orgname\":\"gem_fy_1\",\"costorgname\":\"potion_hp\",\"costimageid\":4,"
             "\"costiconid\":5,\"costnum\":2,\"perbuynum\":1}]}",
         false, 1, false},
        {"five offers", Offers(5), true, 5, false},
        {"six offers", Offers(6), true, 6, true},
    };
    for (const Case& c : cases) {
        // Without this a page left open by the case before would pass for one opened by this data.
        m_page->Close();
        Fill(c.json);
        EXPECT_EQ(m_page->IsVisible(), c.opens) << c.what;
        EXPECT_EQ(m_page->m_vGoods.size(), c.offers) << c.what;
        if (!c.opens) continue;
        EXPECT_EQ(Shown(m_page, 1005), c.scroll) << c.what;
        EXPECT_EQ(Shown(m_page, 1006), !c.scroll) << c.what;
        // The bar's range depends on its own drawn height: one sixth of it, with the fraction cut
        // off.
        if (c.scroll) {
            auto* pBar = dynamic_cast<vx::ui::Scrollbar*>(m_page->GetControl(1005));
            ASSERT_NE(pBar, nullptr);
            EXPECT_EQ(pBar->GetMaxPos(), static_cast<int>(hud::Height(hud::Rect(pBar)) / 6.0f)) << c.what;
        }
    }
}

TEST_F(ConvertTest, SelectingAnOfferShowsItsCountAndButtons)
{
    Fill(Offers(3));
    ASSERT_TRUE(m_page->IsVisible());
    // No tap has happened yet: filling alone selects the first offer and takes its perbuynum, 3,
    // as the count.
    EXPECT_EQ(g_GoodsConve.strOrgName, "cloak_04");
    EXPECT_EQ(g_GoodsConve.nCount, 3);
    EXPECT_TRUE(Shown(m_page, 3007));
    EXPECT_EQ(ControlText(m_page, 3004), Formatted(10402, Text(10184))) << "occupation 4 has no name here";

    TapAt(m_page->RowRect(2001, 1));  // sword_03: maxcount 1
    EXPECT_EQ(m_page->m_nSelected, 1);
    // m_nSelected counts rows from 0, while nIndex carries the server's index from 1, so row 1 is
    // offer 2.
    EXPECT_EQ(g_GoodsConve.nIndex, 2);
    EXPECT_FALSE(Shown(m_page, 3007));
    EXPECT_FALSE(Shown(m_page, 3008));
    // With both count buttons hidden, the count text stands 75 to the right of control 3007's
    // right edge, so the hidden control's rectangle still matters for the layout.
    EXPECT_FLOAT_EQ(m_page->GetControl(3006)->GetRect()->left, m_page->GetControl(3007)->GetRect()->right + 75.0f);

    // The selected row again changes nothing, not even a count set since.
    TapAt(m_page->RowRect(2001, 0));
    // A short hold gives a single step, from the preset 3 to 4. If the next tap on the same row
    // ran the selection again, the count would fall back to 3.
    const std::vector<int> held = Hold(m_page, 3008, 3, [] { return g_GoodsConve.nCount; });
    EXPECT_EQ(held.back(), 4);
    TapAt(m_page->RowRect(2001, 0));
    EXPECT_EQ(m_page->m_nSelected, 0);
    EXPECT_EQ(g_GoodsConve.nCount, 4);
    EXPECT_EQ(ControlText(m_page, 3006), "4");
}

TEST_F(ConvertTest, HeldPlusStepsOnceThenThreeAFrameToTheMaximum)
{
    Fill("{\"cellnum\":1,\"itemarry\":[" + Offer(1, "cloak_04", "potion_hp", 2, 1) + "]}");
    ForgetPrompts();
    const std::vector<int> counts = Hold(m_page, 3008, 125, [] { return g_GoodsConve.nCount; });
    // Keeps each new count once. The starting 1 is left out, and the repeats before the fast climb
    // and at the maximum collapse, so what remains is the steps themselves: 2, then six steps of 3
    // up to 20.
    std::vector<int> climb;
    for (int n : counts) {
        if (n != 1 && (climb.empty() || climb.back() != n)) climb.push_back(n);
    }
    EXPECT_EQ(climb, (std::vector<int>{2, 5, 8, 11, 14, 17, 20}));
    EXPECT_TRUE(Prompted(Text(10192)));
    EXPECT_EQ(ControlText(m_page, 3006), "20");
}

TEST_F(ConvertTest, ExchangeNeedsTheCostGoodsThenConfirms)
{
    // The cases build on each other, because the bag keeps what was given: 5 potions, then 1 more
    // makes 6. The exchange costs 3 × 2 = 6, so the first case is one short and the second has
    // just enough.
    struct Case {
        int give;  // added to the bag before the press
        int have;
        bool box;
    } cases[] = {{5, 5, false}, {1, 6, true}};
    for (const Case& c : cases) {
        GiveBagGoods("potion_hp", c.give);
        ASSERT_EQ(m_main->GetGoodsAmountInBags("potion_hp"), c.have);
        m_box->Close();
        m_page->Close();
        Fill(Offers(2));  // cloak_04 for 2 potions each, 3 at a time
        ForgetPrompts();
        ForgetSent();
        TapPage(128, 3009);
        EXPECT_EQ(m_box->IsVisible(), c.box) << c.have;
        if (!c.box) {
            EXPECT_TRUE(Prompted(Formatted(180273, Text(40103)))) << c.have;
            EXPECT_FALSE(SentText("s_convertgoods"));
            continue;
        }
        // The box names the goods, the count 3 and the total cost 6, not the cost of a single one.
        EXPECT_EQ(m_box->m_strText, Formatted(180271, Text(g_GoodsConve.nNameID), 3, 6, Text(40103)));
        TapPage(10, 1002);
        EXPECT_TRUE(SentText("s_convertgoods"));
        // The request starts with the offer's index, 1, and the chosen count, 3.
        EXPECT_TRUE(SentText("1,3,0"));
        EXPECT_TRUE(m_page->IsVisible());
    }
}

}  // namespace
