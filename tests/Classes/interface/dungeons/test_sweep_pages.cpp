// The sweep page and the sweeping progress list as a player meets them: the
// checks before a sweep (VIP, stamina, price, tickets), the request on the
// wire, the paced runs of the progress list and its scrolling rows.

#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "vxUI/vxButton.h"
#include "interface/items/ShopPageTest.h"
#include "data/zConfigDB.h"
#include "game/PageFunctions.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/dungeons/SceneSweepPage.h"
#include "interface/dungeons/SceneSweepRewardPage.h"
#include "interface/dungeons/SweepingPage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "vxUI/vxScrollbar.h"


namespace {

// Stage 9001 costs 3 stamina and needs no ticket; 9002 needs a sweep ticket.
const char kSweepPass[] =
    "customs pass\n"
    "ID,SCENENAMEID,SCENECONSUMPTION,SCENEDROPGOODSNAME1,SCENEDROPGOODSNAME2,SKIPGOODS\n"
    "9001,195902,3,potion_hp:1@money:0@bad,1:sword_01:0@2:sword_01:0@1:cloak_04:1,\n"
    "9002,195902,3,,,saodangjuan\n";
// The row key joins the stage, the mode and "_b": mode 0 reads the "easy" row and mode 1 the
// "team" row. The pay type "silver" is not one the page knows, which the first test relies on.
const char kSweepRewards[] =
    "scene rewards\n"
    "ID,taskid,expadd,exppassadd,moneyadd,paytype,price\n"
    "9001_easy_b,0,50,10,150,gold,10\n"
    "9002_easy_b,0,50,0,0,money,5\n"
    "9001_team_b,0,0,0,0,silver,99\n";

// Prepares a player who passes the checks before a sweep, so that each test spoils only the value
// it is about.
class SweepPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_sweep = m_pInterface->GetSceneSweepPage();
        m_list = m_pInterface->GetSweepingPage();
        // Stamina 100, VIP 4 and 1000 gold are enough for ten sweeps of stage 9001, which take 30
        // stamina and 100 gold.
        m_main->SaveVarInt("VIT_POINT", 100);
        m_main->GetPlayerProperty().viplevel = 4;
        m_main->SetGold(1000, false);
        m_main->SetMoney(1000, false);
        m_sweep->m_bPaid = true;
    }
    void TearDown() override
    {
        // The pages are hidden with ShowWindow(false) and not with Close(), because closing the
        // progress list has effects of its own: it sends the rest of a run and can bring the stage
        // detail back.
        m_sweep->ShowWindow(false);
        m_list->ShowWindow(false);
        m_pInterface->GetGoldSupplementaryMaterialshPage()->ShowWindow(false);
        m_main->GetPlayerProperty().viplevel = 0;
        ShopPageTest::TearDown();
    }
    // The sweep page's requests only. The progress list asks through the script instead and is
    // counted by the name "s_shaodang".
    std::vector<std::string> Sweeps() { return SentOf(247, 310); }

    CSceneSweepPage* m_sweep = nullptr;
    CSweepingPage* m_list = nullptr;
};

TEST_F(SweepPageTest, InitDataReadsTheStageTheRewardRowAndTheOccupationsDrops)
{
    SampleTablesOverride tables({{"customspassinformation.csv", kSweepPass}, {"scenerewrd.csv", kSweepRewards}});
    // InitData returns 1 once the stage is ready. Mode 0 takes the pay type, price and gains from
    // the row "9001_easy_b".
    ASSERT_EQ(1, m_sweep->InitData(9001, 0));
    EXPECT_EQ(3, m_sweep->m_nStamina);
    EXPECT_EQ(1, m_sweep->m_nPayType) << "gold";
    EXPECT_EQ(10, m_sweep->m_nPrice);
    ASSERT_EQ(2u, m_sweep->m_vecGains.size()) << "experience and money; no critters column";
    EXPECT_EQ(60, m_sweep->m_vecGains[0].nValue) << "expadd + exppassadd";
    EXPECT_EQ(98, m_sweep->m_vecGains[0].nIcon);
    EXPECT_EQ(150, m_sweep->m_vecGains[1].nValue);
    // Pieces of two parts, then pieces of the player's occupation (1) with a third part 0.
    std::vector<std::string> drops;
    for (const CSceneSweepPage::Reward& r : m_sweep->m_vecDrops) drops.push_back(r.strName);
    // "bad" has one part and is dropped. Of the second column, the sword for occupation 2 is left
    // out and so is the cloak, whose third part is 1, which leaves a single sword.
    EXPECT_EQ((std::vector<std::string>{"potion_hp", "money", "sword_01"}), drops);
    EXPECT_TRUE(m_sweep->m_ticket.strName.empty());
    EXPECT_EQ(9001, m_list->m_nSceneID) << "the progress list sweeps the stage prepared last";
    EXPECT_EQ(3, m_list->m_nStamina) << "at the stage's own cost";

    // An unknown pay type keeps the previous stage's.
    ASSERT_EQ(1, m_sweep->InitData(9001, 1));
    EXPECT_EQ(1, m_sweep->m_nPayType);
    // The price is taken from the row even though its pay type is unknown, so the page now asks 99
    // in the gold kept from before.
    EXPECT_EQ(99, m_sweep->m_nPrice);
    ASSERT_EQ(1, m_sweep->InitData(9002, 0));
    EXPECT_EQ(0, m_sweep->m_nPayType) << "money";
    EXPECT_EQ("saodangjuan", m_sweep->m_ticket.strName);
}

TEST_F(SweepPageTest, SweepChecksStaminaPriceAndTicketsBeforeTheRequest)
{
    SampleTablesOverride tables({{"customspassinformation.csv", kSweepPass}, {"scenerewrd.csv", kSweepRewards}});
    // Runs after the override is in place, so the buy page reads its tables with the small ones in
    // force.
    m_pInterface->GetGoldSupplementaryMaterialshPage()->ReadTables();
    CSceneSweepRewardPage* results = m_pInterface->GetSceneSweepRewardPage();
    // Ten sweeps of 9001 need 10 * 3 = 30 stamina and, with the paid option on, 10 * 10 = 100
    // gold. Each refused row misses by a single condition: 25 stamina, 99 gold or no ticket.
    struct Case {
        const char* what;
        int scene, stamina, gold;
        bool paid, ten;
        int sent;         // requests sent
        bool box;         // a message box asks
        bool buyPage;     // the buy-missing-materials page opens
    } cases[] = {
        {"ten at 25 stamina: 30 needed", 9001, 25, 1000, true, true, 0, true, false},
        {"ten at 30 stamina", 9001, 30, 1000, true, true, 1, false, false},
        {"paid option off: no price check", 9001, 30, 0, false, true, 1, false, false},
        {"paid option on, 99 gold for 100", 9001, 30, 99, true, true, 0, true, false},
        {"once, no tickets in the bag", 9002, 30, 1000, true, false, 0, false, true},
    };
    for (const Case& c : cases) {
        ForgetSent();
        m_box->Close();
        // Sets a value that a sweep does not write, so the checks below can tell a results page
        // that was told to repeat from one left alone.
        results->SetContinueSweep(-1);
        m_main->SaveVarInt("VIT_POINT", c.stamina);
        m_main->SetGold(static_cast<uint32_t>(c.gold), false);
        ASSERT_EQ(1, m_sweep->InitData(c.scene, 0)) << c.what;
        // Written after InitData, so the row's choice is the one in force when the sweep starts.
        m_sweep->m_bPaid = c.paid;
        c.ten ? m_sweep->SweepTen() : m_sweep->SweepOnce();
        const std::vector<std::string> sent = Sweeps();
        ASSERT_EQ(static_cast<size_t>(c.sent), sent.size()) << c.what;
        EXPECT_EQ(c.box, m_box->IsVisible()) << c.what;
        CGoldSupplementaryMaterialshPage* buy = m_pInterface->GetGoldSupplementaryMaterialshPage();
        EXPECT_EQ(c.buyPage, buy->IsVisible()) << c.what;
        if (c.buyPage) {
            // The buy page lists just the missing ticket, not the other goods of the stage. It is
            // hidden again so that the next row starts without it.
            ASSERT_EQ(1u, buy->m_vecGoods.size()) << c.what;
            EXPECT_EQ("saodangjuan", buy->m_vecGoods[0].name);
            buy->ShowWindow(false);
        }
        if (c.sent == 1) {
            const std::string& cmd = sent[0];
            // Ten bytes of header and four 32-bit values: the number of sweeps at 10, the scene at
            // 14, the mode at 18 and the paid option at 22.
            ASSERT_EQ(26u, cmd.size()) << c.what;
            EXPECT_EQ(10u, LE32(cmd, 10));
            EXPECT_EQ(static_cast<uint32_t>(c.scene), LE32(cmd, 14));
            EXPECT_EQ(0u, LE32(cmd, 18)) << "mode";
            EXPECT_EQ(c.paid ? 1u : 0u, LE32(cmd, 22)) << c.what;
            EXPECT_EQ(1, results->m_nContinue) << "sweep again repeats ten";
        } else {
            EXPECT_EQ(-1, results->m_nContinue) << c.what << ": the results page is not told";
        }
    }
    m_box->Close();
    // Below the VIP level of ten sweeps: the VIP box, no request.
    m_main->GetPlayerProperty().viplevel = 3;
    m_main->SaveVarInt("VIT_POINT", 100);
    m_main->SetGold(1000, false);
    ASSERT_EQ(1, m_sweep->InitData(9001, 0));
    m_sweep->SweepTen();
    EXPECT_TRUE(m_box->IsVisible());
    EXPECT_NE(std::string::npos, m_box->m_strText.find("VIP4")) << m_box->m_strText;
    EXPECT_TRUE(Sweeps().empty());
}

// One button a frame, in the order close, once, ten: clicks that land in one
// frame never sweep from a closed page nor send two requests.
TEST_F(SweepPageTest, OneButtonAFrame)
{
    SampleTablesOverride tables({{"customspassinformation.csv", kSweepPass}, {"scenerewrd.csv", kSweepRewards}});
    // Sets the clicked flag directly, since taps sent one after another would not land in the same
    // frame. The ASSERT_NE leaves only the lambda when a control is missing, and the test goes on.
    auto click = [&](unsigned int id) {
        auto* b = dynamic_cast<vx::ui::Button*>(m_sweep->GetControl(id));
        ASSERT_NE(b, nullptr) << id;
        b->m_bClicked = true;
    };
    // In the first row close is served first, so neither sweep is sent. In the second, once is
    // served and ten has to wait, which gives one request and not two.
    struct Case {
        const char* what;
        std::vector<unsigned int> clicked;
        bool open;
        size_t sweeps;
    } cases[] = {
        {"close with both sweeps", {1001, 5005, 5004}, false, 0},
        {"once and ten", {5005, 5004}, true, 1},
        {"ten alone", {5004}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_box->Close();
        // The stage is prepared again for each row, as the page has to know what it sweeps before
        // it opens.
        ASSERT_EQ(1, m_sweep->InitData(9001, 0));
        m_sweep->Open();
        ForgetSent();
        for (unsigned int id : c.clicked) click(id);
        // One call stands for one frame's input, so at most one of the flagged buttons may act.
        m_sweep->HandleInput();
        EXPECT_EQ(c.open, m_sweep->IsVisible());
        EXPECT_EQ(c.sweeps, Sweeps().size());
        for (unsigned int id : {1001u, 5005u, 5004u}) {
            // A button that was not served may still have its flag up. Without this reset its
            // click would carry over into the next row.
            dynamic_cast<vx::ui::Button*>(m_sweep->GetControl(id))->m_bClicked = false;
        }
        m_sweep->ShowWindow(false);
    }
}

TEST_F(SweepPageTest, SweepingRunSendsTheFirstAtOnceThenOneEvery500Ms)
{
    // A cost of 5 makes ten sweeps need 50 stamina, so 49 and 50 are the two sides of the limit.
    m_list->SetStage(1001, 5);
    m_list->ShowWindow(true);
    // 49 stamina for ten sweeps of 5: the toast, nothing sent.
    m_main->SaveVarInt("VIT_POINT", 49);
    ForgetPrompts();
    TapPage(87, 3003);
    EXPECT_TRUE(SentText("s_shaodang") == false);
    EXPECT_TRUE(Prompted(10664));
    // A refused run leaves the target at 0, the same value as an idle page, so no later frame can
    // send anything for it.
    EXPECT_EQ(0, m_list->m_nTarget);

    m_main->SaveVarInt("VIT_POINT", 50);
    ForgetSent();
    TapPage(87, 3003);
    // Counts every request since the last ForgetSent(), so the numbers below are running totals:
    // 1, 2 and then 10.
    auto count = [&] {
        int n = 0;
        for (const std::string& c : Sent()) n += c.find("s_shaodang") != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(1, count()) << "the first at once";
    EXPECT_FALSE(m_list->GetControl(3001)->IsEnable()) << "the run buttons wait for the run";
    Tick(250);
    // Half of the wait has passed and nothing more is sent. The next 250 ms complete the 500.
    EXPECT_EQ(1, count());
    Tick(250);
    EXPECT_EQ(2, count()) << "then every 500 ms";
    // Closing half way sends the rest at once and leaves the page idle.
    m_list->Close();
    // Two of the ten were sent by the timer, so closing sends the other eight in one go. The
    // player gets the whole run that was started.
    EXPECT_EQ(10, count());
    EXPECT_EQ(0, m_list->m_nTarget);
    EXPECT_TRUE(m_list->GetControl(3001)->IsEnable());
    m_list->ShowWindow(true);
    // Longer than one 500 ms step, so a timer still running after the close would show up here as
    // an eleventh request.
    Tick(600);
    EXPECT_EQ(10, count()) << "nothing more after the close";
}

// The values of every "s_shaodang" request sent, in order ("scene,0,option").
std::vector<std::string> SweepingRequests(const std::vector<std::string>& sent)
{
    std::vector<std::string> found;
    for (const std::string& c : sent) {
        // The request has its name at byte 10 and its values as text from byte 142. The size check
        // comes first because substr throws when it starts beyond the end.
        if (c.size() > 142 && c.compare(10, 10, "s_shaodang") == 0) {
            // The text ends at the first zero byte. If there is none, the length becomes a huge
            // number and substr simply stops at the end of the command.
            found.push_back(c.substr(142, c.find('\0', 142) - 142));
        }
    }
    return found;
}

TEST_F(SweepPageTest, SweepingTakesTheSweepPagesStageAndHandsTheStageDetailBack)
{
    SampleTablesOverride tables({{"customspassinformation.csv", kSweepPass}, {"scenerewrd.csv", kSweepRewards}});
    CNewSceneSelectPage* detail = m_pInterface->GetNewSceneSelectPage();
    // Either mode of the stage: the script is asked for the scene with 0 and the option.
    struct Case {
        // The mode does not reach the request: the middle value is 0 for both modes. Only the
        // option changes the text, as its last value.
        int nMode;
        bool bOption;
        const char* pszSent;
    } cases[] = {{0, false, "9001,0,0"}, {1, false, "9001,0,0"}, {1, true, "9001,0,1"}};
    for (const Case& c : cases) {
        // From the stage detail page (rank 2, chapter 7), which the sweep page replaces.
        detail->Open(9001, 2, 7, 0, 0);
        // Opening the sweep page hides the stage detail and also hands stage 9001 to the progress
        // list, which is never given a stage directly in this test.
        OpenSweepPage(9001, c.nMode);
        ASSERT_TRUE(m_sweep->IsVisible());
        ASSERT_FALSE(detail->IsVisible());
        m_sweep->Close();
        // Set on the progress list itself, before the run starts, because it becomes the last
        // value of the request.
        m_list->m_bOption = c.bOption;
        m_list->ShowWindow(true);
        // 3 stamina pays one sweep of this stage (3 each).
        m_main->SaveVarInt("VIT_POINT", 3);
        ForgetSent();
        TapPage(87, 3001);
        EXPECT_EQ(std::vector<std::string>{c.pszSent}, SweepingRequests(Sent())) << "mode " << c.nMode;
        m_list->Close();
        // Closing the progress list, not the sweep page, is checked as the step that brings the
        // stage detail back with its scene, rank and chapter.
        EXPECT_TRUE(detail->IsVisible());
        EXPECT_EQ(9001, detail->m_nSceneID);
        EXPECT_EQ(2, detail->m_nRank) << "the stage detail keeps its rank";
        EXPECT_EQ(7, detail->m_nChapter) << "and its chapter";
        detail->Close(false);
    }
}

TEST_F(SweepPageTest, SweepingRowsScrollToTheirEndWithABarFromTheFourth)
{
    m_list->ShowWindow(true);
    auto* bar = dynamic_cast<vx::ui::Scrollbar*>(m_list->GetControl(1009));
    ASSERT_NE(nullptr, bar);
    // The arguments are three gains, then an item with its amount, then a second item with its
    // amount. An empty name with 0 means there is no second item.
    for (int i = 0; i < 3; ++i) m_list->SetSweepingReward(10, 0, 0, "potion_hp", 1, "", 0);
    EXPECT_FALSE(bar->IsVisible()) << "three rows fit";
    EXPECT_FLOAT_EQ(0.0f, m_list->m_fOffset);
    m_list->SetSweepingReward(10, 5, 0, "potion_hp", 2, "", 0);
    EXPECT_TRUE(bar->IsVisible());
    // The fourth row makes the list longer than its view, and the offset moves on at once, before
    // a frame is drawn.
    EXPECT_FLOAT_EQ(155.0f, m_list->m_fOffset) << "the list shows its end";
    // The bar's position is checked only after a frame, in which it catches up with the list's
    // offset.
    Tick(16);
    EXPECT_EQ(bar->GetMaxPos(), bar->GetPos());
    // The public script's client call carries one row as one text.
    ASSERT_EQ(1, m_player->call("OnSweepingReward", "1|2|3|potion_hp|4|money|5"));
    ASSERT_EQ(5u, m_list->m_vecRows.size());
    EXPECT_EQ(3, m_list->m_vecRows[4].nGain3);
    EXPECT_EQ("money", m_list->m_vecRows[4].strItem2);
    EXPECT_EQ(5, m_list->m_vecRows[4].nAmount2);
    m_list->Close();
}

}  // namespace

namespace {

TEST_F(SweepPageTest, SweepingListDrawsItsRowsOnADarkPage)
{
    m_list->ShowWindow(true);
    m_list->SetSweepingReward(120, 300, 0, "potion_hp", 2, "", 0);
    // The row has to be drawn before its pixels can be read back.
    Tick(16);
    int rowText = 0, backdrop = 0, captions = 0;
    // sweepingpage.xml: the first row's lines from the top of the list (210-730
    // x 520-600), the dark page under the empty rest of the list (300-600 x
    // 160-200), the captioned run buttons (210-490 x 35-75).
    for (const Rgba& p : ReadDesignRect(215, 520, 700, 600)) {
        // Adds up the distance of the three colour channels from the text colour and accepts a
        // total of 40. Pixels at the soft edges of letters that are further off are not counted.
        rowText += std::abs(p.r - 0xcb) + std::abs(p.g - 0xbe) + std::abs(p.b - 0xaa) <= 40 ? 1 : 0;
    }
    for (const Rgba& p : ReadDesignRect(300, 160, 600, 200)) {
        backdrop += std::abs(p.r - 0x26) + std::abs(p.g - 0x2a) + std::abs(p.b - 0x33) <= 30 ? 1 : 0;
    }
    // The captions count as any pixel with all three channels above 200, which is close to white.
    // The area is 2 units smaller than the buttons on each side, to keep clear of their borders.
    for (const Rgba& p : ReadDesignRect(212, 37, 488, 73)) captions += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
    // The limits are low minimums and not exact counts, so the test asks whether text and backdrop
    // are there without depending on the precise shape of the letters.
    EXPECT_GT(rowText, 100) << "the row's title, gains and item lines";
    EXPECT_GT(backdrop, 1000);
    EXPECT_GT(captions, 100);
    m_list->Close();
}

}  // namespace
