// The equipment upgrade page of slot 184 on its own goods and uplevel-limit
// tables: items worn by the role (seen from the role-attribute page) or by a
// general (seen from the general-equipment page), the next goods, the costs
// and materials, and the requests of the public script.

#include <memory>
#include <string>

#include <jansson.h>

#include "SampleTablesOverride.h"
#include "../items/ShopPageTest.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/equipment/EquipUpgradePage.h"
#include "interface/generals/MilitaryOfficerEquipmentPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "scene/CGeneral.h"

namespace {

// up_a (level 30) becomes up_b; up_c's next goods has quality 7, up_e's -2;
// up_g has no next goods.
const char kGoods[] =
    "goods\n"
    "ORIGNAME,index,nameid,imagesetid,iconid,goodstype,pinzhi,levellimit,randomproperty,nextlevgoods\n"
    "up_a,9101,40101,3,12,1,1,30,EGP_BASEATTACKADD:1000:40@EGP_BASEHP:1000:200,up_b\n"
    "up_b,9102,40101,3,12,1,2,50,EGP_BASEATTACKADD:1000:80@EGP_BASEDEFENSEADD:1000:30@EGP_BASE_RAGE:1000:99,\n"
    "up_c,9103,40101,3,12,1,1,30,,up_d\n"
    "up_d,9104,40101,3,12,1,7,30,,\n"
    "up_e,9105,40101,3,12,1,1,30,,up_f\n"
    "up_f,9106,40101,3,12,1,-2,30,,\n"
    "up_g,9107,40101,3,12,1,1,30,,\n"
    "iron,9201,40104,5,1,9,1,,,\n"
    "wood,9202,40104,5,1,9,1,,,\n"
    "stone,9203,40104,5,1,9,1,,,\n";
// up_a: 20 gold, iron x3, then a gap that ends the list; up_c: money 500, one stone.
const char kLimit[] =
    "uplevel limit\n"
    "KEY,gold,money,materialname1,materialnum1,materialname2,materialnum2,materialname3,materialnum3\n"
    "up_a,20,0,iron,3,wood,0,stone,5\n"
    "up_c,0,500,stone,1,,0,,0\n"
    "up_e,0,0,,0,,0,,0\n";

class UpgradePageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_tables = std::make_unique<SampleTablesOverride>(
            std::vector<std::pair<std::string, std::string>>{{"goods.csv", kGoods}, {"equipuplevellimit.csv", kLimit}});
        m_page = m_pInterface->GetEquipUpgradePage();
        m_page->Close();
        m_role = m_pInterface->GetFreshRoleAttributePage();
        m_role->ShowWindow(true);
        m_buy = m_pInterface->GetGoldSupplementaryMaterialshPage();
        m_buy->Close();
        m_buy->ReadTables();
        m_main->SaveVarInt("UPGRADE_OPEN", 1);
        m_main->SetLevel(40);
        tagPlayerProperty& prop = m_main->GetPlayerProperty();
        prop.viplevel = 0;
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
    // The goods worn at position 1; the page opened on it from the role page.
    CGoods* Wear(const char* orig)
    {
        m_page->Close();
        CGoods* g = Goods("worn-" + std::to_string(++m_nItems), orig, {{EGP_EQUIPPOS, 1}, {EGP_PINZHI, 1}}, 1);
        m_page->Open(1, m_role);
        return g;
    }
    int Upgrades()
    {
        int n = 0;
        for (const std::string& c : Sent()) n += c.find("s_equipuplevellimit") != std::string::npos;
        return n;
    }

    std::unique_ptr<SampleTablesOverride> m_tables;
    int m_nItems = 0;
    CEquipUpgradePage* m_page = nullptr;
    CFreshRoleAttributePage* m_role = nullptr;
    CGoldSupplementaryMaterialshPage* m_buy = nullptr;
};

TEST_F(UpgradePageTest, OpensOnlyFromAVisibleParentWithAnItem)
{
    Wear("up_a");
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_EQ(m_page->m_strNextGoods, "up_b");
    m_page->Close();
    // The role page hidden: no item is found there.
    m_role->ShowWindow(false);
    m_page->Open(1, m_role);
    EXPECT_FALSE(m_page->IsVisible());
    m_role->ShowWindow(true);
    const struct {
        const char* what;
        int open;
        int position;
        bool parent;
    } cases[] = {{"feature not open", 0, 1, true}, {"nothing worn there", 1, 2, true}, {"no parent", 1, 1, false}};
    for (const auto& c : cases) {
        m_main->SaveVarInt("UPGRADE_OPEN", c.open);
        m_page->Open(c.position, c.parent ? m_role : nullptr);
        EXPECT_FALSE(m_page->IsVisible()) << c.what;
    }
}

TEST_F(UpgradePageTest, NextQualityIsHeldInsideZeroToFour)
{
    const struct {
        const char* worn;
        int quality;
        uint32_t color;
    } cases[] = {{"up_a", 2, 0xFF0066FF}, {"up_c", 4, 0xFFFFC600}, {"up_e", 0, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        Wear(c.worn);
        ASSERT_TRUE(m_page->IsVisible()) << c.worn;
        EXPECT_EQ(m_page->m_nNextQuality, c.quality) << c.worn;
        EXPECT_EQ(CEquipUpgradePage::NextQualityColor(m_page->m_nNextQuality), c.color) << c.worn;
    }
}

TEST_F(UpgradePageTest, MaterialsStopAtTheFirstZeroCountAndTheCostPicksItsCurrency)
{
    Wear("up_a");
    EXPECT_EQ(m_page->m_material.strName[0], "iron");
    EXPECT_EQ(m_page->m_material.nNum[0], 3);
    for (int i = 1; i < CEquipUpgradePage::kMaterials; ++i) {
        EXPECT_TRUE(m_page->m_material.strName[i].empty()) << i << ": stone x5 after the gap is not loaded";
    }
    const struct {
        const char* worn;
        int gold, money;
        unsigned int icon;
    } cases[] = {{"up_a", 20, 0, 29}, {"up_c", 0, 500, 30}};
    for (const auto& c : cases) {
        Wear(c.worn);
        EXPECT_EQ(m_page->m_material.nGold, c.gold) << c.worn;
        EXPECT_EQ(m_page->m_material.nMoney, c.money) << c.worn;
        EXPECT_EQ(CEquipUpgradePage::CostIcon(m_page->m_material.nGold), c.icon) << c.worn;
    }
    // Rage is no defence: up_b's defence stays 30.
    Wear("up_a");
    EXPECT_EQ(m_page->m_present.nAttack, 40);
    EXPECT_EQ(m_page->m_present.nHp, 200);
    EXPECT_EQ(m_page->m_next.nAttack, 80);
    EXPECT_EQ(m_page->m_next.nDefence, 30);
}

TEST_F(UpgradePageTest, UpgradeChecksLevelCurrencyAndMaterials)
{
    GiveBagGoods("iron", 3);
    const struct {
        const char* what;
        int level;
        int gold;
        int notice;
        int requests;
    } cases[] = {{"role level below up_b's 50", 40, 1000, 40427, 0},
                 {"gold short of 20", 60, 19, 40267, 0},
                 {"all there", 60, 1000, 0, 1}};
    for (const auto& c : cases) {
        m_main->SetLevel(c.level);
        m_main->GetPlayerProperty().gold = c.gold;
        Wear("up_a");
        ForgetPrompts();
        ForgetSent();
        TapPage(184, 5000);
        if (c.notice) {
            EXPECT_TRUE(Prompted(c.notice)) << c.what;
        }
        EXPECT_EQ(Upgrades(), c.requests) << c.what;
        EXPECT_TRUE(m_page->IsVisible()) << c.what;
    }
    // Materials short at VIP 2 ("canviplevel" of PLA_EQ_UPGRADE): the buy page instead.
    m_main->GetPlayerProperty().viplevel = 2;
    Wear("up_c");
    ForgetSent();
    TapPage(184, 5000);
    EXPECT_TRUE(m_buy->IsVisible());
    EXPECT_EQ(Upgrades(), 0);
    m_buy->Close();
    // Without a next goods nothing is asked and the player is told why.
    Wear("up_g");
    ASSERT_TRUE(m_page->IsVisible());
    ForgetPrompts();
    ForgetSent();
    TapPage(184, 5000);
    EXPECT_EQ(Upgrades(), 0);
    EXPECT_FALSE(Prompted(40427));
    EXPECT_TRUE(Prompted(30402));
}

TEST_F(UpgradePageTest, TheScriptsRefreshFollowsTheSwappedItem)
{
    CGoods* old = Wear("up_a");
    ASSERT_TRUE(m_page->IsVisible());
    // The server swapped the worn item for the next goods.
    m_main->SetGoodsInEquip(1, nullptr);
    m_main->DelGoodsInBags(old);
    Goods("worn-next", "up_b", {{EGP_EQUIPPOS, 1}}, 1);
    ASSERT_EQ(0, m_player->ExecuteString("PlayGoodsLimitUpEffect() SetEquipUpGradeSeqAnimPlay(true)"));
    EXPECT_TRUE(m_page->IsVisible());
    EXPECT_STREQ(m_page->m_pItem->GetUUID(), "worn-next");
    EXPECT_TRUE(m_page->m_strNextGoods.empty());
    EXPECT_EQ(m_page->m_present.nAttack, 80);
    EXPECT_TRUE(m_page->m_bSeqAnimPlay);
    // Nothing worn any more: the refresh closes the page.
    m_main->SetGoodsInEquip(1, nullptr);
    ASSERT_EQ(0, m_player->ExecuteString("PlayGoodsLimitUpEffect()"));
    EXPECT_FALSE(m_page->IsVisible());
}

// The server removes the worn item while the page shows it: the game deletes the
// item, and the page neither reads it again nor stays open over nothing.
TEST_F(UpgradePageTest, AnItemRemovedWhileShownClosesThePage)
{
    CGoods* worn = Wear("up_a");
    ASSERT_TRUE(m_page->IsVisible());
    Tick(16);
    m_main->DelGoodsInBags(worn);
    Tick(16);
    Tick(16);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(m_page->m_pItem, nullptr);
}

// General 7 wears up_a at position 1 on the general-equipment page.
class GeneralUpgradeTest : public UpgradePageTest {
protected:
    void SetUp() override
    {
        UpgradePageTest::SetUp();
        m_role->ShowWindow(false);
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
        DropGenerals();
        UpgradePageTest::TearDown();
    }
    void DropGenerals()
    {
        for (auto& entry : m_main->GetGeneral()) delete entry.second;
        m_main->GetGeneral().clear();
    }
    // General 7 at that level, the only one, wearing up_a.
    void General(int level)
    {
        DropGenerals();
        const std::string text = "{\"index\":7,\"state\":1,\"level\":" + std::to_string(level) + ",\"star\":1}";
        json_t* json = json_loads(text.c_str(), 0, nullptr);
        ASSERT_NE(json, nullptr);
        CGeneral* g = new CGeneral();
        ASSERT_EQ(1, g->GeneralJsonDecode(json, m_main));
        json_decref(json);
        CGoods* item = new CGoods();
        ASSERT_TRUE(item->json_decode(GoodsJson("general-up", "up_a", {{EGP_EQUIPPOS, 1}}).c_str()));
        ASSERT_TRUE(g->MountGoods(item));
        ASSERT_EQ(1, m_main->AddGeneral(g));
    }
    CMilitaryOfficerEquipmentPage* m_general = nullptr;
};

TEST_F(GeneralUpgradeTest, TheGeneralsLevelDecides)
{
    GiveBagGoods("iron", 3);
    m_main->SetLevel(90);
    General(20);
    m_page->Open(1, m_general);
    ASSERT_TRUE(m_page->IsVisible());
    EXPECT_EQ(m_general->GetMilitaryOfficerLevel(), 20);
    ForgetPrompts();
    ForgetSent();
    TapPage(184, 5000);
    EXPECT_TRUE(Prompted(40427)) << "general level 20 is below 50, the role's 90 does not count";
    EXPECT_FALSE(SentText("s_generalequiplevelup"));
    m_page->Close();
    General(50);
    m_page->Open(1, m_general);
    TapPage(184, 5000);
    EXPECT_TRUE(SentText("s_generalequiplevelup"));
    EXPECT_EQ(Upgrades(), 0);
    // The back button hands the position back to the general page.
    m_general->m_strDescItem.clear();
    TapPage(184, 4000);
    EXPECT_FALSE(m_page->IsVisible());
    EXPECT_EQ(m_general->m_strDescItem, "general-up");
}

}  // namespace
