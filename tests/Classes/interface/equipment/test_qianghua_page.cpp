// The strengthen page of slot 48 on its own small cost tables: the cap, the
// rune steps and their shortfall boxes, the ten-step run driven by the public
// script's run-step call, and the VIP gate of the ten-step button. Taps go
// through the UI manager, the clock is pinned.

#include <memory>
#include <string>

#include "SampleTablesOverride.h"
#include "../items/ShopPageTest.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/equipment/QiangHuaMsgBoxPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "vxTime.h"

namespace {

// Runes per step: 5 at level 3, 2 at 19, 3 at 20, 5 above 20, 1 otherwise.
std::string UpgradeTable()
{
    std::string t =
        "upgrade\n"
        "LEVEL,propery,basepropery,cmoney,cgold,odds,fail_upgrade,fuwenoriname,fuwen,cgoldtomoney\n";
    for (int level = 1; level <= 45; ++level) {
        const int runes = level == 3 ? 5 : level == 19 ? 2 : level == 20 ? 3 : level > 20 ? 5 : 1;
        t += std::to_string(level) + ",100,1,100,0,5000,0,qianghuafuwen," + std::to_string(runes) + ",100\n";
    }
    return t;
}
const char kParam[] =
    "param\n"
    "LEVEL,upgrade,mountpos_1,white,blue,purple,orange,red\n"
    "20,1,1,1,1,1,1,1\n"
    "21,1,1,1,1,1,1,1\n"
    "45,1,1,1,1,1,1,1\n";
// Ten steps from VIP 4; the button shows from VIP 2.
const char kVip[] = "vip functions\nID,vip_level,show_vip_lev\n13,4,2\n";
const char kBuy[] = "simple buy\nKEY,num,price,goodsname\nqianghuafuwen,1,7,qianghuafuwen\n";
const int kPrice = 7;

class QianghuaPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        m_tables = std::make_unique<SampleTablesOverride>(std::vector<std::pair<std::string, std::string>>{
            {"upgradexpand.csv", UpgradeTable()}, {"consumeparam.csv", kParam}, {"vipfunction.csv", kVip},
            {"simplebuy.csv", kBuy}});
        m_page = m_pInterface->GetQianghuaPage();
        m_page->Close();
        m_buy = m_pInterface->GetQiangHuaMsgBoxPage();
        m_buy->Close();
        tagPlayerProperty& prop = m_main->GetPlayerProperty();
        prop.viplevel = 4;
        prop.gold = 1000;
        prop.money = 100000;
    }
    void TearDown() override
    {
        m_page->Close();
        m_buy->Close();
        m_tables.reset();
        ShopPageTest::TearDown();
    }
    // A bag sword of that level limit and strengthen level; the page opened on it.
    CGoods* Sword(int limit, int level, const std::string& uuid = "")
    {
        m_page->Close();
        const std::string id = uuid.empty() ? "qh-sword-" + std::to_string(++m_nSwords) : uuid;
        CGoods* g = Goods(id, "sword_01",
                          {{EGP_GOODSLEVEL, level}, {EGP_LEVELLIMIT, limit}, {EGP_PINZHI, 0}, {EGP_EQUIPPOS, 1},
                           {EGP_BASEATTACKADD, 40}});
        m_page->Open(g->GetUUID());
        Tick(16);
        return g;
    }
    void Runes(int n)
    {
        for (int have = m_main->GetGoodsAmountInBags("qianghuafuwen"); have < n; ++have) {
            GiveBagGoods("qianghuafuwen", 1);
        }
    }
    int Requests(const char* args = "")
    {
        int n = 0;
        for (const std::string& c : Sent()) {
            if (c.find("s_upgradegoods") != std::string::npos && c.find(args) != std::string::npos) ++n;
        }
        return n;
    }
    bool Enabled(unsigned int id) { return m_page->GetControl(id)->IsEnable(); }
    // The public script's answer to a run step.
    void RunStepAnswer() { ASSERT_EQ(0, m_player->ExecuteString("OnQiangHuaRunStep('1')")); }

    std::unique_ptr<SampleTablesOverride> m_tables;
    int m_nSwords = 0;
    CQianghuaPage* m_page = nullptr;
    CQiangHuaMsgBoxPage* m_buy = nullptr;
};

TEST_F(QianghuaPageTest, CapIsTheLevelLimitButAtLeastTwenty)
{
    const struct {
        int limit;
        int cap;
    } cases[] = {{12, 20}, {20, 20}, {21, 21}, {45, 45}, {0, 20}};
    for (const auto& c : cases) {
        Sword(c.limit, 0);
        ASSERT_TRUE(m_page->IsVisible()) << c.limit;
        EXPECT_EQ(m_page->m_nLevelCap, c.cap) << c.limit;
    }
    // No goods of that id: nothing opens.
    m_page->Close();
    m_page->Open("qh-nobody");
    EXPECT_FALSE(m_page->IsVisible());
}

TEST_F(QianghuaPageTest, AtTheCapEveryStepIsRefused)
{
    Runes(20);
    for (const auto& c : {std::pair<int, int>{12, 20}, {45, 45}}) {
        Sword(c.first, c.second);
        ForgetPrompts();
        ForgetSent();
        TapPage(48, 3000);
        EXPECT_TRUE(Prompted(30418)) << c.first;
        ForgetPrompts();
        TapPage(48, 3001);
        EXPECT_TRUE(Prompted(30418)) << c.first;
        EXPECT_EQ(Requests(), 0) << c.first;
        EXPECT_EQ(m_page->m_nNextRunes, 0) << "the next runes read 0 at the cap";
        EXPECT_TRUE(m_page->m_after.empty()) << "no lines after a next step";
    }
}

TEST_F(QianghuaPageTest, OneRuneStepSendsOrOffersTheMissingRunes)
{
    // Level 2 -> 3 takes five runes; three are held.
    Runes(3);
    Sword(20, 2);
    ASSERT_EQ(m_page->m_nRuneCount, 5);
    ForgetSent();
    TapPage(48, 3000);
    EXPECT_TRUE(m_buy->IsVisible()) << "gold pays: the buy box";
    EXPECT_EQ(m_buy->GetNum(), 2) << "it offers the two missing runes";
    EXPECT_EQ(m_buy->m_pReturnPage, m_page);
    EXPECT_EQ(Requests(), 0);
    m_buy->Close();
    // Gold cannot pay five runes: the box names five runes and their price.
    m_main->GetPlayerProperty().gold = 5 * kPrice - 1;
    TapPage(48, 3000);
    EXPECT_FALSE(m_buy->IsVisible());
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Formatted(40161, 5, 5 * kPrice));
    m_box->Close();
    // Enough runes: one rune request.
    Runes(5);
    TapPage(48, 3000);
    EXPECT_EQ(Requests(",0,0,1"), 1);
    EXPECT_EQ(Requests(), 1);
}

TEST_F(QianghuaPageTest, TenStepsCountTenStepsOfRunesEvenNearTheCap)
{
    // Cap 20, level 17: steps to 18, 19, 20 take 1 + 2 + 3; seven more at the cap take 3 each.
    const int total = 1 + 2 + 3 + 7 * 3;
    Runes(4);
    Sword(12, 17);
    ForgetSent();
    TapPage(48, 3001);
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_EQ(m_box->m_strText, Formatted(40153, total - 4, (total - 4) * kPrice));
    EXPECT_EQ(Requests(), 0);
    m_box->Close();
    // The whole total held: the run starts without a question.
    Runes(total);
    TapPage(48, 3001);
    EXPECT_FALSE(m_box->IsVisible());
    EXPECT_EQ(Requests(",1,1,1"), 1);
}

TEST_F(QianghuaPageTest, ARunSendsTenRequestsEachAfterTheScriptsRunStep)
{
    Runes(100);
    Sword(45, 5);
    ForgetSent();
    const uint32_t opened = vx::time::GetCurTime();
    TapPage(48, 3001);
    ASSERT_EQ(Requests(",1,1,1"), 1);
    Tick(16);
    for (unsigned int id : {3000u, 3001u, 3002u, 3003u}) {
        EXPECT_FALSE(Enabled(id)) << id << " during the run";
    }
    // Close is inert until 3,000 ms after the opening.
    TapPage(48, 10000);
    EXPECT_TRUE(m_page->IsVisible());
    EXPECT_EQ(Requests(",1,0,1"), 0) << "nothing without the script's call";
    for (int i = 1; i <= 9; ++i) {
        RunStepAnswer();
        EXPECT_EQ(Requests(",1,0,1"), i);
    }
    EXPECT_EQ(m_page->m_nRunLeft, 0);
    RunStepAnswer();
    EXPECT_EQ(Requests(), 10) << "ten requests in all";
    Tick(16);
    EXPECT_TRUE(Enabled(3000));
    EXPECT_TRUE(Enabled(3001));
    // A new run; after 3,000 ms the close button closes the page.
    TapPage(48, 3001);
    ASSERT_EQ(m_page->m_nRunLeft, 9);
    TapPage(48, 10000);
    EXPECT_TRUE(m_page->IsVisible());
    Tick(static_cast<int>(opened + 3001 - vx::time::GetCurTime()));
    TapPage(48, 10000);
    EXPECT_FALSE(m_page->IsVisible());
    // The run's goods gone: the next answer ends the run without a request.
    Sword(45, 5, "qh-run-gone");
    TapPage(48, 3001);
    ASSERT_EQ(m_page->m_nRunLeft, 9);
    m_main->DelGoodsInBags(m_main->GetGoodsByID("qh-run-gone"));
    ForgetSent();
    RunStepAnswer();
    EXPECT_EQ(Requests(), 0);
    EXPECT_EQ(m_page->m_nRunLeft, 0);
}

TEST_F(QianghuaPageTest, ARunEndsWhenRunesRunShort)
{
    // Level 2: ten steps take 5 + 9 x 1 runes, all in one stack.
    Goods("qh-rune-stack", "qianghuafuwen", {{2, 1}, {101, 14}});
    Sword(20, 2);
    TapPage(48, 3001);
    ASSERT_EQ(m_page->m_nRunLeft, 9);
    // The runes spent elsewhere: the next answer ends the run with a toast.
    m_main->DelGoodsInBags(m_main->GetGoodsByID("qh-rune-stack"));
    ForgetSent();
    RunStepAnswer();
    EXPECT_EQ(Requests(), 0);
    EXPECT_EQ(m_page->m_nRunLeft, 0);
    RunStepAnswer();
    EXPECT_EQ(Requests(), 0);
}

TEST_F(QianghuaPageTest, TenStepButtonFollowsTheVipRow)
{
    Runes(100);
    const struct {
        int vip;
        bool shown;
        bool box;
        int requests;
    } cases[] = {{1, false, false, 0}, {2, true, true, 0}, {3, true, true, 0}, {4, true, false, 1}};
    for (const auto& c : cases) {
        m_main->GetPlayerProperty().viplevel = c.vip;
        Sword(45, 5);
        m_box->Close();
        ForgetSent();
        EXPECT_EQ(Shown(m_page, 3001), c.shown) << c.vip;
        EXPECT_FALSE(Shown(m_page, 3002)) << "gold steps stay hidden";
        EXPECT_FALSE(Shown(m_page, 3003));
        m_page->TouchFuWenQiangHua10Time();
        EXPECT_EQ(m_box->IsVisible(), c.box) << c.vip;
        if (c.box) {
            EXPECT_EQ(m_box->m_strText, Formatted(180497, 4));
        }
        EXPECT_EQ(Requests(",1,1,1"), c.requests) << c.vip;
    }
}

TEST_F(QianghuaPageTest, AnOverlongGoodsIdIsNeverSent)
{
    Runes(10);
    const struct {
        size_t length;
        int requests;
    } cases[] = {{63, 1}, {64, 0}, {80, 0}};
    for (const auto& c : cases) {
        Sword(20, 0, std::string(c.length, 'u'));
        ASSERT_TRUE(m_page->IsVisible()) << c.length;
        ForgetSent();
        TapPage(48, 3000);
        EXPECT_EQ(Requests(), c.requests) << c.length;
        m_main->DelGoodsInBags(m_main->GetGoodsByID(std::string(c.length, 'u').c_str()));
    }
}

}  // namespace
