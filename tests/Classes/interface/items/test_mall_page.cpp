// The mall: filled through the script function the server's answer reaches
// (InitItemTowerData), drawn and touched through SDL, the view and the UI
// manager on the pinned game clock; purchases go through the public script
// to the loopback connection, top-up answers through the message parser and
// the confirmed order through the platform bridge's channel handler.

#include <gtest/gtest.h>

#include <jansson.h>

#include <cstring>
#include <string>
#include <vector>

#include "ItemsPageTest.h"
#include "PageTap.h"
#include "SceneMsgSupport.h"
#include "LuaInterface/ToLuaScript.h"
#include "data/zConfigDB.h"
#include "game/ScriptResults.h"
#include "interface/framework/InputNumOrTextPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/ShoppingMallPage.h"
#include "platform/linux/CCDevice.h"
#include "platform/linux/PlatformBridge.h"
#include "net/Command.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"
#include "interface/items/BackpackPage.h"

namespace {

using Offer = CShoppingMallPage::SELLVIP;

// One gold-tab offer element.
std::string OfferJson(int index, const char* name, int sale = 0, int cost = 50, int costless = 0, int seconds = 0,
                      int limittype = 0, long long numlimit = -1, int costtype = 0, int viplevel = 0)
{
    // Some parameters have other names in the JSON: sale becomes "goodstype" and seconds becomes
    // "timelimite". The defaults describe a plain offer at price 50 with no discount, no countdown
    // and, through numlimit -1, no purchase limit. The name is inserted without escaping, so it
    // must not contain quotes or backslashes.
    return "{\"index\":" + std::to_string(index) + ",\"viplevel\":" + std::to_string(viplevel) + ",\"origname\":\"" +
           name + "\",\"goodstype\":" + std::to_string(sale) + ",\"costtype\":" + std::to_string(costtype) +
           ",\"cost\":" + std::to_string(cost) + ",\"costless\":" + std::to_string(costless) +
           ",\"timelimite\":" + std::to_string(seconds) + ",\"limittype\":" + std::to_string(limittype) +
           ",\"numlimit\":" + std::to_string(numlimit) + "}";
}

std::string TopUpJson(int index, const char* name, float cost, int gold, int bonus, int liu = 1)
{
    // The index also forms the two product ids: 3 gives "com.veil.g3" and "veil.g.3", which the
    // order test checks. liu becomes the number at the end of the first-purchase variable, so
    // gold_bag with liu 2 belongs to DW_SHOPPING_MALL_gold_bag_2.
    return "{\"index\":" + std::to_string(index) + ",\"origname\":\"" + name +
           "\",\"type\":1,\"rewardper\":0,\"appproductid\":\"com.veil.g" + std::to_string(index) +
           "\",\"selkaproductid\":\"veil.g." + std::to_string(index) + "\",\"nameid\":10176,\"liunumber\":" +
           std::to_string(liu) + ",\"sellcost\":" + std::to_string(cost) + ",\"buybacknum\":" + std::to_string(bonus) +
           ",\"sellnum\":" + std::to_string(gold) + ",\"firstimageid\":25,\"firsticonid\":60}";
}

std::string MallJson(int tab, const std::vector<std::string>& items, const std::vector<std::string>& gold = {},
                     const std::vector<std::string>& vip = {}, const std::vector<std::string>& material = {})
{
    // Puts a comma before each element except the first, and turns an empty list into [].
    auto join = [](const std::vector<std::string>& v) {
        std::string s;
        for (const std::string& e : v) s += (s.empty() ? "" : ",") + e;
        return "[" + s + "]";
    };
    // The counts come from the lists themselves, so they agree; a test that needs a wrong count
    // edits the finished string. The parameter order is not the tab order: items are tab 1, gold
    // is the top-up tab 0, vip is tab 2 and material tab 3.
    return "{\"shoptype\":" + std::to_string(tab) + ",\"sellitemnum\":" + std::to_string(items.size()) +
           ",\"sellgoldnum\":" + std::to_string(gold.size()) + ",\"sellvipnum\":" + std::to_string(vip.size()) +
           ",\"sellmaterilnum\":" + std::to_string(material.size()) + ",\"sellitem\":" + join(items) +
           ",\"sellgold\":" + join(gold) + ",\"sellvip\":" + join(vip) + ",\"sellmaterial\":" + join(material) + "}";
}

std::vector<std::string> Items(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(OfferJson(i + 1, "potion_hp"));
    return v;
}

class MallTest : public ItemsPageTest {
protected:
    void SetUp() override
    {
        ItemsPageTest::SetUp();
        // The expected maximums and shortages in the purchase tests are worked out from these two
        // balances, so changing them changes those tables.
        m_main->GetPlayerProperty().gold = 1000;
        m_main->GetPlayerProperty().money = 500;
        m_mall = m_pInterface->GetShoppingMallPage();
        m_box = m_pInterface->GetMsgBoxPage();
        m_input = m_pInterface->GetInputNumOrTextPage();
        m_mall->Close();
        m_box->Close();
        m_input->Close();
        // Without this, a top-up request left waiting by an earlier test could let an answer
        // through that this test never asked for.
        m_mall->m_nPendingTopUp = CShoppingMallPage::kNoTopUp;
        // Comes last, so that messages sent during the set-up do not count as the test's own.
        ForgetSent();
    }
    void TearDown() override
    {
        // The order test installs a handler that refers to one of its local variables. That
        // variable is gone by now, so the handler is removed before anything else can call it.
        cc::SetChannelHandler(nullptr);
        m_input->Close();
        m_box->Close();
        m_mall->Close();
        CombatTest::TearDown();
    }

    void Fill(const std::string& json)
    {
        InitItemTowerData(json.c_str());
        // Runs one frame, so the page has taken in the new data and is drawn before a test looks
        // at it or taps it.
        Tick(16);
    }
    // Press and release at the centre of the rectangle (a move on the way when asked).
    void TapRect(const RECTF& rc, float dx = 0.0f, float dy = 0.0f)
    {
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        // Press, move and release each get a frame of their own, so the page sees them as separate
        // steps, as with a real finger.
        Tick(16);
        if (dx != 0.0f || dy != 0.0f) {
            DragTo(x + dx, y + dy);
            Tick(16);
        }
        ReleaseAt(x + dx, y + dy);
        Tick(16);
    }
    void TapBuy(int i, float dx = 0.0f, float dy = 0.0f) { TapRect(m_mall->BuyRect(i, 22.5f), dx, dy); }
    std::vector<std::string> Notifies(const std::string& func)
    {
        std::vector<std::string> out;
        for (const std::string& c : SentOf(3)) {
            // The function name is a zero-terminated text at byte 10 and the argument text starts
            // at byte 142. The size check comes first so that reading the argument stays inside
            // the message.
            if (c.size() > 142 && std::string(c.c_str() + 10) == func) out.push_back(std::string(c.c_str() + 142));
        }
        return out;
    }

    CShoppingMallPage* m_mall = nullptr;
    CMsgBoxPage* m_box = nullptr;
    CInputNumOrTextPage* m_input = nullptr;
};

TEST_F(MallTest, FillReadsTheOffersAndStopsAtTheFirstMissingKey)
{
    struct Case {
        const char* what;
        std::string json;
        bool opens;
        // What the header claimed for each tab, which can differ from the number of offers really
        // kept, listed below.
        int counts[4];       // tabs 0-3 after the fill
        size_t lists[4];     // offers kept per tab
    };
    // Has a name but no "cost". An element without a name is skipped and the fill goes on, whereas
    // a named one with a key missing makes the whole fill fail.
    const std::string noCost = "{\"index\":9,\"viplevel\":0,\"origname\":\"ring_04\",\"goodstype\":0,\"costtype\":0,"
                               "\"limittype\":0}";
    const Case cases[] = {
        {"an element without origname adds nothing", MallJson(1, {OfferJson(1, "potion_hp"), "{\"index\":2}"}), true,
         {0, 2, 0, 0}, {0, 1, 0, 0}},
        {"a missing count fails; the counts before it stay",
         "{\"sellitemnum\":4,\"sellgoldnum\":3,\"sellmaterilnum\":2}", false, {3, 4, 0, 0}, {0, 0, 0, 0}},
        {"a missing offer key fails; earlier offers stay", MallJson(1, {OfferJson(1, "potion_hp"), noCost}), false,
         {0, 2, 0, 0}, {0, 1, 0, 0}},
        {"every tab", MallJson(2, Items(2), {TopUpJson(1, "gold_bag", 6, 60, 60)}, {OfferJson(5, "sword_01")},
                              {OfferJson(6, "gem_red_1")}),
         true, {1, 2, 1, 1}, {1, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        // A parent is set before each fill so that the test can see it being dropped on failure
        // and kept on success.
        m_mall->m_pParent = m_pInterface->GetBackpackPage();
        Fill(c.json);
        EXPECT_EQ(m_mall->IsVisible(), c.opens) << c.what;
        EXPECT_EQ(m_mall->m_pParent != nullptr, c.opens) << c.what << ": a failed fill forgets the parent";
        for (int t = 0; t < 4; ++t) {
            // Counts are read in the order item, gold, VIP, material. In the second case the VIP
            // count is missing, so 4 and 3 have been stored for tabs 1 and 0, and the 2 for
            // material is never reached. The third case expects 0 for tab 0 again, so a new fill
            // starts from cleared counts.
            EXPECT_EQ(m_mall->m_nOfferCount[t], c.counts[t]) << c.what << " tab " << t;
            // Top-ups are kept in a list of their own type, so tab 0 is asked through a different
            // accessor.
            const size_t n = t == 0 ? m_mall->TopUps().size() : m_mall->GoldOffers(t).size();
            EXPECT_EQ(n, c.lists[t]) << c.what << " tab " << t;
        }
        m_mall->m_pParent = nullptr;
        m_mall->Close();
    }
}

TEST_F(MallTest, CountsLargerThanTheListsAreClampedWhenDrawnAndTouched)
{
    std::string json = MallJson(1, Items(2));
    // Raises the claimed count to 9 while two offers are sent. The 15 is the length of the text
    // being replaced, including its quotes, colon and digit.
    json.replace(json.find("\"sellitemnum\":2"), 15, "\"sellitemnum\":9");
    Fill(json);
    ASSERT_TRUE(m_mall->IsVisible());
    EXPECT_EQ(m_mall->m_nOfferCount[1], 9);
    EXPECT_EQ(m_mall->ShownCount(1), 2);
    // The scroll range must follow the two offers that exist. Nine real offers would give 340, as
    // the scrolling test below shows.
    EXPECT_FLOAT_EQ(m_mall->MaxScrollOffset(), 0.0f);
    for (int i = 0; i < 6; ++i) Tick(16);
    TapBuy(4);  // where a fifth offer would be: nothing to buy
    EXPECT_FALSE(m_input->IsVisible());
}

TEST_F(MallTest, SaleTypesAndTheCountdownByWholeSeconds)
{
    Fill(MallJson(1, {OfferJson(1, "potion_hp", 1, 100, 80, 0), OfferJson(2, "gem_red_1", 1, 100, 80, 1),
                      OfferJson(3, "ring_04", 1, 100, 80, 6), OfferJson(4, "cloth_00", 2, 100, 70, 9)}));
    // This reference is read again after the ticks, so it shows the countdown changing the offers
    // in place. It is not used once the page has been filled anew.
    const std::vector<Offer>& items = m_mall->GoldOffers(1);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].saletype, 0) << "\"timelimite\" 0 is a normal price";
    // When a discount ends or never ran, the discounted price is cleared together with the sale
    // type.
    EXPECT_EQ(items[0].costless, 0);
    EXPECT_EQ(items[3].timelimite, 0u) << "sale type 2 has no countdown";
    // 600-ms frames: six whole seconds in 6.6 s, none lost to the frame rhythm.
    for (int i = 0; i < 11; ++i) Tick(600);
    EXPECT_EQ(items[1].saletype, 0) << "a discount at 1 s turns normal on the next step";
    EXPECT_EQ(items[2].saletype, 0);
    EXPECT_EQ(items[2].timelimite, 0u);
    EXPECT_EQ(items[3].saletype, 2);
    // Nothing is counted while the page is hidden.
    Fill(MallJson(1, {OfferJson(1, "ring_04", 1, 100, 80, 100)}));
    // Hides the page without closing it, so the offers stay and the remaining time can still be
    // read.
    m_mall->ShowWindow(false);
    // A single long step that would take five seconds off the countdown if the page were visible.
    Tick(5000);
    EXPECT_EQ(m_mall->GoldOffers(1)[0].timelimite, 100u);
}

TEST_F(MallTest, LimitsFollowTheRoleVariablesLive)
{
    struct Case {
        int limittype;
        const char* var;
        // The first text is used while some purchases are left, the second once the limit is used
        // up. Each kind of limit has its own pair.
        int leftText, usedText;
    };
    const Case cases[] = {{1, "DW_GOLDTOWER_DAY_potion_hp", 180462, 180465},
                          {2, "DW_GOLDTOWER_WEEK_potion_hp", 180401, 180407},
                          {3, "DW_GOLDTOWER_MONTH_potion_hp", 180463, 180466},
                          {4, "DW_GOLDTOWER_CONST_potion_hp", 180464, 180467}};
    for (const Case& c : cases) {
        // The variable counts what the role has already bought, and its name ends with the goods
        // name. One bought out of a limit of 3 leaves 2.
        m_main->SaveVarInt(c.var, 1);
        Fill(MallJson(1, {OfferJson(1, "potion_hp", 0, 10, 0, 0, c.limittype, 3), OfferJson(2, "ring_04")}));
        const Offer& o = m_mall->GoldOffers(1)[0];
        EXPECT_EQ(o.remain, 2) << c.var;
        EXPECT_EQ(CShoppingMallPage::LimitTextID(o), c.leftText);
        m_main->SaveVarInt(c.var, 3);
        // What is left is worked out again each frame from the variable, without a new fill, so
        // the same offer reads 0 after this tick.
        Tick(16);
        EXPECT_EQ(o.remain, 0) << c.var << ": the bought count shows in the next frame";
        EXPECT_EQ(CShoppingMallPage::LimitTextID(o), c.usedText);
        EXPECT_FALSE(m_mall->CanBuy(o));
        TapBuy(0);
        EXPECT_FALSE(m_input->IsVisible()) << c.var << ": a used-up offer buys nothing";
        const Offer& open = m_mall->GoldOffers(1)[1];
        // With no limit, remain is -1 and not 0, because 0 means used up and would block the
        // purchase.
        EXPECT_EQ(open.remain, -1) << "no limit";
        EXPECT_EQ(CShoppingMallPage::LimitTextID(open), 0);
        m_main->SaveVarInt(c.var, 0);
        m_mall->Close();
    }
}

TEST_F(MallTest, ListsScrollPastSixOffersAndFlingWithinTheirEnd)
{
    struct Case {
        int offers;
        // Offers stand two to a row, three rows fit, and a row is 170 high, so the range is (rows
        // - 3) x 170. Seven and eight offers both make four rows and give 170; forty make twenty
        // rows and give 17 x 170 = 2890.
        float maxOffset;
    };
    for (const Case& c : {Case{6, 0.0f}, Case{7, 170.0f}, Case{8, 170.0f}, Case{9, 340.0f}, Case{40, 2890.0f}}) {
        Fill(MallJson(1, Items(c.offers)));
        EXPECT_FLOAT_EQ(m_mall->MaxScrollOffset(), c.maxOffset) << c.offers;
        // A fast upward drag flings the list; it never passes either end.
        const RECTF frame = hud::Rect(m_mall, 1007);
        const float x = frame.left + 300.0f;
        PressAt(x, frame.top + 40.0f);
        Tick(16);
        // Moves 400 units in four frames, so the list is still travelling fast at the release and
        // goes on gliding.
        for (int k = 1; k <= 4; ++k) {
            DragTo(x, frame.top + 40.0f + 100.0f * static_cast<float>(k));
            Tick(16);
        }
        ReleaseAt(x, frame.top + 440.0f);
        // Until the fling has run out (a list that fits does not move).
        Tick(16);
        // Waits until the glide has used up its frames. The limit of 100 keeps the test from
        // hanging if the counter never reaches zero.
        for (int k = 1; k < 100 && m_mall->m_nInertiaFrames > 0 && c.maxOffset > 0.0f; ++k) Tick(16);
        EXPECT_GE(m_mall->m_fScrollOffset, 0.0f);
        EXPECT_LE(m_mall->m_fScrollOffset, c.maxOffset) << c.offers;
        if (c.maxOffset > 0.0f) {
            // The two range checks above would also pass for a list that never moved, so a list
            // longer than the page must have left its start.
            EXPECT_GT(m_mall->m_fScrollOffset, 0.0f) << c.offers << " offers scroll";
        }
        m_mall->Close();
    }
}

TEST_F(MallTest, TabTapsSwitchAndResetOnlyForAnotherTab)
{
    Fill(MallJson(1, Items(9), {TopUpJson(1, "gold_bag", 6, 60, 60)}));
    // The offset and the pressed index are planted by hand so that a reset, or the lack of one,
    // can be seen.
    m_mall->m_fScrollOffset = 170.0f;
    m_mall->m_nPressedIndex = 1;
    // The tab controls are numbered 2000 plus the tab, so this taps tab 1, which is already open.
    TapPage(83, 2001);
    EXPECT_EQ(m_mall->m_nShopType, 1);
    EXPECT_FLOAT_EQ(m_mall->m_fScrollOffset, 170.0f) << "the current tab changes nothing";
    TapPage(83, 2000);
    EXPECT_EQ(m_mall->m_nShopType, 0);
    EXPECT_FLOAT_EQ(m_mall->m_fScrollOffset, 0.0f);
    // -1 means that no offer is pressed. Leaving the old index would let a press begun on one tab
    // point at an offer of another.
    EXPECT_EQ(m_mall->m_nPressedIndex, -1);
    EXPECT_FALSE(m_mall->GetControl(1006)->IsVisible()) << "one top-up does not scroll";
    TapPage(83, 1004);
    EXPECT_FALSE(m_mall->IsVisible());
}

TEST_F(MallTest, HeaderTextAndFirstPurchaseBadges)
{
    char sz[256];
    // The highest level has nothing further to reach, so the text is used as it is, without
    // numbers.
    m_main->GetPlayerProperty().viplevel = 15;
    m_mall->ProgressText(sz, sizeof(sz));
    EXPECT_EQ(std::string(sz), Text(180666));
    m_main->GetPlayerProperty().viplevel = 0;
    m_main->GetPlayerProperty().vipexp = 41;  // level 1 needs 100: 59 missing, 6 shown
    m_mall->ProgressText(sz, sizeof(sz));
    char want[256];
    // The two numbers are the amount still missing and the next level. Ten points count as one
    // unit, so the missing 59 are 5.9 units and show as 6.
    std::snprintf(want, sizeof(want), Text(180665).c_str(), 6, 1);
    EXPECT_STREQ(sz, want);

    CShoppingMallPage::SELLGOODS card;
    // With a bonus set, the two month cards are refused because of their names and not for want of
    // a bonus.
    card.buybacknum = 300;
    for (const char* name : {"monthcard", "supermonthcard"}) {
        card.origname = name;
        EXPECT_FALSE(CShoppingMallPage::ShowsFirstPurchaseBadge(card)) << name;
    }
    card.origname = "gold_bag";
    card.liunumber = 4;
    EXPECT_TRUE(CShoppingMallPage::ShowsFirstPurchaseBadge(card));
    // The name is built from origname and liunumber. The badge function is static and takes just
    // the card, but it reads this variable from the role, so its answer changes although the card
    // does not.
    m_main->SaveVarInt("DW_SHOPPING_MALL_gold_bag_4", 1);
    EXPECT_FALSE(CShoppingMallPage::ShowsFirstPurchaseBadge(card)) << "bought once";
}

TEST_F(MallTest, AGuidedVipOfferGetsOneArrow)
{
    // The sample guide row names two goods and the VIP tab.
    m_mall->m_strGuideKey = "vip_guide_sword";
    Fill(MallJson(2, Items(2), {}, {OfferJson(5, "sword_01"), OfferJson(6, "ring_04")}));
    ASSERT_TRUE(m_mall->IsVisible());
    EXPECT_TRUE(m_mall->GoldOffers(2)[0].guide);
    EXPECT_FALSE(m_mall->GoldOffers(2)[1].guide);
    Tick(16);
    EXPECT_EQ(m_mall->m_nShopType, 2);
    // The row names two goods, but just one of them is on offer here, so one arrow is expected.
    EXPECT_EQ(m_mall->m_guideRects.size(), 1u) << "one arrow, over the icon";
}

// ---- Purchases ----

TEST_F(MallTest, TheNumberBoxIsBoundedByBalanceLimitAndPrice)
{
    struct Case {
        const char* what;
        int tab;
        std::string offer;
        // The maximum is the balance divided by the price, rounded down, and no higher than the
        // limit. With 1000 gold a price of 80 gives 12, and 250 gives 4; with 500 money a price of
        // 40 gives 12. A price of 0 must not reach the division, so the limit or the fixed maximum
        // is used alone.
        unsigned int max;
    };
    // 1000 gold, 500 money.
    const Case cases[] = {
        {"a discounted item pays its discounted price", 1, OfferJson(1, "potion_hp", 1, 100, 80, 50), 12},
        {"sale type 2 too", 1, OfferJson(1, "potion_hp", 2, 300, 250), 4},
        {"a limit below the balance", 1, OfferJson(1, "potion_hp", 0, 10, 0, 0, 1, 3), 3},
        {"money for a money-priced VIP offer", 2, OfferJson(5, "sword_01", 0, 40, 0, 0, 0, -1, 1), 12},
        {"money for a money-priced material offer", 3, OfferJson(6, "gem_red_1", 0, 100, 0, 0, 0, -1, 1), 5},
        {"price 0: the limit alone", 1, OfferJson(1, "potion_hp", 0, 0, 0, 0, 2, 7), 7},
        {"price 0 without a limit stops at 9,999", 1, OfferJson(1, "potion_hp", 0, 0), 9999},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> one{c.offer};
        // Puts the offer into the list of the tab under test. For the other tabs the item list
        // gets one ordinary offer, which must not be the one that is bought.
        Fill(MallJson(c.tab, c.tab == 1 ? one : Items(1), {}, c.tab == 2 ? one : std::vector<std::string>{},
                      c.tab == 3 ? one : std::vector<std::string>{}));
        TapBuy(0);
        ASSERT_TRUE(m_input->IsVisible()) << c.what;
        EXPECT_EQ(m_input->GetMax(), c.max) << c.what;
        m_input->Close();
        m_mall->Close();
    }
}

TEST_F(MallTest, ShortBalancesAndLowVipAskInsteadOfBuying)
{
    struct Case {
        const char* what;
        int tab, level;
        std::string offer;
        int boxText;  // 0: notice 180051, no box
    };
    const Case cases[] = {
        {"VIP level too low", 2, 30, OfferJson(5, "sword_01", 0, 10, 0, 0, 0, -1, 0, 3), 0},
        {"gold short", 1, 30, OfferJson(1, "potion_hp", 0, 5000), 180371},
        {"money short with prayers left", 3, 30, OfferJson(6, "gem_red_1", 0, 900, 0, 0, 0, -1, 1), 180474},
        {"money short below level 21", 3, 20, OfferJson(6, "gem_red_1", 0, 900, 0, 0, 0, -1, 1), -1},
    };
    char vipText[256];
    // The 3 is the VIP level that the offer in the first case demands, while the role has a lower
    // one.
    std::snprintf(vipText, sizeof(vipText), Text(180495).c_str(), 3);
    for (const Case& c : cases) {
        // The level decides the last two cases: the same offer at 900 money, against a balance of
        // 500, brings up a box at level 30 and none at level 20.
        m_main->SetLevel(c.level);
        const std::vector<std::string> one{c.offer};
        Fill(MallJson(c.tab, c.tab == 1 ? one : Items(1), {}, c.tab == 2 ? one : std::vector<std::string>{},
                      c.tab == 3 ? one : std::vector<std::string>{}));
        TapBuy(0);
        EXPECT_FALSE(m_input->IsVisible()) << c.what;
        if (c.boxText == -1) {
            EXPECT_FALSE(m_box->IsVisible()) << c.what;
        } else {
            ASSERT_TRUE(m_box->IsVisible()) << c.what;
            // A value of 0 stands for the VIP text with its level filled in, since that text
            // cannot be found by id alone. Just -1 means that no box may appear.
            EXPECT_EQ(m_box->m_strText, c.boxText ? Text(c.boxText) : std::string(vipText)) << c.what;
        }
        m_box->Close();
        m_mall->Close();
    }
}

TEST_F(MallTest, TheChosenNumberBuysThroughThePlayerScript)
{
    struct Case {
        int tab;
        const char* func;
    };
    for (const Case& c : {Case{1, "s_buygoodscostsgold"}, Case{2, "s_buyvipgood"}, Case{3, "s_buymaterialgoods"}}) {
        const std::vector<std::string> one{OfferJson(4, "potion_hp", 0, 10)};
        Fill(MallJson(c.tab, c.tab == 1 ? one : Items(1), {}, c.tab == 2 ? one : std::vector<std::string>{},
                      c.tab == 3 ? one : std::vector<std::string>{}));
        // Forgets what the fill may have sent, so that exactly one message can be expected from
        // the purchase.
        ForgetSent();
        TapBuy(0);
        ASSERT_TRUE(m_input->IsVisible()) << c.func;
        TapPage(102, 2002);  // plus: 2
        TapPage(102, 1000);  // OK
        const std::vector<std::string> sent = Notifies(c.func);
        ASSERT_EQ(sent.size(), 1u) << c.func;
        // The argument text begins with the offer's own index and the chosen number: offer 4, two
        // pieces. The index comes from the JSON and not from the place in the list, which is 0
        // here.
        EXPECT_EQ(sent[0], "4,2,0");
        // The waiting index is used once.
        ForgetSent();
        // Calls the purchase again by hand with a number. The index was cleared by the first
        // purchase, so a repeated confirmation cannot buy a second time.
        m_mall->BuyGoodsByGold(3);
        EXPECT_TRUE(Notifies(c.func).empty());
        m_mall->Close();
    }
}

TEST_F(MallTest, TopUpRequestAnswerAndOrder)
{
    Fill(MallJson(0, Items(1), {TopUpJson(3, "gold_bag", 30.0f, 300, 300, 2), TopUpJson(4, "gold_bag", 6.0f, 1, 0)}));
    ASSERT_EQ(m_mall->m_nShopType, 0);
    // A slide off the button sends nothing.
    TapBuy(0, 0.0f, -60.0f);
    EXPECT_TRUE(SentOf(247, 97).empty());
    TapBuy(0);
    const std::vector<std::string> req = SentOf(247, 97);
    ASSERT_EQ(req.size(), 1u);
    // The size is fixed: the index is at byte 10, zeros run from 14 to 343, and the channel code
    // has the remaining 64 bytes.
    ASSERT_EQ(req[0].size(), 407u);
    int32_t index = 0;
    // The index is copied out because byte 10 is not an aligned address for a 32-bit number.
    std::memcpy(&index, req[0].data() + 10, 4);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(std::string(req[0].c_str() + 343), cc::getDeviceChannelCode());
    EXPECT_EQ(req[0].substr(14, 343 - 14), std::string(343 - 14, '\0')) << "zeros between";

    std::vector<std::string> paid;
    // Keeps the texts of channel event 6, the order, and ignores other events. The list is
    // captured by reference, which is why the fixture removes the handler at the end.
    cc::SetChannelHandler([&](int id, const char* text) {
        if (id == 6) paid.push_back(text);
    });
    const std::string url = "http://127.0.0.1:8080/Pay";
    auto answer = [&](int32_t idx, const std::string& order, const std::string& notify, size_t len = 407) {
        MsgBytes m = MsgBytes::Ext(97, len);
        // The price 28.5 and the amount 290 differ on purpose from the offer's 30 and 300, so the
        // box text and the order show which of the two sources was used.
        m.i32(10, idx).f32(14, 28.5f).i32(18, 290);
        // The texts are written at full length alone; the short message needs nothing but its size
        // to be refused.
        if (len >= 407) m.text(22, order).text(87, notify);
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&m.b[0]), static_cast<int>(m.b.size()));
    };
    // Not asked for, short, and on a foreign host: no box.
    answer(4, "o-1", url);
    EXPECT_FALSE(m_box->IsVisible()) << "no top-up of offer 4 is pending";
    answer(3, "o-1", url, 406);
    EXPECT_FALSE(m_box->IsVisible()) << "406 bytes";
    answer(3, "o-1", "http://evil.example/Pay");
    EXPECT_FALSE(m_box->IsVisible()) << "foreign notify host";

    // First purchase with a bonus, then the first-purchase variable set, then one unit.
    struct Case {
        const char* what;
        int offer;
        int var;
        int text;
    };
    const Case cases[] = {{"first purchase", 3, 0, 10656}, {"bought before", 3, 1, 10650}, {"one unit", 4, 0, 10655}};
    for (const Case& c : cases) {
        // This variable belongs to offer 3, whose liunumber is 2. Offer 4 has 1, so its case does
        // not depend on the value.
        m_main->SaveVarInt("DW_SHOPPING_MALL_gold_bag_2", c.var);
        m_mall->BeginPopup();
        // Each case needs a fresh tap, since an answer is accepted just for the offer that was
        // asked for last. Offer 3 is in the first cell and offer 4 in the second.
        TapBuy(c.offer == 3 ? 0 : 1);
        answer(c.offer, "ord\"er-" + std::to_string(c.offer), url);
        ASSERT_TRUE(m_box->IsVisible()) << c.what;
        char want[256];
        if (c.text == 10656) {
            // The first purchase text also names the bonus of 300, which comes from the offer
            // because the answer does not carry one. Once the variable is set the bonus is left
            // out, and an offer that sells a single unit shows its name in place of an amount.
            std::snprintf(want, sizeof(want), Text(10656).c_str(), 28.5, 290, 300);
        } else if (c.text == 10650) {
            std::snprintf(want, sizeof(want), Text(10650).c_str(), 28.5, 290);
        } else {
            std::snprintf(want, sizeof(want), Text(10655).c_str(), 28.5, Text(10176).c_str());
        }
        EXPECT_EQ(m_box->m_strText, want) << c.what << ": the answer's price and amount";
        m_box->Close();
    }
    EXPECT_TRUE(paid.empty()) << "no and close send nothing";

    // Yes hands the bridge the order: nine keys, the quote intact.
    vx::ui::Manager::GetInstance()->EndPopup();
    m_mall->BeginPopup();
    TapBuy(0);
    answer(3, "ord\"er-9", url);
    ASSERT_TRUE(m_box->IsVisible());
    TapPage(10, 1002);
    ASSERT_EQ(paid.size(), 1u);
    json_error_t error;
    json_t* order = json_loads(paid[0].c_str(), 0, &error);
    ASSERT_TRUE(json_is_object(order)) << paid[0];
    EXPECT_EQ(json_object_size(order), 9u);
    const char* keys[] = {"AppStore", "selkaprodID", "item", "order", "userId", "serverId", "url", "singlePrice",
                          "amount"};
    size_t k = 0;
    const char* key = nullptr;
    json_t* value = nullptr;
    // Jansson walks an object in the order its keys were inserted, so this loop checks the order
    // of the keys in the text as well as their names.
    json_object_foreach(order, key, value)
    {
        // Ends the test before a tenth key could read past the end of the array.
        ASSERT_LT(k, 9u);
        EXPECT_STREQ(key, keys[k++]) << "keys in order";
        EXPECT_TRUE(json_is_string(value)) << key;
    }
    auto field = [&](const char* name) { return std::string(json_string_value(json_object_get(order, name))); };
    EXPECT_EQ(field("AppStore"), "com.veil.g3");
    EXPECT_EQ(field("selkaprodID"), "veil.g.3");
    EXPECT_EQ(field("order"), "ord\"er-9");
    EXPECT_EQ(field("url"), url);
    // The price is passed on as text with two decimals, so 28.5 from the answer becomes "28.50".
    EXPECT_EQ(field("singlePrice"), "28.50");
    EXPECT_EQ(field("amount"), "290");
    json_decref(order);
    // After the answer has been confirmed, the mall must hold the popup place itself, or it would
    // not receive the next taps.
    EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), m_mall);
}

// The cells as a player reads them, on whole frames: every text and mark in
// its own place, inside its cell and clear of the scroll bar.
class MallPixelsTest : public MallTest {
protected:
    std::vector<Rgba> Shot(const RECTF& rc) { return ReadDesignRect(rc.left, rc.top, rc.right, rc.bottom); }
    // The price row: its sign and number, up to the buy button's column.
    RECTF PriceRow(int i) const
    {
        const RECTF plate = m_mall->CellRect(1014, i);
        // RECTF takes its values in the order left, right, top, bottom. The row stops one unit
        // before the buy button, so a change in the button does not count as a change in the
        // price.
        return RECTF{plate.left, m_mall->CellRect(1020, i).left - 1.0f, plate.top, plate.bottom};
    }
    // Text ids replaced by a blank for a frame, then restored.
    void Blank(const std::vector<int>& ids)
    {
        // The saved texts are dropped at the start, so a second Blank without a Restore in between
        // would lose the originals.
        m_saved.clear();
        for (int id : ids) {
            m_saved.emplace_back(id, Text(id));
            SetString(id, " ");
        }
    }
    void Restore()
    {
        for (const auto& [id, text] : m_saved) SetString(id, text);
        m_saved.clear();
    }
    void TearDown() override
    {
        // Puts the texts back even when a failed assertion ended the test early, so that they do
        // not stay blank for later tests. After a normal Restore the list is empty and this does
        // nothing.
        Restore();
        MallTest::TearDown();
    }

    std::vector<std::pair<int, std::string>> m_saved;
};

TEST_F(MallPixelsTest, TopUpRibbonsAndOfferLinesCoverNoNameOrPrice)
{
    // A month card (its two lines), a first purchase (the sample's ribbon and
    // the longest line) and a plain bonus line.
    auto offer = [](int index, const char* name, float cost, int gold, int bonus) {
        // The index is also passed as liunumber, so each offer has its own first-purchase variable
        // and offer 2 can be marked as bought alone.
        std::string j = TopUpJson(index, name, cost, gold, bonus, index);
        j.replace(j.find("\"firsticonid\":60"), 16, "\"firsticonid\":95");
        return j;
    };
    std::vector<std::string> gold = {offer(1, "monthcard", 25.0f, 300, 0), offer(2, "gold_bag", 328.0f, 3280, 656),
                                     offer(3, "gold_bag", 648.0f, 6480, 0)};
    // The third offer has no bonus amount, so a reward percentage is written into its JSON
    // instead. The 13 is the length of the replaced text.
    gold[2].replace(gold[2].find("\"rewardper\":0"), 13, "\"rewardper\":25");
    Fill(MallJson(0, {}, gold));
    ASSERT_TRUE(m_mall->IsVisible());
    ASSERT_TRUE(CShoppingMallPage::ShowsFirstPurchaseBadge(m_mall->TopUps()[1]));
    Tick(16);
    std::vector<std::vector<Rgba>> names, prices;
    for (int i = 0; i < 3; ++i) {
        // These first pictures are taken with the ribbon and the extra lines showing. Anything
        // that covers a name or a price is therefore already in them.
        names.push_back(Shot(m_mall->CellRect(1012, i)));
        prices.push_back(Shot(PriceRow(i)));
    }
    // Without the ribbon and the lines, names and prices look the same.
    m_main->SaveVarInt("DW_SHOPPING_MALL_gold_bag_2", 1);
    // Marking the offer as bought removes the ribbon, and blanking these texts removes the lines.
    // If either had touched a name or price, its pixels would now differ, so the allowed number of
    // changes is 0.
    Blank({11598, 180469, 180470});
    Tick(16);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CountChangedPixels(names[static_cast<size_t>(i)], Shot(m_mall->CellRect(1012, i))), 0)
            << "offer " << i << "'s name";
        EXPECT_EQ(CountChangedPixels(prices[static_cast<size_t>(i)], Shot(PriceRow(i))), 0)
            << "offer " << i << "'s price";
    }
    // The ribbon shows in its cell's upper right (its sign is light).
    Restore();
    m_main->SaveVarInt("DW_SHOPPING_MALL_gold_bag_2", 0);
    Tick(16);
    const RECTF cell = m_mall->CellRect(1008, 1);
    EXPECT_GT(ReadLightStrokes(cell.right - 125.0f, cell.top + 130.0f, cell.right - 16.0f, cell.bottom).count, 20);
}

TEST_F(MallPixelsTest, OldPricesStayInsideTheirCellsClearOfTheScrollBar)
{
    // Eight offers scroll (the bar shows); the right column's second offer is
    // discounted, with a five-digit old price whose last digit changes.
    auto items = [](int sale, int cost) {
        // Changes just the offer at index 1, the first one in the right column. With sale 0 it has
        // no discounted price; otherwise it costs 8000 and its cost becomes the old price.
        std::vector<std::string> v;
        for (int i = 0; i < 8; ++i) {
            v.push_back(i == 1 ? OfferJson(i + 1, "armor_01", sale, cost, sale ? 8000 : 0) : OfferJson(i + 1, "potion_hp"));
        }
        return v;
    };
    const RECTF cell = m_mall->CellRect(1009, 0);
    const RECTF bar = hud::Rect(m_mall, 1006);
    const RECTF old = m_mall->CellRect(1017, 0);
    // Runs from the start of the old price to the cell's edge, so a number wider than its control
    // is still seen. Whatever goes past the edge falls into the next rectangle, which reaches to
    // the far side of the scroll bar.
    const RECTF row{old.left, cell.right, old.top, old.bottom};
    const RECTF outside{cell.right + 1.0f, cell.top, bar.right, cell.bottom};
    const RECTF name = m_mall->CellRect(1013, 0), buy = m_mall->CellRect(1021, 0);
    // The plain picture uses the same goods and cost without a discount, so the differences found
    // later come from the discount alone.
    Fill(MallJson(1, items(0, 10500)));
    ASSERT_TRUE(m_mall->IsVisible());
    Tick(16);
    const auto plainOutside = Shot(outside), plainName = Shot(name), plainBuy = Shot(buy), plainRow = Shot(row);
    Fill(MallJson(1, items(2, 10500)));
    Tick(16);
    const auto oldRow = Shot(row);
    // Proves that the old price is drawn at all; otherwise the zero-change checks that follow
    // would pass for an empty row.
    EXPECT_GT(CountChangedPixels(plainRow, oldRow), 20) << "the old price's row";
    EXPECT_EQ(CountChangedPixels(plainOutside, Shot(outside)), 0) << "beyond the cell, up to the scroll bar";
    EXPECT_EQ(CountChangedPixels(plainName, Shot(name)), 0);
    EXPECT_EQ(CountChangedPixels(plainBuy, Shot(buy)), 0);
    // The last digit is drawn inside the cell.
    Fill(MallJson(1, items(2, 10509)));
    Tick(16);
    // 10500 and 10509 differ in the last digit alone. If that digit were cut off at the edge, both
    // rows would look the same.
    EXPECT_GT(CountChangedPixels(oldRow, Shot(row)), 5) << "the old price's last digit";
    EXPECT_EQ(CountChangedPixels(plainOutside, Shot(outside)), 0);
}

TEST_F(MallPixelsTest, TheVipHeaderWritesItsLevelsInDigits)
{
    // The badge, then the level's digit: a light glyph on the page, not a tile.
    float bw = 0.0f, bh = 0.0f;
    // The badge's width is needed to work out where the digit next to it is drawn.
    ASSERT_TRUE(hud::IconSize(4, 5, &bw, &bh));
    struct Case {
        int level;
        unsigned control;
    };
    for (const Case c : {Case{1, 3001}, Case{1, 3002}, Case{3, 3001}}) {
        // Set before the fill, so that the frame which Fill runs already draws the new level.
        m_main->GetPlayerProperty().viplevel = static_cast<uint32_t>(c.level);
        Fill(MallJson(1, Items(1)));
        Tick(16);
        const RECTF rc = hud::Rect(m_mall, c.control);
        // The search starts five units before one and a half badge widths from the control's left
        // edge and is 40 units wide, which leaves the badge's own light pixels mostly outside it.
        const float x0 = rc.left + 1.5f * bw - 5.0f;
        const LightStrokes digit = ReadLightStrokes(x0, rc.top - 5.0f, x0 + 40.0f, rc.bottom + 5.0f);
        EXPECT_GT(digit.count, 15) << "level " << c.level << " in " << c.control;
        // A digit leaves most of its area uncovered, so its light pixels must stay below 40
        // percent. A solid tile would pass the count above but fail here.
        EXPECT_LT(digit.share, 0.4f) << "level " << c.level << " in " << c.control;
    }
}

}  // namespace
