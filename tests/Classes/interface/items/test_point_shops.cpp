// The score and token shops and the black market: the server's answers
// through InitShoppingScoreData and InitShoppingBlackData, the pinned clock,
// touches through the UI manager and the public script's requests.

#include "ShopPageTest.h"
#include "game/ScriptResults.h"
#include "interface/items/ShoppingBlackPage.h"
#include "interface/items/ShoppingLingPaiPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/items/ShoppingScorePage.h"
#include "vxUI/vxScrollbar.h"

namespace {

// Feeds hand-built JSON answers to the score, token and black market shops, and checks what they
// show, what they refuse and what they ask the server for. Answer and BlackAnswer build the text,
// the Init functions pass it to a page, and a tick lets the page take it up. Taps at the
// rectangles given by BuyRect then lead to a request, a notice or a box. Offer indices start at 11
// and 31, so a request's first number tells which offer was bought.
const char* const kGoods[] = {"sword_01", "potion_hp", "gem_gj_1", "armor_01", "ring_04", "scroll_02"};

// An answer of the shop type with the "totalnum" and six goods; goods 2 sold out, goods 3 five a purchase.
std::string Answer(int shopType, int total, int lastTime = 30)
{
    std::string goods;
    for (int i = 0; i < 6; ++i) {
        // Offer i gets index i + 11 and costs 100 * (i + 1): cell 1 is offer 12 at 200 points.
        // Goods 2 has "issell" equal to "maxsell", 3 of 3, which is what makes it sold out.
        goods += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i + 11) +
                 ",\"maxsell\":3,\"issell\":" + std::to_string(i == 2 ? 3 : 1) +
                 ",\"num\":" + std::to_string(i == 3 ? 5 : 1) + ",\"scorecost\":" + std::to_string(100 * (i + 1)) +
                 ",\"origname\":\"" + kGoods[i] + "\"}";
    }
    // "totalnum" is independent of the array, which holds six goods whatever the total; a total of
    // 4 thus tests that the page goes by the number and not by the goods sent.
    return "{\"shoptype\":" + std::to_string(shopType) + ",\"lasttime\":" + std::to_string(lastTime) +
           ",\"totalnum\":" + std::to_string(total) + ",\"goods\":[" + goods + "]}";
}

class PointShopTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_score = m_pInterface->GetShoppingScorePage();
        m_token = m_pInterface->GetShoppingLingPaiPage();
        m_score->Close();
        m_token->Close();
        // Enough for any offer, the dearest costing 600, so a purchase fails for want of points
        // only where a test lowers this.
        m_main->SaveVarInt("TOTALSCORES", 10000);
    }
    void TearDown() override
    {
        m_score->Close();
        m_token->Close();
        ShopPageTest::TearDown();
    }
    void TapBuy(CPointShopPage* page, int cell, float slideOff = 0.0f)
    {
        const RECTF rc = page->BuyRect(cell);
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        // A slide moves the finger before it lifts, so the press begins on the button and the
        // release falls elsewhere.
        if (slideOff != 0.0f) {
            DragTo(x, y + slideOff);
            Tick(16);
        }
        ReleaseAt(x, y + slideOff);
        Tick(16);
    }
    int Count(const char* text)
    {
        int n = 0;
        // Counts the requests that contain the text, not its occurrences: a request naming it
        // twice still adds one.
        for (const std::string& c : Sent()) n += c.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    CShoppingScorePage* m_score = nullptr;
    CShoppingLingPaiPage* m_token = nullptr;
};

TEST_F(PointShopTest, TotalnumChoosesTheCellsInUse)
{
    // The total of 9 is more than the page has cells, and is cut to 6.
    InitShoppingScoreData(Answer(1, 9).c_str());
    Tick(16);
    ASSERT_TRUE(m_score->IsVisible());
    EXPECT_EQ(m_score->m_data.nCellsInUse, 6);
    m_score->Close();
    InitShoppingScoreData(Answer(1, 4).c_str());
    Tick(16);
    EXPECT_TRUE(m_score->CellShown(3));
    EXPECT_FALSE(m_score->CellShown(4)) << "only the first four are drawn";
    ForgetSent();
    TapBuy(m_score, 4);
    EXPECT_EQ(Count("s_buygoodscostscore"), 0) << "and only they can be pressed";
    // The token shop takes exactly six; a refusal is told, while the shop is open once per opening.
    const auto notices = [this] {
        int n = 0;
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            n += p.strText.find(Text(160137)) != std::string::npos ? 1 : 0;
        }
        return n;
    };
    ForgetPrompts();
    // Shop type 2 goes to the token page. Five offers are not six, so the closed page stays closed
    // and one notice appears.
    InitShoppingScoreData(Answer(2, 5).c_str());
    EXPECT_FALSE(m_token->IsVisible());
    EXPECT_EQ(notices(), 1);
    InitShoppingScoreData(Answer(2, 6).c_str());
    EXPECT_TRUE(m_token->IsVisible());
    ForgetPrompts();
    // The shop is open by now, and the same refusal twice in a row must add a single notice.
    InitShoppingScoreData(Answer(2, 5).c_str());
    InitShoppingScoreData(Answer(2, 5).c_str());
    EXPECT_EQ(notices(), 1);
}

TEST_F(PointShopTest, CellsShowNumbersAndSoldOutOffersSellNothing)
{
    InitShoppingScoreData(Answer(1, 6).c_str());
    Tick(16);
    const std::string name3 = Text(GetGoodsTable()->cellToInt32(kGoods[3], "nameid"));
    const std::string name0 = Text(GetGoodsTable()->cellToInt32(kGoods[0], "nameid"));
    // Goods 3 sells five a purchase, so its name is formatted with the amount; goods 0 sells one
    // and shows the bare name.
    EXPECT_EQ(std::string(m_score->m_look[3].szName), Formatted(180498, name3, 5));
    EXPECT_EQ(std::string(m_score->m_look[0].szName), name0);
    // The number left is "maxsell" less "issell": 3 - 3 = 0.
    EXPECT_EQ(std::string(m_score->m_look[2].szBuy), Formatted(180504, 0));
    ForgetSent();
    TapBuy(m_score, 2);
    EXPECT_EQ(Count("s_buygoodscostscore"), 0) << "sold out";
    TapBuy(m_score, 1, 150.0f);
    EXPECT_EQ(Count("s_buygoodscostscore"), 0) << "slid off the button";
    TapBuy(m_score, 1);
    EXPECT_EQ(Count("s_buygoodscostscore"), 1);
    EXPECT_TRUE(SentText("12,1")) << "offer index and shop type";
    // Cell 1 costs 200, so 150 points are short. The sent list is not emptied here, which is why
    // the count below stays at 1 instead of 0.
    m_main->SaveVarInt("TOTALSCORES", 150);
    ForgetPrompts();
    TapBuy(m_score, 1);
    EXPECT_TRUE(Prompted(180141));
    EXPECT_EQ(Count("s_buygoodscostscore"), 1);
}

TEST_F(PointShopTest, TheCountdownAsksAgainWhenItRunsOut)
{
    InitShoppingScoreData(Answer(1, 6, 3).c_str());
    Tick(16);
    ASSERT_TRUE(m_score->IsVisible());
    ForgetSent();
    std::vector<int> askedAt;  // tenths of a second
    // Sixty ticks of 100 ms make six seconds: three for the countdown, and time for the repeated
    // requests after it.
    for (int t = 1; t <= 60; ++t) {
        Tick(100);
        // Each new request is stored with the tick it was first seen in; two in one tick would be
        // stored twice with the same time and fail the spacing check.
        const int n = Count("s_requestscoreshoppinginfo");
        while (static_cast<int>(askedAt.size()) < n) askedAt.push_back(t);
    }
    ASSERT_GE(askedAt.size(), 3u);
    EXPECT_GE(askedAt[0], 25);
    EXPECT_LE(askedAt[0], 35) << "about three seconds after opening";
    EXPECT_NEAR(askedAt[1] - askedAt[0], 10, 1) << "then once a second";
}

// ---- The black market ----

struct BlackOffer {
    const char* name;
    // The cost type picks the balance that pays: 1 gold, 2 money, 3 the "FM_CANYE_POINT" points.
    // The tests use 4 as a type the page does not know.
    int costtype, cost;
    int sold = 0, sellnum = 1, costless = 0;
};

std::string BlackAnswer(const std::vector<BlackOffer>& offers, int lastTime = 30)
{
    std::string goods;
    for (size_t i = 0; i < offers.size(); ++i) {
        const BlackOffer& o = offers[i];
        // The goods name is under "orgname" here but under "origname" in the score shop's answer;
        // the two keys are not interchangeable.
        goods += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i + 31) + ",\"orgname\":\"" + o.name +
                 "\",\"iscostless\":" + std::to_string(o.costless) + ",\"sellnum\":" + std::to_string(o.sellnum) +
                 ",\"costtype\":" + std::to_string(o.costtype) + ",\"costnum\":" + std::to_string(o.cost) +
                 ",\"issell\":" + std::to_string(o.sold) + "}";
    }
    return "{\"lasttime\":" + std::to_string(lastTime) + ",\"goods\":[" + goods + "]}";
}

// n offers for 10 gold each: goods kGoods[i % 6].
std::vector<BlackOffer> GoldOffers(int n)
{
    std::vector<BlackOffer> v;
    for (int i = 0; i < n; ++i) v.push_back(BlackOffer{kGoods[i % 6], 1, 10});
    return v;
}

class BlackShopTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_black = m_pInterface->GetShoppingBlackPage();
        m_black->Close();
        m_black->m_scroll.Reset();
        // These balances cover the 10 gold offers but fall short of the 5000 gold, 9000 money and
        // 500 point offers used below.
        m_main->GetPlayerProperty().gold = 1000;
        m_main->GetPlayerProperty().money = 5000;
        m_main->SaveVarInt("FM_CANYE_POINT", 300);
    }
    void TearDown() override
    {
        m_black->Close();
        ShopPageTest::TearDown();
    }
    void Fill(const std::vector<BlackOffer>& offers, int lastTime = 30)
    {
        // Closing first makes the answer open the page afresh, so values read on opening, such as
        // the day's refresh count, are read again.
        m_black->Close();
        InitShoppingBlackData(BlackAnswer(offers, lastTime).c_str());
        Tick(16);
    }
    void TapBuy(int cell)
    {
        const RECTF rc = m_black->BuyRect(cell);
        TapAt(rc);
    }
    int Count(const char* text)
    {
        int n = 0;
        for (const std::string& c : Sent()) n += c.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    vx::ui::Scrollbar* Bar() { return dynamic_cast<vx::ui::Scrollbar*>(m_black->GetControl(1006)); }

    CShoppingBlackPage* m_black = nullptr;
};

TEST_F(BlackShopTest, RefreshPriceRisesToTheCapFromBoundedTexts)
{
    EXPECT_EQ(CShoppingBlackPage::RefreshPrice(0), 20) << "the base";
    // The base is 20 and the step 10: three refreshes give 20 + 3 * 10 = 50, while nine would give
    // 110 and are held at the cap of 100.
    EXPECT_EQ(CShoppingBlackPage::RefreshPrice(3), 50);
    EXPECT_EQ(CShoppingBlackPage::RefreshPrice(9), 100) << "base + 9 x step passes the cap";
    // Two billion steps of 10 do not fit in a 32-bit int, so the price must reach the cap without
    // a wrapped product.
    EXPECT_EQ(CShoppingBlackPage::RefreshPrice(2000000000), 100) << "no overflow";
    // The page reads the day's count when it opens.
    m_main->SaveVarInt("DW_BLACK_SHOPPING_REFRESH_NUM", 2);
    Fill(GoldOffers(2));
    ASSERT_TRUE(m_black->IsVisible());
    EXPECT_EQ(m_black->m_nRefreshPrice, 40);
    // The price is 40 after two refreshes. 39 gold is one short and opens the box; exactly 40 is
    // enough.
    m_main->GetPlayerProperty().gold = 39;
    ForgetSent();
    TapPage(154, 2006);
    EXPECT_EQ(Count("s_requestblackshoppinginfo"), 0);
    ASSERT_TRUE(m_box->IsVisible()) << "gold short: the buy-gold box";
    EXPECT_EQ(m_box->m_strText, Text(180371));
    m_box->Close();
    m_main->GetPlayerProperty().gold = 40;
    TapPage(154, 2006);
    EXPECT_TRUE(SentText("s_requestblackshoppinginfo")) << "a paid refresh";
    // The middle number marks a paid refresh; the request sent when the countdown ends carries
    // "1,0,0".
    EXPECT_TRUE(SentText("1,1,0"));

    struct Case {
        const char* text;
        int value;
    };
    // Leading spaces and a plus sign are accepted, reading stops at the first letter, negative
    // numbers become 0, and a number too long for an int becomes the bound.
    const Case cases[] = {{"35", 35}, {" 7", 7}, {"12abc", 12}, {"abc", 0}, {"-5", 0}, {"+8", 8},
                          {"99999999999999999999", CShoppingBlackPage::kPriceBound}};
    for (const Case& c : cases) {
        SetString(185010, c.text);
        EXPECT_EQ(CShoppingBlackPage::TextNumber(185010), c.value) << "\"" << c.text << "\"";
    }
    SetString(185010, "99999999999999999999");
    SetString(185012, "99999999999999999999");
    EXPECT_EQ(CShoppingBlackPage::RefreshPrice(2000000000), CShoppingBlackPage::kPriceBound);
    // Restores the base and cap texts, which other tests' prices would otherwise be worked out
    // from.
    SetString(185010, "20");
    SetString(185012, "100");
}

TEST_F(BlackShopTest, SevenOffersScrollAndSixDoNot)
{
    Fill(GoldOffers(6));
    ASSERT_TRUE(m_black->IsVisible());
    EXPECT_FALSE(Bar()->IsVisible());
    const RECTF area = hud::Rect(m_black, 1007);
    const float x = (area.left + area.right) / 2.0f - 200.0f, y = area.top + 60.0f;
    PressAt(x, y);
    Tick(16);
    DragTo(x, y + 130.0f);
    Tick(16);
    ReleaseAt(x, y + 130.0f);
    Tick(16);
    EXPECT_EQ(m_black->m_scroll.fOffset, 0.0f) << "six offers do not drag";

    Fill(GoldOffers(7));
    ASSERT_TRUE(Bar()->IsVisible());
    // Offers lie two to a row, so seven need four rows. Three fit, which leaves one row of four, a
    // quarter, to scroll.
    EXPECT_EQ(m_black->Rows(), 4);
    EXPECT_EQ(Bar()->GetMaxPos(), static_cast<int>(hud::Height(hud::Rect(Bar())) / 4.0f)) << "one quarter";
    PressAt(x, y);
    Tick(16);
    DragTo(x, y + 60.0f);
    Tick(16);
    DragTo(x, y + 400.0f);
    Tick(16);
    // The finger moved 400 in all, but the offset stops at 125, the height of the one hidden row.
    EXPECT_EQ(m_black->m_scroll.fOffset, 125.0f) << "clamped to one extra row";
    ReleaseAt(x, y + 400.0f);
    for (int i = 0; i < 100; ++i) Tick(16);
    EXPECT_EQ(m_black->m_scroll.fOffset, 125.0f);
    EXPECT_EQ(Bar()->GetPos(), Bar()->GetMaxPos());
}

TEST_F(BlackShopTest, BuyingAfterAOneRowScrollBuysTheOfferUnderTheFinger)
{
    std::vector<BlackOffer> offers = GoldOffers(8);
    Fill(offers);
    const RECTF area = hud::Rect(m_black, 1007);
    const float x = area.left + 60.0f, y = area.top + 60.0f;
    // Eight offers scroll by one row at most: the drag ends clamped there.
    PressAt(x, y);
    Tick(16);
    // Four moves of 50 make 200, well past the 125 limit, so the list rests exactly one row down.
    for (int k = 1; k <= 4; ++k) {
        DragTo(x, y + 50.0f * static_cast<float>(k));
        Tick(16);
    }
    ReleaseAt(x, y + 200.0f);
    for (int i = 0; i < 100; ++i) Tick(16);
    ASSERT_EQ(m_black->m_scroll.fOffset, 125.0f);
    EXPECT_EQ(m_black->FirstRow(), 1);
    // The first row's left button now lies where the second row's was drawn.
    const RECTF third = m_black->BuyRect(2);
    const RECTF left = hud::Rect(m_black, 1008);
    EXPECT_FLOAT_EQ(third.top, left.top + 17.5f);
    ForgetSent();
    TapBuy(2);
    EXPECT_EQ(Count("s_buyblackgood"), 1);
    EXPECT_TRUE(SentText("33,0,0")) << "offer index of the third offer";
}

TEST_F(BlackShopTest, CurrenciesBoughtOffersAndUnknownCostTypes)
{
    // Cells 0, 3 and 4 cost more than the role has, cell 1 is already bought and cell 2 has the
    // unknown cost type. Requests name them 31 to 35.
    Fill({{"potion_hp", 3, 500, 0, 5},
          {"sword_01", 1, 10, 1},
          {"gem_gj_1", 4, 10},
          {"armor_01", 2, 9000},
          {"ring_04", 1, 5000, 0, 1, 1}});
    ASSERT_TRUE(m_black->IsVisible());
    const std::string potion = Text(GetGoodsTable()->cellToInt32("potion_hp", "nameid"));
    EXPECT_EQ(std::string(m_black->m_vGoods[0].szName), Formatted(180498, potion, 5));
    EXPECT_TRUE(m_black->m_vGoods[4].bCostLess);
    ForgetSent();
    ForgetPrompts();
    TapBuy(0);
    EXPECT_TRUE(Prompted(160145)) << "points short";
    TapBuy(1);
    TapBuy(2);
    EXPECT_EQ(Count("s_buyblackgood"), 0) << "bought, and cost type 4";
    const int icons[][2] = {{1, 29}, {2, 30}, {3, 144}, {4, -1}, {0, -1}};
    for (const auto& c : icons) EXPECT_EQ(CShoppingBlackPage::CostIcon(c[0]), c[1]) << "cost type " << c[0];
    EXPECT_FALSE(m_box->IsVisible());
    TapBuy(4);
    ASSERT_TRUE(m_box->IsVisible()) << "gold short";
    // The box's yes goes to the mall's top-up tab and comes back here.
    ForgetSent();
    // Calls the box's yes handler directly, without tapping the button.
    BlackGoToBuyGold(nullptr);
    EXPECT_TRUE(SentText("s_requestshoppinginfo"));
    EXPECT_TRUE(SentText("0,0,0"));
    EXPECT_EQ(m_pInterface->GetShoppingMallPage()->m_pParent, m_black);
    // The mall page is shared, so its parent is cleared; otherwise closing it later could lead
    // back to the black market.
    m_pInterface->GetShoppingMallPage()->m_pParent = nullptr;
    m_box->Close();
    m_main->SaveVarInt("FM_CANYE_POINT", 500);
    ForgetSent();
    TapBuy(0);
    EXPECT_EQ(Count("s_buyblackgood"), 1);
    EXPECT_TRUE(SentText("31,0,0"));

    // Money short: notice 180051 at level 20, the pray box at 21 with blessings left.
    for (int level : {20, 21}) {
        m_main->SetLevel(level);
        ForgetPrompts();
        ForgetSent();
        TapBuy(3);
        EXPECT_EQ(Count("s_buyblackgood"), 0);
        EXPECT_EQ(Prompted(180051), level == 20) << level;
        EXPECT_EQ(m_box->IsVisible(), level == 21) << level;
        if (level == 21) {
            EXPECT_EQ(m_box->m_strText, Text(180474));
        }
        m_box->Close();
    }
    m_main->SaveVarInt("FREE_BLESS_COUNT", 5);
    ForgetPrompts();
    TapBuy(3);
    EXPECT_TRUE(Prompted(180051)) << "no blessings left";
    // Exactly the price is enough; the fourth offer is then bought as index 3 + 31 = 34.
    m_main->GetPlayerProperty().money = 9000;
    ForgetSent();
    TapBuy(3);
    EXPECT_TRUE(SentText("34,0,0"));
}

TEST_F(BlackShopTest, RefusedDataAndTheRenewalCountdown)
{
    m_black->Close();
    // The second offer has nothing but its index, so reading fails after the first offer has been
    // stored.
    const std::string missing = "{\"lasttime\":5,\"goods\":[{\"index\":1,\"orgname\":\"sword_01\",\"iscostless\":0,"
                                "\"sellnum\":1,\"costtype\":1,\"costnum\":5,\"issell\":0},{\"index\":2}]}";
    InitShoppingBlackData(missing.c_str());
    EXPECT_FALSE(m_black->IsVisible());
    EXPECT_EQ(m_black->m_nGoodsNum, 1) << "the offers read before the refusal stay";
    InitShoppingBlackData("{\"goods\":[]}");
    EXPECT_FALSE(m_black->IsVisible()) << "no lasttime";
    InitShoppingBlackData("{\"lasttime\":2}");
    EXPECT_TRUE(m_black->IsVisible()) << "no goods array counts as empty";
    EXPECT_EQ(m_black->m_nGoodsNum, 0);

    Fill(GoldOffers(3), 3);
    ForgetSent();
    std::vector<int> askedAt;
    for (int t = 1; t <= 60; ++t) {
        Tick(100);
        const int n = Count("s_requestblackshoppinginfo");
        while (static_cast<int>(askedAt.size()) < n) askedAt.push_back(t);
    }
    ASSERT_GE(askedAt.size(), 2u);
    EXPECT_GE(askedAt[0], 25);
    EXPECT_LE(askedAt[0], 35);
    // A renewal at the end of the countdown is free, hence 0 in the middle.
    EXPECT_TRUE(SentText("1,0,0"));
}

}  // namespace
