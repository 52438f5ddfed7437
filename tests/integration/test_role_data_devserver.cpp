// The role data against devserver's sample world with the fake clock: the
// console shows the role the client decoded, a drop at the player's feet is
// picked up with the server asked (1/71), the title in use is taken off
// through the relay to the player himself (1/50 carrying 1/143), the title
// and union syncs reach the players around, and devserver's role updates
// change the money, a role variable, the bag, the pets and the generals; a
// bag cell of goods that are no equipment opens its popup with its texts;
// a sale takes the goods from the bag and credits their price.

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "ConsoleCapture.h"
#include "DevServerProcess.h"
#include "PageTap.h"
#include "WorldScenario.h"
#include "WireBytes.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/activities/SignInRewardPage.h"
#include "interface/growth/AchievementPage.h"
#include "interface/growth/PlayersinfoPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/GoodDesc2Page.h"
#include "interface/items/QuickChangeEquip.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "scene/Spirit.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"

namespace {

using integration_role_data = WorldScenario;

}  // namespace

TEST_F(integration_role_data, decoded_role_pick_up_titles_and_updates)
{
    DevServerProcess server({"--world", "--role-updates"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; })) << server.log();
    CNewCreateRolePage* rolePage = m_pInterface->GetNewCreateRolePage();
    ASSERT_EQ(rolePage->GetRoleInfo().size(), 1u);

    // Enter game: the role data arrives and the console shows the decoded role.
    ASSERT_EQ(SendEnterGame(), 1);
    bool bEntered = false;
    const std::string console = CaptureConsole([&] {
        bEntered = FramesUntil([&] { return m_pManager->GetGameState() == E_WAITINGENTERSCENE; });
    });
    ASSERT_TRUE(bEntered) << server.log();
    EXPECT_NE(console.find("role Aster level 12 vip 1 free bag slots 25"), std::string::npos) << console;
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; })) << server.log();
    CScene* town = m_pManager->GetCurrentScene();
    ASSERT_NE(town, nullptr);
    ASSERT_EQ(town->GetSceneID(), 1000);

    // devserver's role updates once the town is loaded.
    ASSERT_TRUE(FramesUntil([&] { return me->GetGoodsByID("u-gold-1") != nullptr; })) << server.log();
    EXPECT_EQ(me->GetMoney(), 15500u);
    EXPECT_EQ(me->GetVarInt("VIT_POINT"), 45);
    EXPECT_EQ(me->GetGoodsPosInBags("u-gold-1"), 6) << "the runes lie in cell 20";
    EXPECT_EQ(me->GetFreePosCountInBags(), 24);

    // The pet records: pet 31 grown in place, pet 33 added.
    ASSERT_TRUE(FramesUntil([&] { return me->GetSpiritList().size() == 3; })) << server.log();
    const CSpirit* grown = me->GetSpiritList()[0];
    EXPECT_EQ(grown->GetID(), 31u);
    EXPECT_EQ(grown->GetLevel(), 4);
    EXPECT_EQ(grown->GetStar(), 2);
    EXPECT_EQ(grown->GetLevelExp(), 35u);
    const CSpirit* added = me->GetSpiritList()[2];
    EXPECT_EQ(added->GetID(), 33u);
    EXPECT_EQ(added->GetCruiseID(), 7);
    EXPECT_EQ(added->GetNextCruiseTime(), 1800000000u);
    // The general update: general 2 raised in place, general 3 new; general 1 untouched.
    ASSERT_TRUE(FramesUntil([&] { return me->GetGeneralByID(3) != nullptr; })) << server.log();
    const CGeneral* rook = me->GetGeneralByID(2);
    ASSERT_NE(rook, nullptr);
    EXPECT_EQ(rook->GetLevel(), 7);
    EXPECT_EQ(rook->GetExp(), 15);
    EXPECT_EQ(rook->GetSkills().at(1003), 2);
    EXPECT_NE(rook->GetEquipe(2), nullptr) << "equipment absent from the update stays";
    EXPECT_EQ(me->GetGeneralByID(3)->GetColor(), 3);
    EXPECT_EQ(me->GetGeneralByID(1)->GetLevel(), 10);
    EXPECT_EQ(me->GetGenerals().size(), 5u) << "1, 2, 4 and 5 of the role data and 3";

    // A drop at the player's feet: picked once more than a second has passed.
    CGoods* drop = CGoods::CreateGoods("potion_hp");
    ASSERT_NE(drop, nullptr);
    drop->SetPosXY(me->GetPosX() + 0.2f, me->GetPosY());
    drop->SetID(town->AssignID());
    drop->UpdateAddTime();
    town->AddObject(drop);
    Tick(400);
    EXPECT_FALSE(drop->IsPicked());
    ASSERT_TRUE(FramesUntil([&] { return drop->IsPicked(); }, 200)) << server.log();
    const std::string uuid = WireField("potion_hp", 64);
    // devserver logs the pick-up before its record line: wait for the record.
    EXPECT_TRUE(FramesUntil([&] {
        return server.recorded("pick-up", WireHead(71) + std::string(64, '\0') + uuid + WireU32(0));
    })) << server.log();

    // The title in use taken off: relayed to the player himself.
    me->DelTitle("Wanderer");
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("scene title-off", 10); })) << server.log();
    EXPECT_TRUE(server.recorded("title-off", WireHead(143) + WireField("Wanderer", 128) + WireU32(1) + WireU32(0)))
        << server.log();

    // The shown titles and the union to the players around.
    EXPECT_EQ(me->syscTitle(), 1);
    EXPECT_EQ(me->syscUnion(), 1);
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("scene union-sync", 10); })) << server.log();
    EXPECT_TRUE(server.recorded("title-sync", WireHead(145) + WireU32(7001) + WireU32(0))) << server.log();
    EXPECT_EQ(server.grep("scene union-sync").size(), 1u);
}

// --new-helmet: a better helmet arrives in the bag once in town and the
// quick-change prompt offers it; its OK wears it (1/17, answered with 1/14 and
// 1/13: the worn helmet goes to the new one's bag slot) and the popup's
// take-off (1/18, answered with 1/13 and 1/14) puts it back in the bag.
TEST_F(integration_role_data, new_helmet_offered_worn_and_taken_off)
{
    SetString(185028, "30");  // the sample's level cap of the offers
    DevServerProcess server({"--world", "--new-helmet"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->GetGoodsPosInEquip("u-helm-1"), 3);

    CQuickChangeEquip* quick = m_pInterface->GetQuickChangeEquip();
    ASSERT_TRUE(FramesUntil([&] { return me->GetGoodsByID("u-helm-2") != nullptr; })) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return quick->IsVisible(); })) << server.log();
    EXPECT_EQ(quick->m_strCurUUID, "u-helm-2");
    const int slot = me->GetGoodsPosInBags("u-helm-2");
    ASSERT_GE(slot, 0);

    quick->TouchOkBt();
    // The answer comes as two messages (1/14, then 1/13), and devserver's log may trail them by a frame.
    ASSERT_TRUE(FramesUntil([&] {
        return me->GetGoodsPosInEquip("u-helm-2") == 3 && me->GetGoodsPosInBags("u-helm-1") == slot;
    })) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("wear", WireHead(17) + WireField("u-helm-2", 64)); }, 200))
        << server.log();
    EXPECT_FALSE(quick->IsVisible());

    CGoodDesc2Page* popup = m_pInterface->GetGoodDesc2Page();
    popup->ShowGoodDesc("u-helm-2", CGoodDesc2Page::GOODDESC_EQUIP);
    popup->TakeDownEquip();
    ASSERT_TRUE(FramesUntil([&] {
        return me->GetGoodsPosInEquip("u-helm-2") == -1 && me->GetGoodsPosInBags("u-helm-2") >= 0;
    })) << server.log();
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("take off", WireHead(18) + WireField("u-helm-2", 64)); }, 200))
        << server.log();
    EXPECT_EQ(me->GetGoodsPosInEquip("u-helm-1"), -1);
}

// An achievement reward claimed on the achievement page is answered with the
// achievement's update (1/141), which marks the entry taken; a player
// information request (1/101, purpose 0) is answered with a found player that
// the other player's sheet shows.
TEST_F(integration_role_data, achievement_claim_and_player_information_are_answered)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    ASSERT_EQ(me->GetAchState(31), 2);

    CAchievementPage* page = m_pInterface->GetAchievementPage();
    page->Open(false, 2, 0, -1, nullptr);
    ASSERT_TRUE(page->IsVisible());
    const CAchievementPage::ACHIMENTINFORMATION* first = page->ChapterEntry(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->nID, 31) << "claimable entries lead, by id";
    ASSERT_EQ(first->byRewardTaken, 0);
    const RECTF button = page->RewardRect(0);
    PressAt((button.left + button.right) / 2.0f, (button.top + button.bottom) / 2.0f);
    Tick(16);
    ReleaseAt((button.left + button.right) / 2.0f, (button.top + button.bottom) / 2.0f);
    ASSERT_TRUE(FramesUntil([&] { return page->ChapterEntry(0)->byRewardTaken == 1; })) << server.log();
    EXPECT_EQ(server.grep("notify s_rewardAchievement 31").size(), 1u) << server.log();
    EXPECT_EQ(me->GetAchpoint(), 35 + 30);
    page->Close();

    unsigned char request[58] = {1, 101};
    const uint32_t roleID = 7002;
    std::memcpy(request + 10, &roleID, 4);
    std::memcpy(request + 22, "Briar", 5);
    ASSERT_EQ(m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(request), sizeof(request)), 1);
    CPlayersinfoPage* info = m_pInterface->GetPlayersinfoPage();
    ASSERT_TRUE(FramesUntil([&] { return info->IsVisible(); })) << server.log();
    ASSERT_NE(info->GetPlayer(), nullptr);
    // Briar is the role's friend: shown at the power the friend list has him.
    ASSERT_NE(me->GetFriend(7002), nullptr);
    EXPECT_EQ(info->GetPlayer()->GetVarInt("PLAYER_POWER"), me->GetFriend(7002)->power);
    EXPECT_FALSE(info->GetAttributes().empty());
    info->Close();
}

namespace {

// Every text of a description, its wrapped lines joined again.
std::string DescText(const CGoodDesc2Page::Description& desc)
{
    std::string out;
    for (const CGoodDesc2Page::DescLine& line : desc) {
        for (const CGoodDesc2Page::tagDescContent& piece : line) out += piece.text;
    }
    return out;
}

// A tap on a bag cell of goods that are no equipment (the potion stack, a gem,
// the stone, the rune) opens the goods popup with the name, the description
// and, in the price line, the count.
TEST_F(integration_role_data, bag_goods_that_are_no_equipment_open_their_popup)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    vx::language::Init("EngineConfig");
    CBackpackPage* bag = m_pInterface->GetBackpackPage();
    CGoodDesc2Page* popup = m_pInterface->GetGoodDesc2Page();
    bag->Open();
    ASSERT_TRUE(FramesUntil([&] { return bag->IsVisible(); }));
    const struct Case {
        int cell;
        int nameId;
        int descId;
        const char* count;
    } cases[] = {{0, 40103, 40961, "12"}, {1, 40807, 40962, "2"}, {5, 40804, 40963, "11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const RECTF cell = bag->CellRect(0, c.cell);
        const float x = (cell.left + cell.right) / 2.0f;
        const float y = (cell.top + cell.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        ASSERT_TRUE(FramesUntil([&] { return popup->IsVisible(); })) << "the popup of cell " << c.cell;
        ASSERT_NE(*vx::language::GetStringByID(c.nameId), '\0');
        ASSERT_NE(*vx::language::GetStringByID(c.descId), '\0');
        EXPECT_NE(DescText(popup->m_col[0].head).find(vx::language::GetStringByID(c.nameId)), std::string::npos)
            << DescText(popup->m_col[0].head);
        EXPECT_NE(DescText(popup->m_col[0].body).find(vx::language::GetStringByID(c.descId)), std::string::npos)
            << DescText(popup->m_col[0].body);
        vx::ui::Window* price = popup->GetControl(1401);
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(std::string(price->GetWindowText()).find(c.count), 0u) << price->GetWindowText();
        popup->Close();
        bag->BeginPopup();
        Tick(16);
    }
    bag->Close();
}

// The maximum vitality every page shows is the VIP row's "maxvit" and the
// role level's "vitadd": right after the town is entered (the role data gives
// the VIP experience before the level) and after each level-up.
TEST_F(integration_role_data, maximum_vitality_follows_the_vip_level_and_the_role_level)
{
    DevServerProcess server({"--world", "--role-level", "9", "--vip", "3"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_EQ(me->GetRoleLevel(), 9);
    ASSERT_EQ(me->GetVipLevel(), 3u);
    const auto max = [&] { return me->GetPlayerProperty().maxvit + me->GetPlayerProperty().vitadd; };
    EXPECT_EQ(max(), 130u + 5u) << "as entered";
    struct Rise {
        int level;
        uint32_t max;
    } rises[] = {{10, 130 + 6}, {19, 130 + 6}, {20, 130 + 7}};
    for (const Rise& r : rises) {
        SCOPED_TRACE(r.level);
        me->SetRoleLevel(r.level);
        EXPECT_EQ(max(), r.max);
    }
}

// A bag unit opened costs its gold: devserver charges it as it opens the
// unit and refuses a unit the gold does not cover; the client shows both.
TEST_F(integration_role_data, a_bag_unit_opened_costs_its_gold)
{
    DevServerProcess server({"--world", "--bag-count", "2"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("BAG_COUNT") == 2; })) << server.log();
    ASSERT_EQ(me->GetGold(), 320u) << "the sample role's gold";
    struct Unlock {
        int unit;
        int countAfter;
        uint32_t goldAfter;
    } unlocks[] = {
        {3, 3, 320 - 100},
        {4, 4, 220 - 200},
        {5, 4, 20},  // 300 gold short
    };
    for (const Unlock& u : unlocks) {
        SCOPED_TRACE(u.unit);
        const size_t asked = server.grep("notify s_unlockbag unit").size();
        me->UnlockBag(u.unit);
        ASSERT_TRUE(FramesUntil([&] { return server.grep("notify s_unlockbag unit").size() == asked + 1; }))
            << server.log();
        ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("BAG_COUNT") == u.countAfter && me->GetGold() == u.goldAfter; }))
            << "count " << me->GetVarInt("BAG_COUNT") << " gold " << me->GetGold() << "\n" << server.log();
    }
    EXPECT_TRUE(FramesUntil([&] { return server.grep("short of 300 gold").size() == 1u; })) << server.log();
}

}  // namespace

namespace {

// What selling a bag item changes: devserver takes the stack from the bag
// and credits the price line of the popup from its own record of the item
// (the price the client sends is not trusted); equipment, which the popup
// decomposes, also returns the materials of its level and quality; a worn
// item is not sold.
TEST_F(integration_role_data, a_sale_takes_the_stack_and_credits_its_price)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    CBackpackPage* bag = m_pInterface->GetBackpackPage();
    CGoodDesc2Page* popup = m_pInterface->GetGoodDesc2Page();
    ASSERT_EQ(me->GetMoney(), 15000u) << "the sample role's copper";
    ASSERT_NE(me->GetGoodsByID("u-rune-1"), nullptr);

    // The rune stack (20 at 5 copper), sold through its popup in the bag.
    bag->Open();
    ASSERT_TRUE(FramesUntil([&] { return bag->IsVisible(); }));
    const RECTF cell = bag->GetGoodsByNameRect("qianghuafuwen");
    ASSERT_GT(cell.right, cell.left) << "the rune's cell";
    const float x = (cell.left + cell.right) / 2.0f;
    const float y = (cell.top + cell.bottom) / 2.0f;
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x, y);
    ASSERT_TRUE(FramesUntil([&] { return popup->IsVisible(); })) << "the rune's popup";
    ASSERT_EQ(popup->GetCurSeeGoodsUUID(), "u-rune-1");
    popup->AskToSellGoods();
    CallSellGoods(nullptr);
    ASSERT_TRUE(FramesUntil([&] { return me->GetGoodsByID("u-rune-1") == nullptr && me->GetMoney() == 15100u; }))
        << "copper " << me->GetMoney() << "\n" << server.log();
    bag->Close();

    struct Sale {
        const char* what;
        const char* uuid;
        int sentPrice;
        bool sold;
        uint32_t moneyAfter;
        int gemsAfter;    // gem_gj_1 in the bag
        int stonesAfter;  // xingshi_1 in the bag
    } sales[] = {
        {"the potion stack at the price held, not the one sent", "u-potion-1", 9999, true, 15100 + 12 * 10, 0, 11},
        {"a worn sword", "u-sword-1", 480, false, 15220, 0, 11},
        {"an orange sword of level 10, decomposed", "u-sword-2", 0, true, 15220, 2, 12},
    };
    for (const Sale& s : sales) {
        SCOPED_TRACE(s.what);
        const size_t asked = server.grep("notify s_sellgoods").size();
        me->SelGoods("s_sellgoods", s.uuid, s.sentPrice);
        ASSERT_TRUE(FramesUntil([&] { return server.grep("notify s_sellgoods").size() == asked + 1; })) << server.log();
        ASSERT_TRUE(FramesUntil([&] {
            return (me->GetGoodsByID(s.uuid) == nullptr) == s.sold && me->GetMoney() == s.moneyAfter &&
                   me->GetGoodsAmountInBags("gem_gj_1") == s.gemsAfter &&
                   me->GetGoodsAmountInBags("xingshi_1") == s.stonesAfter;
        })) << "copper " << me->GetMoney() << " gems " << me->GetGoodsAmountInBags("gem_gj_1") << " stones "
            << me->GetGoodsAmountInBags("xingshi_1") << "\n" << server.log();
    }
    EXPECT_EQ(server.grep("s_sellgoods refused (u-sword-1 not in the bag)").size(), 1u) << server.log();
}

// A role whose last sign-in was yesterday, two days running: devserver's new
// day clears the signed mark, the sign-in page's button signs again, the
// streak grows to three days and its reward is told; the same day's second
// press asks nothing.
TEST_F(integration_role_data, a_new_day_signs_again_and_the_streak_reward_is_told)
{
    const long yesterday = static_cast<long>(time(nullptr)) - 86400;
    DevServerProcess server({"--world", "--var", "S_DAY=4", "--var", "SIGN_DAY=1", "--var", "FC_SIGN_DAY=1", "--var",
                             "C_SIGN_DAY=2", "--var", "LAST_SGIN_TIME=" + std::to_string(yesterday)});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    vx::language::Init("EngineConfig");
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("SIGN_DAY") == 0; })) << "a new day\n" << server.log();
    CSignInRewardPage* page = m_pInterface->GetSignInRewardPage();
    page->Open();
    Frame();
    ASSERT_TRUE(page->IsVisible());
    EXPECT_TRUE(page->GetControl(1009)->IsEnable());
    TapPage(81, 1009);
    ASSERT_TRUE(FramesUntil([&] {
        return me->GetVarInt("SIGN_DAY") == 1 && me->GetVarInt("S_DAY") == 5 && me->GetVarInt("C_SIGN_DAY") == 3;
    })) << server.log();
    Frame();
    EXPECT_EQ(page->m_nConDays, 3) << "the streak bar moves";
    EXPECT_FALSE(page->GetControl(1009)->IsEnable());
    EXPECT_EQ(server.grep("devserver: streak reward of 3 days").size(), 1u) << server.log();
    EXPECT_TRUE(FramesUntil([&] {
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) {
            if (p.strText.find("连续签到3天") != std::string::npos) return true;
        }
        return false;
    })) << "the streak reward is told";
    TapPage(81, 1009);
    Frame();
    EXPECT_EQ(server.grep("devserver: s_rewardsign").size(), 1u) << "signed once today\n" << server.log();
    page->Close();
}

}  // namespace
