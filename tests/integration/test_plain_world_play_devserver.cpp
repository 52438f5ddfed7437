// The plain world (devserver --world) as a player plays it, in process: the
// arena hub's purchase box tells the price and the purchases left that
// devserver then charges, and devserver refuses a purchase past the VIP
// level's allowance; the campaign's stages are admitted in order (a stage the
// role has opened; a won stage opens the next); a role created on the role
// page enters the town under its own name; each bought piece of equipment is
// its own bag item.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "PageTap.h"
#include "SecondClient.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/LoginEditBoxPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "utility/FormatCut.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxEditBox.h"

namespace {

class integration_plain_world_play : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
    }
    void TearDown() override
    {
        CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
        if (box->IsVisible()) box->Close();
        CTheArenaDirectPage* hub = m_pInterface->GetTheArenaDirectPage();
        if (hub->IsVisible()) hub->Close();
        WorldScenario::TearDown();
    }
    // A finger's tap on a control of a page.
    void TapControl(vx::ui::Dialog* page, unsigned int id)
    {
        const RECTF r = hud::Rect(page, id);
        PressAt((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
        Tick(16);
        ReleaseAt((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
        Tick(16);
    }
    // The server's log lines with the text.
    static size_t Count(const DevServerProcess& server, const std::string& text) { return server.grep(text).size(); }
};

// The box of a purchase with the price and the purchases left, as the hub formats it.
std::string PurchaseText(int price, int left)
{
    char sz[1024];
    FormatCut(sz, sizeof(sz), vx::language::GetStringByID(10775), price, left);
    return sz;
}

TEST_F(integration_plain_world_play, arena_purchases_cost_what_the_hub_box_says_until_the_vip_allowance_is_spent)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    CTheArenaDirectPage* hub = m_pInterface->GetTheArenaDirectPage();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    hub->Open(false);
    ASSERT_TRUE(FramesUntil([&] { return hub->IsVisible(); }, 3000)) << server.log();
    Tick(16);
    ASSERT_EQ(me->GetVarInt("ARENA_BUY"), 0);
    // VIP 1 (the sample role's 150 VIP experience) buys five a day: 10, 15, 20, 25, 30 gold.
    int64_t gold = static_cast<int64_t>(me->GetGold());
    const struct {
        int price, left;
    } kBuys[] = {{10, 5}, {15, 4}, {20, 3}, {25, 2}, {30, 1}};
    for (const auto& b : kBuys) {
        SCOPED_TRACE(b.price);
        TapControl(hub, 1002);
        ASSERT_TRUE(box->IsVisible());
        EXPECT_EQ(box->m_strText, PurchaseText(b.price, b.left));
        const int bought = me->GetVarInt("ARENA_BUY");
        ASSERT_NE(box->m_pfnYes, nullptr);
        box->m_pfnYes(nullptr);
        box->Close();
        ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("ARENA_BUY") == bought + 1; })) << server.log();
        gold -= b.price;
        ASSERT_TRUE(FramesUntil([&] { return static_cast<int64_t>(me->GetGold()) == gold; })) << server.log();
        EXPECT_EQ(Count(server, "role gold " + std::to_string(gold + b.price) + " -> " + std::to_string(gold)), 1u)
            << server.log();
    }
    // The allowance spent: the hub offers the VIP page, and a purchase asked
    // for all the same is refused, told and not charged.
    TapControl(hub, 1002);
    ASSERT_TRUE(box->IsVisible()) << me->GetVarInt("ARENA_BUY") << " " << box->m_strText;
    EXPECT_EQ(box->m_strText, vx::language::GetStringByID(180555));
    box->Close();
    SendNotifyToServer("s_buyarenafight", "", 1);
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("(no arena purchase left)").empty(); })) << server.log();
    for (int i = 0; i < 20; ++i) Tick(16);
    EXPECT_EQ(me->GetVarInt("ARENA_BUY"), 5);
    EXPECT_EQ(static_cast<int64_t>(me->GetGold()), gold);
    EXPECT_EQ(Count(server, "arena purchase bought"), 5u) << server.log();
}

// The campaign's stages as a server admits them, asked over a second
// connection of the role: (1/63 answered with instance 0 and the notice when
// refused). A stage is open once the role has a record of it; a won stage is
// booked with three stars and opens the next (1/75 each).
struct StageCase {
    const char* name;
    std::vector<std::string> args;  // devserver switches after --world
    bool winFirst;                  // stage 1001 is won before the ask
    uint32_t scene;                 // the stage asked for
    bool admitted;
};

const StageCase kStages[] = {
    {"first_stage_admitted", {}, false, 1001, true},
    {"next_stage_of_the_cleared_first_admitted", {}, false, 1002, true},
    {"stage_after_an_uncleared_one_refused", {}, false, 1003, false},
    {"second_stage_refused_before_the_first_is_cleared", {"--stage-record", "1001=0", "--stage-record", "1002=-1"}, false,
     1002, false},
    {"second_stage_admitted_once_the_first_is_won", {"--stage-record", "1001=0", "--stage-record", "1002=-1"}, true, 1002,
     true},
    {"refuse_stage_refuses_the_first", {"--refuse-stage"}, false, 1001, false},
};

class integration_plain_world_stages : public WorldScenario, public ::testing::WithParamInterface<StageCase> {};

// A scene request (1/63): line 1, the scene at 10, level 0.
std::string AskScene(uint32_t scene)
{
    std::string ask = WireHead(63) + WireU32(1) + WireU32(scene) + WireU32(0);
    ask.resize(67, '\0');
    return ask;
}

uint32_t U32At(const std::string& cmd, size_t at)
{
    uint32_t v = 0;
    if (cmd.size() >= at + 4) std::memcpy(&v, cmd.data() + at, 4);
    return v;
}

TEST_P(integration_plain_world_stages, the_stage_is_admitted_as_the_role_progressed)
{
    const StageCase& c = GetParam();
    std::vector<std::string> args = {"--world"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    DevServerProcess server(args);
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    SecondClient role(server.gamePort());
    ASSERT_TRUE(role.LogIn(versionupdate::GetLogicServerInfo().strToken));
    ASSERT_FALSE(role.WaitFor(7).empty()) << server.log();
    ASSERT_TRUE(role.Send(WireHead(8) + WireU32(m_pManager->GetMainPlayer()->GetID())));
    ASSERT_FALSE(role.WaitFor(9).empty()) << server.log();
    if (c.winFirst) {
        ASSERT_TRUE(role.Send(AskScene(1001)));
        const std::string first = role.WaitFor(63);
        ASSERT_NE(U32At(first, 18), 0u) << server.log();
        // The won stage's scene-over report: 30 seconds, result 0, no items.
        ASSERT_TRUE(role.Send(WireHead(247) + WireU32(94) + WireU32(30) + WireU32(0) + WireU32(0) + WireU32(0)));
        const std::string won = role.WaitFor(75);
        ASSERT_GE(won.size(), 18u) << server.log();
        EXPECT_EQ(U32At(won, 6), 1u);
        EXPECT_EQ(U32At(won, 10), 1001u);
        EXPECT_EQ(U32At(won, 14), 3u) << "three stars";
        const std::string opened = role.WaitFor(75);
        EXPECT_EQ(U32At(opened, 10), 1002u);
        EXPECT_EQ(U32At(opened, 14), 0u) << "opened without stars";
    }
    ASSERT_TRUE(role.Send(AskScene(c.scene)));
    const std::string answer = role.WaitFor(63);
    ASSERT_EQ(U32At(answer, 10), c.scene) << server.log();
    EXPECT_EQ(U32At(answer, 18) != 0, c.admitted) << server.log();
    if (!c.admitted) {
        EXPECT_TRUE(server.waitFor("(scene not open)")) << server.log();
    }
}

INSTANTIATE_TEST_SUITE_P(cases, integration_plain_world_stages, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

// A role made on the role page (the empty card, its name typed) enters the
// town as itself: the main player and the role list carry its name.
TEST_F(integration_plain_world_play, a_created_role_enters_under_its_own_name)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
    CNewCreateRolePage* roles = m_pInterface->GetNewCreateRolePage();
    ASSERT_TRUE(FramesUntil([&] { return roles->IsVisible() && roles->GetRoleInfo().size() == 1u; })) << server.log();
    TapPage(178, 2001);
    ASSERT_TRUE(FramesUntil([&] { return roles->GetSelectedCard() == 1 && !roles->IsSwitching(); }));
    TapPage(178, 1002);
    CLoginEditBoxPage* namePage = m_pInterface->GetLoginEditBoxPage();
    ASSERT_TRUE(namePage->IsVisible());
    dynamic_cast<vx::ui::EditBox*>(namePage->GetControl(2000))->InsertText("Wren");
    TapPage(179, 3000);
    ASSERT_TRUE(FramesUntil([&] { return roles->GetRoleInfo().size() == 2u; })) << server.log();
    EXPECT_STREQ(roles->GetRoleInfo()[1].szName, "Wren");
    ASSERT_TRUE(FramesUntil([&] { return roles->GetSelectedCard() == 1 && !roles->IsSwitching(); }));
    TapPage(178, 1002);
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; }, 2000)) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_STREQ(me->GetName(), "Wren");
    EXPECT_EQ(me->GetID(), roles->GetRoleInfo()[1].dwRoleID);
    // The rest is the sample role's: its level and bag.
    EXPECT_EQ(me->GetRoleLevel(), 12);
    EXPECT_GT(me->GetGoodsAmountInBags("potion_hp"), 0);
    EXPECT_FALSE(server.grep("enters as \"Wren\"").empty()) << server.log();
}

// Bag items of the goods, not pieces.
int ItemsInBag(const CPlayer* me, const char* orig)
{
    int n = 0;
    for (int slot = 0; slot < CPlayer::kBagSlots; ++slot) {
        const CGoods* g = me->GetGoodsInBag(slot);
        if (g && std::string(g->GetOrigName()) == orig) ++n;
    }
    return n;
}

TEST_F(integration_plain_world_play, each_bought_weapon_is_its_own_bag_item)
{
    DevServerProcess server({"--world", "--gold", "1000"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    const int items = ItemsInBag(me, "sword_03");
    const int pieces = me->GetGoodsAmountInBags("sword_03");
    const int potions = ItemsInBag(me, "yaoping");
    for (int i = 1; i <= 2; ++i) {
        SendNotifyToServer("s_buygoods", "sword_03,1", 1);
        ASSERT_TRUE(FramesUntil([&] { return ItemsInBag(me, "sword_03") == items + i; })) << server.log();
    }
    EXPECT_EQ(me->GetGoodsAmountInBags("sword_03"), pieces + 2);
    // Goods that stack still go onto one item.
    SendNotifyToServer("s_buygoods", "yaoping,2", 1);
    SendNotifyToServer("s_buygoods", "yaoping,3", 1);
    ASSERT_TRUE(FramesUntil([&] { return me->GetGoodsAmountInBags("yaoping") == 5; })) << server.log();
    EXPECT_EQ(ItemsInBag(me, "yaoping"), potions + 1);
}

}  // namespace
