// The wash, stone compose and combine pages against devserver: the client
// enters the town with the sample role and devserver's workshop goods, washes its amulet with one line
// locked (the relayed 1/74 byte for byte, the refreshed item and the 1/74
// answer re-reading the lines), composes three stacked gems (the answer comes
// back through SetStoneResult) and asks for a blueprint's combination.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "GameTestSupport.h"
#include "PageTap.h"
#include "WireBytes.h"
#include "LuaInterface/ToLuaScript.h"
#include "data/zConfigDB.h"
#include "interface/equipment/EquipCombinPage.h"
#include "interface/equipment/StoneCompose.h"
#include "interface/equipment/WashRefinePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/CGoods.h"
#include "scene/EquipRefreshConfig.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Drives the equipment wash, stone compose and blueprint combine pages against a devserver process
// started by each test. Each test starts its server, calls EnterTown to log in and wait for the
// sample goods, then opens one page and taps its controls. Results are checked on both sides: the
// page's own state or the player's goods in the client, and the lines in devserver's log. The
// server runs beside the test, so its effects are waited for over frames and not read straight
// after a tap.
class WorkshopWorld : public GameTest {
protected:
    // The tables are loaded before any test logs in. A fatal failure of the ASSERT keeps gtest
    // from running the test body, but TearDown still runs.
    void SetUp() override
    {
        GameTest::SetUp();
        vx::net::g_waitReconnectReponseState = false;
        ASSERT_EQ(1, ReadSceneConfig());
        ReadAllData();
        ReadEquipRefreshConfig();
        // The shipped texts (an earlier test of the program may have loaded others).
        vx::language::Init("EngineConfig");
    }
    // The pages are closed first because they are reached through m_pInterface, before the base
    // fixture is torn down. The garbage is cleared last, so that whatever the teardown leaves
    // there goes too.
    void TearDown() override
    {
        for (vx::ui::Dialog* p : std::initializer_list<vx::ui::Dialog*>{
                 m_pInterface->GetWashRefinePage(), m_pInterface->GetStoneComposePage(),
                 m_pInterface->GetEquipCombinPage()}) {
            p->Close();
        }
        versionupdate::SetLoginServerOverride("", 0);
        SceneConfigMgr::GetInstance()->Destroy();
        PathAStar::Clear();
        GameTest::TearDown();
        CleanObjGarbage(true);
        CleanScriptObjGarbage();
    }

    // Goes from login to role selection to the main loop, waiting for each state before the next
    // step. The role list must hold exactly one role, whose ID goes into the enter message.
    void EnterTown(DevServerProcess& server)
    {
        ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
        ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));
        ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; })) << server.log();
        const auto& roles = m_pInterface->GetNewCreateRolePage()->GetRoleInfo();
        ASSERT_EQ(1u, roles.size());
        const std::string enter = WireHead(8) + WireU32(roles[0].dwRoleID);
        ASSERT_EQ(1, m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(const_cast<char*>(enter.data())),
                                                 static_cast<int>(enter.size())));
        ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; })) << server.log();
        // Reaching the main loop does not by itself show that the goods have arrived, so this
        // waits for one item of each test: the amulet, the blueprint and the gems.
        ASSERT_TRUE(FramesUntil([&] {
            CPlayer* p = m_pManager->GetMainPlayer();
            return p && p->GetGoodsByID("u-wash-1") && p->GetGoodsByID("u-print-1") && p->GetGoodsByID("u-gem-3");
        })) << server.log();
    }
    // Frames until devserver's log has a line with the text.
    bool Logged(DevServerProcess& server, const std::string& text)
    {
        // Returns false when the wait runs out instead of failing, so that the caller can add the
        // server's log to its message.
        return FramesUntil([&] { return !server.grep(text).empty(); }, 300);
    }
    // A missing control gives an empty text, the same as a control with no text.
    std::string LineText(unsigned int nID)
    {
        vx::ui::Window* w = m_pInterface->GetWashRefinePage()->GetControl(nID);
        return w ? w->GetWindowText() : "";
    }
};

using integration_workshops = WorkshopWorld;

TEST_F(integration_workshops, a_wash_keeps_the_locked_line_and_rereads_the_others)
{
    DevServerProcess server({"--world", "--workshop-goods"});
    ASSERT_TRUE(server.ok());
    EnterTown(server);
    CWashRefinePage* page = m_pInterface->GetWashRefinePage();
    ASSERT_EQ(page->Open("u-wash-1"), 1);
    EXPECT_TRUE(Logged(server, "notify s_cleanwashlock u-wash-1")) << server.log();
    Tick(16);
    // Both texts are taken before the wash, as the server's answer changes them in place.
    const std::string first = LineText(4004), second = LineText(4005);
    TapPage(57, 3005);
    ASSERT_TRUE(page->m_bLocked[1]);
    TapPage(57, 3001);
    // After the 64-byte item ID come five 32-bit values. The last two are the lock count and the
    // locked line, here 1 and 282, which devserver logs as "locked 1 [282]".
    std::string wash = WireHead(74) + WireField("u-wash-1", 64) + WireU32(1) + WireU32(0) + WireU32(0) + WireU32(1) +
                       WireU32(282);
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("relay-to-me", wash); }, 300)) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return page->m_anim.dwAnimID == CWashRefinePage::kSuccessAnim; }, 300))
        << server.log();
    EXPECT_EQ(LineText(4005), second) << "the locked line is kept";
    EXPECT_NE(LineText(4004), first) << "the unlocked line is washed";
    EXPECT_EQ(page->GetControl(4005)->GetTextColor(), CWashRefinePage::kLockedColour);
    EXPECT_EQ(1u, server.grep("wash u-wash-1 type 1 material 0 locked 1 [282]").size()) << server.log();
}

TEST_F(integration_workshops, a_refused_wash_changes_nothing)
{
    DevServerProcess server({"--world", "--wash-fail", "--workshop-goods"});
    ASSERT_TRUE(server.ok());
    EnterTown(server);
    CWashRefinePage* page = m_pInterface->GetWashRefinePage();
    ASSERT_EQ(page->Open("u-wash-1"), 1);
    Tick(16);
    const std::string first = LineText(4004);
    page->m_anim = {};  // a success left playing by an earlier wash of this program
    TapPage(57, 3001);
    ASSERT_TRUE(Logged(server, "refused (--wash-fail)")) << server.log();
    // That nothing happens cannot be waited for, so after the refusal is logged ten more frames of
    // 16 ms give an answer time to reach the page.
    for (int i = 0; i < 10; ++i) Tick(16);
    EXPECT_EQ(page->m_anim.dwAnimID, 0u);
    EXPECT_EQ(LineText(4004), first);
}

TEST_F(integration_workshops, three_stacked_gems_compose_into_the_next_level)
{
    DevServerProcess server({"--world", "--workshop-goods"});
    ASSERT_TRUE(server.ok());
    EnterTown(server);
    CStoneCompose* page = m_pInterface->GetStoneComposePage();
    page->Open();
    Tick(16);
    const RECTF area = hud::Rect(page, 4001);
    // Fills one slot: taps it, looks up the item's row in the page's list and presses that row.
    // The row is searched anew on each call and not kept from the last pick.
    auto pick = [&](int slot, const std::string& uuid) {
        TapPage(2, 3001u + static_cast<unsigned>(slot));
        int row = -1;
        for (size_t i = 0; i < page->m_list.size(); ++i) {
            if (page->m_list[i].strUUID == uuid) row = static_cast<int>(i);
        }
        ASSERT_GE(row, 0) << uuid;
        // Rows are 80 high and counted from area.bottom, and the press lands mid-row: row 0 at
        // bottom - 40, row 2 at bottom - 200. Nothing scrolls the list here, so the row must be in
        // view.
        const float y = area.bottom - 40.0f - 80.0f * static_cast<float>(row);
        PressAt(area.left + 40.0f, y);
        Tick(16);
        ReleaseAt(area.left + 40.0f, y);
        Tick(16);
    };
    // The three gems are one stack under one ID, so the same ID is picked for each slot.
    for (int slot = 0; slot < 3; ++slot) pick(slot, "u-gem-3");
    ASSERT_EQ(page->FilledSlots(), 3);
    TapPage(2, 9999);
    ASSERT_TRUE(FramesUntil([&] { return page->m_bResult; }, 300)) << server.log();
    // The new gem's ID is known only from the result the page received, so it is looked up by that
    // and then checked by name.
    const CGoods* made = m_pManager->GetMainPlayer()->GetGoodsByID(page->m_result.strUUID.c_str());
    ASSERT_NE(made, nullptr) << server.log();
    EXPECT_STREQ(made->GetOrigName(), "gem_fz_3");
    EXPECT_EQ(m_pManager->GetMainPlayer()->GetGoodsByID("u-gem-3"), nullptr) << "the stack is used up";
    EXPECT_EQ(1u, server.grep("s_compundgem stones make gem_fz_3").size()) << server.log();
}

TEST_F(integration_workshops, a_blueprint_short_of_materials_is_refused_by_the_page)
{
    DevServerProcess server({"--world", "--workshop-goods"});
    ASSERT_TRUE(server.ok());
    EnterTown(server);
    CEquipCombinPage* page = m_pInterface->GetEquipCombinPage();
    ASSERT_EQ(page->SetEquipCombin("u-print-1"), 1);
    page->Open();
    ASSERT_EQ(page->m_recipe.materials.size(), 5u);
    // This flag being false is what the tap below depends on: the page must hold the request back.
    EXPECT_FALSE(page->m_bCanCombin);
    TapPage(32, 2009);
    // The request the page holds back reaches the server from the player directly.
    m_pManager->GetMainPlayer()->CompundGoods("u-print-1");
    // The tap came before the direct request, so by the time this line is logged a request from
    // the tap would have been logged too. That makes the count of one below proof that the page
    // sent nothing.
    EXPECT_TRUE(Logged(server, "s_compundgoods u-print-1 short of")) << server.log();
    EXPECT_EQ(1u, server.grep("notify s_compundgoods").size()) << "only the direct request";
}

}  // namespace
