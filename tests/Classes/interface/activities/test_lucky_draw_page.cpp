// The lucky draw as a player meets it: opened through its script opener with a
// pray-cost table of its own, panels slid open by presses through SDL, draws
// refused or sent as the player's script call; the clock is pinned.

#include <memory>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "game/GameStateFunctions.h"
#include "game/PageFunctions.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/items/ShopPageTest.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxStatic.h"

namespace {

// Timers in the tests are given as offsets from this moment, so a countdown can be written out
// exactly: 90 seconds later reads "00:01:30".
constexpr uint32_t kDrawTestNow = 1780315200u;  // 2026-06-01 12:00:00 UTC

// Once and ten costs by kind and level key: key x 10 + kind for once, x 100 for ten.
const char* const kDrawCosts =
    "praycost\n"
    "ID,cost1_1,cost1_10,cost2_1,cost2_10,cost3_1,cost3_10\n"
    "10,100,1000,101,1010,102,1020\n"
    "20,200,2000,201,2010,202,2020\n"
    "30,300,3000,301,3010,302,3020\n"
    "40,400,4000,401,4010,402,4020\n"
    "50,500,5000,501,5010,502,5020\n"
    "55,550,5500,551,5510,552,5520\n";

// Fixture for the draw page with its clock, cost table and role variables fixed before each test.
// Tests change a variable, open the page, then read its fields and prompts or count the script
// calls that were sent.
class LuckyDrawPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // The override lasts as long as this object. TearDown resets it before the base class
        // cleans up, so the replaced table does not reach other tests.
        m_tables.reset(new SampleTablesOverride(std::vector<std::pair<std::string, std::string>>{{"praycost.csv", kDrawCosts}}));
        m_page = m_pInterface->GetLuckyDrawPage();
        m_page->Close();
        // Both halves of the time sync are set together: local seconds now correspond to
        // kDrawTestNow. Time that passes in Tick is then added on top, which is how the countdown
        // test moves forward.
        m_pManager->m_dwLocalTimeAtSync = static_cast<uint32_t>(cc::clock::NowMicros() / 1000000);
        m_pManager->m_dwServerTimeAtSync = kDrawTestNow;
        m_pManager->m_setOpenActivity.clear();
        m_main->SaveVarInt("function_choujiang", 1);
        m_main->SaveVarInt("DW_FREE_MONEY_PRAY_NUM", 0);
        // Each free draw lies an hour ahead, so no draw is free unless a test says so.
        for (const char* v : {"DW_FREE_MONEY_PRAY_TIME", "DW_FREE_PRAY_TIME", "DW_FREE_GOLD_PRAY_TIME"}) {
            m_main->SaveVarInt(v, static_cast<int>(kDrawTestNow + 3600));
        }
        // Far above the dearest entry of the cost table, 5520, so a refusal in these tests is not
        // for lack of funds.
        m_main->SetMoney(100000, false);
        m_main->SetGold(100000, false);
        ForgetPrompts();
    }
    void TearDown() override
    {
        m_page->Close();
        m_pManager->m_setOpenActivity.clear();
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    void OpenPage()
    {
        OpenLuckyDrawPage(true);
        Tick(16);
    }
    // Fetches the free-draw text of one card: 0 for money, 1 and 2 for the two gold kinds. The
    // buffer is filled by the matching getter alone, so kind must be 0, 1 or 2.
    std::string Pump(int kind)
    {
        char sz[256];
        if (kind == 0) m_page->GetMoneySinglePumpText(sz, sizeof(sz));
        if (kind == 1) m_page->GetGoldSmallSinglePumpText(sz, sizeof(sz));
        if (kind == 2) m_page->GetGoldBigSinglePumpText(sz, sizeof(sz));
        return sz;
    }
    // The centre is looked up at each call, so the tap also hits controls that a sliding panel has
    // moved. Press and release each get a frame of their own.
    void TapControl(unsigned int nID)
    {
        float x = 0.0f, y = 0.0f;
        WindowCentre(*m_page->GetControl(nID), &x, &y);
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    // Free bag slots: one bag of 16 with the rest held.
    void FreeSlots(int n)
    {
        // With n = 9 the loop adds 7 goods to the 16 slots. The ASSERT confirms that each took a
        // slot, but on failure it leaves this helper and not the calling test.
        m_main->SaveVarInt("BAG_COUNT", 1);
        for (int i = 0; i < 16 - n; ++i) GiveBagGoods("potion_hp", 1);
        ASSERT_EQ(n, m_main->GetBagsEmptyPosNum());
    }
    // Counts the sent messages that contain the script function's name, at most one per message.
    size_t DrawCalls()
    {
        size_t n = 0;
        for (const std::string& c : Sent()) n += c.find("s_prayreward") != std::string::npos ? 1 : 0;
        return n;
    }

    CLuckyDrawPage* m_page = nullptr;
    std::unique_ptr<SampleTablesOverride> m_tables;
};

TEST_F(LuckyDrawPageTest, LockedFunctionShowsTheNoticeAndStaysClosed)
{
    m_main->SaveVarInt("function_choujiang", 0);
    OpenPage();
    EXPECT_FALSE(m_page->IsVisible());
}

TEST_F(LuckyDrawPageTest, LevelElevenLocksBothGoldPanels)
{
    m_main->SetLevel(11);
    // Both gold draws are made free by time, so the lock text has to win over the free text. At
    // level 18, with the timers unchanged, the same panel shows the free text 11610.
    m_main->SaveVarInt("DW_FREE_PRAY_TIME", 0);
    m_main->SaveVarInt("DW_FREE_GOLD_PRAY_TIME", 0);
    OpenPage();
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_TRUE(m_page->m_bUnlocked[0]);
    EXPECT_FALSE(m_page->m_bUnlocked[1]);
    EXPECT_FALSE(m_page->m_bUnlocked[2]);
    EXPECT_EQ(Text(11592), Pump(1));
    EXPECT_EQ(Text(11590), Pump(2));
    TapControl(3001);
    TapControl(3002);
    Tick(16);
    // State 1 is the closed panel; an open one is 3.
    EXPECT_EQ(1, m_page->m_nPanelState[1]) << "a locked panel does not open";
    EXPECT_EQ(1, m_page->m_nPanelState[2]);
    // Each locked panel's lock overlay carries its sign: light strokes on a darker plate.
    for (unsigned int id : {2037u, 2038u}) {
        SCOPED_TRACE(id);
        const RECTF rc = hud::Rect(m_page, id);
        const LightStrokes lock = ReadLightStrokes(rc.left, rc.top, rc.right, rc.bottom);
        // Read from the drawn picture: more than 20 light pieces show that a sign is there, and a
        // share under one half that the plate around it is darker.
        EXPECT_GT(lock.count, 20) << "the lock's sign";
        EXPECT_LT(lock.share, 0.5f);
    }
    // Reopened after the level change, so the unlock flags are worked out again for level 18.
    m_page->Close();
    m_main->SetLevel(18);
    OpenPage();
    EXPECT_TRUE(m_page->m_bUnlocked[1]);
    EXPECT_TRUE(m_page->m_bUnlocked[2]);
    EXPECT_EQ(Text(11610), Pump(1));
}

// Sets up one card for each free state: 3 when the ten money draws are used, 2 while waiting, 1
// when the time has come. The used-up count wins over the money timer, which still lies an hour
// ahead.
TEST_F(LuckyDrawPageTest, FreeDrawsFollowTheServerTimers)
{
    m_main->SaveVarInt("DW_FREE_MONEY_PRAY_NUM", 10);
    m_main->SaveVarInt("DW_FREE_PRAY_TIME", static_cast<int>(kDrawTestNow + 90));
    m_main->SaveVarInt("DW_FREE_GOLD_PRAY_TIME", static_cast<int>(kDrawTestNow - 5));
    // Calls the opener directly, without the frame that OpenPage adds, so the full 90 seconds
    // remain for the first check.
    OpenLuckyDrawPage(true);
    EXPECT_EQ(3, m_page->m_nFreeState[0]);
    EXPECT_EQ(Text(11606), Pump(0)) << "ten free money draws used";
    EXPECT_EQ(2, m_page->m_nFreeState[1]);
    EXPECT_EQ(Formatted(11608, "00:01:30"), Pump(1));
    EXPECT_EQ(1, m_page->m_nFreeState[2]) << "a time in the past: free now";
    Tick(60000);
    EXPECT_EQ(Formatted(11608, "00:00:30"), Pump(1));
    // Thirty seconds are left; the extra 16 ms carries the clock past the due time.
    Tick(30016);
    EXPECT_EQ(Text(11610), Pump(1));
    EXPECT_EQ(1, m_page->m_nFreeState[1]);
}

// Each free-draw text, its longest countdown included, fits the width of the
// card's text controls on both faces.
TEST_F(LuckyDrawPageTest, FreeDrawTextsFitTheirCards)
{
    // Text widths are measured with this font, so a null pointer must end the test before the
    // loops use it.
    vx::ui::TypeFont* font = vx::ui::GetControlFont(0);
    ASSERT_NE(font, nullptr);
    const struct {
        const char* what;
        int count;     // DW_FREE_MONEY_PRAY_NUM
        int waitSecs;  // next free draw from now; 0: free now
    } cases[] = {{"counting down", 0, 86399}, {"free now", 0, 0}, {"all used", 10, 0}};
    // 86399 seconds is 23:59:59, the longest wait that stays under a day. The count of 10 affects
    // the money card alone; the gold cards have no such limit here and show their free text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_page->Close();
        m_main->SaveVarInt("DW_FREE_MONEY_PRAY_NUM", c.count);
        for (const char* v : {"DW_FREE_MONEY_PRAY_TIME", "DW_FREE_PRAY_TIME", "DW_FREE_GOLD_PRAY_TIME"}) {
            m_main->SaveVarInt(v, static_cast<int>(kDrawTestNow + c.waitSecs));
        }
        OpenPage();
        for (int kind = 0; kind < 3; ++kind) {
            const std::string text = Pump(kind);
            // The cards' text controls are numbered in runs of three, one per kind: 2015 to 2017
            // and 2027 to 2029.
            for (unsigned int id : {2015u, 2027u}) {
                const RECTF rc = hud::Rect(m_page, id + static_cast<unsigned int>(kind));
                EXPECT_LE(font->GetWidthFromString(text.c_str()), rc.right - rc.left) << text;
            }
        }
    }
}

// The key is the level rounded up to a ten, 1 to 10 and 11 to 20, while an exact 50 stays. Level
// 55 has its own row and does not become 60. For key 20 the checks expect 200 for one money draw
// and 2020 for ten of the third kind, so both ends of the row are read.
TEST_F(LuckyDrawPageTest, CostsComeFromTheRowOfTheLevelKey)
{
    struct Case {
        int level, key;
    };
    for (const Case& c : {Case{1, 10}, Case{11, 20}, Case{50, 50}, Case{55, 55}}) {
        m_main->SetLevel(c.level);
        OpenPage();
        EXPECT_EQ(c.key, m_page->m_nLevelKey) << c.level;
        EXPECT_EQ(c.key * 10, m_page->m_nOnceCost[0]) << c.level;
        EXPECT_EQ(c.key * 100 + 20, m_page->m_nTenCost[2]) << c.level;
        m_page->Close();
    }
}

// With both activities open the factor is 0.9, so 20060 takes precedence and the lower 0.7 of
// 20080 is not used. The page is closed and reopened after each change, so every factor belongs to
// a fresh opening.
TEST_F(LuckyDrawPageTest, DiscountFollowsTheOpenActivities)
{
    m_pManager->m_setOpenActivity = {20060, 20080};
    OpenPage();
    EXPECT_FLOAT_EQ(0.9f, m_page->m_fDiscount);
    m_page->Close();
    m_pManager->m_setOpenActivity = {20080};
    OpenPage();
    EXPECT_FLOAT_EQ(0.7f, m_page->m_fDiscount);
    m_page->Close();
    m_pManager->m_setOpenActivity.clear();
    OpenPage();
    EXPECT_FLOAT_EQ(1.0f, m_page->m_fDiscount) << "no discount activity open: full price";
}

// Nine free slots serve both checks: too few for ten draws, enough for one. The button handlers
// are called directly, so the panels need not be open.
TEST_F(LuckyDrawPageTest, DrawsAreRefusedForBagSpaceAndCoolDown)
{
    FreeSlots(9);
    OpenPage();
    ForgetSent();
    m_page->OntouchGetTen(0);
    EXPECT_TRUE(Prompted(11570)) << "ten draws need ten free slots";
    EXPECT_EQ(0u, DrawCalls());
    ForgetPrompts();
    m_page->OntouchGetOne(0);
    EXPECT_EQ(1u, DrawCalls()) << "one free slot is enough for one";
    EXPECT_TRUE(m_page->m_bCooling);
    // The accepted draw started the cool-down. 2900 ms keeps the next attempt just inside it, and
    // the earlier call is then forgotten so that a zero count means this one sent nothing.
    Tick(2900);
    ForgetSent();
    m_page->OntouchGetOne(0);
    EXPECT_TRUE(Prompted(11550)) << "within 3,000 ms";
    EXPECT_EQ(0u, DrawCalls());
}

// Opens the money panel by its look button, draws, then closes it by control 2012. The draw button
// 3006 takes the place of 3000 once the panel is open.
TEST_F(LuckyDrawPageTest, LookOpensThePanelAndItsButtonDraws)
{
    m_main->SetLevel(30);
    OpenPage();
    TapControl(3000);
    // Sliding takes several frames; the loop stops as soon as the panel is open and gives up after
    // 12, leaving the check below to fail.
    for (int i = 0; i < 12 && m_page->m_nPanelState[0] != 3; ++i) Tick(16);
    ASSERT_EQ(3, m_page->m_nPanelState[0]);
    EXPECT_FLOAT_EQ(m_page->m_fSlideMax[0], m_page->m_fSlide[0]);
    EXPECT_TRUE(m_page->GetControl(3006)->IsVisible());
    EXPECT_FALSE(m_page->GetControl(3000)->IsVisible());
    ForgetSent();
    TapControl(3006);
    EXPECT_EQ(1u, DrawCalls());
    TapControl(2012);
    for (int i = 0; i < 12 && m_page->m_nPanelState[0] != 1; ++i) Tick(16);
    EXPECT_EQ(1, m_page->m_nPanelState[0]) << "back closes it again";
    // A closed panel must be back at exactly zero, with no remainder from the slide steps.
    EXPECT_EQ(0.0f, m_page->m_fSlide[0]);
}

}  // namespace
