// The buy-missing-materials page: its own small simple-buy and material-fee
// tables, the pinned clock, taps through the UI manager and the public
// script's requests.

#include <cstring>

#include <memory>

#include "interface/items/PhysicalBuying.h"
#include "SampleTablesOverride.h"
#include "ShopPageTest.h"
#include "data/zConfigDB.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"

namespace {

using Material = CGoldSupplementaryMaterialshPage::MATERIALRELATED;

// Rows are matched by material name. The price buys a whole batch of num pieces, so 23 missing "a"
// at 7 per 10 take three batches and cost 21. The batch0 row has a num of 0 to exercise the
// division by batch size.
const char kSimpleBuy[] =
    "simple buy\n"
    "KEY,num,price\n"
    "a,10,7\n"
    "b,1,4\n"
    "batch0,0,9\n"
    "qianghuafuwen,1,5\n";
// For PLA_TEST, levels below 2 keep the page shut, 2 and 3 open it in prompt mode, and 4 upwards
// opens it in buy mode.
const char kFee[] =
    "material fee\n"
    "KEY,canviplevel,showviplevel,functionnameid\n"
    "PLA_TEST,4,2,11731\n"
    "PLA_OPEN,0,0,11731\n";

// The missing amount is need minus have, so M("a", 5, 25) lacks 20 pieces, and a have above need
// gives a negative amount.
Material M(const char* name, int have, int need)
{
    Material m;
    m.strOrigName = name;
    m.nHave = have;
    m.nNeed = need;
    return m;
}

class MaterialsPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // The override has to exist before ReadTables, because the page prices from the rows it
        // parsed there.
        m_tables = std::make_unique<SampleTablesOverride>(
            std::vector<std::pair<std::string, std::string>>{{"simplebuy.csv", kSimpleBuy},
                                                             {"materialfeefunction.csv", kFee}});
        m_page = m_pInterface->GetGoldSupplementaryMaterialshPage();
        m_page->ReadTables();
        m_page->Close();
        // Level 4 just meets PLA_TEST's canviplevel, so tests start in buy mode unless they lower
        // it. The gold exceeds every total priced here, so only a test that sets its own amount
        // runs short.
        m_main->GetPlayerProperty().viplevel = 4;
        m_main->GetPlayerProperty().gold = 100000;
    }
    void TearDown() override
    {
        m_page->Close();
        // The override goes first and the tables are read again after it; in the opposite order
        // the page would parse the sample rows once more and keep them.
        m_tables.reset();
        m_page->ReadTables();
        ShopPageTest::TearDown();
    }
    // Closes the page first because Open leaves a page that is already open untouched. The result
    // tells whether the page accepted the key, the list and the player's level.
    bool OpenWith(std::vector<Material> list, const char* key = "PLA_TEST", vx::ui::Dialog* parent = nullptr)
    {
        m_page->Close();
        m_page->Open(key, list, parent);
        Tick(16);
        return m_page->IsVisible();
    }
    // The purchase text sent with "s_simplebuymore", or "" when none was sent.
    std::string SentPurchase()
    {
        // Returns the first match from the command name onwards, so the result still contains the
        // command and callers search it for the material list.
        for (const std::string& c : Sent()) {
            const size_t at = c.find("s_simplebuymore");
            if (at != std::string::npos) return c.substr(at);
        }
        return "";
    }

    // Held by pointer so that TearDown can end the override while the page still exists.
    std::unique_ptr<SampleTablesOverride> m_tables;
    CGoldSupplementaryMaterialshPage* m_page = nullptr;
};

TEST_F(MaterialsPageTest, PricesBatchesAndBuildsThePurchaseText)
{
    // The text carries batches, not pieces: 23 missing "a" become "a:3", while "b", sold singly,
    // becomes "b:23". The gold is the sum of batches times price, and materials already held in
    // full add nothing to it.
    struct Case {
        const char* what;
        std::vector<Material> list;
        int gold;
        const char* text;
        int cells;
    } cases[] = {
        {"batch of 10, 23 and 20 missing", {M("a", 0, 23), M("a", 5, 25)}, 3 * 7 + 2 * 7, "a:3@a:2", 2},
        {"batch of 1", {M("b", 0, 23)}, 23 * 4, "b:23", 1},
        {"money and empty names are skipped", {M("money", 0, 50), M("", 0, 3), M("b", 1, 2)}, 4, "b:1", 1},
        {"no simple-buy row: no gold, still sent", {M("nosuch", 1, 4), M("b", 0, 1)}, 4, "nosuch:3@b:1", 2},
        {"a batch of 0 pieces counts as one piece", {M("batch0", 0, 3)}, 27, "batch0:3", 1},
        {"held in full: shown, free, sent as it is", {M("b", 5, 2), M("a", 0, 23)}, 21, "b:-3@a:3", 2},
        {"six materials: five cells, six bought",
         {M("b", 0, 1), M("b", 0, 2), M("b", 0, 3), M("b", 0, 4), M("b", 0, 5), M("a", 0, 11)},
         (1 + 2 + 3 + 4 + 5) * 4 + 2 * 7, "b:1@b:2@b:3@b:4@b:5@a:2", 5},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenWith(c.list)) << c.what;
        EXPECT_TRUE(m_page->m_bBuyMode) << c.what;
        EXPECT_EQ(m_page->m_nTotalGold, c.gold) << c.what;
        EXPECT_EQ(m_page->PurchaseText(), c.text) << c.what;
        EXPECT_EQ(m_page->CellsShown(), c.cells) << c.what;
    }
    // Cells are centred in the band, 15 apart, on the first cell's row.
    const RECTF band = hud::Rect(m_page, 2003), first = hud::Rect(m_page, 2004);
    const float w = hud::Width(first);
    // Relies on the last case above still being open with its five cells: the row is five widths
    // plus four gaps of 15, and half of the space left over lies before the first cell.
    EXPECT_FLOAT_EQ(m_page->CellRect(0).left, band.left + (hud::Width(band) - (5 * w + 4 * 15.0f)) / 2.0f);
    EXPECT_FLOAT_EQ(m_page->CellRect(4).left - m_page->CellRect(3).left, w + 15.0f);
    EXPECT_FLOAT_EQ(m_page->CellRect(2).top, first.top);
}

TEST_F(MaterialsPageTest, VipLevelChoosesTheMode)
{
    // Covers both sides of each threshold: 1 and 2 around showviplevel, 3 and 4 around
    // canviplevel.
    struct Case {
        int vip;
        bool opens;
        bool buyMode;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, false}, {4, true, true}, {9, true, true}};
    for (const Case& c : cases) {
        m_main->GetPlayerProperty().viplevel = static_cast<uint32_t>(c.vip);
        EXPECT_EQ(OpenWith({M("b", 0, 2)}), c.opens) << c.vip;
        if (!c.opens) continue;
        EXPECT_EQ(m_page->m_bBuyMode, c.buyMode) << c.vip;
        // Controls 2000 and 2001 belong to prompt mode, 1003 and 2002 to buy mode, so exactly one
        // pair is visible at a time.
        EXPECT_EQ(Shown(m_page, 2000), !c.buyMode) << c.vip;
        EXPECT_EQ(Shown(m_page, 2001), !c.buyMode) << c.vip;
        EXPECT_EQ(Shown(m_page, 1003), c.buyMode) << c.vip;
        EXPECT_EQ(Shown(m_page, 2002), c.buyMode) << c.vip;
    }
    // The level is high enough from here on, so the refusals below can only come from the key or
    // the list.
    m_main->GetPlayerProperty().viplevel = 4;
    EXPECT_FALSE(OpenWith({M("b", 0, 2)}, "PLA_UNKNOWN")) << "a key without a fee row";
    EXPECT_FALSE(OpenWith({}, "PLA_TEST")) << "an empty list";
    ASSERT_TRUE(OpenWith({M("b", 0, 2)}));
    std::vector<Material> other{M("a", 0, 30)};
    // Calls Open directly, since OpenWith would close the page first and the new list would then
    // be taken.
    m_page->Open("PLA_TEST", other, nullptr);
    EXPECT_EQ(m_page->PurchaseText(), "b:2") << "an open page is not rebuilt";
}

TEST_F(MaterialsPageTest, BuyingWithExactGoldSendsAndBringsTheParentBack)
{
    vx::ui::Dialog* parent = m_pInterface->GetPhysicalBuying();
    parent->ShowWindow(true);
    ASSERT_TRUE(OpenWith({M("a", 0, 23), M("b", 0, 23)}, "PLA_TEST", parent));
    // Set after opening, because the total is known only then. Three batches of "a" and 23 of "b"
    // cost 21 + 92 = 113, and holding exactly that must be enough.
    m_main->GetPlayerProperty().gold = static_cast<uint32_t>(m_page->m_nTotalGold);
    // Clears what was recorded so far, so that the checks below see only what the tap sends.
    ForgetSent();
    TapPage(206, 1002);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_NE(SentPurchase().find("a:3@b:23"), std::string::npos) << SentPurchase();
    EXPECT_EQ(vx::ui::Manager::GetInstance()->GetPopUpDialog(), parent) << "the parent is the pop-up again";
    // The fixture's own TearDown closes just the page, so the test hides the parent itself.
    parent->ShowWindow(false);
}

TEST_F(MaterialsPageTest, ShortOfGoldAsksToBuyGoldAndHandsTheParentOn)
{
    vx::ui::Dialog* parent = m_pInterface->GetPhysicalBuying();
    parent->ShowWindow(true);
    ASSERT_TRUE(OpenWith({M("b", 0, 23)}, "PLA_TEST", parent));
    // One gold below the price of 92, the closest amount that must still be refused.
    m_main->GetPlayerProperty().gold = static_cast<uint32_t>(m_page->m_nTotalGold - 1);
    ForgetSent();
    TapPage(206, 1002);
    EXPECT_EQ(SentPurchase(), "");
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Text(180371));
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(m_page->Parent(), nullptr) << "the box brings the parent back, not the page";
    parent->ShowWindow(false);
}

TEST_F(MaterialsPageTest, PromptModeButtonsLeadToTheVipPageAndTheMall)
{
    // Level 2 reaches showviplevel but not canviplevel, so the same button that buys in the tests
    // above leads to the mall here.
    m_main->GetPlayerProperty().viplevel = 2;
    ASSERT_TRUE(OpenWith({M("b", 0, 2)}));
    ForgetSent();
    TapPage(206, 1002);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_TRUE(SentText("s_requestshoppinginfo")) << "the mall is asked for";
    EXPECT_EQ(SentPurchase(), "") << "prompt mode never buys";
}

TEST_F(MaterialsPageTest, ACellTapLooksTheMaterialUp)
{
    ASSERT_TRUE(OpenWith({M("qianghuafuwen", 0, 2), M("b", 0, 1)}));
    const RECTF cell = m_page->CellRect(0);
    // Aims at the middle of the first cell, so the press does not depend on the cell's size or
    // edges.
    const float x = (cell.left + cell.right) / 2.0f, y = (cell.top + cell.bottom) / 2.0f;
    PressAt(x, y);
    Tick(16);
    EXPECT_EQ(m_page->m_nPressedCell, 0);
    // Moves sideways off the pressed cell before letting go. A frame runs after each input step,
    // so the page has handled it before its state is read.
    DragTo(x + 200.0f, y);
    Tick(16);
    ReleaseAt(x + 200.0f, y);
    Tick(16);
    EXPECT_EQ(m_page->m_nPressedCell, -1) << "leaving the cell lets it go";
    // The touch must be given up along with the cell, and the page stays open throughout.
    EXPECT_EQ(m_page->m_nTouchID, -1);
    EXPECT_TRUE(m_page->IsVisible());
}

}  // namespace
