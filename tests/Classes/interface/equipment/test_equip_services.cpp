// The equipment pages' look-ups other pages use: the strengthen bonus and
// cost by level, cap, position and quality, a gem's inlay values, and the role
// page's description of a worn item; the shipped sample tables.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "SampleTablesOverride.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/XiangQianPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Calls the look-ups directly and compares what they write into reference arguments, so no page is
// opened and no touch is sent. Most tests run a table of cases and prefill the outputs with values
// no case expects, which tells a written zero from an untouched variable. The base SetUp has to
// run first, because the interface pages, the manager and the main player come from it. The
// expected numbers rest on the sample tables, except where a test overrides one for its own
// duration.
class EquipServicesTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        m_qh = m_pInterface->GetQianghuaPage();
    }
    CQianghuaPage* m_qh = nullptr;
};

TEST_F(EquipServicesTest, StrengthenBonusByLevel)
{
    // Levels 1 and 30 fit 0.05 and 10 per level, but level 5 expects 0.1 and 3 instead of 0.25 and
    // 50. A formula in place of the table look-up would fail there.
    struct Case {
        int level;
        float rate;
        int flat;
    } cases[] = {{0, 0.0f, 0}, {-3, 0.0f, 0}, {1, 0.05f, 10}, {5, 0.1f, 3}, {30, 1.5f, 300}};
    for (const Case& c : cases) {
        // The -1 start values make levels 0 and -3 prove that zeros are really written.
        float rate = -1.0f;
        int flat = -1;
        m_qh->GetCurPinZhiLevelAdd(rate, c.level, 4, flat);
        EXPECT_FLOAT_EQ(rate, c.rate) << c.level;
        EXPECT_EQ(flat, c.flat) << c.level;
    }
    // Without a main player both stay as they were.
    m_pManager->SetMainPlayer(nullptr);
    m_main = nullptr;
    // 7 matches neither a zero result nor the level 3 bonus, so it survives only if nothing is
    // written.
    float rate = 7.0f;
    int flat = 7;
    m_qh->GetCurPinZhiLevelAdd(rate, 3, 0, flat);
    EXPECT_FLOAT_EQ(rate, 7.0f);
    EXPECT_EQ(flat, 7);
}

TEST_F(EquipServicesTest, StrengthenCostScalesByCapPositionAndQuality)
{
    // upgradexpand row L: cmoney 100 L, cgold L above 20, odds 10000 - 300 L
    // (at least 1000), fail_upgrade L / 10, fuwen 1 + L / 5, cgoldtomoney 100;
    // consumeparam cap 20: upgrade 1.1, positions 1, qualities 1 1.2 1.5 2 3;
    // cap 30: upgrade 1.5, position 1 1.2.
    struct Case {
        // Costs are the row value times the upgrade, position and quality factors, with fractions
        // of a rune dropped. Level 25 at cap 30, position 1: money 2500 x 1.5 x 1.2 = 4500, gold
        // 25 x 1.8 = 45, runes 6 x 1.8 = 10.8, so 10. Converting adds 45 x 100 to the money,
        // giving 9000, while the gold output still reads 45. Odds come back in percent: 2500
        // becomes 25.
        const char* what;
        int level, quality, cap, pos;
        bool toMoney;
        int money, gold, odds, fail, runes;
        float rate;
        int flat;
    } cases[] = {
        {"level 3, white", 3, 0, 20, 2, false, 330, 0, 91, 0, 1, 0.15f, 30},
        {"runes 1.1 x 1 x 1 x 3 = 3.3", 10, 0, 20, 2, false, 1100, 0, 70, 1, 3, 0.5f, 100},
        {"purple", 10, 2, 20, 2, false, 1650, 0, 70, 1, 4, 0.5f, 100},
        {"level above the cap reads the cap's row", 28, 0, 20, 2, false, 2200, 0, 40, 2, 5, 1.0f, 200},
        {"cap 30, position 1, gold", 25, 0, 30, 1, false, 4500, 45, 25, 2, 10, 1.25f, 250},
        {"gold converted to money", 25, 0, 30, 1, true, 9000, 45, 25, 2, 10, 1.25f, 250},
        {"level 0: no runes in the row, still 1", 0, 0, 20, 2, false, 0, 0, 0, 0, 1, 0.0f, 0},
        {"quality outside 0-4 costs nothing", 10, 7, 20, 2, false, 0, 0, 70, 1, 1, 0.5f, 100},
        {"a cap without a parameter row", 10, 0, 25, 2, false, 0, 0, 70, 1, 1, 0.5f, 100},
    };
    for (const Case& c : cases) {
        int money = -9, gold = -9, odds = -9, fail = -9, flat = -9, nameId = -9, runes = -9;
        float rate = -9.0f;
        std::string rune = "x";
        m_qh->GetUpgradeExpend(money, gold, odds, fail, rate, c.level, c.quality, flat, c.cap, rune, nameId, runes,
                               c.pos, c.toMoney);
        EXPECT_EQ(money, c.money) << c.what;
        EXPECT_EQ(gold, c.gold) << c.what;
        EXPECT_EQ(odds, c.odds) << c.what;
        EXPECT_EQ(fail, c.fail) << c.what;
        EXPECT_EQ(runes, c.runes) << c.what;
        EXPECT_FLOAT_EQ(rate, c.rate) << c.what;
        EXPECT_EQ(flat, c.flat) << c.what;
        // Level 0 has no row, so its rune name and name id are left unchecked.
        if (c.level > 0) {
            EXPECT_EQ(rune, "qianghuafuwen") << c.what;
            EXPECT_EQ(nameId, 193900) << c.what << ": the rune's name text";
        }
    }
}

// Factors of any size (a damaged or hostile table): the costs are held within int,
// at least one rune, never an overflow.
TEST_F(EquipServicesTest, HugeCostFactorsAreHeldWithinInt)
{
    // The override has to stay in scope while the look-ups run. At level 10 the money is 1000 x
    // 100000 x 100000 x 100000 = 10^18, far above INT_MAX; blue's negative factor gives -10^18,
    // held at INT_MIN, while its runes rise to the minimum of 1.
    SampleTablesOverride tables(std::vector<std::pair<std::string, std::string>>{
        {"consumeparam.csv", "factors\nLEVEL,upgrade,mountpos_2,white,blue\n"
                             "20,100000,100000,100000,-100000\n"}});
    struct Case {
        int quality;
        int money, runes;
    } cases[] = {{0, INT_MAX, INT_MAX}, {1, INT_MIN, 1}};
    for (const Case& c : cases) {
        int money = 0, gold = 0, odds = 0, fail = 0, flat = 0, nameId = 0, runes = 0;
        float rate = 0.0f;
        std::string rune;
        m_qh->GetUpgradeExpend(money, gold, odds, fail, rate, 10, c.quality, flat, 20, rune, nameId, runes, 2, true);
        EXPECT_EQ(money, c.money) << c.quality;
        EXPECT_EQ(runes, c.runes) << c.quality;
    }
}

TEST_F(EquipServicesTest, GemValuesAddUp)
{
    CXiangQianPage* pInlay = m_pInterface->GetXiangQianPage();
    // The leading 1 shows that values are added and not assigned: the gems bring 20 to the first
    // entry, so 21 is expected where an overwrite would leave 20.
    int v[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto add = [&](const char* gem) {
        pInlay->CalculateStoneAddValueInfo(gem, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                           v[11]);
    };
    add("gem_gj_2");
    add("gem_fy_2");
    add("gem_fz_3");
    // An empty name and an unknown gem must add nothing, so the totals below come from the first
    // three gems alone.
    add("");
    add("no_such_gem");
    const std::vector<int> got(v, v + 12);
    EXPECT_EQ(got, (std::vector<int>{21, 0, 16, 0, 0, 150, 0, 0, 0, 6, 0, 0}));
}

TEST_F(EquipServicesTest, RolePageRefreshesOnlyAWornPosition)
{
    CFreshRoleAttributePage* pRole = m_pInterface->GetFreshRoleAttributePage();
    CGoods* g = new CGoods();
    ASSERT_TRUE(g->json_decode("{\"origname\":\"sword_01\",\"uuid\":\"worn\",\"propertyarray\":[{\"pid\":2,\"pvalue\":2},"
                               "{\"pid\":200,\"pvalue\":1},{\"pid\":201,\"pvalue\":1},{\"pid\":300,\"pvalue\":100}]}"));
    m_main->AddGoods(g, false);
    // AddGoods puts the sword in a bag slot. That slot is emptied before the sword is worn,
    // otherwise the player would hold the same pointer in two places.
    for (int i = 0; i < CPlayer::kBagSlots; ++i) {
        if (m_main->GetGoodsInBag(i) == g) m_main->SetGoodsInBags(i, nullptr, false);
    }
    m_main->SetGoodsInEquip(1, g);
    // Positions without a worn item, or outside 1-9, leave the shown lines alone.
    pRole->m_vDesc.assign(1, CFreshRoleAttributePage::DESC());
    pRole->m_vDesc[0].strText = "kept";
    // 2 is a valid position with nothing worn; 0, 10 and -1 lie just outside the range or below
    // it. With the sword at position 1, a refresh that ignored its argument would replace the kept
    // line.
    for (int nPos : {2, 0, 10, -1}) {
        pRole->FreshDescinfo(nPos);
        // The size is asserted, not just expected, because the next check indexes element 0.
        ASSERT_EQ(pRole->m_vDesc.size(), 1u) << nPos;
        EXPECT_EQ(pRole->m_vDesc[0].strText, "kept") << nPos;
    }
    pRole->m_vDesc.clear();
}

}  // namespace
