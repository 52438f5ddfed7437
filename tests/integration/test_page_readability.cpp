// The page gallery's readability checks over pages that no server message
// fills, so that the gallery can only open them empty: each is filled the way
// its callers fill it, drawn headless and checked as the gallery checks a page.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CombatTestSupport.h"
#include "GalleryCheckLines.h"
#include "GameTestSupport.h"
#include "game/PageFunctions.h"
#include "interface/activities/LiBaoOpenPage.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/equipment/StrengthenEquipPage.h"
#include "interface/equipment/XiangQianPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryPage1.h"
#include "interface/generals/MercenaryPage2.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/NameBarPage.h"
#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "interface/items/ShopPageTest.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "scene/OfflinePlayer.h"
#include "scene/SceneConfigMgr.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

class integration_page_readability : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LoadSampleDataOnce();
        m_pManager->initAllGoodsSimpInfo();  // as loading the world builds it: the goods icons
    }
};

TEST_F(integration_page_readability, gift_bag_opening_page_with_its_goods)
{
    CLiBaoOpenPage* page = m_pInterface->GetLiBaoOpenPage();
    // Seven goods (a row of five and a centred two), every quality, one special,
    // counts of one and two digits.
    const struct {
        const char* name;
        int nameId, quality, count;
        bool special;
    } goods[] = {
        {"sword_01", 40101, 0, 1, true},   {"potion_hp", 40103, 1, 5, false}, {"sword_01", 40101, 2, 12, false},
        {"potion_hp", 40103, 3, 3, false}, {"sword_01", 40101, 4, 1, false},  {"potion_hp", 40103, 5, 99, false},
        {"sword_01", 40101, 1, 2, false},
    };
    for (const auto& g : goods) page->AddGoods(g.name, g.nameId, g.quality, g.count, g.special);
    page->BeginPopup();
    // All have appeared (100 ms apart) and rested with their names shown.
    for (int i = 0; i < 8; ++i) Tick(101);
    Tick(2500);
    ASSERT_TRUE(page->IsVisible());
    const std::string out = GalleryCheckLines(page, 140, m_writable.file("page.png"), [&] { Tick(16); });
    EXPECT_NE(out.find("gallery 140 "), std::string::npos) << out;
    EXPECT_EQ(out.find("finding "), std::string::npos) << out;
    page->Close();
}

TEST_F(integration_page_readability, zone_list_title_reads_on_its_backdrop)
{
    // The zone list as the landing page's zone button opens it, checked where
    // the player meets it: its title (the Part's orange) reads on the page's backdrop.
    vx::ui::Dialog* landing = m_pInterface->GetPage(129);
    vx::ui::Dialog* zones = m_pInterface->GetPage(16);
    ASSERT_TRUE(landing && zones);
    landing->ShowWindow(true);
    zones->Open();
    Tick(16);
    ASSERT_TRUE(zones->IsVisible());
    const std::string out =
        GalleryCheckLines(zones, 16, m_writable.file("zones.png"), [&] { Tick(16); }, landing, true);
    EXPECT_NE(out.find("gallery 16 "), std::string::npos) << out;
    EXPECT_EQ(out.find("finding "), std::string::npos) << out;
    zones->Close();
    landing->ShowWindow(false);
}

// The fight top bar over a fight: the player's numbers fit their bars and read
// on the fills, the escape button shows its caption on its plate.
class integration_fight_bar_readability : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        vx::language::Init("EngineConfig");
        ReadSceneConfig();
        m_scene->SetID(2001);
        m_pManager->m_eGameState = E_FIGHTLOOP;
    }
};

TEST_F(integration_fight_bar_readability, numbers_fit_and_read_and_the_escape_is_signed)
{
    // Four-digit and one-digit values, a full bar and a nearly empty one.
    const struct {
        const char* name;
        int hp, maxHp, mp, maxMp;
    } cases[] = {
        {"full four-digit bars", 1100, 1100, 200, 200},
        {"nearly empty bars", 9, 1100, 1, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stats(m_main, {{"PLAYER_HP", c.maxHp}, {"PLAYER_MP", c.maxMp}});
        m_main->SetMaxMP(c.maxMp);
        m_main->SetHP(c.hp);
        m_main->SetMP(c.mp);
        m_pInterface->ShowFightLoopPage(false);
        vx::ui::Manager::GetInstance()->EndPopup();
        CNameBarPage* bar = m_pInterface->GetNameBarPage();
        ASSERT_TRUE(bar->IsVisible());
        // The drain of a fall has run out.
        for (int i = 0; i < 12; ++i) Tick(40);
        const std::string out = GalleryCheckLines(bar, 15, m_writable.file("namebar.png"), [&] { Tick(16); });
        EXPECT_NE(out.find("gallery 15 "), std::string::npos) << out;
        EXPECT_EQ(out.find("finding "), std::string::npos) << out;
    }
}

// Page states a player reaches by taps on pages the gallery opens in another
// state: a gem list, a draw panel turned to its back, the chat's channel
// chooser over the messages, a full page of union members, the star list, the
// hire-out history and its empty slots. The items pages' role (level 30, the shipped tables, a bag)
// fills them.
class integration_page_readability_states : public ShopPageTest {};

TEST_F(integration_page_readability_states, pages_in_the_states_their_taps_reach)
{
    const struct {
        const char* name;
        int slot;
        std::function<vx::ui::Dialog*()> show;
    } cases[] = {
        {"the inlay page's gem list with a picked row", 49,
         [&]() -> vx::ui::Dialog* {
             CXiangQianPage* page = m_pInterface->GetXiangQianPage();
             for (int i = 0; i < 3; ++i) {
                 Goods("pr-gem-" + std::to_string(i), "gem_gj_1",
                       {{EGP_GOODSTYPE, 5}, {EGP_GEM_LEVEL, 1}, {EGP_CURRENTACCOUNT, 1}, {EGP_DISPLAYNAME, 40104}});
             }
             CGoods* item = Goods("pr-sword", "sword_01",
                                  {{EGP_GOODSTYPE, 2}, {EGP_HOLE_NUM, 2}, {EGP_GOODSLEVEL, 0}, {EGP_HOLE_WEAPEAN, 0}});
             page->Open(item->GetUUID());
             Tick(16);
             TapPage(49, 2000);
             EXPECT_EQ(page->m_stones.size(), 3u);
             const RECTF area = hud::Rect(page, 3001);
             const float top = area.top + static_cast<float>(page->m_nListOffset);
             TapAt(RECTF{area.left, area.right, top, top + CXiangQianPage::kRowHeight});
             EXPECT_FALSE(page->m_strStoneID.empty()) << "a picked row";
             return page;
         }},
        {"the lucky draw's money panel turned to its back", 139,
         [&]() -> vx::ui::Dialog* {
             m_main->SaveVarInt("function_choujiang", 1);
             CLuckyDrawPage* page = m_pInterface->GetLuckyDrawPage();
             OpenLuckyDrawPage(true);
             Tick(16);
             page->OnTouchBt(3000);
             EXPECT_TRUE(FramesUntil([&] { Tick(16); return page->m_nPanelState[0] == 3; }, 100));
             return page;
         }},
        {"the chat room's channel chooser open over private lines", 31,
         [&]() -> vx::ui::Dialog* {
             CChatRoomPage* page = m_pInterface->GetChatRoomPage();
             page->ClearMsg();
             page->Open();
             page->TurnToPriChatPage();
             for (int i = 0; i < 12; ++i) {
                 std::string name = "Briar", to = "Aster", body = "a word for you alone";
                 page->decodechatcontent(&name[0], &to[0], 2, &body[0], static_cast<int>(body.size()), 5, false);
             }
             Tick(16);
             TapPage(31, 4000);
             EXPECT_TRUE(Shown(page, 4001)) << "the chooser's options";
             return page;
         }},
        {"the own union's member tab, a whole page of members", 93,
         [&]() -> vx::ui::Dialog* {
             CMyGameUnionInfoPage* page = m_pInterface->GetMyGameUnionInfoPage();
             CMyGameUnionInfoPage::tagMyGameUnionInfo info;
             info.strName = "Oakshield";
             info.dwLevel = 3;
             info.dwMemberNum = 8;
             page->SetMyUnionInfo(info);
             const char* const names[] = {"Ash", "Bram", "Cira", "Dara", "Edda", "Fenn", "Gale", "Hale"};
             for (uint32_t i = 0; i < 8; ++i) {
                 CMyGameUnionInfoPage::tagUnionMemberInfo m;
                 m.dwRoleID = 7001 + i;
                 m.strName = names[i];
                 m.nPower = 1000 + 100 * static_cast<int>(i);
                 m.nLevel = 20 + static_cast<int>(i);
                 m.nPositionType = 1 + static_cast<int>(i % 5);
                 page->SetUnionMemberInfo(m);
             }
             page->SortMemberList();
             TapPage(93, 4001);
             EXPECT_EQ(1, page->GetTab()) << "the member tab";
             return page;
         }},
        {"the star list before its stars arrive: rules and cool-down buttons, close", 68,
         [&]() -> vx::ui::Dialog* {
             CMercenaryPage2* page = m_pInterface->GetMercenaryPage2();
             page->Open(CMercenaryPage2::OPENPAGETYPE_STAR);
             EXPECT_TRUE(Shown(page, 2005)) << "the rules button";
             EXPECT_TRUE(Shown(page, 2006)) << "the cool-down button";
             return page;
         }},
        {"the hire-out history: names and gains of both kinds, a page and a row", 67,
         [&]() -> vx::ui::Dialog* {
             CMercenaryPage1* page = m_pInterface->GetMercenaryPage1();
             page->Open();
             CMercenaryPage1::PLAYERDATA data;
             data.editFlag = 1;
             data.starFlag = 1;
             data.count = 3;
             data.price = 500;
             data.used = 1;
             data.limit = 5;
             page->Data(data);
             // Two hired players, the second one fallen, as devserver hires them.
             for (int slot = 0; slot < 2; ++slot) {
                 COfflinePlayer* hired = new COfflinePlayer();
                 hired->SetID(7701u + static_cast<uint32_t>(slot));
                 hired->GetPlayerProperty().occ = 1;
                 hired->SetName(slot == 0 ? "Corin" : "Dara");
                 hired->SetLevel(15);
                 page->DataRead(slot, slot == 0 ? 500 : 0, 30, 20, 1, 3600, hired);
             }
             std::vector<CMercenaryPage1::HIRERECORD> records;
             for (uint32_t i = 0; i < 9; ++i) {
                 records.push_back({"Hirer" + std::to_string(i + 1), 100 + 10 * i, static_cast<uint8_t>(i % 2)});
             }
             page->ReadHireRecord(records);
             EXPECT_TRUE(page->recordView);
             return page;
         }},
        {"the hire-out page before any hire: both slots' hire prompts on their plates", 67,
         [&]() -> vx::ui::Dialog* {
             CMercenaryPage1* page = m_pInterface->GetMercenaryPage1();
             page->Open();
             CMercenaryPage1::PLAYERDATA data;
             data.editFlag = 1;
             data.price = 500;
             data.limit = 5;
             page->Data(data);
             EXPECT_EQ(page->m_slot[1].state, 0u);
             EXPECT_TRUE(Shown(page, 3008)) << "the second slot's prompt (level 30)";
             return page;
         }},
    };
    for (const auto& c : cases) {
        vx::ui::Dialog* page = c.show();
        // Standing still: nothing slides any more.
        for (int i = 0; i < 40; ++i) Tick(16);
        ASSERT_TRUE(page->IsVisible()) << c.name;
        const std::string out = GalleryCheckLines(page, c.slot, m_writable.file("page.png"), [&] { Tick(16); });
        EXPECT_NE(out.find("gallery " + std::to_string(c.slot) + " "), std::string::npos) << c.name << "\n" << out;
        EXPECT_EQ(out.find("finding "), std::string::npos) << c.name << "\n" << out;
        page->Close();
    }
}

// The buy-missing-materials page as the strengthen page's strengthen button
// opens it for a worn sword of level 0 (the shipped row asks two attack gems
// and one star stone), over the strengthen page: both lacking, then the gems
// alone.
TEST_F(integration_page_readability_states, missing_materials_as_the_strengthen_button_opens_them)
{
    CGoldSupplementaryMaterialshPage* buy = m_pInterface->GetGoldSupplementaryMaterialshPage();
    buy->ReadTables();  // the page table of the test program is built before the sample tables are read
    CFreshRoleAttributePage* role = m_pInterface->GetFreshRoleAttributePage();
    role->ShowWindow(true);
    m_main->SaveVarInt("STRENGTHENING_OPEN", 1);
    tagPlayerProperty& prop = m_main->GetPlayerProperty();
    prop.viplevel = 4;
    prop.gold = 1000;
    prop.money = 100000;
    Goods("pr-worn-sword", "sword_01",
          {{EGP_GOODSLEVEL, 0}, {EGP_LEVELLIMIT, 15}, {EGP_PINZHI, 0}, {EGP_EQUIPPOS, 1}, {EGP_BASEATTACKADD, 40}},
          1);
    GiveBagGoods("qianghuafuwen", 5);
    CStrengthenEquipPage* strengthen = m_pInterface->GetStrengthenEquipPage();
    const struct {
        const char* name;
        int starStones;  // given before the case
        const char* purchase;
    } cases[] = {
        {"two lacking materials", 0, "gem_gj_1:1@xingshi_1:1"},
        {"the attack gems lacking", 6, "gem_gj_1:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.starStones > 0) GiveBagGoods("xingshi_1", c.starStones);
        strengthen->Open(1, role);
        Tick(16);
        TapPage(185, 5000);
        ASSERT_TRUE(buy->IsVisible());
        EXPECT_EQ(buy->PurchaseText(), c.purchase);
        for (int i = 0; i < 10; ++i) Tick(16);
        const std::string out =
            GalleryCheckLines(buy, 206, m_writable.file("page.png"), [&] { Tick(16); }, strengthen, true);
        EXPECT_NE(out.find("gallery 206 "), std::string::npos) << out;
        EXPECT_EQ(out.find("finding "), std::string::npos) << out;
        buy->Close();
        EXPECT_TRUE(strengthen->IsVisible()) << "closing brings the strengthen page back";
        strengthen->Close();
    }
    role->ShowWindow(false);
}

}  // namespace
