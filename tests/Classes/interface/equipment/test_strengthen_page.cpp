// The equipment strengthening page: its own small upgrade and strengthen
// parameter tables, a sword worn at position 1 seen from the role-attribute
// page, the pinned clock, taps through the UI manager and the public script's
// requests.

#include <cstring>
#include <memory>

#include "interface/items/SeekGoodsLockPage.h"
#include "interface/items/SeekGoodsLockPage2.h"
#include "SampleTablesOverride.h"
#include "../items/ShopPageTest.h"
#include "data/zConfigDB.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include <jansson.h>
#include "scene/CGeneral.h"

namespace {

// Level 10's second material is empty; level 16 needs two; rows 20 and 39 show the clamp.
const char kUpgrade[] =
    "upgrade\n"
    "LEVEL,propery,basepropery,cmoney,cgold,odds,fail_upgrade,fuwenoriname,fuwen,cgoldtomoney,goodsname1,goodsnum1,"
    "goodsname2,goodsnum2\n"
    "1,500,10,100,0,9999,0,qianghuafuwen,3,100,qianghuafuwen,2,,0\n"
    "2,500,10,100,0,4999,0,qianghuafuwen,0,100,qianghuafuwen,2,,0\n"
    "10,500,10,100,0,5000,0,qianghuafuwen,1,100,qianghuafuwen,2,,0\n"
    "16,500,10,0,30,5000,0,qianghuafuwen,1,100,qianghuafuwen,1,gem_gj_1,2\n"
    "20,500,10,100,0,2000,0,qianghuafuwen,1,100,qianghuafuwen,1,,0\n"
    "39,500,10,100,0,3900,0,qianghuafuwen,1,100,qianghuafuwen,1,,0\n"
    "45,500,10,100,0,4500,0,qianghuafuwen,1,100,qianghuafuwen,1,,0\n";
const char kParam[] =
    "strengthen parameters\n"
    "LEVEL,upgrade,mountpos_1,mountpos_2,mountpos_3,mountpos_4,mountpos_5,mountpos_6,mountpos_7,mountpos_8,"
    "mountpos_9,white,blue,purple,orange,red\n"
    "9,1.1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n"
    "15,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n"
    "19,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n"
    "39,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n"
    "50,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n";

class StrengthenPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_tables = std::make_unique<SampleTablesOverride>(std::vector<std::pair<std::string, std::string>>{
            {"upgradexpand.csv", kUpgrade}, {"consumeparam.csv", kParam}});
        m_page = m_pInterface->GetStrengthenEquipPage();
        m_page->Close();
        m_role = m_pInterface->GetFreshRoleAttributePage();
        m_role->ShowWindow(true);
        m_buy = m_pInterface->GetGoldSupplementaryMaterialshPage();
        m_buy->Close();
        // The page table of the test program is built before the sample tables are read.
        m_buy->ReadTables();
        m_main->SaveVarInt("STRENGTHENING_OPEN", 1);
        tagPlayerProperty& prop = m_main->GetPlayerProperty();
        prop.viplevel = 4;
        prop.gold = 1000;
        prop.money = 100000;
    }
    void TearDown() override
    {
        m_page->Close();
        m_buy->Close();
        m_role->ShowWindow(false);
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    // A sword of the level limit at the strengthen level, worn at position 1; the page opened on it.
    CGoods* Sword(int levelLimit, int level)
    {
        m_page->Close();
        CGoods* g = Goods("sword-" + std::to_string(++m_nSwords), "sword_01",
                          {{EGP_GOODSLEVEL, level}, {EGP_LEVELLIMIT, levelLimit}, {EGP_PINZHI, 0},
                           {EGP_EQUIPPOS, 1}, {EGP_BASEATTACKADD, 40}},
                          1);
        m_page->Open(1, m_role);
        Tick(16);
        return g;
    }
    int Requests(const char* args = "")
    {
        int n = 0;
        for (const std::string& c : Sent()) {
            if (c.find("s_upgradegoods") != std::string::npos && c.find(args) != std::string::npos) ++n;
        }
        return n;
    }

    std::unique_ptr<SampleTablesOverride> m_tables;
    int m_nSwords = 0;
    CStrengthenEquipPage* m_page = nullptr;
    CFreshRoleAttributePage* m_role = nullptr;
    CGoldSupplementaryMaterialshPage* m_buy = nullptr;
};

TEST_F(StrengthenPageTest, CapAndOddsComeFromTheItemAndTheTables)
{
    struct Case {
        int limit;
        int level;
        int cap;
        int odds;
    } cases[] = {
        {15, 0, 15, 99},  // "odds" 9999 shows 99
        {50, 1, 50, 49},  // 4999 shows 49
        {1, 24, 9, 20},   // cap 9: the row is at most 20
        {30, 44, 39, 39}, // cap 39: the row is at most 39
        {10, 9, 19, 50},
    };
    for (const Case& c : cases) {
        Sword(c.limit, c.level);
        ASSERT_TRUE(m_page->IsVisible()) << c.limit;
        EXPECT_EQ(m_page->m_nLevelCap, c.cap) << c.limit;
        EXPECT_EQ(m_page->m_nOdds, c.odds) << c.limit << "/" << c.level;
    }
    Sword(50, 50);
    EXPECT_TRUE(m_page->m_next.bNoNext) << "level 50 has no next column";
    Sword(50, 49);
    EXPECT_FALSE(m_page->m_next.bNoNext);
    EXPECT_NE(m_page->m_current.nValues[0], 0) << "the attack of the current level";
}

TEST_F(StrengthenPageTest, RuneCountsAreScaledAndAtLeastOne)
{
    CQianghuaPage* costs = m_pInterface->GetQianghuaPage();
    struct Case {
        int level;
        int runes;
    } cases[] = {{1, 3}, {2, 1}};  // 11 x 10 x 10 / 1000 x 3 = 3.3; "fuwen" 0 still 1
    for (const Case& c : cases) {
        int money = 0, gold = 0, odds = 0, fail = 0, flat = 0, runeId = 0, runes = 0;
        float rate = 0.0f;
        std::string rune;
        costs->GetUpgradeExpend(money, gold, odds, fail, rate, c.level, 0, flat, 9, rune, runeId, runes, 1, false);
        EXPECT_EQ(runes, c.runes) << c.level;
    }
}

TEST_F(StrengthenPageTest, OnceChecksTheCapAndBuysMissingMaterials)
{
    // Cap 9 reached, materials of level 10 missing: the buy page opens.
    Sword(1, 9);
    ForgetPrompts();
    ForgetSent();
    TapPage(185, 5000);
    EXPECT_TRUE(m_buy->IsVisible());
    EXPECT_EQ(m_buy->PurchaseText(), "qianghuafuwen:2");
    EXPECT_EQ(Requests(), 0);
    m_buy->Close();
    // Without the buy offer the cap answers.
    m_buy->m_mapFeeFunction.erase("PLA_EQ_STRENGTHEN");
    ForgetPrompts();
    TapPage(185, 5000);
    EXPECT_TRUE(Prompted(40265));
    EXPECT_FALSE(m_buy->IsVisible());
    ForgetPrompts();
    TapPage(185, 5001);
    EXPECT_TRUE(Prompted(40265)) << "ten times answers with the cap too";
    EXPECT_EQ(Requests(), 0);
    m_buy->ReadTables();
    // Enough materials: one checked request.
    GiveBagGoods("qianghuafuwen", 5);
    Sword(15, 0);
    ForgetSent();
    TapPage(185, 5000);
    EXPECT_EQ(Requests(",0,0,1"), 1);
    // Gold short at level 16 (cgold 30).
    GiveBagGoods("gem_gj_1", 2);
    m_main->GetPlayerProperty().gold = 29;
    Sword(19, 15);
    ForgetPrompts();
    ForgetSent();
    TapPage(185, 5000);
    EXPECT_TRUE(Prompted(40268));
    EXPECT_EQ(Requests(), 0);
}

TEST_F(StrengthenPageTest, TenTimesRunsTenPacedRequestsAndIgnoresButtons)
{
    GiveBagGoods("qianghuafuwen", 50);
    Sword(15, 0);
    ForgetSent();
    TapPage(185, 5001);
    std::vector<int> sentAt;  // frame of each follow-up
    ASSERT_EQ(Requests(",1,1,1"), 1) << "the first request of a run";
    int total = 1;
    for (int frame = 1; frame <= 80 && total < 10; ++frame) {
        if (frame == 3) {
            TapPage(185, 4000);  // the back button waits for the run
            EXPECT_TRUE(m_page->IsVisible());
        }
        Tick(100);
        const int n = 1 + Requests(",1,0,0");
        for (int i = total; i < n; ++i) sentAt.push_back(frame);
        total = n;
    }
    EXPECT_EQ(total, 10);
    EXPECT_EQ(m_page->m_nTenTimesLeft, 0);
    Tick(16);
    EXPECT_TRUE(m_page->IsVisible()) << "a tap during the run does not act afterwards";
    for (size_t i = 1; i < sentAt.size(); ++i) {
        EXPECT_GE(sentAt[i] - sentAt[i - 1], 5) << "follow-ups at least 500 ms apart";
    }
    // A negative result ends a run at once.
    TapPage(185, 5001);
    EXPECT_EQ(m_page->m_nTenTimesLeft, 9);
    m_page->PlayQiangHuaEffect(-1);
    EXPECT_EQ(m_page->m_nTenTimesLeft, 0);
}

TEST_F(StrengthenPageTest, TabsAndMaterialRows)
{
    Sword(15, 9);
    ASSERT_TRUE(m_page->IsVisible());
    // Level 10 has no second material: its row opens no look-up panel.
    const RECTF first = hud::Rect(m_page, 2016);
    const float dy = hud::Height(first) + 5.0f;
    TapAt(RECTF{first.left, first.right, first.top - dy, first.bottom - dy});
    EXPECT_FALSE(m_pInterface->GetSeekGoodsLockPage()->IsVisible());
    EXPECT_FALSE(m_pInterface->GetSeekGoodsLockPage2()->IsVisible());
    EXPECT_TRUE(m_page->IsVisible());
    // The upgrade tab keeps the position and the parent.
    m_main->SaveVarInt("UPGRADE_OPEN", 1);
    TapPage(185, 4001);
    EXPECT_FALSE(m_page->IsVisible());
    CEquipUpgradePage* up = m_pInterface->GetEquipUpgradePage();
    EXPECT_TRUE(up->IsVisible());
    EXPECT_EQ(up->m_nEquipPos, 1);
    EXPECT_EQ(up->m_pParentPage, m_role);
    up->ShowWindow(false);
    // Gates: a feature not yet open, or no parent, opens nothing.
    m_main->SaveVarInt("STRENGTHENING_OPEN", 0);
    Sword(15, 0);
    EXPECT_FALSE(m_page->IsVisible());
    m_main->SaveVarInt("STRENGTHENING_OPEN", 1);
    m_page->Open(1, nullptr);
    EXPECT_FALSE(m_page->IsVisible());
}

TEST_F(StrengthenPageTest, HintMarksShowTheOtherOperationsOfThePosition)
{
    const int up[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    const int strengthen[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const int inlay[9] = {0, 2, 0, 0, 0, 0, 0, 0, 0};
    m_page->SetUpEquipId(up);
    m_page->SetStrengeEquipId(strengthen);
    m_page->SetInlayId(inlay);
    Sword(15, 0);
    m_page->m_hintAnim[0].dwCurTime = m_page->m_hintAnim[1].dwCurTime = 0;
    Tick(40);
    EXPECT_GT(m_page->m_hintAnim[0].dwCurTime, 0u) << "position 1 can be upgraded";
    EXPECT_EQ(m_page->m_hintAnim[1].dwCurTime, 0u) << "only position 2 can take a gem";
    // A general's lists do not apply under the role-attribute page.
    const int none[9] = {};
    m_page->SetUpEquipId(none);
    m_page->SetWuJiangUpEquipId(up);
    m_page->m_hintAnim[0].dwCurTime = 0;
    Tick(40);
    EXPECT_EQ(m_page->m_hintAnim[0].dwCurTime, 0u);
}

// General 7 of the role wears a sword at position 1; the general-equipment
// page shows it with that position selected, the role-attribute page hidden.
class GeneralStrengthenTest : public StrengthenPageTest {
protected:
    void SetUp() override
    {
        StrengthenPageTest::SetUp();
        m_role->ShowWindow(false);
        json_t* json = json_loads("{\"index\":7,\"state\":1,\"level\":20,\"star\":1}", 0, nullptr);
        ASSERT_NE(json, nullptr);
        CGeneral* g = new CGeneral();
        ASSERT_EQ(1, g->GeneralJsonDecode(json, m_main));
        json_decref(json);
        m_sword = new CGoods();
        ASSERT_TRUE(m_sword->json_decode(GoodsJson("general-sword", "sword_01",
                                                   {{EGP_GOODSLEVEL, 0}, {EGP_LEVELLIMIT, 15}, {EGP_PINZHI, 0},
                                                    {EGP_EQUIPPOS, 1}, {EGP_BASEATTACKADD, 40}})
                                             .c_str()));
        ASSERT_TRUE(g->MountGoods(m_sword));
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
        StrengthenPageTest::TearDown();
    }

    CMilitaryOfficerEquipmentPage* m_general = nullptr;
    CGoods* m_sword = nullptr;
};

TEST_F(GeneralStrengthenTest, SelectionQueryNamesOnlyAGeneralWearingAnItemThere)
{
    struct Case {
        uint32_t general;
        int position;
        int wantGeneral, wantPosition;
    } cases[] = {{7, 1, 7, 1}, {7, 2, 0, 0}, {8, 1, 0, 0}};
    for (const Case& c : cases) {
        m_general->m_dwOpenGeneral = c.general;
        m_general->m_nOpenSlot = c.position;
        int general = -1, position = -1;
        m_general->GetMilitaryOfficerIdAndEquipment(general, position);
        EXPECT_EQ(general, c.wantGeneral) << c.general << "/" << c.position;
        EXPECT_EQ(position, c.wantPosition) << c.general << "/" << c.position;
    }
    // Without a selected general the page finds no item and stays closed.
    m_page->Open(1, m_general);
    EXPECT_FALSE(m_page->IsVisible());
}

TEST_F(GeneralStrengthenTest, AGeneralsItemIsStrengthenedThroughTheGeneralRequest)
{
    GiveBagGoods("qianghuafuwen", 50);
    m_page->Open(1, m_general);
    Tick(16);
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_EQ(m_page->m_pItem, m_sword);
    EXPECT_EQ(m_page->m_nLevelCap, 15);
    ForgetSent();
    TapPage(185, 5000);
    EXPECT_TRUE(SentText("s_upgradeGeneralGoods")) << "the general's request";
    EXPECT_TRUE(SentText("7,1,0,0,1"));
    EXPECT_EQ(Requests(), 0) << "no request for the role's own item";
    // A ten-times run goes through the general's request as well.
    ForgetSent();
    TapPage(185, 5001);
    EXPECT_TRUE(SentText("7,1,1,1,1"));
    for (int i = 0; i < 8; ++i) Tick(100);
    EXPECT_TRUE(SentText("7,1,1,0,0")) << "a follow-up of the run";
    m_page->PlayQiangHuaEffect(-1);
    // The general page hidden: nothing is sent any more.
    m_general->ShowWindow(false);
    ForgetSent();
    m_page->TouchQiangHua();
    EXPECT_FALSE(SentText("s_upgradeGeneralGoods"));
    m_general->ShowWindow(true);
}

TEST_F(GeneralStrengthenTest, GeneralHintsAndTheBackButtonRefreshTheGeneralPage)
{
    const int up[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    const int inlay[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    const int none[9] = {};
    // The role's lists do not apply under the general-equipment page.
    m_page->SetUpEquipId(up);
    m_page->SetInlayId(inlay);
    m_page->SetWuJiangUpEquipId(none);
    m_page->SetWuJiangInlayId(inlay);
    m_page->Open(1, m_general);
    Tick(16);
    ASSERT_TRUE(m_page->IsVisible());
    m_page->m_hintAnim[0].dwCurTime = m_page->m_hintAnim[1].dwCurTime = 0;
    Tick(40);
    EXPECT_EQ(m_page->m_hintAnim[0].dwCurTime, 0u) << "the general's position 1 cannot be upgraded";
    EXPECT_GT(m_page->m_hintAnim[1].dwCurTime, 0u) << "it can take a gem";
    // Back: the general page shows the item's description again and comes to the front.
    m_general->m_strDescItem.clear();
    m_general->m_nDescPosition = 0;
    TapPage(185, 4000);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(m_general->m_strDescItem, "general-sword");
    EXPECT_EQ(m_general->m_nDescPosition, 1);
    // A position without an item leaves the description as it is.
    m_general->FreshDescinfo(2);
    EXPECT_EQ(m_general->m_nDescPosition, 1);
}

TEST_F(StrengthenPageTest, TenTimesButtonFollowsTheVipRow)
{
    struct Case {
        int vip;
        bool shown;
        bool enabled;
    } cases[] = {{1, false, false}, {2, true, false}, {4, true, true}};
    for (const Case& c : cases) {
        m_main->GetPlayerProperty().viplevel = static_cast<uint32_t>(c.vip);
        Sword(15, 0);
        EXPECT_EQ(m_page->GetControl(5001)->IsVisible(), c.shown) << c.vip;
        EXPECT_EQ(m_page->GetControl(5001)->IsEnable(), c.enabled) << c.vip;
    }
}

}  // namespace
