// The supplies plunder page, the spider caves and the star award and
// idle-fight reward popups as a player meets them: the server's cart list
// through the real dispatch, taps through SDL and the UI manager, commands on
// the loopback peer, small tables of the test's own where exact values
// matter, the pinned clock, the seeded random source and headless GL pixels.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "platform/CCRandom.h"
#include "data/zConfigDB.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/GuaJiRewardPage.h"
#include "interface/dungeons/MapAwardPage.h"
#include "interface/dungeons/SpiderCavesPage.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/items/ShopPageTest.h"
#include "ConsoleCapture.h"
#include "vxConsole.h"

namespace {

// (1,247)/105: robberies left and 45-byte carts (star, owner at 8, role id at 41).
MsgBytes CartList(int32_t left, const std::vector<std::pair<uint32_t, std::string>>& carts)
{
    // Two carts make a message of 108 bytes: 18 before the records, then 45 for each. The second
    // cart therefore starts at 63, with its owner at 71 and its role id at 104. Role ids count up
    // from 7101 in list order.
    MsgBytes m = MsgBytes::Ext(105, 18 + 45 * carts.size());
    m.u32(10, static_cast<uint32_t>(carts.size())).i32(14, left);
    for (size_t i = 0; i < carts.size(); ++i) {
        m.u32(18 + 45 * i, carts[i].first).text(18 + 45 * i + 8, carts[i].second);
        m.u32(18 + 45 * i + 41, static_cast<uint32_t>(7101 + i));
    }
    return m;
}

// Stars cycle from 1 to 5, so a sixth cart has star 1 again. The number in the name is the cart's
// place in the list, counted from 1; the list order test reads it back out of the name.
std::vector<std::pair<uint32_t, std::string>> Carts(int n)
{
    std::vector<std::pair<uint32_t, std::string>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(static_cast<uint32_t>(i % 5 + 1), "Cart" + std::to_string(i + 1));
    return out;
}

// Takes the four pages from the interface and neither creates nor deletes them. Because tests
// write straight into the pages' fields, the pages are closed both before and after each test.
class PlunderCavesTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_plunder = m_pInterface->GetSuppliesPlunderedPage();
        m_caves = m_pInterface->GetSpiderCavesPage();
        m_award = m_pInterface->GetMapAwardPage();
        m_idle = m_pInterface->GetGuaJiRewardPage();
        m_plunder->Close();
        // Both halves of the refresh lock, the unlock time and the flag, are reset by hand, so a
        // lock that is still running cannot refuse a test's first refresh.
        m_plunder->m_dwRefreshUnlock = 0;
        m_plunder->m_bRefreshLocked = false;
        m_caves->Close();
        m_award->Close();
        m_idle->Close();
        ForgetPrompts();
    }
    void TearDown() override
    {
        m_plunder->Close();
        m_caves->Close();
        m_award->Close();
        m_idle->Close();
        ShopPageTest::TearDown();
    }
    // The parser takes a pointer to bytes it may write to, so it gets a copy of the message. That
    // copy lives only until this call returns.
    void Feed(const MsgBytes& m)
    {
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // The plunder page shown with n carts, one frame drawn.
    void ShowCarts(int n, int32_t left = 3)
    {
        // The arriving list is what opens the page; there is no separate Open() call. What was
        // sent and prompted is forgotten last, so a test counts only the results of its own taps.
        // A failed ASSERT_TRUE leaves this helper alone, not the test that called it.
        Feed(CartList(left, Carts(n)));
        Tick(16);
        ASSERT_TRUE(m_plunder->IsVisible());
        ForgetSent();
        ForgetPrompts();
    }
    std::vector<std::string> ShownNames() const
    {
        std::vector<std::string> out;
        for (const auto& c : m_plunder->m_vShown) out.push_back(c.strName);
        return out;
    }
    static Rgba PixelAt(float x, float y)
    {
        int px, py;
        DesignToWindowPixel(x, y, &px, &py);
        // Turns the row upside down, because the two calls count rows from opposite edges: window
        // row 0 is read as row kHeight - 1.
        return GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
    }

    CSuppliesPlunderedPage* m_plunder = nullptr;
    CSpiderCavesPage* m_caves = nullptr;
    CMapAwardPage* m_award = nullptr;
    CGuaJiRewardPage* m_idle = nullptr;
};

using CavesFiles = std::vector<std::pair<std::string, std::string>>;

// Caves by row key (the scene): caves id, open level, star, picture path and outputs.
const char kCaves[] =
    "spidercaves\n"
    "ID,Energy,CavesID,NameID,Star,RecommendedForce,OpenLevel,BackdropPath,Output\n"
    "1503,20,3,197912,2,2600,5,interfacetexture/zhizhudong_3.png,gem_red_1#2@broken@exp#800@a#b#c\n"
    "1501,20,1,197910,1,1200,1,../../etc/passwd,exp#500\n"
    "1502,25,2,197911,3,4800,10,interfacetexture/zhizhudong_2.png,armor_01#1\n";

}  // namespace

// ---- the supplies plunder page ----

TEST_F(PlunderCavesTest, LevelBandRoundsUpToTensUpToFifty)
{
    // The cases sit on both sides of each change: 10 stays 10 while 11 goes up to 20, and 50 is
    // the last level that is rounded, since 51 and 63 are their own band.
    struct Case {
        int level;
        int band;
    } cases[] = {{1, 10}, {10, 10}, {11, 20}, {37, 40}, {50, 50}, {51, 51}, {63, 63}};
    for (const Case& c : cases) {
        // The level has to be set before the list is fed, because the page's stored band is read
        // straight after the list arrives.
        m_main->SetLevel(c.level);
        Feed(CartList(1, Carts(1)));
        EXPECT_EQ(m_plunder->m_nLevelBand, c.band) << c.level;
        EXPECT_EQ(CSuppliesPlunderedPage::LevelBand(c.level), c.band) << c.level;
    }
}

TEST_F(PlunderCavesTest, UpToFourDistinctCartsShowInListOrder)
{
    // Which four of the six carts are shown depends on the random source. Several fixed seeds give
    // repeatable picks and make it unlikely that the order is right by luck.
    for (uint32_t seed : {1u, 7u, 99u, 12345u}) {
        cc::random::Seed(seed);
        Feed(CartList(3, Carts(6)));
        // Each list replaces the one before it: the count is still 6 on the second seed, not 12.
        ASSERT_EQ(m_plunder->m_vTraffic.size(), 6u);
        const std::vector<std::string> names = ShownNames();
        ASSERT_EQ(names.size(), 4u) << seed;
        std::vector<int> order;
        // Cuts off the four letters of "Cart" and keeps the place in the list, so "Cart6" becomes
        // 6.
        for (const std::string& n : names) order.push_back(std::stoi(n.substr(4)));
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << seed;
        // is_sorted also accepts equal neighbours, so repeats need a check of their own. In a
        // sorted row a repeated cart would stand next to its twin, which is what adjacent_find
        // looks for.
        EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end()) << "distinct, seed " << seed;
    }
    // Two carts: both, in list order; rob buttons 2015 and 2016 stay hidden.
    ShowCarts(2);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Cart1", "Cart2"}));
    for (unsigned int id : {2013u, 2014u}) EXPECT_TRUE(Shown(m_plunder, id)) << id;
    for (unsigned int id : {2015u, 2016u}) EXPECT_FALSE(Shown(m_plunder, id)) << id;
}

TEST_F(PlunderCavesTest, DamagedCartsAreDropped)
{
    // The star is a valid one here, so the -1 can only come from the null name.
    EXPECT_EQ(m_plunder->SetTraffic(nullptr, 1, 3), -1);
    struct Case {
        int star;
        int result;
    } cases[] = {{0, -2}, {11, -2}, {-1, -2}, {1, 1}, {10, 1}};
    // Empties the list first, so that the count of 2 below stands for the accepted stars 1 and 10
    // and nothing else. Refused carts return -2 and add no row.
    m_plunder->GameDataInitialization();
    for (const Case& c : cases) EXPECT_EQ(m_plunder->SetTraffic("x", 1, c.star), c.result) << c.star;
    EXPECT_EQ(m_plunder->m_vTraffic.size(), 2u);
    // Through the list: the star-0 cart is left out of both lists.
    Feed(CartList(3, {{0, "Nobody"}, {4, "Bram"}}));
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Bram"}));
}

TEST_F(PlunderCavesTest, RobSendsTheCartsStarAndOwner)
{
    ShowCarts(3);
    // The rob buttons count up from 2013, one for each shown cart, so 2014 belongs to the second
    // cart, m_vShown[1].
    TapPage(118, 2014);
    const std::vector<std::string> rob = SentOf(247, 107);
    ASSERT_EQ(rob.size(), 1u);
    // Ten bytes of header and two 32-bit values, the star at 10 and the owner's value at 14.
    EXPECT_EQ(rob[0].size(), 18u);
    EXPECT_EQ(LE32(rob[0], 10), m_plunder->m_vShown[1].dwStar);
    EXPECT_EQ(LE32(rob[0], 14), m_plunder->m_vShown[1].dwValue);
    // Robbing raises the enter-scene mark and closing the page takes it down again, so the mark
    // does not outlast the page.
    EXPECT_EQ(m_plunder->IsEnterScene(), 1);
    m_plunder->Close();
    EXPECT_EQ(m_plunder->IsEnterScene(), 0);
}

TEST_F(PlunderCavesTest, RefreshIsLockedForTenSecondsAfterARefreshedList)
{
    ShowCarts(2);
    // The first list after opening leaves the refresh free.
    TapPage(118, 2004);
    // A refresh request is ten bytes long, the header with no values after it.
    ASSERT_EQ(SentOf(247, 104).size(), 1u);
    EXPECT_EQ(SentOf(247, 104)[0].size(), 10u);
    Feed(CartList(3, Carts(2)));  // the refreshed list, while shown, locks
    ForgetSent();
    // The clock is not set back between the rows, so the waits add up: the taps come at least
    // 1000, 8000 and 10000 ms after the locking list. Only the last one is past the ten seconds.
    struct Case {
        int wait;  // ms after the lock started
        bool sends;
        const char* caption;  // the refresh button's countdown after the wait
    } cases[] = {{1000, false, "00:00:09"}, {7000, false, "00:00:01"}, {2000, true, ""}};
    for (const Case& c : cases) {
        // Prompts are cleared for each row, since the refusal of the row before would otherwise
        // count for this one too.
        ForgetPrompts();
        Tick(c.wait);
        EXPECT_EQ(m_plunder->m_strLockText, c.caption) << c.wait;
        TapPage(118, 2004);
        EXPECT_EQ(SentOf(247, 104).size(), c.sends ? 1u : 0u) << c.wait;
        // A tap has exactly one of two results: the request goes out, or prompt 11297 explains the
        // refusal.
        EXPECT_EQ(Prompted(11297), !c.sends) << c.wait;
    }
    EXPECT_FALSE(m_plunder->m_bRefreshLocked) << "the frame after the end clears the lock";
}

TEST_F(PlunderCavesTest, BuyingARobberyByVipAndGold)
{
    // For VIP 2 the button depends on the purchases already made today, not on the gold. Gold is
    // looked at only after the player has said yes, which is why the last row is offered but sends
    // nothing.
    struct Case {
        const char* what;
        unsigned int vip;
        int bought;  // "zp_day_buy_rob_count"; VIP 2's limit ("buyrobcountnum") is 1
        unsigned int gold;
        bool offered;
        bool sends;
    } cases[] = {
        {"VIP 0: no buy button", 0, 0, 1000, false, false},
        {"VIP 2, limit reached", 2, 1, 1000, false, false},
        {"VIP 2 with gold: 109 sent", 2, 0, 1000, true, true},
        {"VIP 2 short of gold: the gold question", 2, 0, 1, true, false},
    };
    m_main->SetLevel(37);  // band 40: a robbery costs 40
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_main->GetPlayerProperty().viplevel = c.vip;
        m_main->GetPlayerProperty().gold = c.gold;
        m_main->SaveVarInt("zp_day_buy_rob_count", c.bought);
        // The VIP level, gold and count are in place before the list arrives, so the page opens
        // with this row's values.
        ShowCarts(2);
        EXPECT_EQ(m_plunder->m_bCanBuy, c.offered);
        // Taps the button's place on the screen whether or not the button is shown, so the rows
        // without an offer also prove that nothing answers there.
        TapAt(hud::Rect(m_plunder, 2003));
        ASSERT_EQ(m_box->IsVisible(), c.offered);
        if (c.offered) {
            EXPECT_EQ(m_box->m_strText, Formatted(11232, 40));
            // Calls the box's yes handler directly in place of a tap on its button.
            m_box->m_pfnYes(nullptr);
            const std::vector<std::string> buy = SentOf(247, 109);
            ASSERT_EQ(buy.size(), c.sends ? 1u : 0u);
            if (c.sends) {
                EXPECT_EQ(buy[0].size(), 14u);
                EXPECT_EQ(LE32(buy[0], 10), 1u);
            } else {
                // With 1 gold against a price of 40, the same box stays in use and its text
                // changes to the second question.
                EXPECT_EQ(m_box->m_strText, Text(180371));
            }
        }
        m_box->Close();
        m_plunder->Close();
    }
    // The purchase answer sets the count; a negative one is ignored.
    Feed(MsgBytes::Ext(109, 14).i32(10, 5));
    // The answer's number replaces the count; it is not added to it. The -1 that follows leaves
    // the 5 standing.
    EXPECT_EQ(m_plunder->m_nRobNumber, 5);
    Feed(MsgBytes::Ext(109, 14).i32(10, -1));
    EXPECT_EQ(m_plunder->m_nRobNumber, 5);
}

// ---- the spider caves ----

TEST_F(PlunderCavesTest, CavesSortAndSelectByTheRunningLargestOpenLevel)
{
    // The small table stands in for the real one while this object lives, so it must be declared
    // before the page is opened.
    SampleTablesOverride tables(CavesFiles{{"spidercaves.csv", kCaves}});
    m_main->SetLevel(7);
    // The console is captured around Open() because the refusal of the picture path is printed
    // during that call.
    std::string log = CaptureConsole([&] { m_caves->Open(); });
    ASSERT_TRUE(m_caves->IsVisible());
    ASSERT_EQ(m_caves->m_vCaves.size(), 3u);
    // Caves id order: levels 1, 10, 5. The first is selected; the third not,
    // although level 7 reaches it, since 10 came before it.
    EXPECT_EQ(m_caves->m_vCaves[0].nSceneID, 1501);
    EXPECT_EQ(m_caves->m_vCaves[2].OpenLevel, 5u);
    EXPECT_EQ(m_caves->m_nSelected, 0u);
    EXPECT_EQ(m_caves->m_caveScroll.fOffset, 0.0f);
    // The picture path leaving the resource roots is never loaded.
    EXPECT_EQ(m_caves->m_vCaves[0].hPicture, 0u);
    EXPECT_NE(log.find("cave 1501 picture path refused"), std::string::npos) << log;
    EXPECT_NE(m_caves->m_vCaves[1].hPicture, 0u);
    // Outputs: pieces without exactly one "#" are skipped.
    const auto& out = m_caves->m_vCaves[2].vOutput;
    // The text has four pieces between the "@" signs. "broken" has no "#" and "a#b#c" has two,
    // which leaves the gem and the experience. The list is read through a reference into the page,
    // so these checks come before the page is closed and opened again.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].strKey, "gem_red_1");
    EXPECT_EQ(out[0].nCount, 2);
    EXPECT_EQ(out[1].strKey, "exp");
    EXPECT_EQ(out[1].nCount, 800);
    m_caves->Close();

    // The selection is worked out on opening, so the page is opened again after the level change.
    // The running largest levels are 1, 10 and 10, and level 10 meets each of them.
    m_main->SetLevel(10);
    m_caves->Open();
    EXPECT_EQ(m_caves->m_nSelected, 2u) << "level 10 reaches all three";
}

TEST_F(PlunderCavesTest, CavesStripStartsThreeCardsBeforeTheLastUnlocked)
{
    // Five caves open at level 1 and the sixth at 40, so level 30 selects index 4. Three cards
    // before it is index 1, which puts the strip's offset at one card pitch. The columns left out
    // of this table do not stop its rows from loading.
    SampleTablesOverride tables(CavesFiles{{"spidercaves.csv",
                                  "spidercaves\nID,Energy,CavesID,OpenLevel\n"
                                  "2001,5,1,1\n2002,5,2,1\n2003,5,3,1\n2004,5,4,1\n2005,5,5,1\n2006,5,6,40\n"}});
    m_main->SetLevel(30);
    m_caves->Open();
    ASSERT_EQ(m_caves->m_vCaves.size(), 6u);
    EXPECT_EQ(m_caves->m_nSelected, 4u);
    EXPECT_FLOAT_EQ(m_caves->m_caveScroll.fOffset, m_caves->m_fCavePitch);
    // Drawing a frame could pull an offset outside the strip back into range; this one has to
    // survive the frame unchanged.
    Tick(16);
    EXPECT_FLOAT_EQ(m_caves->m_caveScroll.fOffset, m_caves->m_fCavePitch) << "inside the strip's range";
}

TEST_F(PlunderCavesTest, CavesEntriesEnterOrBuyOnceADay)
{
    SampleTablesOverride tables(CavesFiles{{"spidercaves.csv", kCaves}});
    m_main->SetLevel(7);
    m_main->GetPlayerProperty().viplevel = 2;  // VIP row 2: shown from 0, usable from 2
    m_main->GetPlayerProperty().gold = 1000;
    m_main->SaveVarInt("ENTER_ZZD", 2);
    m_main->SaveVarInt("BUY_ZZD", 1);
    m_caves->Open();
    ASSERT_EQ(m_caves->m_nDailyEntries, 2);
    // Entries left are the daily 2 plus those bought less those used: 2 + 1 - 2 = 1. With nothing
    // bought, the same sum gives 0 further down.
    EXPECT_EQ(m_caves->EntriesLeft(), 1);
    // Button 1012 has two uses: it enters the selected cave while an entry is left, and asks about
    // a purchase when none is.
    TapPage(138, 1012);
    ASSERT_EQ(SentOf(63).size(), 1u);
    EXPECT_EQ(LE32(SentOf(63)[0], 10), 1501u) << "the selected cave's scene";
    ForgetSent();

    // No entry left and none bought: the purchase question, then the script's request.
    m_main->SaveVarInt("BUY_ZZD", 0);
    EXPECT_EQ(m_caves->EntriesLeft(), 0);
    TapPage(138, 1012);
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(10945));
    m_box->m_pfnYes(nullptr);
    EXPECT_TRUE(SentText("s_requestbuyzzdnumber"));
    m_box->Close();
    // Saying yes only asks the script for an entry. The player is not taken into the cave by the
    // same tap.
    EXPECT_TRUE(SentOf(63).empty());

    // Bought once today: buying again gives toast 10918 and sends nothing.
    ForgetSent();
    m_main->SaveVarInt("BUY_ZZD", 1);
    // Three used against 2 + 1 leaves none again. The question still appears, and the daily limit
    // is applied only once it is answered with yes.
    m_main->SaveVarInt("ENTER_ZZD", 3);
    TapAt(hud::Rect(m_caves, 1013));
    ASSERT_TRUE(m_box->IsVisible());
    m_box->m_pfnYes(nullptr);
    EXPECT_TRUE(Prompted(10918));
    EXPECT_FALSE(SentText("s_requestbuyzzdnumber"));
}

TEST_F(PlunderCavesTest, CavesPurchaseGatesByVipLevel)
{
    SampleTablesOverride tables(CavesFiles{{"spidercaves.csv", kCaves}});
    struct Case {
        unsigned int vip;
        int text;  // 0: the toast 22220
    } cases[] = {{0, 180497}, {1, 180497}, {2, 10945}};
    // Two entries used and none bought leaves 0, so button 1012 leads to the purchase in each row
    // and the VIP level alone decides the text.
    m_main->SaveVarInt("ENTER_ZZD", 2);
    m_main->SaveVarInt("BUY_ZZD", 0);
    for (const Case& c : cases) {
        m_main->GetPlayerProperty().viplevel = c.vip;
        m_caves->Open();
        TapPage(138, 1012);
        ASSERT_TRUE(m_box->IsVisible()) << c.vip;
        // Text 180497 has a place for a number, filled here with 2, the lowest VIP level in the
        // cases that gets the real question.
        EXPECT_EQ(m_box->m_strText, c.text == 180497 ? Formatted(180497, 2) : Text(c.text)) << c.vip;
        m_box->Close();
        m_caves->Close();
    }
}

TEST_F(PlunderCavesTest, CavesStaminaLineFollowsTheCurrentValue)
{
    SampleTablesOverride tables(CavesFiles{{"spidercaves.csv", kCaves}});
    m_main->SaveVarInt("VIT_POINT", 40);
    m_caves->Open();
    Tick(16);
    EXPECT_EQ(m_caves->m_nStamina, 40);
    // The value changes while the page is open, and one frame is enough for the page to pick it
    // up.
    m_main->SaveVarInt("VIT_POINT", 25);
    Tick(16);
    EXPECT_EQ(m_caves->m_nStamina, 25);
}

// ---- the star award and idle-fight popups ----

TEST_F(PlunderCavesTest, AwardRowIsCentredWithCellsOf120And15Between)
{
    // A row is n cells of 120 with 15 between them, so four items are 4 * 120 + 3 * 15 = 525 wide
    // and start 262.5 left of the centre. Each further item lies 135 to the right: the last of
    // three is at -195 + 2 * 135 = 75.
    struct Case {
        size_t n;
        size_t j;
        float left;  // relative to the centre
    } cases[] = {{1, 0, -60.0f}, {2, 0, -127.5f}, {2, 1, 7.5f}, {3, 0, -195.0f}, {3, 2, 75.0f}, {4, 0, -262.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CMapAwardPage::ItemLeft(300.0f, c.n, c.j), 300.0f + c.left) << c.n << " items, item " << c.j;
    }
}

TEST_F(PlunderCavesTest, AwardPopupDrawsOneItemCentredAndClaimsThePassReward)
{
    VEIL_REQUIRE_GL_VIEW(view);
    // The item is put into the popup by hand, so the icon's colour is known and depends on no
    // reward table.
    m_award->m_vItems.push_back(CMapAwardPage::AwardInfo{"sword_01", 4, 12, 3, 2, 1});
    m_award->m_nAwardValue = 3;
    m_award->BeginPopup();
    Tick(16);
    const RECTF row = hud::Rect(m_award, 1005);
    // Both the width and the centre are cut to whole numbers. A row at 100 that is 301 wide has
    // its centre at 250, not 250.5.
    const float c = std::trunc(row.left + std::trunc(hud::Width(row)) / 2.0f);
    const float y = row.top + 40.0f;
    // Icon 12 of image set 3 (a light tile) fills c − 60 .. c + 60; outside it the row's panel shows.
    EXPECT_TRUE(GLTestContext::colorIsNear(PixelAt(c - 50.0f, y), Rgba{0xf8, 0xf8, 0xf8, 255}, 12))
        << PixelAt(c - 50.0f, y);
    // Ten units beyond the cell's left edge. Together with the light pixel at c - 50 this pins the
    // edge between the two points, so an icon that is off centre or too wide fails.
    EXPECT_FALSE(GLTestContext::colorIsNear(PixelAt(c - 70.0f, y), Rgba{0xf8, 0xf8, 0xf8, 255}, 12));
    EXPECT_TRUE(GLTestContext::colorIsNear(PixelAt(c + 50.0f, y), Rgba{0xf8, 0xf8, 0xf8, 255}, 12));

    m_pInterface->GetCustomsSelectPage()->m_nCurChapter = 2;
    TapPage(135, 2000);
    EXPECT_FALSE(m_award->IsVisible());
    EXPECT_TRUE(SentText("s_PassReward"));
    EXPECT_EQ(m_award->m_vItems.size(), 1u) << "closing keeps the items";
}

TEST_F(PlunderCavesTest, IdleRewardSlotsShowEmptyIconsOrTheFirstFourteen)
{
    VEIL_REQUIRE_GL_VIEW(view);
    const Rgba empty{0x5c, 0x46, 0x30, 255};  // icon 83 of image set 0
    const Rgba tile{0xf8, 0xf8, 0xf8, 255};   // icon 12 of image set 3
    // Slot j is control 1500 + j. The pixel is taken from the middle of the slot, away from its
    // edges.
    auto slotPixel = [&](unsigned int j) {
        const RECTF rc = hud::Rect(m_idle, 1500 + j);
        return PixelAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
    };
    // The row with 16 entries checks that the two beyond the last slot are left out and do no
    // harm.
    struct Case {
        size_t entries;
        size_t items;  // slots showing an item; the rest show the empty icon
    } cases[] = {{0, 0}, {3, 3}, {14, 14}, {16, 14}};
    for (const Case& c : cases) {
        m_idle->Open();
        // The first two values, 3 and 12, are the image set and the icon, which gives the tile
        // colour expected below.
        for (size_t i = 0; i < c.entries; ++i) m_idle->m_listReward.push_back({3, 12, 2, 0, 0, false});
        Tick(16);
        for (unsigned int j = 0; j < CGuaJiRewardPage::kSlots; ++j) {
            const Rgba want = j < c.items ? tile : empty;
            EXPECT_TRUE(GLTestContext::colorIsNear(slotPixel(j), want, 12))
                << c.entries << " entries, slot " << j << ": " << slotPixel(j);
        }
    }
    TapPage(3, 2000);
    EXPECT_FALSE(m_idle->IsVisible());
    // The last row left 16 entries in the list, and closing this popup empties it, unlike the star
    // award popup, which keeps its items.
    EXPECT_TRUE(m_idle->m_listReward.empty());
    // Qualities 1 to 4 have the icon quality + 4, so 1 gives 5 and 4 gives 8. Anything outside
    // that range, negative values included, falls back to icon 0.
    struct Frame {
        int quality;
        unsigned int icon;
    } frames[] = {{0, 0}, {1, 5}, {4, 8}, {5, 0}, {-1, 0}};
    for (const Frame& f : frames) EXPECT_EQ(CGuaJiRewardPage::FrameIcon(f.quality), f.icon) << f.quality;
}
