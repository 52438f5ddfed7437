// The gem inlay page: a sword with four open sockets worn at position 1 seen
// from the role-attribute page, attack gems in the bag, the pinned clock,
// touches through the UI manager and the public script's requests.

#include "../items/ShopPageTest.h"
#include <jansson.h>

#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "scene/CGeneral.h"

namespace {

class InlayPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_page = m_pInterface->GetInlayPage();
        m_page->Close();
        m_role = m_pInterface->GetFreshRoleAttributePage();
        m_role->ShowWindow(true);
        m_main->SaveVarInt("MOSAIC_OPEN", 1);
        // Socket 4 holds gem_gj_1 (goods index 3501).
        m_sword = Goods("sword-inlay", "sword_01",
                        {{EGP_GOODSTYPE, 1}, {EGP_HOLE_GEM_GJ, 1}, {EGP_HOLE_NUM, 4}, {EGP_HOLE_GEM_4, 3501}}, 1);
    }
    void TearDown() override
    {
        m_page->Close();
        m_role->ShowWindow(false);
        ShopPageTest::TearDown();
    }
    void Gem(const std::string& uuid, int level, int type = 5)
    {
        Goods(uuid, ("gem_gj_" + std::to_string(level)).c_str(),
              {{EGP_GOODSTYPE, type}, {EGP_GEM_LEVEL, level}, {EGP_CURRENTACCOUNT, 1}});
    }
    void OpenPage()
    {
        m_page->Close();
        m_page->Open(1, m_role);
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }
    RECTF Socket(int k) { return hud::Rect(m_page, 2016u + static_cast<unsigned>(k)); }
    static float CX(const RECTF& rc) { return (rc.left + rc.right) / 2.0f; }
    static float CY(const RECTF& rc) { return (rc.top + rc.bottom) / 2.0f; }
    // The list row r as drawn (list at the top).
    RECTF Row(int r)
    {
        const RECTF first = hud::Rect(m_page, 1002);
        const float step = static_cast<float>(static_cast<int>(hud::Height(first))) + 5.0f;
        return RECTF{first.left, first.right, first.top - r * step, first.bottom - r * step};
    }
    std::vector<std::string> ListIds()
    {
        std::vector<std::string> ids;
        for (const auto& row : m_page->m_gemList) ids.push_back(row.goodsId);
        return ids;
    }

    CInlayPage* m_page = nullptr;
    CFreshRoleAttributePage* m_role = nullptr;
    CGoods* m_sword = nullptr;
};

TEST_F(InlayPageTest, GemsListHighestLevelFirstAndFitTheSocketKind)
{
    Gem("g1", 3);
    Gem("g2", 5);
    Gem("g3", 3);
    Gem("f1", 4, 6);  // a defence gem does not fit an attack socket
    OpenPage();
    EXPECT_EQ(ListIds(), (std::vector<std::string>{"g2", "g1", "g3"}));
    // Guides find a listed gem's row; a gem not listed gives nothing to point at.
    const RECTF rc = m_page->GetStonePos("gem_gj_3");
    EXPECT_FLOAT_EQ(rc.top, Row(1).top);
    const RECTF none = m_page->GetStonePos("gem_fy_4");
    EXPECT_EQ(none.left + none.right + none.top + none.bottom, 0.0f);
}

TEST_F(InlayPageTest, SocketsChooseAndRequestsNumberThemFromOne)
{
    Gem("g1", 3);
    OpenPage();
    ForgetSent();
    ForgetPrompts();
    // A locked socket (index 5, four open) chooses nothing: the action asks for a gem first.
    TapAt(Socket(5));
    EXPECT_EQ(m_page->m_nSelectedSocket, -1);
    TapPage(186, 5000);
    EXPECT_TRUE(Prompted(11011));
    // Removing the gem of the fourth socket sends socket number 4.
    TapAt(Socket(3));
    EXPECT_EQ(m_page->m_nSelectedSocket, 3);
    EXPECT_TRUE(m_page->m_bSocketConfirmed);
    TapPage(186, 5000);
    EXPECT_TRUE(SentText("sword-inlay,4,")) << "the removal names socket 4";
    EXPECT_TRUE(SentText("s_remove"));
    EXPECT_EQ(m_page->m_nResultSocket, 3);
    EXPECT_EQ(m_page->m_nSelectedSocket, -1);
}

// A gem chosen and no socket: an empty open socket asks for a socket, while
// sockets that are all filled (or none open) tell why no gem can go in.
TEST_F(InlayPageTest, AChosenGemWithoutASocketTellsWhyNoneCanTakeIt)
{
    const struct {
        const char* what;
        uint32_t open;    // open sockets
        int filled;       // sockets 1..filled hold a gem
        int text;
    } kCases[] = {
        {"one empty open socket", 4, 3, 11012},
        {"every open socket filled", 2, 2, 199160},
        {"no open socket", 0, 0, 199160},
    };
    Gem("g1", 3);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        m_sword->setEGP(EGP_HOLE_NUM, c.open);
        for (int k = 0; k < 6; ++k) m_sword->setEGP(EGP_HOLE_GEM_1 + k, k < c.filled ? 3501u : 0u);
        OpenPage();
        TapAt(Row(0));
        ASSERT_EQ(m_page->m_strSelectedGemId, "g1");
        ForgetSent();
        ForgetPrompts();
        TapPage(186, 5000);
        EXPECT_TRUE(Prompted(c.text));
        EXPECT_FALSE(Prompted(c.text == 11012 ? 199160 : 11012));
        EXPECT_FALSE(SentText("s_inlaygem"));
    }
}

TEST_F(InlayPageTest, AGemGoesOnlyIntoASocketReleasedInside)
{
    Gem("g1", 3);
    OpenPage();
    TapAt(Row(0));
    EXPECT_EQ(m_page->m_strSelectedGemId, "g1") << "the row under the finger";
    EXPECT_GT(m_page->m_gemList.front().selected, 0);
    ForgetSent();
    // Pressed inside socket 1, released outside: not confirmed, nothing sent.
    const RECTF s0 = Socket(0);
    PressAt(CX(s0), CY(s0));
    Tick(16);
    ReleaseAt(CX(s0) - 200.0f, CY(s0));
    Tick(16);
    EXPECT_EQ(m_page->m_nSelectedSocket, 0);
    EXPECT_FALSE(m_page->m_bSocketConfirmed);
    TapPage(186, 5000);
    EXPECT_FALSE(SentText("s_inlaygem"));
    EXPECT_EQ(m_page->m_nSelectedSocket, -1);
    // Touched again and released inside: the gem goes in.
    TapAt(s0);
    TapPage(186, 5000);
    EXPECT_TRUE(SentText("sword-inlay,g1,1")) << "inlay into socket 1";
}

TEST_F(InlayPageTest, AFlingMovesTheListBySpeedTimesTheFramesLeft)
{
    for (int i = 0; i < 8; ++i) Gem("g" + std::to_string(i), 1 + i % 6);
    OpenPage();
    ASSERT_GT(static_cast<int>(m_page->m_gemList.size()), m_page->RowsThatFit());
    const RECTF area = hud::Rect(m_page, 1001);
    const float x = CX(area), y = area.top + 100.0f;
    PressAt(x, y);
    Tick(16);
    DragTo(x, y + 60.0f);
    Tick(16);
    DragTo(x, y + 69.0f);
    Tick(16);
    const float before = m_page->m_fScrollOffset;
    EXPECT_GT(before, 60.0f) << "the drag moved the list";
    m_page->m_fLastDragDelta = 9.0f;  // the last step in design units
    ReleaseAt(x, y + 69.0f);
    for (int i = 0; i < 90; ++i) Tick(16);
    EXPECT_NEAR(m_page->m_fScrollOffset - before, 44.5f, 0.01f) << "9 x 4 / 8100 x 2.5 over 89 + 88 + ... + 0";
    EXPECT_EQ(m_page->m_nFlingFrames, 0);
    // Opened again, the list starts at the top.
    OpenPage();
    EXPECT_EQ(m_page->m_fScrollOffset, 0.0f);
}

TEST_F(InlayPageTest, AShortListNeverScrolls)
{
    Gem("g1", 3);
    Gem("g2", 4);
    OpenPage();
    const RECTF area = hud::Rect(m_page, 1001);
    PressAt(CX(area), area.top + 100.0f);
    Tick(16);
    DragTo(CX(area), area.top + 180.0f);
    Tick(16);
    ReleaseAt(CX(area), area.top + 180.0f);
    for (int i = 0; i < 5; ++i) Tick(16);
    EXPECT_EQ(m_page->m_fScrollOffset, 0.0f);
}

// General 7 wears a sword with four open sockets at position 1 (socket 4
// holds an attack gem); the general-equipment page shows it, the
// role-attribute page hidden; the gems come from the role's bag.
class GeneralInlayTest : public InlayPageTest {
protected:
    void SetUp() override
    {
        InlayPageTest::SetUp();
        m_role->ShowWindow(false);
        json_t* json = json_loads("{\"index\":7,\"state\":1,\"level\":20,\"star\":1}", 0, nullptr);
        ASSERT_NE(json, nullptr);
        CGeneral* g = new CGeneral();
        ASSERT_EQ(1, g->GeneralJsonDecode(json, m_main));
        json_decref(json);
        m_generalSword = new CGoods();
        ASSERT_TRUE(m_generalSword->json_decode(
            GoodsJson("general-sword", "sword_01",
                      {{EGP_GOODSTYPE, 1}, {EGP_EQUIPPOS, 1}, {EGP_HOLE_GEM_GJ, 1}, {EGP_HOLE_NUM, 4},
                       {EGP_HOLE_GEM_4, 3501}})
                .c_str()));
        ASSERT_TRUE(g->MountGoods(m_generalSword));
        ASSERT_EQ(1, m_main->AddGeneral(g));
        m_general = m_pInterface->GetMilitaryOfficerEquipmentPage();
        m_general->m_dwOpenGeneral = 7;
        m_general->m_nOpenSlot = 1;
        m_general->ShowWindow(true);
    }
    void TearDown() override
    {
        m_page->Close();
        m_general->ShowWindow(false);
        m_general->m_dwOpenGeneral = 0;
        m_general->m_nOpenSlot = 0;
        for (auto& entry : m_main->GetGeneral()) delete entry.second;
        m_main->GetGeneral().clear();
        InlayPageTest::TearDown();
    }
    void OpenForGeneral()
    {
        m_page->Close();
        m_page->Open(1, m_general);
        Tick(16);
        ASSERT_TRUE(m_page->IsVisible());
    }

    CMilitaryOfficerEquipmentPage* m_general = nullptr;
    CGoods* m_generalSword = nullptr;
};

TEST_F(GeneralInlayTest, AGeneralsItemTakesAndGivesGemsThroughTheGeneralRequests)
{
    Gem("g1", 3);
    Gem("g2", 5);
    OpenForGeneral();
    EXPECT_EQ(m_page->m_pItem, m_generalSword);
    EXPECT_EQ(ListIds(), (std::vector<std::string>{"g2", "g1"})) << "the general's fitting gems";
    ForgetSent();
    // Inlay the first row's gem into socket 1.
    TapAt(Row(0));
    TapAt(Socket(0));
    TapPage(186, 5000);
    EXPECT_TRUE(SentText("s_inlaygeneralgem"));
    EXPECT_TRUE(SentText("7,1,g2,1"));
    EXPECT_FALSE(SentText("s_inlaygem"));
    // Take the gem of socket 4 out.
    ForgetSent();
    TapAt(Socket(3));
    TapPage(186, 5000);
    EXPECT_TRUE(SentText("s_generalremove"));
    EXPECT_TRUE(SentText("7,1,4,")) << "general, position, socket 4, then the free bag slot";
    EXPECT_EQ(m_page->m_nResultSocket, 3);
    // The refresh re-reads the general's item.
    m_page->FreshPage();
    EXPECT_TRUE(m_page->IsVisible());
    EXPECT_EQ(m_page->m_pItem, m_generalSword);
    // The general no longer selected: the refresh closes the page.
    m_general->m_nOpenSlot = 2;
    m_page->FreshPage();
    EXPECT_FALSE(m_page->IsVisible());
}

TEST_F(GeneralInlayTest, GeneralHintsAndTheBackButtonRefreshTheGeneralPage)
{
    const int on[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    const int none[9] = {};
    m_page->SetUpEquipId(on);
    m_page->SetStrengeEquipId(none);
    m_page->SetWuJiangUpEquipId(none);
    m_page->SetWuJiangStrengeEquipId(on);
    OpenForGeneral();
    m_page->m_hintAnim[0].dwCurTime = m_page->m_hintAnim[1].dwCurTime = 0;
    Tick(40);
    EXPECT_EQ(m_page->m_hintAnim[0].dwCurTime, 0u) << "the role's upgrade list does not apply";
    EXPECT_GT(m_page->m_hintAnim[1].dwCurTime, 0u) << "the general's position 1 can be strengthened";
    m_general->m_strDescItem.clear();
    m_general->m_nDescPosition = 0;
    TapPage(186, 4000);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(m_general->m_strDescItem, "general-sword");
    EXPECT_EQ(m_general->m_nDescPosition, 1);
}

TEST_F(GeneralInlayTest, TabsKeepThePositionAndTheGeneralParent)
{
    // The upgrade tab: shown with the position and the parent.
    m_main->SaveVarInt("UPGRADE_OPEN", 1);
    OpenForGeneral();
    TapPage(186, 4001);
    EXPECT_FALSE(m_page->IsVisible());
    CEquipUpgradePage* up = m_pInterface->GetEquipUpgradePage();
    EXPECT_TRUE(up->IsVisible());
    EXPECT_EQ(up->m_nEquipPos, 1);
    EXPECT_EQ(up->m_pParentPage, m_general);
    up->ShowWindow(false);
    // The strengthen tab: the strengthening page on the same general's item.
    m_main->SaveVarInt("STRENGTHENING_OPEN", 1);
    OpenForGeneral();
    TapPage(186, 4002);
    EXPECT_FALSE(m_page->IsVisible());
    CStrengthenEquipPage* strengthen = m_pInterface->GetStrengthenEquipPage();
    EXPECT_TRUE(strengthen->IsVisible());
    EXPECT_EQ(strengthen->m_pItem, m_generalSword);
    EXPECT_EQ(strengthen->m_pParentPage, m_general);
    strengthen->Close();
}

}  // namespace
