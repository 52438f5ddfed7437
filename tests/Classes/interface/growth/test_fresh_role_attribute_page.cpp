// The role sheet (slot 182): its opening gates and the stored guide, the
// function bar's order, locks and own entry, the attribute list's values and
// scrolling, the hint marks, the model's turn, the worn-slot taps and the
// textures of an opening. Taps and drags go through SDL, the view and the UI
// manager on the pinned clock; the bar's functions run in a real Lua state.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/growth/TitlePage.h"
#include "interface/hud/HudDraw.h"
#include "LuaEval.h"
#include "LuaInterface/ToLuaScript.h"
#include "PageTap.h"
#include "platform/CCFileUtils.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

class RoleSheetTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        m_pManager->m_eGameState = E_MAINLOOP;
        vx::ui::Manager::GetInstance()->EndPopup();
        m_page = m_pInterface->GetFreshRoleAttributePage();
        m_page->Close();
        m_page->ReadFunctionData();
        m_page->ReadRoleAttribute();
        m_public = new CToLuaScript(false);
        m_public->ExecuteString("ran = '' function Record(name) ran = ran .. name .. ';' end");
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, m_public);
    }
    void TearDown() override
    {
        m_page->Close();
        m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC, nullptr);  // deletes it
        if (m_bOwnTables) {
            cc::CCFileUtils::sharedFileUtils()->setSearchPaths(m_savedPaths);
            cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
            ReadAllData();
            m_page->ReadFunctionData();
            m_page->ReadRoleAttribute();
        }
        CombatTest::TearDown();
    }

    // Replaces sample tables by the test's own (in the writable folder, read first).
    void OwnTables(const std::string& functions, const std::string& attributes)
    {
        m_bOwnTables = true;
        ASSERT_TRUE(m_writable.write("data/RoleFunction.csv", functions));
        ASSERT_TRUE(m_writable.write("data/attributeorder.csv", attributes));
        cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
        m_savedPaths = pFiles->getSearchPaths();
        std::vector<std::string> paths = m_savedPaths;
        paths.insert(paths.begin(), m_writable.folder());
        pFiles->setSearchPaths(paths);
        pFiles->purgeCachedEntries();
        ReadAllData();
        m_page->ReadFunctionData();
        m_page->ReadRoleAttribute();
    }
    CGoods* Wear(int nPos, const char* uuid, int nLevel)
    {
        CGoods* g = new CGoods();
        EXPECT_TRUE(g->json_decode(
            GoodsJson(uuid, "sword_01", {{2, 2}, {3, nLevel}, {200, nPos}, {201, 2}, {300, 100}}).c_str()));
        m_main->AddGoods(g, false);
        for (int i = 0; i < CPlayer::kBagSlots; ++i) {
            if (m_main->GetGoodsInBag(i) == g) m_main->SetGoodsInBags(i, nullptr, false);
        }
        m_main->SetGoodsInEquip(nPos, g);
        return g;
    }
    void OpenPage()
    {
        ASSERT_EQ(m_page->Open(0), 1);
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }
    RECTF Rect(unsigned id) { return hud::Rect(m_page, id); }
    static float Cx(const RECTF& rc) { return (rc.left + rc.right) / 2.0f; }
    static float Cy(const RECTF& rc) { return (rc.top + rc.bottom) / 2.0f; }
    void TapControl(unsigned id)
    {
        PressAt(Cx(Rect(id)), Cy(Rect(id)));
        Tick(16);
        ReleaseAt(Cx(Rect(id)), Cy(Rect(id)));
        Tick(16);
    }
    std::string Ran() { return EvalLua(m_public->GetLuaState(), "ran"); }
    void ForgetRan() { m_public->ExecuteString("ran = ''"); }
    bool PanelSettles(int nState)
    {
        for (int i = 0; i < 400 && m_page->GetPanelState() != nState; ++i) Tick(16);
        return m_page->GetPanelState() == nState;
    }

    CFreshRoleAttributePage* m_page = nullptr;
    CToLuaScript* m_public = nullptr;
    bool m_bOwnTables = false;
    std::vector<std::string> m_savedPaths;
};

// ---- Opening ----

TEST_F(RoleSheetTest, OpensOnceWithItsTablesAndRunsTheStoredGuide)
{
    OpenPage();
    EXPECT_EQ(m_page->GetPanelState(), -1);
    EXPECT_EQ(m_page->GetSelectedPos(), -1);
    EXPECT_EQ(m_page->Open(0), 0) << "already visible";
    EXPECT_TRUE(m_page->IsVisible());
    m_page->Close();

    // Before the VIP list (or any table) is loaded the page stays closed.
    zConfigDB::GetInstance()->Destroy();
    EXPECT_EQ(m_page->Open(0), 0);
    EXPECT_FALSE(m_page->IsVisible());
    ReadAllData();

    // A guided opening runs the guide the game manager stored, after the page is up.
    CToLuaScript* prompt = new CToLuaScript(true);
    ASSERT_EQ(prompt->ExecuteString("function guide_fn(a) guided = tostring(a) end"), 0);
    m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, prompt);
    m_pManager->NewGuide_TaskFunction = "guide_fn";
    m_pManager->NewGuide_TaskParam = "step";
    EXPECT_EQ(m_page->Open(7), 1);
    EXPECT_TRUE(m_page->IsVisible());
    EXPECT_EQ(EvalLua(prompt->GetLuaState(), "guided"), "step");
    m_page->Close();
    ASSERT_EQ(prompt->ExecuteString("guided = nil"), 0);
    EXPECT_EQ(m_page->Open(0), 1);
    EXPECT_EQ(EvalLua(prompt->GetLuaState(), "tostring(guided)"), "nil") << "no guide for an unguided opening";
    m_page->Close();
    m_pManager->SetGlobalScript(gm::GLOBAL_SCRIPT_PAGE, nullptr);
    m_pManager->NewGuide_TaskFunction.clear();
    m_pManager->NewGuide_TaskParam.clear();
}

TEST_F(RoleSheetTest, TexturesLiveOnlyWhileOpen)
{
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(m_page->Open(0), 1);
        for (int t = 0; t < 4; ++t) ASSERT_NE(m_page->GetTexture(t), 0u) << t;
        m_page->Close();
        for (int t = 0; t < 4; ++t) ASSERT_EQ(m_page->GetTexture(t), 0u) << t;
    }
}

// ---- Function bar ----

TEST_F(RoleSheetTest, FunctionBarOrderLocksOwnEntryAndTaps)
{
    // Ten rows: the first eight by key are read, then sorted stably by sortid.
    OwnTables("t\nID,sortid,iconid,imagesetid,pertaskid,callfunction,scriptvariable\n"
              "11,3,1,0,0,fnC,\n"
              "12,1,0,0,0,GoToFreshRoleAttributePage,\n"
              "13,2,2,0,0,fnB1,\n"
              "14,2,3,0,0,fnB2,\n"
              "15,4,4,0,0,fnLocked,lockvar\n"
              "16,5,5,0,0,fnMissing,\n"
              "17,6,1,0,0,fnD,\n"
              "18,7,1,0,0,fnE,\n"
              "19,0,1,0,0,fnLate1,\n"
              "20,0,1,0,0,fnLate2,\n",
              // A list that fits: two rows shown ("03" reads row 3 again and does not replace it).
              "t\nORDER,IDENTIFIC,ATTRIBUTENAME,ATTRIBUTEFORMAT,ROLESPANESHOW\n"
              "1,ERP_BASEHP,40003,195000,1\n2,ERP_BASEMP,40004,195000,0\n3,ERP_BASEHIT,195007,195000,1\n"
              "03,ERP_BASEDODGE,195008,195000,1\n");
    const auto& entries = m_page->GetFunctionEntries();
    ASSERT_EQ(entries.size(), 8u);
    const char* order[] = {"GoToFreshRoleAttributePage", "fnB1", "fnB2", "fnC", "fnLocked", "fnMissing", "fnD", "fnE"};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(entries[i].strCallFunction, order[i]) << i;
    for (const char* f : {"fnC", "fnB1", "fnB2", "fnLocked", "fnD", "fnE", "GoToFreshRoleAttributePage"}) {
        m_public->ExecuteString((std::string("function ") + f + "() Record('" + f + "') end").c_str());
    }

    OpenPage();
    EXPECT_TRUE(FunctionBar::IsLocked(4));
    EXPECT_FALSE(FunctionBar::IsLocked(1));
    TapControl(3000);
    EXPECT_EQ(Ran(), "") << "the own entry cannot be pressed";
    TapControl(3004);
    EXPECT_EQ(Ran(), "") << "a locked entry cannot be pressed";
    TapControl(3005);
    EXPECT_EQ(Ran(), "") << "a missing function does nothing";
    TapControl(3002);
    EXPECT_EQ(Ran(), "fnB2;");
    ForgetRan();
    m_main->SaveVarInt("lockvar", 1);
    TapControl(3004);
    EXPECT_EQ(Ran(), "fnLocked;");
    ForgetRan();
    // Leaving the pressed entry drops the press.
    PressAt(Cx(Rect(3001)), Cy(Rect(3001)));
    Tick(16);
    DragTo(Cx(Rect(3001)) + 200.0f, Cy(Rect(3001)));
    Tick(16);
    ReleaseAt(Cx(Rect(3001)) + 200.0f, Cy(Rect(3001)));
    Tick(16);
    EXPECT_EQ(Ran(), "");

    // The fitting list never moves.
    ASSERT_EQ(m_page->GetAttributes().size(), 2u);
    EXPECT_EQ(m_page->GetAttributes().at(3).strIdentific, "ERP_BASEHIT");
    const RECTF list = Rect(5001);
    PressAt(Cx(list), Cy(list));
    Tick(16);
    DragTo(Cx(list), Cy(list) + 60.0f);
    Tick(16);
    ReleaseAt(Cx(list), Cy(list) + 60.0f);
    Tick(16);
    EXPECT_EQ(m_page->GetAttributeScroll().fOffset, 0.0f);
    EXPECT_EQ(m_page->GetAttributeScroll().nFrames, 0);
}

// ---- Experience ----

// Level 12 spans 12,100 to 14,400 in the sample level table; experience from
// a stale update can lie below the level's base and shows as none gained.
TEST_F(RoleSheetTest, ExperienceGainedIsNeverNegative)
{
    m_main->SetRoleLevel(12);
    struct Case {
        uint32_t exp;
        int current, needed;
    } cases[] = {{2400, 0, 2300}, {12100, 0, 2300}, {13250, 1150, 2300}, {14399, 2299, 2300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        m_main->SetExp(c.exp, false);
        ASSERT_EQ(m_main->GetRoleLevel(), 12);
        int current = -1, needed = -1;
        CFreshRoleAttributePage::ExperienceShown(m_main, &current, &needed);
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(needed, c.needed);
    }
}

// ---- Attribute list ----

TEST_F(RoleSheetTest, AttributeValuesAndFormats)
{
    m_main->SaveVarInt("PLAYER_CRITICAL_HURT", 155);
    m_main->SaveVarInt("PLAYER_HIT", 95);
    OpenPage();
    char sz[256];
    CFreshRoleAttributePage::FormatAttribute(m_page->GetAttributes().at(11), sz, sizeof(sz));
    EXPECT_STREQ(sz, "15.5%") << "a tenth as a double";
    CFreshRoleAttributePage::FormatAttribute(m_page->GetAttributes().at(7), sz, sizeof(sz));
    EXPECT_STREQ(sz, "95");
    // A format that does not fit its value is drawn as plain text.
    SetString(196150, "%s of %d");
    CFreshRoleAttributePage::ROLEATTRIBUTES a;
    a.value = 3;
    a.dwFormatID = 196150;
    a.strIdentific = "ERP_BASEHIT";
    CFreshRoleAttributePage::FormatAttribute(a, sz, sizeof(sz));
    EXPECT_STREQ(sz, "%s of %d");
    // Identifiers without a role variable keep their value.
    EXPECT_EQ(m_page->GetAttributes().at(16).value, 0);
}

TEST_F(RoleSheetTest, AttributeListClampsAndGlides)
{
    OpenPage();
    const unsigned int r = static_cast<unsigned int>(m_page->GetAttributes().size());
    const unsigned int v = m_page->GetVisibleRows();
    ASSERT_LT(v, r) << "the sample list scrolls";
    const float h = m_page->GetRowHeight();
    const float fMax = h * static_cast<float>(r - v);
    const RECTF list = Rect(5001);
    const float x = Cx(list);
    // Upward past the end: the offset stops at (r - v) × h.
    PressAt(x, list.top + 5.0f);
    Tick(16);
    DragTo(x, list.bottom - 5.0f);
    Tick(16);
    DragTo(x, list.bottom - 5.0f);  // no last step: no glide
    ReleaseAt(x, list.bottom - 5.0f);
    Tick(16);
    EXPECT_EQ(m_page->GetAttributeScroll().fOffset, fMax);
    EXPECT_EQ(m_page->GetAttributeScroll().nFrames, 0);
    // Downward past the start: 0.
    PressAt(x, list.bottom - 5.0f);
    Tick(16);
    DragTo(x, list.top + 5.0f);
    Tick(16);
    ReleaseAt(x, list.top + 5.0f);
    Tick(16);
    EXPECT_EQ(m_page->GetAttributeScroll().fOffset, 0.0f);
    // A last step of 2 glides for 90 frames.
    PressAt(x, Cy(list) - 40.0f);
    Tick(16);
    DragTo(x, Cy(list) - 10.0f);
    Tick(16);
    DragTo(x, Cy(list) - 8.0f);
    Tick(16);
    const float fStart = m_page->GetAttributeScroll().fOffset;
    ReleaseAt(x, Cy(list) - 8.0f);
    Tick(16);
    // The release started 90 frames, of which this frame took one.
    EXPECT_EQ(m_page->GetAttributeScroll().nFrames, 89);
    const float fStep = m_page->GetAttributeScroll().fStep;  // 2 design points, as the window's pixels round it
    EXPECT_GT(fStep, 1.0f);
    EXPECT_FLOAT_EQ(m_page->GetAttributeScroll().fSpeed, fStep * 4.0f / 8100.0f * 2.5f);
    EXPECT_GT(m_page->GetAttributeScroll().fOffset, fStart);
    for (int i = 0; i < 95; ++i) Tick(16);
    EXPECT_EQ(m_page->GetAttributeScroll().nFrames, 0);
    const float fEnd = m_page->GetAttributeScroll().fOffset;
    EXPECT_LE(fEnd, fMax);
    Tick(16);
    EXPECT_EQ(m_page->GetAttributeScroll().fOffset, fEnd) << "the glide has stopped";
}

// ---- Hints, model, slots ----

TEST_F(RoleSheetTest, HintMarksOnlyAnOpenFeature)
{
    Wear(3, "worn-3", 0);
    OpenPage();
    const int strengthen[9] = {0, 0, 3, 0, 0, 0, 0, 0, 0};
    m_page->SetStrengeEquipId(strengthen);
    m_main->SaveVarInt("STRENGTHENING_OPEN", 0);
    // The page outlives a test: its marks may have played before this one.
    uint32_t before[9];
    for (int k = 0; k < 9; ++k) before[k] = m_page->HintAnim(k).dwCurTime;
    Tick(16);
    Tick(16);
    EXPECT_EQ(m_page->HintAnim(2).dwCurTime, before[2]) << "the feature is closed";
    m_main->SaveVarInt("STRENGTHENING_OPEN", 1);
    Tick(16);
    Tick(16);
    EXPECT_GT(m_page->HintAnim(2).dwCurTime, before[2]) << "hint 2 plays";
    for (int k = 0; k < 9; ++k) {
        if (k != 2) {
            EXPECT_EQ(m_page->HintAnim(k).dwCurTime, before[k]) << k;
        }
    }
    const int none[9] = {};
    m_page->SetStrengeEquipId(none);
}

TEST_F(RoleSheetTest, ModelFacesByOccupationAndTurnsWithTheFinger)
{
    const struct {
        uint32_t occ;
        float angle;
    } cases[] = {{1, -45.0f}, {2, -85.0f}, {3, -90.0f}, {4, -77.0f}, {9, -90.0f}};
    for (const auto& c : cases) {
        m_main->GetPlayerProperty().occ = c.occ;
        OpenPage();
        EXPECT_EQ(m_page->GetModelAngle(), c.angle) << c.occ;
        m_page->Close();
    }
    m_main->GetPlayerProperty().occ = 3;
    OpenPage();
    const RECTF view = Rect(1001);
    PressAt(Cx(view), Cy(view));
    Tick(16);
    DragTo(Cx(view) + 30.0f, Cy(view));
    Tick(16);
    ReleaseAt(Cx(view) + 30.0f, Cy(view));
    Tick(16);
    EXPECT_NEAR(m_page->GetModelAngle(), -120.0f, 0.5f);
}

TEST_F(RoleSheetTest, WornSlotTapsOpenSwitchAndCloseThePanel)
{
    Wear(1, "worn-1", 5);
    Wear(5, "worn-5", 0);
    OpenPage();
    TapControl(4002);
    EXPECT_EQ(m_page->GetSelectedPos(), -1) << "nothing worn at 3";
    EXPECT_EQ(m_page->GetPanelState(), -1);
    TapControl(4000);
    EXPECT_EQ(m_page->GetSelectedPos(), 1);
    ASSERT_TRUE(PanelSettles(1));
    EXPECT_EQ(m_page->GetListAlpha(), 0);
    TapControl(4000);
    EXPECT_EQ(m_page->GetPanelState(), 1) << "the selected slot again changes nothing";
    EXPECT_EQ(m_page->GetSelectedPos(), 1);
    TapControl(4004);
    EXPECT_EQ(m_page->GetSelectedPos(), 5) << "another worn slot switches";
    ASSERT_TRUE(PanelSettles(1));
    // The close control slides the panel out and brings the list back.
    TapControl(6015);
    ASSERT_TRUE(PanelSettles(-1));
    EXPECT_EQ(m_page->GetSelectedPos(), -1);
    EXPECT_EQ(m_page->GetListAlpha(), 255);
}

// The panel's strengthen tab opens the strengthen page on the item's
// position over the sheet; that page's back button rebuilds the panel's
// lines for the item as it now is.
TEST_F(RoleSheetTest, StrengthenTabOpensThePositionPageAndItsBackRefreshesThePanel)
{
    m_main->SaveVarInt("STRENGTHENING_OPEN", 1);
    Wear(1, "worn-1", 5);
    OpenPage();
    TapControl(4000);
    ASSERT_TRUE(PanelSettles(1));
    TapControl(6004);
    CStrengthenEquipPage* strengthen = m_pInterface->GetStrengthenEquipPage();
    ASSERT_TRUE(strengthen->IsVisible());
    EXPECT_EQ(strengthen->m_nEquipPos, 1);
    EXPECT_EQ(strengthen->m_pParentPage, m_page);
    // The server's answer raised the sword; the panel still holds the old lines.
    m_main->GetGoodsByPosInEquip(1)->setEGP(EGP_GOODSLEVEL, 6);
    m_page->m_vDesc.clear();
    const RECTF back = hud::Rect(strengthen, 4000);
    PressAt(Cx(back), Cy(back));
    Tick(16);
    ReleaseAt(Cx(back), Cy(back));
    Tick(16);
    EXPECT_FALSE(strengthen->IsVisible());
    EXPECT_TRUE(m_page->IsVisible());
    EXPECT_EQ(m_page->GetSelectedPos(), 1);
    EXPECT_FALSE(m_page->m_vDesc.empty()) << "the hand-back rebuilt the lines";
    strengthen->Close();
}

TEST_F(RoleSheetTest, TitleButtonNeedsItsFeature)
{
    m_main->SaveVarInt("function_chenghao", 0);
    OpenPage();
    TapControl(5005);
    EXPECT_FALSE(m_pInterface->GetTitlePage()->IsVisible());
    m_main->SaveVarInt("function_chenghao", 1);
    TapControl(5005);
    EXPECT_TRUE(m_pInterface->GetTitlePage()->IsVisible());
    m_pInterface->GetTitlePage()->Close();
}

}  // namespace
