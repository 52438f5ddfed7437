// The generals page and its roster: the records built from the player's
// generals and the shipped tables (own small tables where exact values
// matter), the display order, the catalogue, the family protocol; taps and
// drags through SDL, the view and the UI manager on the pinned clock, with the
// requests read back from the loopback connection.

#include <gtest/gtest.h>
#include <jansson.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "ConsoleCapture.h"
#include "FingerTouch.h"
#include "GLTestContext.h"
#include "PageTap.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/generals/MilitaryOfficerAwakenPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/MilitaryOfficerSkillPage.h"
#include "interface/generals/ZhenFaPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/CGeneral.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

using Record = CMilitaryOfficerMainPage::GENERALHAVELIST;

class GeneralsPageTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        m_pManager->m_eGameState = E_MAINLOOP;
        m_main->SaveVarInt("mainbar_hicon_10", 1);
        vx::ui::Manager::GetInstance()->EndPopup();
        m_page = m_pInterface->GetMilitaryOfficerMainPage();
        m_box = m_pInterface->GetMsgBoxPage();
        m_page->Close();
        m_box->Close();
        m_page->DeletGeneral();
        m_pInterface->GetFreshRoleAttributePage()->ReadFunctionData();
        ForgetSent();
    }
    void TearDown() override
    {
        m_box->Close();
        m_page->Close();
        m_page->DeletGeneral();
        CombatTest::TearDown();
    }

    // A general of the main player from its JSON fields (index, state, npower, ...).
    void Give(const std::string& fields)
    {
        json_error_t error;
        json_t* json = json_loads(("{" + fields + "}").c_str(), 0, &error);
        ASSERT_NE(nullptr, json) << fields;
        CGeneral* g = new CGeneral();
        ASSERT_EQ(1, g->GeneralJsonDecode(json, m_main));
        json_decref(json);
        ASSERT_EQ(1, m_main->AddGeneral(g));
    }
    void Give(int id, int state, int power)
    {
        Give("\"index\":" + std::to_string(id) + ",\"state\":" + std::to_string(state) + ",\"npower\":" +
             std::to_string(power) + ",\"level\":5,\"star\":1");
    }
    void DropGenerals()
    {
        for (auto& entry : m_main->GetGeneral()) delete entry.second;
        m_main->GetGeneral().clear();
    }
    std::vector<uint32_t> Listed() const
    {
        std::vector<uint32_t> ids;
        for (const Record& r : m_page->rosterList) ids.push_back(r.id);
        return ids;
    }
    void OpenPage(uint32_t general = 0xFFFFFFFFu, float offset = 0.0f)
    {
        m_page->Open(general, offset);
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }
    RECTF Rect(unsigned id) { return hud::Rect(m_page, id); }
    static float Cx(const RECTF& rc) { return (rc.left + rc.right) / 2.0f; }
    static float Cy(const RECTF& rc) { return (rc.top + rc.bottom) / 2.0f; }
    void Tap(float x, float y)
    {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    void TapControl(unsigned id) { Tap(Cx(Rect(id)), Cy(Rect(id))); }
    // The centre of list row i as drawn now.
    void RowCentre(int i, float* x, float* y)
    {
        const RECTF tmpl = Rect(4002);
        *x = Cx(tmpl);
        *y = Cy(tmpl) - static_cast<float>(i) * m_page->GetRowHeight() + m_page->GeneralsScroll().fOffset;
    }

    CMilitaryOfficerMainPage* m_page = nullptr;
    CMsgBoxPage* m_box = nullptr;
};

// ---- Roster ----

TEST_F(GeneralsPageTest, RosterOrderSelectionAndAttributes)
{
    // No generals: an empty list, nothing selected, every attribute line 0.
    OpenPage();
    EXPECT_TRUE(m_page->rosterList.empty());
    EXPECT_EQ(m_page->selectedGeneralId, -1);
    ASSERT_FALSE(m_page->attributeMap.empty());
    for (const auto& line : m_page->attributeMap) EXPECT_EQ(line.second.value, 0) << line.first;
    m_page->Close();

    struct Case {
        const char* what;
        std::vector<std::vector<int>> generals;  // id, state, power
        std::vector<uint32_t> order;
    } cases[] = {
        {"two fighting: the lower id first, the other by power",
         {{1, 0, 100}, {2, 1, 50}, {3, 1, 900}, {4, 0, 300}},
         {2, 3, 4, 1}},
        {"equal powers in id order", {{4, 0, 500}, {2, 0, 500}, {3, 0, 700}, {1, 0, 500}}, {3, 1, 2, 4}},
        {"powers compare unsigned", {{1, 0, -1}, {2, 0, 5}}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropGenerals();
        m_page->DeletGeneral();
        for (const auto& g : c.generals) Give(g[0], g[1], g[2]);
        ASSERT_EQ(1, m_page->GetGeneralList());
        EXPECT_EQ(Listed(), c.order);
    }

    // A lost general stays listed until log-out; the attributes follow the selection.
    Give("\"index\":2,\"state\":0,\"npower\":10,\"property\":[{\"attribute\":7,\"value\":33}]");
    OpenPage(2);
    EXPECT_EQ(m_page->attributeMap.at(7).value, 33);
    EXPECT_EQ(m_page->attributeMap.at(7).IDENTIFIC, "ERP_BASEHIT");
    EXPECT_EQ(m_page->attributeMap.at(8).value, 0);
    DropGenerals();
    m_page->GetGeneralList();
    EXPECT_EQ(m_page->rosterList.size(), 2u);
    m_page->DeletGeneral();
    EXPECT_TRUE(m_page->rosterList.empty() && m_page->rosterMap.empty());
}

TEST_F(GeneralsPageTest, RecordsReadTheTablesAndTheAwakeningColumns)
{
    Give("\"index\":1,\"state\":1,\"npower\":2500,\"level\":12,\"star\":2,\"nexp\":300");
    ASSERT_EQ(1, m_page->GetGeneralList());
    const Record& r = m_page->rosterMap.at(1);
    EXPECT_EQ(r.modelid, 1u);
    EXPECT_FLOAT_EQ(r.modelscale, 0.8f);
    EXPECT_FLOAT_EQ(r.dirangle, 20.0f);
    EXPECT_EQ(r.action, "r000");
    EXPECT_EQ(r.starceiling, 5u);
    EXPECT_EQ(r.character, 2u);
    EXPECT_EQ(r.attachpointhandlefthold, 101u);
    EXPECT_EQ(r.rightgroup, 1u);
    EXPECT_EQ(r.power, 2500u);
    EXPECT_EQ(r.exp, 300);
    // Star 2: the columns star2level, star2skill, cost1_star2 ...
    EXPECT_EQ(r.awakenLevel, 20);
    EXPECT_EQ(r.awakenCostKeys[0], "money");
    EXPECT_EQ(r.awakenCostAmounts[0], 2000);
    EXPECT_EQ(r.awakenCostKeys[2], "potion_hp");
    EXPECT_EQ(r.awakenCostAmounts[2], 4);
    const zConfigTable* skills = GetSkillTable();
    ASSERT_NE(nullptr, skills);
    EXPECT_EQ(r.awakenSkillName, skills->cellToInt32(1002u, "SKILLNAME"));

    // A refused template leaves that cost empty, with a console line.
    const std::string saved = vx::language::GetStringByID(14409);
    SetString(14409, "cost%s_star%s");
    const std::string console = CaptureConsole([&] { m_page->GetGeneralList(); });
    EXPECT_NE(console.find("14409"), std::string::npos);
    EXPECT_EQ(m_page->rosterMap.at(1).awakenCostKeys[0], "");
    EXPECT_EQ(m_page->rosterMap.at(1).awakenCostAmounts[0], 2000) << "the amount's own template still works";
    SetString(14409, saved);
}

TEST_F(GeneralsPageTest, CatalogueSplitsPropertiesAndDefenceGenerals)
{
    // The sample general table's "addproperty" and "deffencegeneral" cells.
    m_page->ReadGeneralTable();
    ASSERT_EQ(m_page->catalogueMap.size(), 7u);
    const auto& one = m_page->catalogueMap.at(1);  // HP:0, three valid pieces, a fourth
    EXPECT_EQ(one.propertyKeys[0], "ERP_BASEATTACKADD") << "a zero value does not count";
    EXPECT_EQ(one.propertyValues[0], 120);
    EXPECT_EQ(one.propertyKeys[2], "ERP_BASEHIT");
    EXPECT_EQ(one.propertyValues[2], 5) << "the fourth valid piece is ignored";
    EXPECT_EQ(one.defenceCount, 7u);
    EXPECT_EQ(one.defenceGenerals[0], 2);
    EXPECT_EQ(one.defenceGenerals[4], 2);
    EXPECT_EQ(one.goodsname, "armor_01");
    EXPECT_NE(one.goodsNameId, 0);
    const auto& two = m_page->catalogueMap.at(2);  // HP:0, then a valid pair
    EXPECT_EQ(two.propertyKeys[0], "ERP_BASEMP");
    EXPECT_EQ(two.propertyValues[0], 40);
    EXPECT_EQ(two.propertyKeys[1], "");
    EXPECT_EQ(two.propertyValues[1], 0);
    EXPECT_EQ(two.defenceCount, 1u);
    EXPECT_EQ(two.defenceGenerals[1], -1);
    const auto& three = m_page->catalogueMap.at(3);  // a three-part piece, then a pair
    EXPECT_EQ(three.propertyKeys[0], "ERP_BASEDEFENSEADD");
    EXPECT_EQ(three.defenceCount, 0u);
    EXPECT_EQ(three.camp, 1);

    uint32_t set = 0, icon = 0;
    for (const auto& q : std::vector<std::pair<int, uint32_t>>{{0, 4}, {1, 5}, {4, 8}, {5, 4}, {-1, 4}}) {
        CMilitaryOfficerMainPage::GetQualityIcon(q.first, set, icon);
        EXPECT_EQ(set, 15u);
        EXPECT_EQ(icon, q.second) << q.first;
    }
}

TEST_F(GeneralsPageTest, FamilyPagesCloseTheFirstOtherVisiblePage)
{
    Give(1, 1, 100);
    OpenPage();
    CMilitaryOfficerSkillPage* skill = m_pInterface->GetMilitaryOfficerSkillPage();
    CMilitaryOfficerAwakenPage* awaken = m_pInterface->GetMilitaryOfficerAwakenPage();
    skill->ShowWindow(true);
    awaken->Open(1, 55.0f);
    EXPECT_TRUE(awaken->IsVisible());
    EXPECT_FALSE(m_page->IsVisible()) << "the roster comes first";
    EXPECT_TRUE(skill->IsVisible());
    EXPECT_EQ(awaken->m_dwOpenGeneral, 1u);
    EXPECT_FLOAT_EQ(awaken->m_fOpenOffset, 55.0f);
    // Back to the roster: the next visible page of the order is closed.
    m_page->Open(1, 0.0f);
    EXPECT_TRUE(m_page->IsVisible());
    EXPECT_FALSE(awaken->IsVisible());
    EXPECT_TRUE(skill->IsVisible());
    skill->Close();
}

// ---- Formation marks and the general update ----

TEST_F(GeneralsPageTest, FormationListThenGeneralUpdateKeepTheMarks)
{
    Give(1, 1, 100);
    Give(2, 0, 50);
    m_page->GetGeneralList();
    // 341: formation level 1, two places: general 2 at place 3, an unknown general 9 at place 5.
    std::string formation(10, '\0');
    formation[0] = 1;
    formation[1] = static_cast<char>(247);
    for (uint32_t word : {341u, 1u, 2u, 3u, 2u, 5u, 9u}) formation.append(reinterpret_cast<const char*>(&word), 4);
    formation.erase(6, 4);
    m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&formation[0]), static_cast<int>(formation.size()));
    EXPECT_FALSE(m_page->rosterMap.at(1).inFormation);
    EXPECT_TRUE(m_page->rosterMap.at(2).inFormation);
    ASSERT_EQ(m_page->rosterList.size(), 2u);
    EXPECT_TRUE(m_page->rosterList[1].inFormation) << "the list carries the marks";
    // A later refresh keeps them and the listed general is the one drawn in the scene.
    Give(2, 0, 5000);
    m_page->GetGeneralList();
    EXPECT_TRUE(m_page->rosterMap.at(2).inFormation);
    EXPECT_EQ(Listed(), (std::vector<uint32_t>{1, 2}));
}

// ---- Page ----

TEST_F(GeneralsPageTest, ListTapsDragsAndGlide)
{
    SketchedFrames sketched;  // no pixel of it is read
    for (int id = 1; id <= 8; ++id) Give(id, id == 1 ? 1 : 0, 1000 - id);
    OpenPage();
    ASSERT_EQ(m_page->selectedGeneralId, 1) << "the first listed";
    ASSERT_EQ(m_page->GetRowsFit(), 4);
    float x, y;
    // A tap on row 1 selects it; a move of 31 units is a drag, not a tap.
    RowCentre(1, &x, &y);
    Tap(x, y);
    EXPECT_EQ(m_page->selectedGeneralId, static_cast<int>(m_page->rosterList[1].id));
    EXPECT_FLOAT_EQ(m_page->GetModelAngle(), m_page->rosterMap.at(m_page->rosterList[1].id).dirangle);
    RowCentre(2, &x, &y);
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x + 31.0f, y);
    Tick(16);
    EXPECT_EQ(m_page->selectedGeneralId, static_cast<int>(m_page->rosterList[1].id));
    // A row press that moves 40 units up inside its row neither selects nor glides.
    RowCentre(2, &x, &y);
    PressAt(x, y);
    Tick(16);
    DragTo(x, y + 20.0f);
    Tick(16);
    DragTo(x, y + 40.0f);
    Tick(16);
    ReleaseAt(x, y + 40.0f);
    Tick(16);
    EXPECT_EQ(m_page->GeneralsScroll().nFrames, 0) << "a row press never glides";
    EXPECT_EQ(m_page->selectedGeneralId, static_cast<int>(m_page->rosterList[1].id));
    // A drag up scrolls; a last step within 1 unit does not glide, a larger one does
    // (one window pixel is 0.83 design units here).
    struct Case {
        float step;
        bool glides;
    } cases[] = {{0.5f, false}, {6.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        m_page->GeneralsScroll().fOffset = 0.0f;
        const RECTF area = Rect(4001);
        const float sx = area.right - 5.0f, sy = area.top + 20.0f;
        // The first move leaves the pressed row (110 high): only then may the list glide.
        PressAt(sx, sy);
        Tick(16);
        DragTo(sx, sy + 120.0f);
        Tick(16);
        DragTo(sx, sy + 120.0f + c.step);
        Tick(16);
        const float dragged = m_page->GeneralsScroll().fOffset;
        EXPECT_NEAR(dragged, 120.0f + c.step, 1.0f);
        ReleaseAt(sx, sy + 120.0f + c.step);
        Tick(16);
        EXPECT_EQ(m_page->GeneralsScroll().nFrames > 0, c.glides);
        EXPECT_EQ(m_page->GeneralsScroll().fOffset > dragged, c.glides);
        EXPECT_EQ(m_page->selectedGeneralId, static_cast<int>(m_page->rosterList[1].id)) << "a drag selects nothing";
    }
    // Exactly 1 is not above 1.
    loginui::FlingScroll& list = m_page->GeneralsScroll();
    list.nFrames = 0;
    list.fStep = 1.0f;
    list.Release();
    EXPECT_EQ(list.nFrames, 0);
    // The glide and the offset stay within the list.
    for (int i = 0; i < 120; ++i) Tick(16);
    EXPECT_LE(m_page->GeneralsScroll().fOffset, 8 * m_page->GetRowHeight() - hud::Height(Rect(4001)));
    EXPECT_GE(m_page->GeneralsScroll().fOffset, 0.0f);
}

TEST_F(GeneralsPageTest, FewGeneralsFillTheListWithEmptyRows)
{
    for (int id = 1; id <= 3; ++id) Give(id, 0, 100 * id);
    OpenPage();
    Tick(16);
    // The fourth row's name place shows text 11978: changing the text changes its pixels.
    const RECTF tmpl = Rect(4002), name = Rect(4005);
    const float dy = -3.0f * m_page->GetRowHeight();
    auto rowFour = [&] {
        return ReadDesignRect(name.left, name.top + dy, name.right, name.bottom + dy);
    };
    const std::string saved = vx::language::GetStringByID(11978);
    SetString(11978, "x");
    Tick(16);
    const auto blank = rowFour();
    SetString(11978, saved);
    Tick(16);
    EXPECT_GT(CountChangedPixels(blank, rowFour()), 20) << "the empty row's text";
    // With four generals the fourth row is a general's.
    Give(4, 0, 50);
    m_page->GetGeneralList();
    SetString(11978, "x");
    Tick(16);
    const auto general = rowFour();
    SetString(11978, saved);
    Tick(16);
    EXPECT_EQ(CountChangedPixels(general, rowFour()), 0);
    (void)tmpl;
}

TEST_F(GeneralsPageTest, SevenEquippedSlotsShowTheFirstSixAndOpenTheEquipmentPage)
{
    std::string items;
    for (int slot : {10, 2, 9, 1, 7, 4, 5}) {
        if (!items.empty()) items += ",";
        items += "{\"pos\":" + std::to_string(slot) + ",\"goods\":{\"origname\":\"armor_01\",\"uuid\":\"e" +
                 std::to_string(slot) + "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":2},{\"pid\":200,\"pvalue\":" + std::to_string(slot) + "}]}}";
    }
    Give("\"index\":1,\"state\":1,\"npower\":10,\"items\":[" + items + "]");
    OpenPage();
    const int want[6] = {1, 2, 4, 5, 7, 9};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m_page->GetShownSlot(i), want[i]) << i;
    CMilitaryOfficerEquipmentPage* equip = m_pInterface->GetMilitaryOfficerEquipmentPage();
    m_page->GeneralsScroll().fOffset = 0.0f;
    TapControl(6008);
    ASSERT_TRUE(equip->IsVisible());
    EXPECT_EQ(equip->m_dwOpenGeneral, 1u);
    EXPECT_EQ(equip->m_nOpenSlot, 4);
    EXPECT_EQ(equip->m_nOpenIcon, 2);
    EXPECT_FALSE(m_page->IsVisible());
    equip->Close();
}

TEST_F(GeneralsPageTest, ExperienceBarFillsByProgressAndNothingNeededIsFull)
{
    // Level 1 (total 50, next 200): 50 is no progress, 125 half; past the table nothing is needed: full.
    // 10, below the level's total, reads as no progress: the same bar and text "0/150", not "-40/150".
    struct Case {
        const char* what;
        int level, exp;
        bool leftFilled, rightFilled;
    } cases[] = {{"no progress", 1, 50, false, false},
                 {"half way", 1, 125, true, false},
                 {"nothing needed", 999, 0, true, true},
                 {"below the level's total", 1, 10, false, false}};
    std::vector<Rgba> emptyLeft, emptyRight, emptyBar;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_page->Close();
        DropGenerals();
        m_page->DeletGeneral();
        Give("\"index\":1,\"state\":1,\"level\":" + std::to_string(c.level) + ",\"nexp\":" + std::to_string(c.exp));
        OpenPage(1);
        Tick(16);
        // The bar's two ends, away from its centred text, against the empty bar.
        const RECTF bar = Rect(6013);
        const auto left = ReadDesignRect(bar.left + 2.0f, bar.top + 2.0f, bar.left + 12.0f, bar.bottom - 2.0f);
        const auto right = ReadDesignRect(bar.right - 12.0f, bar.top + 2.0f, bar.right - 2.0f, bar.bottom - 2.0f);
        const auto whole = ReadDesignRect(bar.left, bar.top, bar.right, bar.bottom);
        if (emptyLeft.empty()) {
            emptyLeft = left;
            emptyRight = right;
            emptyBar = whole;
            continue;
        }
        EXPECT_EQ(CountChangedPixels(emptyLeft, left) > 20, c.leftFilled);
        EXPECT_EQ(CountChangedPixels(emptyRight, right) > 20, c.rightFilled);
        if (!c.leftFilled) {
            EXPECT_EQ(CountChangedPixels(emptyBar, whole), 0) << "bar and text as with no progress";
        }
    }
}

// The halo rings stand in the model's place, clear of the experience bar:
// drawn over it, their plates framed the bar's fill and hid its text's start.
TEST_F(GeneralsPageTest, ExperienceBarLiesClearOfTheHaloRings)
{
    const RECTF bar = Rect(6013), model = Rect(6014);
    for (unsigned id : {6004u, 6005u}) {
        const RECTF ring = Rect(id);
        SCOPED_TRACE(id);
        EXPECT_TRUE(ring.right <= bar.left || ring.left >= bar.right || ring.bottom <= bar.top || ring.top >= bar.bottom)
            << "ring " << ring.left << "," << ring.top << " to " << ring.right << "," << ring.bottom;
        EXPECT_TRUE(ring.top >= model.top && ring.bottom <= model.bottom) << "in the model's place";
    }
}

TEST_F(GeneralsPageTest, ModelTurnsWithTheTrackedFingerOnly)
{
    Give(1, 1, 10);
    OpenPage();
    const RECTF model = Rect(6014);
    const float start = m_page->GetModelAngle();
    PressAt(model.left + 20.0f, Cy(model));
    Tick(16);
    DragTo(model.left + 50.0f, Cy(model));
    Tick(16);
    ReleaseAt(model.left + 50.0f, Cy(model));
    Tick(16);
    EXPECT_FLOAT_EQ(m_page->GetModelAngle(), start - 30.0f);

    // A second finger neither presses nor taps a row; the first still turns the model.
    Give(2, 0, 5);
    m_page->GetGeneralList();
    float x, y;
    RowCentre(1, &x, &y);
    FingerDown(1, model.left + 20.0f, Cy(model));
    Tick(16);
    FingerDown(2, x, y);
    Tick(16);
    EXPECT_EQ(m_page->GetPressedRow(), -1);
    FingerMove(2, x + 10.0f, y);
    Tick(16);
    EXPECT_FLOAT_EQ(m_page->GetModelAngle(), start - 30.0f) << "the second finger does not turn the model";
    FingerMove(1, model.left + 50.0f, Cy(model));
    Tick(16);
    EXPECT_FLOAT_EQ(m_page->GetModelAngle(), start - 60.0f) << "the first finger still turns it";
    FingerUp(2, x, y);
    Tick(16);
    EXPECT_EQ(m_page->selectedGeneralId, 1) << "the second finger's tap on row 1 selects nothing";
    FingerUp(1, model.left + 50.0f, Cy(model));
    Tick(16);
    EXPECT_EQ(m_page->selectedGeneralId, 1);
    // Alone, the same finger's tap on row 1 selects general 2: its touches reach the page.
    FingerDown(2, x, y);
    Tick(16);
    FingerUp(2, x, y);
    Tick(16);
    EXPECT_EQ(m_page->selectedGeneralId, 2);
}

TEST_F(GeneralsPageTest, FightingButtonSendsOrAsksFirst)
{
    Give(1, 1, 900);
    Give(2, 0, 500);
    Give(3, 0, 100);
    m_main->AddZhenFa(4, 2);
    OpenPage();
    // The fighting general: sent at once, no question, no action.
    ForgetSent();
    TapControl(1004);
    auto sent = SentOf(247, 337);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 18u);
    EXPECT_EQ(LE32(sent[0], 10), 1u);
    EXPECT_EQ(LE32(sent[0], 14), 0u);
    EXPECT_FALSE(m_box->IsVisible());
    EXPECT_FALSE(m_page->IsActionPlaying());

    // A general in the formation: the question first; no keeps it, yes sends.
    m_page->Close();
    OpenPage(2);
    ForgetSent();
    TapControl(1004);
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_NE(m_box->m_strText.find(vx::language::GetStringByID(40611)), std::string::npos);
    EXPECT_NE(m_box->m_strText.find("#00b34a"), std::string::npos) << "the quality's colour code";
    // The box: title 4000 with 30140, yes 1002 with 30136, no 1003 with 30137.
    EXPECT_STREQ(m_box->GetControl(4000)->GetWindowText(), vx::language::GetStringByID(30140));
    EXPECT_STREQ(m_box->GetControl(1002)->GetWindowText(), vx::language::GetStringByID(30136));
    EXPECT_STREQ(m_box->GetControl(1003)->GetWindowText(), vx::language::GetStringByID(30137));
    EXPECT_EQ(m_box->m_pfnYes, &ConfirmGeneralFight);
    EXPECT_EQ(m_box->m_pfnNo, &CancelGeneralFight);
    EXPECT_EQ(m_page->pendingFightGeneralId, 2);
    EXPECT_TRUE(SentOf(247, 337).empty());
    CancelGeneralFight(nullptr);
    EXPECT_EQ(m_page->pendingFightGeneralId, -1);
    m_box->Close();
    TapControl(1004);
    ASSERT_TRUE(m_box->IsVisible());
    TapPage(10, 1002);
    sent = SentOf(247, 337);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(LE32(sent[0], 10), 2u);
    EXPECT_TRUE(m_page->IsActionPlaying());
    EXPECT_EQ(m_page->pendingFightGeneralId, -1);

    // Outside the formation: sent at once with the action.
    m_page->Close();
    OpenPage(3);
    ForgetSent();
    TapControl(1004);
    EXPECT_FALSE(m_box->IsVisible());
    sent = SentOf(247, 337);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(LE32(sent[0], 10), 3u);
}

TEST_F(GeneralsPageTest, ButtonsOpenTheFamilyPagesWithGeneralAndOffset)
{
    for (int id = 1; id <= 6; ++id) Give(id, 0, 100 * id);
    struct Case {
        unsigned button;
        std::function<vx::ui::Dialog*()> page;
        std::function<std::pair<uint32_t, float>()> shown;
    } cases[] = {
        {1001, [&] { return m_pInterface->GetMilitaryOfficerAwakenPage(); },
         [&] {
             auto* p = m_pInterface->GetMilitaryOfficerAwakenPage();
             return std::make_pair(p->m_dwOpenGeneral, p->m_fOpenOffset);
         }},
        {1002, [&] { return m_pInterface->GetMilitaryOfficerSkillPage(); },
         [&] {
             auto* p = m_pInterface->GetMilitaryOfficerSkillPage();
             return std::make_pair(p->generalId, p->rosterScroll);
         }},
        {1003, [&] { return m_pInterface->GetZhenFaPage(); },
         [&] {
             auto* p = m_pInterface->GetZhenFaPage();
             return std::make_pair(p->returnGeneralId, p->rosterScroll);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OpenPage(4, 30.0f);
        TapControl(c.button);
        ASSERT_TRUE(c.page()->IsVisible());
        EXPECT_FALSE(m_page->IsVisible());
        EXPECT_EQ(c.shown().first, 4u);
        EXPECT_FLOAT_EQ(c.shown().second, 30.0f);
        c.page()->Close();
    }
    // The overlay refuses the awakening and skill pages.
    m_pManager->SetBlackBack(true);
    OpenPage(4, 0.0f);
    TapControl(1001);
    EXPECT_FALSE(m_pInterface->GetMilitaryOfficerAwakenPage()->IsVisible());
    m_pManager->SetBlackBack(false);
}

TEST_F(GeneralsPageTest, SideBarTabOfThisPageDoesNothing)
{
    Give(1, 1, 10);
    OpenPage();
    const auto& entries = m_pInterface->GetFreshRoleAttributePage()->GetFunctionEntries();
    int mine = -1;
    for (size_t i = 0; i < entries.size() && i < 8; ++i) {
        if (entries[i].strCallFunction == "GoToMilitaryOfficerMainPage") mine = static_cast<int>(i);
    }
    ASSERT_GE(mine, 0) << "row 6 of the side bar";
    const RECTF tab = Rect(3000u + static_cast<unsigned>(mine));
    PressAt(Cx(tab), Cy(tab));
    Tick(16);
    EXPECT_EQ(m_page->GetPressedTab(), -1);
    ReleaseAt(Cx(tab), Cy(tab));
    Tick(16);
    EXPECT_TRUE(m_page->IsVisible());
}

}  // namespace
