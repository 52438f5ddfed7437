// The stamina purchase and top-up success pages: the shipped VIP table, the
// pinned clock, taps through the UI manager and the public script's requests.

#include <cstring>
#include <cmath>

#include "ShopPageTest.h"
#include "game/ScriptResults.h"
#include "interface/activities/FirstFlushPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/items/ChargeSuccessPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "interface/items/PhysicalBuying.h"
#include "vxUI/vxUIManager.h"

namespace {

// Gives each test the same player: stamina 50 of at most 120 (maxvit 100 plus vitadd 20), no
// purchase today, enough gold, and 90 seconds to the next point. The tests change just the values
// they are about.
class StaminaTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetPhysicalBuying();
        m_page->Close();
        tagPlayerProperty& prop = m_main->GetPlayerProperty();
        prop.maxvit = 100;
        prop.vitadd = 20;
        prop.viplevel = 0;  // buycount 3, 20 gold and 10 more a purchase, 60 points
        prop.gold = 1000;
        m_main->SaveVarInt("VIT_POINT", 50);
        m_main->SaveVarInt("TODAY_BUY", 0);
        RestoreIn(90);
    }
    void TearDown() override
    {
        m_page->Close();
        ShopPageTest::TearDown();
    }
    // The variable holds a point in server time, not a duration, so the seconds are added to the
    // server's present time. A negative number gives a moment that has already passed.
    void RestoreIn(int nSeconds)
    {
        m_main->SaveVarInt("VIT_RESTORE_TIME", static_cast<int>(m_pManager->GetServiceTimeUN()) + nSeconds);
    }
    // The pair 2001 and 1 stands for whatever opened the page; the purchase request has to carry
    // it back.
    void OpenPage()
    {
        m_page->Open(2001, 1);
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }

    CPhysicalBuying* m_page = nullptr;
};

TEST_F(StaminaTest, OpeningAsksTheServerAndShowsThePrice)
{
    ForgetSent();
    OpenPage();
    const std::vector<std::string> sent = SentOf(117);
    ASSERT_EQ(sent.size(), 1u);
    // The message is 10 bytes long, and its last four, from offset 6, are a little-endian number
    // that must be 0 here.
    EXPECT_EQ(sent[0].size(), 10u);
    EXPECT_EQ(LE32(sent[0], 6), 0u);
    EXPECT_EQ(ControlText(m_page, 1001), Formatted(100082, 20, 60));
    // The price grows by 10 with each purchase of the day: 20 + 2 × 10 = 40. The points bought
    // stay 60. The page is opened anew so that its text is made from the changed count.
    m_main->SaveVarInt("TODAY_BUY", 2);
    m_page->Close();
    OpenPage();
    EXPECT_EQ(ControlText(m_page, 1001), Formatted(100082, 40, 60));
}

TEST_F(StaminaTest, TheBarFillsOverThePointsSixMinutes)
{
    // The share is the part of the 360 seconds already gone: with 90 left, 1 − 90 / 360 = 0.75.
    // Times beyond 360 are held at 0 and times already past at 1. At 120 points nothing is left to
    // restore, so the bar stays empty whatever the time.
    struct Case {
        int vit;
        int seconds;
        float share;
    } cases[] = {
        {50, 90, 0.75f}, {50, 360, 0.0f}, {50, 500, 0.0f}, {50, 0, 1.0f}, {50, -20, 1.0f}, {120, 90, 0.0f},
    };
    for (const Case& c : cases) {
        m_main->SaveVarInt("VIT_POINT", c.vit);
        RestoreIn(c.seconds);
        OpenPage();
        EXPECT_NEAR(m_page->BarShare(), c.share, 1e-4) << c.vit << " " << c.seconds;
        m_page->Close();
    }
}

TEST_F(StaminaTest, BuyPressesCheckTheLimitsAndAlwaysClose)
{
    // With one purchase made, the next costs 20 + 10 = 30 gold, so 29 is one short and 30 just
    // enough. A toast of 0 means that no toast is looked for.
    struct Case {
        const char* what;
        int todayBuy;
        int vit;
        uint32_t gold;
        int toast;
        bool goldBox;
        bool bought;
    } cases[] = {
        {"no purchases left", 3, 50, 1000, 11730, false, false},
        {"stamina full", 0, 120, 1000, 10651, false, false},
        {"short of gold", 1, 50, 29, 0, true, false},
        {"bought", 1, 50, 30, 0, false, true},
    };
    for (const Case& c : cases) {
        // The last purchase of the day is used up while the finger is down.
        const bool bUsedUpMeanwhile = c.todayBuy >= 3;
        m_main->SaveVarInt("TODAY_BUY", bUsedUpMeanwhile ? 2 : c.todayBuy);
        m_main->SaveVarInt("VIT_POINT", c.vit);
        m_main->GetPlayerProperty().gold = c.gold;
        m_box->Close();
        OpenPage();
        ForgetPrompts();
        // Opening the page sends a request of its own, so the record is emptied after opening and
        // before the press.
        ForgetSent();
        float x = 0.0f, y = 0.0f;
        WindowCentre(*m_page->GetControl(2000), &x, &y);
        // Press and release are sent apart, with a frame between them, to leave room for the
        // change of the purchase count.
        PressAt(x, y);
        Tick(16);
        if (bUsedUpMeanwhile) m_main->SaveVarInt("TODAY_BUY", c.todayBuy);
        ReleaseAt(x, y);
        Tick(16);
        EXPECT_FALSE(m_page->IsVisible()) << c.what << ": the page closes after every press";
        if (c.toast) {
            EXPECT_TRUE(Prompted(Text(c.toast))) << c.what;
        }
        EXPECT_EQ(m_box->IsVisible(), c.goldBox) << c.what;
        EXPECT_EQ(SentText("s_VITbuy"), c.bought) << c.what;
        if (c.bought) {
            EXPECT_TRUE(SentText("2001,1,0")) << "the opener's pair goes back";
        }
        // Being short of gold gives a question instead of a toast. The page is already closed by
        // then, and the box alone leads on to the mall.
        if (c.goldBox) {
            EXPECT_EQ(m_box->m_strText, Text(180371));
            ForgetSent();
            TapPage(10, 1002);
            EXPECT_TRUE(SentText("s_requestshoppinginfo")) << "yes asks for the mall";
        }
    }
}

TEST_F(StaminaTest, PurchasesLeftTextAndButton)
{
    // The number left is 3 minus today's purchases and never goes below 0, even at 5. Once none is
    // left the button is disabled and the text changes from 160158 to 160160.
    struct Case {
        int todayBuy;
        bool enabled;
        std::string text;
    } cases[] = {
        {0, true, Formatted(160158, 3, 3)},
        {2, true, Formatted(160158, 1, 3)},
        {3, false, Formatted(160160, 0, 3)},
        {5, false, Formatted(160160, 0, 3)},
    };
    for (const Case& c : cases) {
        m_main->SaveVarInt("TODAY_BUY", c.todayBuy);
        OpenPage();
        Tick(16);
        EXPECT_EQ(m_page->GetControl(2000)->IsEnable(), c.enabled) << c.todayBuy;
        EXPECT_EQ(std::string(m_page->m_szLeft), c.text) << c.todayBuy;
        m_page->Close();
    }
}

// Tests the top-up result page together with the manager's queue of waiting dialogs. The queue
// outlives a single test, so it is emptied both before and after.
class ChargeTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetChargeSuccessPage();
        m_page->Close();
        m_pManager->m_listPopDialog.clear();
    }
    void TearDown() override
    {
        m_page->Close();
        m_pManager->m_listPopDialog.clear();
        ShopPageTest::TearDown();
    }
    // Fills the page after a frame of the given length (the count-up step
    // is the amount times the last frame's seconds) and shows it.
    void Fill(int roleVip, uint32_t roleExp, int shownLevel, int exp, int amount, int lastFrameMs)
    {
        m_main->GetPlayerProperty().viplevel = static_cast<uint32_t>(roleVip);
        m_main->GetPlayerProperty().vipexp = roleExp;
        Tick(lastFrameMs);
        ASSERT_EQ(m_page->InitData("thanks", shownLevel, exp, amount), 1);
        m_page->Open();
    }
    // The text among the wrapped lines (joined again; its forced breaks "#BR#"
    // start new lines).
    bool HasLine(std::string line) const
    {
        for (size_t at = line.find("#BR#"); at != std::string::npos; at = line.find("#BR#")) line.erase(at, 4);
        std::string all;
        for (const std::string& l : m_page->m_vLines) all += l;
        return all.find(line) != std::string::npos;
    }

    CChargeSuccessPage* m_page = nullptr;
};

TEST_F(ChargeTest, ProgressLineAndDescriptionFollowTheRolesLevel)
{
    // The progress line takes the amount paid, the points still missing and the next level. With
    // 40 points at level 0 the next level needs 100, so 60 are missing. Points beyond the need
    // give 0, not a negative number, and level 15 has no next level, so it gets the other text.
    struct Case {
        int vip;
        uint32_t exp;
        std::string progress;
        int desc;  // text id of the next level's description, 0 none
    } cases[] = {
        {0, 40, Formatted(180643, 60, 60, 1), 194401},
        {1, 100, Formatted(180643, 60, 400, 2), 194402},
        {3, 1500, Formatted(180643, 60, 500, 4), 194404},
        {14, 2000000, Formatted(180643, 60, 0, 15), 0},  // level 15 has none
        {15, 0, Formatted(180644, 60), 0},
    };
    for (const Case& c : cases) {
        Fill(c.vip, c.exp, c.vip, 0, 60, 16);
        EXPECT_TRUE(HasLine(c.progress)) << c.vip;
        // Looks for all four descriptions each time, so a wrong one shown beside the right one is
        // noticed too. 194414 is expected in none of the cases.
        for (int nDesc : {194401, 194402, 194404, 194414}) {
            EXPECT_EQ(HasLine(Text(nDesc)), c.desc == nDesc) << c.vip << " " << nDesc;
        }
    }
    // Without a text the page refuses the data and says so with 0.
    EXPECT_EQ(m_page->InitData(nullptr, 1, 0, 60), 0);
}

// The progress line wraps at its forced break, so that the level's name
// "VIP3" is never cut between two lines (the line template is narrower than
// the whole line).
TEST_F(ChargeTest, ProgressLineKeepsTheNextLevelWhole)
{
    // Needs of one to four digits before each level.
    for (const int next : {1, 3, 4}) {
        const uint32_t value = GetVipListTable()->cellToUInt32(static_cast<uint32_t>(next), "vipvalue");
        for (const uint32_t need : {5u, 55u, 250u, 999u}) {
            // Level 1 needs just 100 points, so needs of 250 and 999 do not exist for it. Both
            // numbers are unsigned, and without this line the subtraction below would wrap round
            // to a huge value.
            if (need > value) continue;
            // Puts the role exactly the wanted number of points below the next level, so that
            // number is what the line prints.
            Fill(next - 1, value - need, next - 1, 0, 60, 16);
            for (const std::string& line : m_page->m_vLines) {
                // A line ending in any of these beginnings means that the level's name goes on in
                // the next line. The length is tested first, since compare throws when its start
                // lies outside the string.
                for (const char* part : {"V", "VI", "VIP"}) {
                    const size_t n = std::strlen(part);
                    EXPECT_FALSE(line.size() >= n && line.compare(line.size() - n, n, part) == 0)
                        << "VIP" << next << " is cut after \"" << part << "\" (need " << need << ")";
                }
            }
        }
    }
}

TEST_F(ChargeTest, CountUpRaisesTheShownLevelAtEachThreshold)
{
    // The counter starts at exp and climbs by the amount, while level and levelUps follow the
    // thresholds it passes. At most one level is gained in a frame: the large step goes from 400
    // to 1,100, past 500 and 1,000, and still ends at level 2.
    struct Case {
        const char* what;
        int level, exp, amount, frameMs;
        int levelUps;
        int finalLevel;
        int framesToFinish;
    } cases[] = {
        // Steps of 350: 750 passes 500 (level 2), the rest 1,100 passes 1,000 (level 3).
        {"two thresholds", 1, 400, 700, 500, 2, 3, 2},
        // One step takes all: the one threshold of that frame only.
        {"one large step", 1, 400, 700, 1000, 1, 2, 1},
        // 5 × 16 ms / 1 s truncates to 0: still one a frame.
        {"small amount", 0, 95, 5, 16, 1, 1, 5},
        {"at the top level", 15, 1500000, 100, 1000, 0, 15, 1},
    };
    for (const Case& c : cases) {
        // The role itself stays at level 0 in every case, so the levels checked below can come
        // only from the values given to the page.
        Fill(0, 0, c.level, c.exp, c.amount, c.frameMs);
        int frames = 0;
        // The limit of 100 frames ends the loop if the count-up stalls, and the frame check then
        // reports it.
        while (m_page->m_nAmountLeft > 0 && frames < 100) {
            // These frames last 16 ms whatever the case, yet the steps keep their size: the step
            // is fixed before the loop and does not follow the frames run here.
            Tick(16);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToFinish) << c.what;
        // The last step must not overshoot: the counter ends on the exact sum.
        EXPECT_EQ(m_page->m_nCounter, c.exp + c.amount) << c.what;
        EXPECT_EQ(m_page->m_nLevelUps, c.levelUps) << c.what;
        EXPECT_EQ(m_page->m_nVipLevel, c.finalLevel) << c.what;
        // Both effects run once a level has been gained; without a level-up they must not both be
        // running.
        EXPECT_EQ(m_page->m_bRunning[0] && m_page->m_bRunning[1], c.levelUps > 0) << c.what;
        m_page->Close();
    }
}

TEST_F(ChargeTest, ScriptQueuesThePageAndItsButtonsLeadOn)
{
    m_main->GetPlayerProperty().viplevel = 2;
    // With no top-up page in front, the script's call leaves the page waiting in the queue. The
    // test then opens it by hand instead of waiting for its turn.
    InitChargeSuccessData("thanks", 2, 500, 60);
    ASSERT_EQ(m_pManager->m_listPopDialog.size(), 1u);
    m_page->Open();
    Tick(16);
    ForgetSent();
    TapPage(174, 2001);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_TRUE(SentText("s_requestshoppinginfo")) << "the mall on its top-up tab";
    // The first button closed the page, so it has to be opened again for the second one, which
    // closes it without leading anywhere else.
    m_page->Open();
    Tick(16);
    TapPage(174, 1006);
    EXPECT_FALSE(m_page->IsVisible());
}

// A top-up is paid from a top-up page that is still up: the result shows over
// it at once and gives it the front back; later top-ups refill the one page
// instead of queueing it again.
TEST_F(ChargeTest, ResultShowsOverTheTopUpPageOnceAndGivesItBack)
{
    // The first two pages are those a top-up is paid from, and the result shows over them at once.
    // Over another page, or over none, it has to wait in the queue.
    struct Case {
        const char* what;
        vx::ui::Dialog* under;  // the front page when the result arrives
        bool shownAtOnce;
    };
    const Case cases[] = {
        {"the mall", m_pInterface->GetShoppingMallPage(), true},
        {"the first top-up page", m_pInterface->GetFirstFlushPage(), true},
        {"the role sheet", m_pInterface->GetFreshRoleAttributePage(), false},
        {"the town alone", nullptr, false},
    };
    vx::ui::Manager* ui = vx::ui::Manager::GetInstance();
    for (const Case& c : cases) {
        m_main->GetPlayerProperty().viplevel = 1;
        if (c.under) c.under->BeginPopup();
        // Two top-ups arrive with no frame between them. The second starts at 160, the 100 + 60
        // that the first one ends on, and its 300 replaces the 60 not yet counted up. The queue
        // holds one entry at most, not one for each top-up.
        InitChargeSuccessData("60", 1, 100, 60);
        InitChargeSuccessData("300", 1, 160, 300);
        EXPECT_EQ(m_page->IsVisible(), c.shownAtOnce) << c.what;
        EXPECT_EQ(m_pManager->m_listPopDialog.size(), c.shownAtOnce ? 0u : 1u) << c.what;
        EXPECT_EQ(m_page->m_nCounter, 160) << c.what << ": the latest top-up";
        EXPECT_EQ(m_page->m_nAmountLeft, 300) << c.what;
        // Takes the queued page out and opens it by hand, so that the closing tap below is the
        // same for every case.
        if (!c.shownAtOnce) {
            m_pManager->m_listPopDialog.clear();
            m_page->Open();
        }
        Tick(16);
        TapPage(174, 1006);
        EXPECT_FALSE(m_page->IsVisible()) << c.what;
        if (c.shownAtOnce) {
            EXPECT_EQ(ui->GetPopUpDialog(), c.under) << c.what << " is the front page again";
        }
        // Hides the page beneath, so that the next case does not begin with it in front.
        if (c.under) c.under->ShowWindow(false);
    }
}

}  // namespace
