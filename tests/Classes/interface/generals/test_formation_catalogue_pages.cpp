// The formation page and the generals catalogue with the shipped tables and
// layouts: taps and drags through SDL, the view and the UI manager on the
// pinned clock; the requests read back from the loopback connection and the
// replies fed through the game manager's dispatch.

#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "PageTap.h"
#include "SampleTablesOverride.h"
#include "data/zConfigDB.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/generals/MilitaryOfficerIdentificationPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/ZhenFaPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/AttributeText.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

// Puts the formation page and the generals catalogue through a player's actions and checks both
// the state the page keeps and the bytes it sends. A base fixture gives the main player generals
// and bag goods, turns a press and a release into a tap, and feeds reply bytes to the game
// manager. Two derived fixtures pick the page under test and its starting data. Player level,
// flags and goods are set before a page opens or a button is tapped, and a frame must pass before
// drawn rectangles are read. Captured requests are dropped before a step whose requests are
// counted.
class GeneralPagesTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        m_pManager->m_eGameState = E_MAINLOOP;
        // Level 25 satisfies the role level of 20 for the formation upgrade and the limits of 25
        // and 15 on slots 0 and 8, so a test that wants a refusal has to lower it.
        m_main->SetLevel(25);
        m_main->SaveVarInt("BAG_COUNT", 2);
        vx::ui::Manager::GetInstance()->EndPopup();
        m_roster = m_pInterface->GetMilitaryOfficerMainPage();
        m_box = m_pInterface->GetMsgBoxPage();
        m_roster->DeletGeneral();
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        // Dropped last, so that a request sent during the set-up cannot upset the later checks for
        // exactly one request.
        ForgetSent();
    }
    void TearDown() override
    {
        // The box and the pages close, and the roster is emptied, before the base tear-down runs,
        // in the reverse of the order in SetUp.
        m_box->Close();
        m_pInterface->GetGoldSupplementaryMaterialshPage()->Close();
        m_pInterface->GetZhenFaPage()->Close();
        m_pInterface->GetMilitaryOfficerIdentificationPage()->Close();
        m_roster->Close();
        m_roster->DeletGeneral();
        CombatTest::TearDown();
    }

    // A general of the main player: id, state, power.
    void Give(int id, int state, int power)
    {
        // Give(1, 1, 900) yields index 1, state 1 and npower 900. Level 5 and star 1 are the same
        // for the generals made here, since these tests vary the player's level and not the
        // general's.
        const std::string fields = "{\"index\":" + std::to_string(id) + ",\"state\":" + std::to_string(state) +
                                   ",\"npower\":" + std::to_string(power) + ",\"level\":5,\"star\":1}";
        json_error_t error;
        json_t* json = json_loads(fields.c_str(), 0, &error);
        // A failed ASSERT leaves this helper but not the calling test, which then runs on without
        // the general.
        ASSERT_NE(nullptr, json);
        CGeneral* g = new CGeneral();
        ASSERT_EQ(1, g->GeneralJsonDecode(json, m_main));
        json_decref(json);
        ASSERT_EQ(1, m_main->AddGeneral(g));
        // The player's own collection has just changed, so the roster page has to rebuild its list
        // before a page under test looks the general up.
        m_roster->GetGeneralList();
    }
    // n goods of the key in the bag, one more stack.
    void GiveBagGoods(const char* pszKey, int n)
    {
        CGoods* g = new CGoods();
        // The running number keeps the ids apart: two calls for potion_hp make bag-potion_hp1 and
        // bag-potion_hp2, two stacks whose counts add up. Property 101 carries n.
        ASSERT_TRUE(g->json_decode(
            GoodsJson("bag-" + std::string(pszKey) + std::to_string(++m_nStacks), pszKey, {{2, 1}, {101, n}}).c_str()));
        m_main->AddGoods(g, false);
    }
    static float Cx(const RECTF& rc) { return (rc.left + rc.right) / 2.0f; }
    static float Cy(const RECTF& rc) { return (rc.top + rc.bottom) / 2.0f; }
    void Tap(float x, float y)
    {
        // The frame between press and release lets the page take in the press before the finger
        // lifts. The frame after the release lets it act, so callers can check the outcome at
        // once.
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    void TapRect(const RECTF& rc) { Tap(Cx(rc), Cy(rc)); }
    bool Prompted(int nID) const
    {
        // Looks for the text anywhere inside a prompt, so added markup does not matter. The list
        // is cleared in SetUp and not between checks, so a test should look for a given text after
        // one action only.
        const std::string want = vx::language::GetStringByID(nID);
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (p.strText.find(want) != std::string::npos) return true;
        }
        return false;
    }
    // Takes the bytes by value because the dispatch wants a pointer to non-const data; the
    // caller's buffer stays as it was.
    void Feed(std::string bytes)
    {
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }

    CMilitaryOfficerMainPage* m_roster = nullptr;
    CMsgBoxPage* m_box = nullptr;
    int m_nStacks = 0;
};

// ---- Formation ----

class FormationPageTest : public GeneralPagesTest {
protected:
    void SetUp() override
    {
        GeneralPagesTest::SetUp();
        m_page = m_pInterface->GetZhenFaPage();
        // Every formation test begins with the placements and their bonuses cleared and at
        // formation level 2, the level that the expected upgrade costs belong to.
        m_main->CleanZhenFa();
        m_main->CleanZhenFaProperty();
        m_main->SetZhenFaLevel(2);
    }
    void OpenPage()
    {
        m_page->Open(4, 12.0f);
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }
    void TapControl(unsigned int id) { TapRect(hud::Rect(m_page, id)); }
    // The row of the general list drawn last frame for a general.
    RECTF Row(int nGeneral)
    {
        for (const CZhenFaPage::_RECTPOS& r : m_page->generalRects) {
            if (r.generalId == nGeneral) return r.rect;
        }
        // ADD_FAILURE records the failure without leaving the function, so a rectangle still has
        // to be returned; a tap on it lands at 0,0.
        ADD_FAILURE() << "no row for general " << nGeneral;
        return RECTF{0.0f, 0.0f, 0.0f, 0.0f};
    }
    CZhenFaPage* m_page = nullptr;
};

TEST_F(FormationPageTest, PositionsOpenByRoleOrVipLevelAndSlotsNamePositions)
{
    // The index is the display slot and the value is the formation position. Slot 0 is position 2
    // and slot 8 is position 1, which is why taps on controls 3010 and 3018 in the next test send
    // 2 and 1.
    const int positions[] = {2, 3, 4, 5, 10, 9, 8, 7, 1, 6};
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(CZhenFaPage::SlotPosition(slot), positions[slot]) << slot;
    // Slots outside 0 to 9 answer 0, which is no position, as positions run from 1 to 10.
    EXPECT_EQ(CZhenFaPage::SlotPosition(-1), 0);
    EXPECT_EQ(CZhenFaPage::SlotPosition(10), 0);

    // The cases come in pairs on either side of a limit, with the other value chosen to show that
    // it does not help. Slot 8 stays closed at level 14 despite VIP 12 and opens at level 15; slot
    // 9 stays closed at level 60 with VIP 3 and opens at level 1 with VIP 4. A text of 0 means
    // that no condition is left to show.
    struct Case {
        int level, vip;
        unsigned int control;
        bool open;
        uint32_t text;
    } cases[] = {{24, 0, 3010, false, 15031}, {25, 0, 3010, true, 0},   {14, 12, 3018, false, 15030},
                 {15, 0, 3018, true, 0},      {60, 3, 3019, false, 15035}, {1, 4, 3019, true, 0},
                 {60, 11, 3014, false, 15039}, {1, 12, 3014, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        SCOPED_TRACE(c.level);
        m_main->SetLevel(c.level);
        m_main->GetPlayerProperty().viplevel = static_cast<uint32_t>(c.vip);
        OpenPage();
        TapControl(c.control);
        // The ten slot controls run from 3010 to 3019, so control 3014 is slot 4 and its condition
        // is conditions[4].
        const int slot = static_cast<int>(c.control) - 3010;
        // An ASSERT, because the next line indexes the list with slots up to 9.
        ASSERT_EQ(m_page->conditions.size(), 10u);
        EXPECT_EQ(m_page->conditions[static_cast<size_t>(slot)].textId, c.text);
        EXPECT_EQ(m_page->choosingGeneral, c.open);
        EXPECT_EQ(m_page->showingProperties, !c.open) << "a closed position shows the attribute panel";
        EXPECT_EQ(m_page->selectedSlot, c.open ? slot : -1);
        m_page->Close();
    }
    // The last case leaves VIP level 12 on the player, so it is put back.
    m_main->GetPlayerProperty().viplevel = 0;
}

TEST_F(FormationPageTest, ChoosingAGeneralPlacesItAndTheFightingOneAsksFirst)
{
    // State 1 marks general 1 as fighting, which leads to the question; general 4 with state 0 is
    // placed without one.
    Give(1, 1, 900);
    Give(4, 0, 300);
    m_main->AddZhenFa(1, 2);
    OpenPage();
    TapControl(3010);
    ASSERT_TRUE(m_page->choosingGeneral);
    // Rows are recorded while they are drawn, so the chooser needs a frame of its own before
    // generalRects can be read.
    Tick(16);
    ASSERT_EQ(m_page->generalRects.size(), 2u);

    // A release 31 units from the press places nothing.
    const RECTF row4 = Row(4);
    PressAt(Cx(row4), Cy(row4));
    Tick(16);
    DragTo(Cx(row4) + 31.0f, Cy(row4));
    Tick(16);
    ReleaseAt(Cx(row4) + 31.0f, Cy(row4));
    Tick(16);
    EXPECT_TRUE(SentOf(247, 340).empty());
    // The chooser has to outlast the drag, because the next tap uses the same list.
    EXPECT_TRUE(m_page->choosingGeneral);

    // A tap on general 4: placed at once into position 2 (display slot 0).
    TapRect(Row(4));
    auto sent = SentOf(247, 340);
    ASSERT_EQ(sent.size(), 1u);
    // Ten bytes of header and three 32-bit values make 22: the position at offset 10, the general
    // at 14 and a zero at 18.
    EXPECT_EQ(sent[0].size(), 22u);
    EXPECT_EQ(LE32(sent[0], 10), 2u);
    EXPECT_EQ(LE32(sent[0], 14), 4u);
    EXPECT_EQ(LE32(sent[0], 18), 0u);
    EXPECT_FALSE(m_page->choosingGeneral);
    EXPECT_TRUE(m_page->showingProperties);
    EXPECT_FALSE(m_box->IsVisible());

    // The fighting general: the question first; yes places it.
    ForgetSent();
    TapControl(3018);  // position 1, open from level 15
    ASSERT_TRUE(m_page->choosingGeneral);
    Tick(16);
    TapRect(Row(1));
    ASSERT_TRUE(m_box->IsVisible());
    // Comparing the handlers by address shows that the box is wired to the formation's own answers
    // before one of them is tapped.
    EXPECT_EQ(m_box->m_pfnYes, &ConfirmLaw);
    EXPECT_EQ(m_box->m_pfnNo, &CancelLaw);
    EXPECT_NE(m_box->m_strText.find("#0069b5"), std::string::npos) << "general 1's quality (2) colour";
    EXPECT_TRUE(SentOf(247, 340).empty());
    // Control 1002 is the yes button. The request was absent just before this tap, so it can only
    // come from the answer.
    TapPage(10, 1002);
    sent = SentOf(247, 340);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(LE32(sent[0], 10), 1u);
    EXPECT_EQ(LE32(sent[0], 14), 1u);
    // pendingGeneralId holds the general between the question and the answer. It returns to -1
    // once the answer has been dealt with, whether or not a request went out.
    EXPECT_EQ(m_page->pendingGeneralId, -1);

    // A general gone from the roster when the answer comes is not sent.
    ForgetSent();
    // No general 77 was given, so the lookup in SetGeneralGoOut must fail. The handler is called
    // directly, without a box on screen.
    m_page->pendingGeneralId = 77;
    m_page->SetGeneralGoOut();
    EXPECT_TRUE(SentOf(247, 340).empty());
    EXPECT_EQ(m_page->pendingGeneralId, -1);
}

TEST_F(FormationPageTest, UpgradeChecksLevelAndMaterialsAndLevelTenHidesTheButton)
{
    OpenPage();
    // Level 2: the upgrade to 3 needs role level 20 and 3 potion_hp.
    EXPECT_TRUE(m_page->GetControl(4002)->IsVisible());
    // True although the three potions are not in the bag yet: the materials are checked at the
    // tap, not in this flag.
    EXPECT_TRUE(m_page->canUpgrade);
    EXPECT_FLOAT_EQ(m_page->currentUpgrade.baseadd, 2.0f);
    EXPECT_EQ(m_page->currentUpgrade.goods1, "potion_hp");
    EXPECT_EQ(m_page->currentUpgrade.num1, 3);
    // The cost is read from the record of the present level, while the role level limit comes from
    // the record of the next one.
    EXPECT_EQ(m_page->nextUpgrade.levellimit, 20);

    // One below the limit of 20. The potions are short as well, yet the level prompt is the one
    // expected.
    m_main->SetLevel(19);
    TapControl(4002);
    EXPECT_TRUE(Prompted(14779));
    EXPECT_TRUE(SentOf(247, 342).empty());

    // Short of potions: the material-fee page offers them with this page as parent.
    m_main->SetLevel(25);
    GiveBagGoods("potion_hp", 2);
    TapControl(4002);
    CGoldSupplementaryMaterialshPage* buy = m_pInterface->GetGoldSupplementaryMaterialshPage();
    EXPECT_TRUE(buy->IsVisible());
    EXPECT_EQ(buy->Parent(), m_page);
    EXPECT_TRUE(SentOf(247, 342).empty());
    buy->Close();

    // The second stack brings the total to 2 + 1 = 3, exactly the cost, so the count has to run
    // over stacks.
    GiveBagGoods("potion_hp", 1);
    // The buy page had come up over this one. Making the formation page the popup again lets the
    // next tap reach it.
    m_page->BeginPopup();
    Tick(16);
    TapControl(4002);
    const auto sent = SentOf(247, 342);
    ASSERT_EQ(sent.size(), 1u);
    // Ten bytes of header and one 32-bit zero; the request does not name the level.
    EXPECT_EQ(sent[0].size(), 14u);
    EXPECT_EQ(LE32(sent[0], 10), 0u);

    m_main->SetZhenFaLevel(10);
    // The page stays open while the level changes, so the button and the flag have to follow on
    // the next frame.
    Tick(16);
    EXPECT_FALSE(m_page->GetControl(4002)->IsVisible());
    EXPECT_FALSE(m_page->canUpgrade);
}

TEST_F(FormationPageTest, AttributeTextsShowZeroAndTheRecoveryFormat)
{
    char want[128];
    FormatCut(want, sizeof(want), vx::language::GetStringByID(15015), 0);
    // An empty map: a property that is missing must read as 0 and not leave the buffer unset.
    std::map<ROLE_PROPERTY, int> add;
    char sz[128];
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 2; ++col) {
            CZhenFaPage::AttributeText(add, row, col, sz, sizeof(sz));
            EXPECT_STREQ(sz, row == 2 ? want : "0") << row << "," << col;
        }
    }
    // In these cases the property number is row * 2 + column + 1: 1 is row 0, column 0; 6 is row
    // 2, column 1; 10 is row 4, column 1. Row 2 alone uses the recovery format, so 3 becomes 3/5s
    // there while -4 is printed plainly.
    add[static_cast<ROLE_PROPERTY>(1)] = 50;
    add[static_cast<ROLE_PROPERTY>(6)] = 3;
    add[static_cast<ROLE_PROPERTY>(10)] = -4;
    const struct {
        int row, col;
        const char* text;
    } cases[] = {{0, 0, "50"}, {0, 1, "0"}, {2, 0, "0/5s"}, {2, 1, "3/5s"}, {4, 1, "-4"}};
    for (const auto& c : cases) {
        CZhenFaPage::AttributeText(add, c.row, c.col, sz, sizeof(sz));
        EXPECT_STREQ(sz, c.text) << c.row << "," << c.col;
    }
}

// ---- Catalogue ----

class CataloguePageTest : public GeneralPagesTest {
protected:
    void SetUp() override
    {
        GeneralPagesTest::SetUp();
        m_page = m_pInterface->GetMilitaryOfficerIdentificationPage();
        m_roster->ReadGeneralTable();
        // Generals collected earlier would add to the bonus sums and leave their collect buttons
        // spent, so the record starts empty.
        m_main->GetGeneralCollectPropetry().clear();
        m_main->SaveVarInt("function_wushen", 1);
    }
    void OpenPage(int nRecall)
    {
        // The camp is picked as the page opens, so the flag must be stored first, and the Close
        // makes each call a fresh opening. Flag 0 leads to camp 3 and flag 1 to camp 0.
        m_main->SaveVarInt("s_rcall7_end", nRecall);
        m_page->Close();
        OpenMilitaryOfficerIdentificationPage();
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }
    // A row's button as drawn at the list's offset.
    RECTF RowButton(unsigned int id, int nRow)
    {
        // Row n lies n row heights from the first towards smaller y, shifted by the scroll offset.
        // With a height of 100 and an offset of 40, row 2 moves by 40 - 200 = -160.
        const float h = hud::Height(hud::Rect(m_page, 4003));
        return hud::Moved(hud::Rect(m_page, id), 0.0f, m_page->catalogueScroll.fOffset - static_cast<float>(nRow) * h);
    }
    int RowOf(uint32_t general)
    {
        for (size_t i = 0; i < m_page->catalogueEntries.size(); ++i) {
            if (m_page->catalogueEntries[i].id == general) return static_cast<int>(i);
        }
        // Row 0 is returned after the failure is recorded, so the test runs on with the wrong row
        // instead of an index out of range.
        ADD_FAILURE() << "no row for general " << general;
        return 0;
    }
    CMilitaryOfficerIdentificationPage* m_page = nullptr;
};

TEST_F(CataloguePageTest, RecallFlagChoosesTheCampAndTabsSwitchIt)
{
    OpenPage(0);
    EXPECT_EQ(m_page->mode, 3);
    OpenPage(1);
    EXPECT_EQ(m_page->mode, 0);
    // Every entry of the camp, in ascending id.
    auto camp = [&](int mode, std::vector<uint32_t> must) {
        // Starting from 0 with a strict comparison rules out an id of 0 and duplicates as well as
        // a wrong order.
        uint32_t last = 0;
        for (const auto& e : m_page->catalogueEntries) {
            EXPECT_EQ(e.camp, mode) << e.id;
            EXPECT_GT(e.id, last);
            last = e.id;
            // The list of required ids is the lambda's own copy. Ids that are met are struck off,
            // so what remains at the end is missing from the camp.
            must.erase(std::remove(must.begin(), must.end(), e.id), must.end());
        }
        EXPECT_TRUE(must.empty()) << "camp " << mode << " lacks general " << (must.empty() ? 0 : must[0]);
    };
    camp(0, {1, 2});
    TapRect(hud::Rect(m_page, 1005));
    EXPECT_EQ(m_page->mode, 1);
    camp(1, {3, 4, 5});
    // The current tab again changes nothing.
    m_page->catalogueScroll.fOffset = 40.0f;
    TapRect(hud::Rect(m_page, 1005));
    EXPECT_EQ(m_page->mode, 1);
    // The offset of 40 was planted before the tap; finding it unchanged shows that the tap did not
    // send the list back to its start.
    EXPECT_FLOAT_EQ(m_page->catalogueScroll.fOffset, 40.0f);
}

TEST_F(CataloguePageTest, ChallengeAsksOnlyBelowTheRecommendedPower)
{
    // General 2 (camp 0): 5 sword_01, recommended power 1,200.
    GiveBagGoods("sword_01", 5);
    // One below, equal to and one above the recommended 1,200: the question belongs to strictly
    // lower power, so 1200 itself goes straight to the request.
    struct Case {
        int power;
        bool asks;
    } cases[] = {{1199, true}, {1200, false}, {1201, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        ForgetSent();
        m_main->SaveVarInt("PLAYER_POWER", c.power);
        OpenPage(1);
        TapRect(RowButton(4024, RowOf(2)));
        EXPECT_EQ(m_box->IsVisible(), c.asks);
        auto sent = SentOf(247, 333);
        if (c.asks) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(m_box->m_pfnYes, &BeStronger);
            // Here the no answer is the one that challenges, while yes leads to BeStronger.
            // Swapping the two handlers would send the request on the wrong button.
            EXPECT_EQ(m_box->m_pfnNo, &ChallengeWuJiangSure);
            // Called directly in place of a tap on no, with a null argument that the handler has
            // to accept.
            ChallengeWuJiangSure(nullptr);
            sent = SentOf(247, 333);
            m_box->Close();
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].size(), 14u);
        EXPECT_EQ(LE32(sent[0], 10), 2u);
        // General 1 comes before general 2 in camp 0, so general 2 is not in row 0. A 0 here
        // therefore means that the row was cleared after sending.
        EXPECT_EQ(m_page->challengeRow, 0u);
    }
}

TEST_F(CataloguePageTest, CollectNeedsEveryGeneralOwnedAndTheReplySumsTheBonuses)
{
    // General 4 (camp 1) names generals 1 and 2 as related.
    Give(1, 1, 900);
    Give(2, 0, 500);
    OpenPage(1);
    TapRect(hud::Rect(m_page, 1005));
    ASSERT_EQ(m_page->mode, 1);
    TapRect(RowButton(4025, RowOf(4)));
    EXPECT_TRUE(Prompted(13120)) << "the related generals owned, the general itself not";
    EXPECT_TRUE(SentOf(247, 335).empty());

    Give(4, 0, 300);
    TapRect(RowButton(4025, RowOf(4)));
    auto sent = SentOf(247, 335);
    ASSERT_EQ(sent.size(), 1u);
    // Ten bytes of header, then the general and a zero, four bytes each.
    EXPECT_EQ(sent[0].size(), 18u);
    EXPECT_EQ(LE32(sent[0], 10), 4u);
    EXPECT_EQ(LE32(sent[0], 14), 0u);

    // The replies for generals 4 and 1: attack 80 + 120, defence 60, hit 5.
    for (uint32_t general : {4u, 1u}) {
        // The reply has the same layout as the request, with the general at offset 10 and a zero
        // at 14. Two replies are fed because the bonuses must add up over the collected generals.
        MsgBytes reply = MsgBytes::Ext(335, 18);
        reply.u32(10, general).u32(14, 0);
        Feed(reply.b);
    }
    EXPECT_TRUE(Prompted(11963));
    std::map<std::string, int> values;
    uint32_t lastOrder = 0;
    for (const auto& line : m_page->bonusLines) {
        values[line.IDENTIFIC] = line.value;
        // Not strictly greater, because several attributes may share one display order.
        EXPECT_GE(line.order, lastOrder) << "lines by display order";
        lastOrder = line.order;
    }
    EXPECT_EQ(values["ERP_BASEATTACKADD"], 200);
    EXPECT_EQ(values["ERP_BASEDEFENSEADD"], 60);
    EXPECT_EQ(values["ERP_BASEHIT"], 5);
    // Indexing the map yields 0 for a key it does not hold, so this passes whether the line is
    // absent or present with the value 0.
    EXPECT_EQ(values["ERP_BASEHP"], 0) << "a zero bonus takes no slot";

    // Collected: the button is spent and a press sends nothing.
    ForgetSent();
    TapRect(RowButton(4025, RowOf(4)));
    EXPECT_TRUE(SentOf(247, 335).empty());
}

TEST_F(CataloguePageTest, BonusLinesOfEqualOrderKeepTheirKeyOrder)
{
    // Row keys "1", "01" and "001" all read as order 1.
    SampleTablesOverride tables(std::vector<std::pair<std::string, std::string>>{{"attributeorder.csv",
                                  "attribute order\nORDER,IDENTIFIC,ATTRIBUTENAME,ATTRIBUTEFORMAT\n"
                                  "2,ERP_Z,1,1\n1,ERP_C,1,1\n01,ERP_A,1,1\n001,ERP_B,1,1\n0,ERP_Y,1,1\n"}});
    // The lines are built by this call, so it has to come after the replacement table is in place.
    m_page->ReadAttributesData();
    std::vector<std::string> keys;
    for (const auto& line : m_page->bonusLines) keys.push_back(line.IDENTIFIC);
    // The three rows of order 1 come out by IDENTIFIC, as A, B, C. The table lists them as C, A,
    // B, and their row keys sorted as text would give B, A, C, so neither of those orders can pass
    // by accident.
    EXPECT_EQ(keys, (std::vector<std::string>{"ERP_Y", "ERP_A", "ERP_B", "ERP_C", "ERP_Z"}));
}

// Every format of the shipped attribute-order table gets the kind of value it
// prints: a whole number, or a rate (critical hurt, stored in tenths).
TEST_F(CataloguePageTest, EveryAttributeFormatGetsItsKindOfValue)
{
    const zConfigTable* order = GetAttributeOrderTable();
    ASSERT_NE(order, nullptr);
    int rates = 0;
    for (const auto& row : order->rows()) {
        const char* key = row.first.c_str();
        const std::string id = order->cell(key, "IDENTIFIC");
        char sz[256];
        // The same raw value of 125 goes through every format: a rate stored in tenths prints
        // 12.5%, a whole number prints 125.
        FormatAttributeValue(sz, sizeof(sz), order->cellToUInt32(key, "ATTRIBUTEFORMAT"), id, 125);
        rates += IsRateAttribute(id);
        EXPECT_STREQ(sz, IsRateAttribute(id) ? "12.5%" : "125") << id;
    }
    // The loop takes its expectation from IsRateAttribute, the same test that marks a rate. Fixing
    // the count at two keeps it from passing when that test answers the same for every row.
    EXPECT_EQ(rates, 2);
    // The catalogue's bonus panel: general 31 adds critical hurt 15 (1.5 %).
    m_main->GetGeneralCollectPropetry()[31] = 31;
    m_page->ReadAttributesData();
    bool found = false;
    for (const auto& line : m_page->bonusLines) {
        char sz[256];
        CMilitaryOfficerIdentificationPage::BonusValueText(line, sz, sizeof(sz));
        // A leftover "%." would mean that part of the format was printed as text instead of being
        // filled with the value.
        EXPECT_EQ(std::string(sz).find("%."), std::string::npos) << line.IDENTIFIC << ": " << sz;
        if (line.IDENTIFIC == "ERP_BASECRITICAL_HURT") {
            found = true;
            EXPECT_STREQ(sz, "1.5%");
        }
    }
    // Without this the loop would also pass if the critical hurt line never appeared.
    EXPECT_TRUE(found);
}

// The first view of a new player (camp 3) and every other camp list generals.
TEST_F(CataloguePageTest, EveryCampOfTheSampleTableHasGenerals)
{
    OpenPage(0);
    ASSERT_EQ(m_page->mode, 3);
    EXPECT_FALSE(m_page->catalogueEntries.empty());
    // Tabs 1004 to 1006 stand for camps 0 to 2. Camp 3 is reached here by opening with the recall
    // flag at 0.
    for (int tab = 0; tab < 3; ++tab) {
        TapRect(hud::Rect(m_page, 1004u + static_cast<unsigned>(tab)));
        ASSERT_EQ(m_page->mode, tab);
        EXPECT_FALSE(m_page->catalogueEntries.empty()) << "camp " << tab;
    }
    EXPECT_STREQ(vx::language::GetStringByID(10313), "\xe5\xb1\x9e\xe6\x80\xa7\xe5\x8a\xa0\xe6\x88\x90")
        << "the bonus panel's caption reads attribute bonus (UTF-8 of the sample text)";
}

}  // namespace
