// veilclient headless at 960 x 640 plays input scripts against devserver's
// sample world. starup.input: the bag sword's goods popup leads to the star-up
// page, one step goes to the server as "s_equipupstar", and the server's
// result (a client call) reaches the page as a notice and the success effect.
// inherit.input: wearing a better helmet over the +5 worn one offers the
// inheritance page, whose blinking preview is saved; the inheritance is asked
// for and the helmet worn; the old helmet's star-up page then runs a ten-step
// series of answered steps. starup-short.input: a second star step short of
// stones offers the purchase box.
// In process against devserver: the worn sword's strengthen page buys its
// missing materials and is strengthened; devserver's goods answers (1/11,
// 1/15) and its result call reach the bag, the item and the page.
// equip-pages.input: the bag's workshop sword is strengthened in a ten-step
// run (each step after devserver's run-step call) and a gem inlaid into its
// second hole.
// enhance.input: from the role sheet, a worn sword's strengthen page buys its
// missing gems, looks one up and strengthens the sword; the town's activity
// bar then opens the score shop and the black market, which is refreshed and
// an offer bought.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GalleryCheck.h"
#include "ClientRun.h"
#include "DevServerProcess.h"
#include "SampleTablesOverride.h"
#include "TempDir.h"
#include "VeilPaths.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "interface/equipment/Gemcombiningpage.h"
#include "interface/equipment/InlayPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"

namespace {

TEST(integration_enhance, the_popup_opens_the_star_up_page_and_a_step_is_answered)
{
    DevServerProcess server({"--world", "--var", "function_upstar=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("staruprun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/starup.input";
    const std::string shot = dir.file("starup.png");
    const std::string args = devRunArgs(server.httpPort(), scriptPath, shot);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("notify s_equipupstar u-sword-2").size(), 1u) << server.log();

    // The server's result reached the page: its notice ("+1", white) stands
    // in the notice box 1101 (40-460 x 140-230), which is otherwise the page's
    // dark backdrop (no channel above 230).
    const Png frame = readPng(shot);
    ASSERT_TRUE(frame.ok);
    ASSERT_EQ(frame.width, 960u);
    const int white = countPixels(frame, 40, 140, 460, 230, [](const Rgb& p) { return p.r >= 245 && p.g >= 245 && p.b >= 245; });
    EXPECT_GT(white, 5);
    // The step took five of the eleven star stones and 2,500 of the money
    // and raised the star: of the ten pips in row 4001 from x 500, 34 apart,
    // sampled near each pip's lower-left corner, the first is lit and the
    // others are unlit (icon 200, grey).
    EXPECT_EQ(server.grep("star-up u-sword-2 to star 1 (5 xingshi_1, 2500 money)").size(), 1u) << server.log();
    for (int i = 0; i < 10; ++i) {
        const Rgb p = pixelAt(frame, 500 + 34 * i + 4, 522);
        if (i == 0) {
            EXPECT_GT(colourDiff(p, Rgb{0x50, 0x50, 0x50}), 40) << "pip 0: " << p.r << "," << p.g << "," << p.b;
        } else {
            EXPECT_LT(colourDiff(p, Rgb{0x50, 0x50, 0x50}), 40) << "pip " << i << ": " << p.r << "," << p.g << "," << p.b;
        }
    }
}

// starup-short.input: after one step the six stones left are short of the
// next step's seven, so the second tap opens the purchase box and asks the
// server nothing; its 购买并升星 buys the missing stone, and the step follows.
TEST(integration_enhance, a_step_short_of_stones_offers_the_purchase_box)
{
    DevServerProcess server({"--world", "--var", "function_upstar=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("starupshortrun");
    const std::string scriptPath = std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/starup-short.input";
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), scriptPath, dir.file("last.png")));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;
    EXPECT_EQ(server.grep("star-up u-sword-2 to star 1 (5 xingshi_1, 2500 money)").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("s_simplebuymore paid 20 gold").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("notify s_equipupstar u-sword-2").size(), 2u) << "bought, then the step\n" << server.log();
    EXPECT_EQ(server.grep("star-up u-sword-2 to star 2").size(), 1u) << server.log();
}

TEST(integration_enhance, inheritance_then_a_ten_step_star_up)
{
    DevServerProcess server({"--world", "--new-helmet", "--vip", "6", "--var", "function_inherit=1", "--var",
                             "function_upstar=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("inheritrun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/inherit.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // The inheritance of the worn +5 helmet into the new one, the 70-byte
    // wear and the wear script call, then ten answered ten-step requests: the
    // first with 1, the rest with 0.
    const std::vector<std::string> lines = server.lines();
    auto firstLine = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    const int inherit = firstLine("notify s_inherit u-helm-1,u-helm-2");
    const int wear = firstLine("wear u-helm-2 (70 bytes)");
    const int script = firstLine("page request s_takeupequip u-helm-2");
    const int star = firstLine("notify s_upstar10 u-helm-1,1");
    EXPECT_GE(inherit, 0) << server.log();
    EXPECT_LT(inherit, wear);
    EXPECT_LT(wear, script);
    EXPECT_LT(script, star);
    EXPECT_TRUE(server.recorded("wear", WireHead(17) + WireField("u-helm-2", 64))) << server.log();
    EXPECT_EQ(server.grep("notify s_upstar10 u-helm-1,1").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("notify s_upstar10 u-helm-1,0").size(), 9u) << server.log();
    EXPECT_EQ(server.grep("notify s_upstar10").size(), 10u) << server.log();

    // The saved inheritance page: the right column's blinking gains (green
    // "+7" and "+23" beside defence 40 and life 200, 590-660 x 325-375) and
    // its ten star pips (white stars on grey, 600-910 x 127-157).
    const Png page = readPng(dir.file("inherit.png"));
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.width, 960u);
    const int green = countPixels(page, 590, 325, 660, 375, [](const Rgb& p) { return p.g > p.r + 40 && p.g > p.b + 20; });
    EXPECT_GT(green, 20);
    const int white = countPixels(page, 600, 127, 910, 157, [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    const int grey = countPixels(page, 600, 127, 910, 157, [](const Rgb& p) {
        return std::abs(p.r - 0x50) + std::abs(p.g - 0x50) + std::abs(p.b - 0x50) < 40;
    });
    EXPECT_GT(white, 100);
    EXPECT_GT(grey, 2000);
}

// The sample strengthen table with two materials for the worn +5 sword's next
// level; the role carries 20 runes, so both are short.
const char kUpgradeWithMaterials[] =
    "upgrade\n"
    "LEVEL,propery,basepropery,cmoney,cgold,odds,fail_upgrade,fuwenoriname,fuwen,cgoldtomoney,goodsname1,goodsnum1,"
    "goodsname2,goodsnum2\n"
    "5,12500,250,2500,0,2500,2,qianghuafuwen,6,100,qianghuafuwen,30,gem_gj_1,1\n"
    "6,13000,260,2600,0,2200,2,qianghuafuwen,6,100,qianghuafuwen,30,gem_gj_1,1\n"
    "7,13500,270,2700,0,1900,2,qianghuafuwen,6,100,qianghuafuwen,30,gem_gj_1,1\n";

class integration_enhance_answers : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
        m_tables = std::make_unique<SampleTablesOverride>(
            std::vector<std::pair<std::string, std::string>>{{"upgradexpand.csv", kUpgradeWithMaterials}});
    }
    void TearDown() override
    {
        m_pInterface->GetStrengthenEquipPage()->Close();
        m_pInterface->GetGoldSupplementaryMaterialshPage()->Close();
        m_pInterface->GetFreshRoleAttributePage()->ShowWindow(false);
        m_tables.reset();
        WorldScenario::TearDown();
    }

    std::unique_ptr<SampleTablesOverride> m_tables;
};

TEST_F(integration_enhance_answers, materials_bought_then_the_worn_sword_strengthened)
{
    DevServerProcess server({"--world", "--gold", "5000"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    self->SaveVarInt("STRENGTHENING_OPEN", 1);
    ASSERT_EQ(self->GetGold(), 5000u);
    self->GetPlayerProperty().money = 100000;
    CGoods* sword = self->GetGoodsByPosInEquip(1);
    ASSERT_NE(sword, nullptr);
    ASSERT_STREQ(sword->GetUUID(), "u-sword-1");
    ASSERT_EQ(sword->getEGP(EGP_GOODSLEVEL), 5u);
    sword->setEGP(EGP_LEVELLIMIT, 30);  // cap 39
    CGoldSupplementaryMaterialshPage* buy = m_pInterface->GetGoldSupplementaryMaterialshPage();
    buy->ReadTables();
    CFreshRoleAttributePage* role = m_pInterface->GetFreshRoleAttributePage();
    role->ShowWindow(true);
    CStrengthenEquipPage* page = m_pInterface->GetStrengthenEquipPage();
    page->Open(1, role);
    ASSERT_TRUE(page->IsVisible());
    Frame();
    {
        // The material rows read as the gallery checks them: the counts short
        // of the need (dark red) on their frame.
        GalleryCheck check;
        testing::internal::CaptureStdout();
        check.Start(page, 185, m_writable.file("strengthen.png"));
        for (int i = 0; i < 10 && check.IsBusy(); ++i) {
            Frame();
            EXPECT_TRUE(check.AfterFrame());
        }
        EXPECT_FALSE(check.IsBusy());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("gallery 185 "), std::string::npos) << out;
        EXPECT_EQ(out.find("\"0\" has contrast"), std::string::npos) << out;
    }

    // Once, both materials short: the buy page instead of a request.
    TapPage(185, 5000);
    ASSERT_TRUE(buy->IsVisible());
    EXPECT_TRUE(server.grep("s_upgradegoods").empty()) << server.log();
    // devserver charges the page's total and gives every listed count (in
    // pieces: batches times the batch), and the purse and the bag show it.
    const int64_t gold = self->GetGold();
    const int total = buy->m_nTotalGold;
    ASSERT_GT(total, 0);
    std::map<std::string, int> want;
    for (const auto& g : buy->m_vecGoods) {
        const int num = buy->m_mapGoodsBatch[g.name].num;
        want[g.name] = self->GetGoodsAmountInBags(g.name.c_str()) + g.count * (num > 1 ? num : 1);
    }
    ASSERT_EQ(want.size(), 2u);
    TapPage(206, 1002);
    EXPECT_FALSE(buy->IsVisible());
    const auto held = [&] {
        std::map<std::string, int> got;
        for (const auto& w : want) got[w.first] = self->GetGoodsAmountInBags(w.first.c_str());
        return got;
    };
    ASSERT_TRUE(FramesUntil([&] { return held() == want && static_cast<int64_t>(self->GetGold()) == gold - total; }))
        << self->GetGold() << " gold of " << gold << " less " << total << "\n" << server.log();
    EXPECT_GE(want["qianghuafuwen"], 30);
    EXPECT_GE(want["gem_gj_1"], 1);
    EXPECT_EQ(server.grep("notify s_simplebuymore").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("s_simplebuymore paid " + std::to_string(total) + " gold").size(), 1u) << server.log();

    // Once again: the request, the level raised by the 1/15 update and the
    // result call refreshing the page and starting its animation.
    page->m_bSeqAnimPlay = false;
    page->m_resultAnim.dwCurTime = 0;
    TapPage(185, 5000);
    ASSERT_TRUE(FramesUntil([&] { return sword->getEGP(EGP_GOODSLEVEL) == 6u; })) << server.log();
    EXPECT_EQ(server.grep("notify s_upgradegoods u-sword-1,0,0,1").size(), 1u) << server.log();
    EXPECT_TRUE(page->m_bSeqAnimPlay || page->m_resultAnim.dwCurTime > 0) << "the result animation started";
    EXPECT_EQ(page->m_current.nValues[0], sword->GetCurBaseProperty(EGP_BASEATTACKADD)) << "the page re-read the item";
    EXPECT_TRUE(page->IsVisible());
}

// A strengthen step costs the level's money ("cmoney" of its row) besides its
// materials: devserver charges it and the client shows what is left.
// Bulk purchases as devserver answers them, one after another from one purse
// (100 gold): what the simple-buy table sells is charged count times price and
// given (batches in pieces); a goods it does not sell is not given; a purchase
// the gold does not cover changes nothing and says so (notice 10506).
TEST_F(integration_enhance_answers, bulk_purchases_are_charged_their_price_or_refused)
{
    DevServerProcess server({"--world", "--gold", "100"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    ASSERT_EQ(self->GetGold(), 100u);
    const auto told = [&] {
        const std::string want = vx::language::GetStringByID(10506);
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (!want.empty() && p.strText.find(want) != std::string::npos) return true;
        }
        return false;
    };
    struct Case {
        const char* text;
        uint32_t goldAfter;
        std::map<std::string, int> gained;
        bool refused;
    } cases[] = {
        {"saodangjuan:3@gem_gj_1:2", 30, {{"saodangjuan", 3}, {"gem_gj_1", 20}}, false},  // 3 x 10 + 2 x 20
        {"potion_hp:2@saodangjuan:1", 20, {{"potion_hp", 0}, {"saodangjuan", 1}}, false},  // no potions sold
        {"qianghuafuwen:1", 20, {{"qianghuafuwen", 0}}, true},                            // 40 of 20
    };
    size_t asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::map<std::string, int> want;
        for (const auto& g : c.gained) want[g.first] = self->GetGoodsAmountInBags(g.first.c_str()) + g.second;
        const auto held = [&] {
            std::map<std::string, int> got;
            for (const auto& w : want) got[w.first] = self->GetGoodsAmountInBags(w.first.c_str());
            return got;
        };
        EXPECT_FALSE(told());
        self->BuyGoodsMore(c.text, 0);
        ++asked;
        ASSERT_TRUE(FramesUntil([&] { return server.grep("notify s_simplebuymore").size() == asked; })) << server.log();
        if (c.refused) ASSERT_TRUE(FramesUntil(told)) << "notice 10506\n" << server.log();
        ASSERT_TRUE(FramesUntil([&] { return held() == want && self->GetGold() == c.goldAfter; }))
            << self->GetGold() << " gold\n" << server.log();
        EXPECT_EQ(server.grep("s_simplebuymore refused").size(), c.refused ? 1u : 0u) << server.log();
    }
}

TEST_F(integration_enhance_answers, a_strengthen_step_charges_its_price)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    CGoods* sword = self->GetGoodsByPosInEquip(1);
    ASSERT_NE(sword, nullptr);
    ASSERT_EQ(sword->getEGP(EGP_GOODSLEVEL), 5u);
    const uint32_t money = self->GetMoney();
    const uint32_t gold = self->GetGold();
    ASSERT_GE(money, 600u);
    self->UpgradeGoods(sword->GetUUID(), 0, 0, 1);
    ASSERT_TRUE(FramesUntil([&] { return sword->getEGP(EGP_GOODSLEVEL) == 6u; })) << server.log();
    // Level 6: 600 money, no gold, no materials.
    EXPECT_EQ(self->GetMoney(), money - 600u) << server.log();
    EXPECT_EQ(self->GetGold(), gold);
}

TEST_F(integration_enhance_answers, gems_go_into_and_out_of_a_socket_and_combine)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    CGoods* sword = self->GetGoodsByPosInEquip(1);
    ASSERT_NE(sword, nullptr);
    // One batch of ten attack gems bought as one new stack (1/11).
    self->BuyGoodsMore("gem_gj_1:1", 0);
    ASSERT_TRUE(FramesUntil([&] { return self->GetGoodsAmountInBags("gem_gj_1") == 10; })) << server.log();
    std::string gem;
    for (int i = 0; i < CPlayer::kBagSlots && gem.empty(); ++i) {
        if (const CGoods* g = self->GetGoodsInBag(i); g && std::string(g->GetOrigName()) == "gem_gj_1") gem = g->GetUUID();
    }
    ASSERT_FALSE(gem.empty());

    // Into socket 3 (the sword carries gems in 1 and 2): the socket holds the
    // gem's goods index, the stack is one less.
    CInlayPage* inlay = m_pInterface->GetInlayPage();
    inlay->m_bSeqAnimPlay = false;
    self->InlayGem("u-sword-1", gem.c_str(), 3);
    ASSERT_TRUE(FramesUntil([&] { return sword->getEGP(EGP_HOLE_GEM_3) == 3501u; })) << server.log();
    EXPECT_EQ(self->GetGoodsAmountInBags("gem_gj_1"), 9);
    EXPECT_TRUE(FramesUntil([&] { return inlay->m_bSeqAnimPlay; }, 20)) << "the result call";
    // Out again into the bag.
    self->RemoveGem("u-sword-1", 3, self->GetOneEmptyPosInBag());
    ASSERT_TRUE(FramesUntil([&] { return sword->getEGP(EGP_HOLE_GEM_3) == 0u; })) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return self->GetGoodsAmountInBags("gem_gj_1") == 10; })) << server.log();
    // A socket out of range and an unknown item are refused with a notice only.
    self->InlayGem("u-sword-1", gem.c_str(), 7);
    self->InlayGem("no-such-item", gem.c_str(), 1);
    ASSERT_TRUE(FramesUntil([&] { return server.grep("s_inlaygem refused").size() == 2u; })) << server.log();

    // Four, four and two level-1 gems become one of level 2 each; the page gets result 1.
    CGemcombiningpage* combine = m_pInterface->GetGemcombiningpage();
    int made = 0;
    for (int n : {4, 4, 2}) {
        combine->m_nGemResult = 0;
        self->CompundGem("gem_gj_1", "gem_gj_2", n, 5, 0);
        ++made;
        ASSERT_TRUE(FramesUntil([&] { return self->GetGoodsAmountInBags("gem_gj_2") == made; })) << server.log();
        EXPECT_TRUE(FramesUntil([&] { return combine->m_nGemResult == 1; }, 20));
    }
    EXPECT_EQ(self->GetGoodsAmountInBags("gem_gj_1"), 0) << "the emptied stack deleted (1/12)";
    // Short of gems: refused, result -1.
    self->CompundGem("gem_gj_1", "gem_gj_2", 2, 5, 0);
    EXPECT_TRUE(FramesUntil([&] { return combine->m_nGemResult == -1; })) << server.log();
}

TEST_F(integration_enhance_answers, refused_strengthen_steps_end_the_run_and_an_upgrade_swaps_the_item)
{
    m_tables.reset();  // the sample cost rows: the workshop sword's steps need runes only
    DevServerProcess server({"--world", "--workshop-bag", "--refuse-upgrade"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    self->GetPlayerProperty().viplevel = 6;
    CGoods* sword = self->GetGoodsByID("u-work-1");
    ASSERT_NE(sword, nullptr) << "the workshop bag";
    ASSERT_EQ(sword->getEGP(EGP_GOODSLEVEL), 1u);

    // A ten-step run whose first step the server refuses: no run-step call, so
    // no second request, and the level stays.
    CQianghuaPage* page = m_pInterface->GetQianghuaPage();
    page->Open("u-work-1");
    ASSERT_TRUE(page->IsVisible());
    Frame();
    page->TouchFuWenQiangHua10Time();
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("s_upgradegoods u-work-1 refused").empty(); })) << server.log();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(server.grep("notify s_upgradegoods").size(), 1u) << server.log();
    EXPECT_EQ(sword->getEGP(EGP_GOODSLEVEL), 1u);
    page->Close();

    // The upgrade request: the same item id now holds the next goods.
    self->UplevelGoods("u-work-1");
    ASSERT_TRUE(FramesUntil([&] {
        const CGoods* g = self->GetGoodsByID("u-work-1");
        return g && std::string(g->GetOrigName()) == "work_blade";
    })) << server.log();
    EXPECT_EQ(server.grep("notify s_equipuplevellimit u-work-1").size(), 1u) << server.log();
    EXPECT_EQ(self->GetGoodsByID("u-work-1")->getEGP(EGP_LEVELLIMIT), 45u) << "the next goods' level limit";
}

// A gem's icon over the box: a red face (red well above green and blue, in
// any shade the sign's soft edges leave) over at least the given share of the
// box, and its light sign (the caption glyph), a part of which stands in the
// box's middle half.
void ExpectGemIcon(const Png& frame, int left, int bottom, int right, int top, double redShare, const std::string& what)
{
    const int area = (right - left) * (top - bottom);
    const auto red = [](const Rgb& p) { return p.r > p.g + 40 && p.r > p.b + 40; };
    const auto light = [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    const int w = right - left, h = top - bottom;
    EXPECT_GE(countPixels(frame, left, bottom, right, top, red), static_cast<int>(redShare * area))
        << what << ": the red face";
    const int sign = countPixels(frame, left, bottom, right, top, light);
    EXPECT_GE(sign, area / 25) << what << ": the sign";
    EXPECT_GE(5 * countPixels(frame, left + w / 4, bottom + h / 4, right - w / 4, top - h / 4, light), sign)
        << what << ": the sign in the middle";
}

TEST(integration_enhance, strengthen_buy_look_up_and_the_point_shops)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("enhancerun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run =
        runClient(devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/enhance.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // The attack gems were bought once, looked up, and the sword strengthened once.
    EXPECT_EQ(server.grep("notify s_simplebuymore").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("notify s_upgradegoods u-worn-9").size(), 1u) << server.log();

    // The strengthen page after the purchase (strengthenequippage.xml): the
    // sword's slate icon with its sign in 2007 (shrunk by 15: 470-530 x
    // 455-515); the two
    // material rows, each with the gem's red icon with its light sign (620-670 x 185-235 and
    // 55 lower) and its count in green now that both suffice (2018, 795-890);
    // the inlay hint the bag's attack gem raises for the free socket, at tab
    // 4003's left + 15, top + 20 (915-956 x 270-290), none at tab 4001.
    const Png strengthen = readPng(dir.file("strengthen.png"));
    ASSERT_TRUE(strengthen.ok);
    ASSERT_EQ(strengthen.width, 960u);
    const auto slate = [](const Rgb& p) {
        return std::abs(p.r - 0x5a) < 12 && std::abs(p.g - 0x6a) < 12 && std::abs(p.b - 0x7a) < 12;
    };
    const auto green = [](const Rgb& p) { return p.g > p.r + 50 && p.g > p.b + 50; };
    // The hint pulses between a blue square and an orange ring (sequence 43,
    // 300 ms each); the frames the purchase takes set which one is shown.
    const auto mark = [](const Rgb& p) {
        const bool blue = p.b > p.r + 20 && p.r < 100;
        const bool orange = p.r > 200 && p.g > 100 && p.g < 180 && p.b < 60;
        return blue || orange;
    };
    EXPECT_GT(countPixels(strengthen, 472, 457, 528, 513, slate), 2000) << "the item";
    for (int row = 0; row < 2; ++row) {
        const int bottom = 185 - 55 * row;
        ExpectGemIcon(strengthen, 622, bottom + 2, 668, bottom + 48, 0.58, "material row " + std::to_string(row));
        EXPECT_GT(countPixels(strengthen, 795, bottom, 890, bottom + 50, green), 20) << "material row " << row;
    }
    EXPECT_GT(countPixels(strengthen, 915, 268, 956, 290, mark), 50) << "the inlay hint";
    EXPECT_EQ(countPixels(strengthen, 915, 468, 956, 490, mark), 0) << "no upgrade hint";

    // The look-up panel for the first material: the gem's red icon under its
    // sign (185-265 x 455-535), the dark captions of the where-to-get rows 0
    // ("Mall", 575-765 x 455-495) and 2 (255-295).
    const auto dark = [](const Rgb& p) { return p.r < 100 && p.g < 100 && p.b < 100; };
    const Png lookup = readPng(dir.file("lookup.png"));
    ASSERT_TRUE(lookup.ok);
    ExpectGemIcon(lookup, 190, 460, 260, 530, 0.65, "look-up");
    EXPECT_GT(countPixels(lookup, 575, 455, 765, 495, dark), 30);
    EXPECT_GT(countPixels(lookup, 575, 255, 765, 295, dark), 30);

    // Both shop requests, the paid refresh (20 gold: no refresh yet today) and
    // the purchase of the renewed first offer, in that order.
    const std::vector<std::string> lines = server.lines();
    auto firstLine = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    const int score = firstLine("notify s_requestscoreshoppinginfo 1,0,1");
    const int black = firstLine("notify s_requestblackshoppinginfo 1,0,0");
    const int refresh = firstLine("black market refreshed for 20 gold");
    const int buy = firstLine("notify s_buyblackgood 41,0,0");
    EXPECT_GE(score, 0) << server.log();
    EXPECT_LT(score, black);
    EXPECT_LT(black, refresh);
    EXPECT_LT(refresh, buy);
    EXPECT_EQ(server.grep("notify s_buyblackgood").size(), 1u) << server.log();
    EXPECT_TRUE(server.grep("purchase").empty()) << "nothing refused: " << server.log();

    // Buy buttons (cell i: template 1008 or 1009 at x 100 or 490, y 400 or
    // 405 less 125 a row; the button 235-355 units right of the cell's left
    // edge, 17.5-66.5 above its lower edge): blue while they sell, grey when
    // disabled.
    const auto blue = [](const Rgb& p) { return p.b > p.r + 60 && p.b > 150; };
    const auto grey = [](const Rgb& p) {
        return std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12 && p.r > 110 && p.r < 200;
    };
    const auto button = [](const Png& f, int cell, int top, auto test) {
        const int x = (cell % 2 == 0 ? 100 : 490) + 240, y = top - 125 * (cell / 2) + 22;
        return countPixels(f, x, y, x + 110, y + 40, test);
    };
    // The score shop: six offers, the third sold out (devserver's offer 13).
    const Png scoreShop = readPng(dir.file("score-shop.png"));
    ASSERT_TRUE(scoreShop.ok);
    ASSERT_EQ(scoreShop.width, 960u);
    for (int cell = 0; cell < 6; ++cell) {
        if (cell == 2) {
            EXPECT_GT(button(scoreShop, cell, 400, grey), 2000) << "sold out";
        } else {
            EXPECT_GT(button(scoreShop, cell, 400, blue), 2000) << "cell " << cell;
        }
    }
    // The black market after the refresh: eight offers, so the scrollbar
    // (885-901 x 130-530) shows its thumb at the top; the first offer, just
    // bought, has a disabled button and the second still sells.
    const Png blackMarket = readPng(dir.file("black-market.png"));
    ASSERT_TRUE(blackMarket.ok);
    EXPECT_GT(button(blackMarket, 0, 405, grey), 2000) << "bought";
    EXPECT_GT(button(blackMarket, 1, 405, blue), 2000);
    EXPECT_GT(countPixels(blackMarket, 887, 330, 899, 520, blue), 1000) << "the scrollbar's thumb at the top";
    EXPECT_LT(countPixels(blackMarket, 887, 140, 899, 220, blue), 100);
}

TEST(integration_enhance, equip_pages_strengthen_ten_times_and_inlay)
{
    DevServerProcess server({"--world", "--workshop-bag", "--vip", "6", "--var", "function_qianghua=1", "--var",
                             "function_inlay=1"});
    ASSERT_TRUE(server.ok());
    TempDir dir("equippagesrun");
    const std::string shot = dir.file("last.png");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const RunResult run = runClient(
        devRunArgs(server.httpPort(), std::string(VEIL_SOURCE_DIR) + "/tests/fixtures/equip-pages.input", shot));
    ASSERT_EQ(run.exitCode, 0) << run.out << server.log();
    EXPECT_NE(run.out.find("input script done"), std::string::npos) << run.out;

    // Ten strengthen requests, the first opening the run; one inlay into hole 2
    // of the stone picked in the middle of the list (gem_fy_5, u-wgem-3).
    EXPECT_EQ(server.grep("notify s_upgradegoods").size(), 10u) << server.log();
    EXPECT_EQ(server.grep("notify s_upgradegoods u-work-1,1,1,1").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("notify s_upgradegoods u-work-1,1,0,1").size(), 9u) << server.log();
    EXPECT_EQ(server.grep("notify s_inlaygem").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("notify s_inlaygem u-work-1,u-wgem-3,2").size(), 1u) << server.log();

    // The strengthen page (qianghuapage.xml): the sword's icon in 1103
    // (65-145 x 430-510), the two line boxes 1200 (40-460 x 240-380) and
    // 2200 (480-900 x 380-535) with their lines, and the rune button 3000
    // (560-690 x 30-80).
    const Png page = readPng(dir.file("strengthen.png"));
    ASSERT_TRUE(page.ok);
    ASSERT_EQ(page.width, 960u);
    const Rgb bg = pixelAt(page, 30, 30);
    const auto differs = [&bg](const Rgb& p) { return colourDiff(p, bg) > 40; };
    EXPECT_GT(countPixels(page, 70, 435, 140, 505, differs), 2000) << "the item icon";
    EXPECT_GT(countPixels(page, 45, 245, 455, 375, differs), 2000) << "the left box";
    EXPECT_GT(countPixels(page, 485, 385, 895, 530, differs), 2000) << "the right box";
    EXPECT_GT(countPixels(page, 565, 35, 685, 75, differs), 1500) << "the rune button";
}

}  // namespace
