// The headless client against devserver into the town: the town page set with
// the info bar, overlay and tracker drawn from devserver's role, the line
// list round trip and the HUD notices, checked on both ends.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <jansson.h>
#include <set>
#include <string>

#include "AppDelegate.h"
#include "ConsoleCapture.h"
#include "DevServerProcess.h"
#include "GLTestContext.h"
#include "PageTap.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "data/zConfigDB.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/GamePointLinePage.h"
#include "interface/hud/HudRole.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxModel/vxModelManager.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxUIManager.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/items/BackpackPage.h"
#include "interface/social/ChatRoomPage.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/SdlPlatform.h"
#include "vxUI/vxEditBox.h"

namespace {

class TownHudScenario : public WorldScenario {
protected:
    // Login, the sample role's game entry and the loading screen, until the town.
    ::testing::AssertionResult EnterTown(DevServerProcess& server)
    {
        if (!LogInToGameServer(server.loginPort())) return ::testing::AssertionFailure() << "login";
        if (!FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; }))
            return ::testing::AssertionFailure() << "role page";
        if (m_pInterface->GetNewCreateRolePage()->GetRoleInfo().empty())
            return ::testing::AssertionFailure() << "no role";
        SendEnterGame();
        if (!FramesUntil([&] { return m_pManager->GetGameState() == E_WAITINGENTERSCENE; }))
            return ::testing::AssertionFailure() << "loading screen";
        if (!FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; }, 2000))
            return ::testing::AssertionFailure() << "town";
        for (int i = 0; i < 60; ++i) Tick(16);
        return ::testing::AssertionSuccess();
    }

    // Some pixel of the rectangle is nearly white (the HUD's text colour).
    static bool HasTextPixel(const RECTF& rc)
    {
        for (float y = rc.top + 1.0f; y < rc.bottom; y += 1.0f) {
            for (float x = rc.left + 1.0f; x < rc.right; x += 1.0f) {
                int px, py;
                DesignToWindowPixel(x, y, &px, &py);
                const Rgba c = GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
                if (c.r > 200 && c.g > 200 && c.b > 200) return true;
            }
        }
        return false;
    }

    static Rgba PixelAt(float x, float y)
    {
        int px, py;
        DesignToWindowPixel(x, y, &px, &py);
        return GLTestContext::readPixel(px, GLTestContext::kHeight - 1 - py);
    }
};

using integration_town_hud = TownHudScenario;

// devserver's role record: the rolebase value of the key.
int RoleValue(const char* key)
{
    unsigned long size = 0;
    unsigned char* data = vx::resource::OpenFile("devserver/role.json", &size);
    if (!data) return -1;
    json_error_t error;
    json_t* root = json_loadb(reinterpret_cast<const char*>(data), size, 0, &error);
    vx::resource::CloseFile(data);
    int v = -1;
    if (json_t* base = root ? json_object_get(root, "rolebase") : nullptr) {
        if (json_t* value = json_object_get(base, key)) v = static_cast<int>(json_integer_value(value));
    }
    json_decref(root);
    return v;
}

}  // namespace

TEST_F(integration_town_hud, town_shows_the_hud_from_devservers_role)
{
    DevServerProcess server({"--world", "--hud-notices"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    std::string log;
    ::testing::AssertionResult entered = ::testing::AssertionSuccess();
    log = CaptureConsole([&] { entered = EnterTown(server); });
    ASSERT_TRUE(entered) << server.log();
    EXPECT_EQ(m_pManager->GetGameState(), E_MAINLOOP);

    // Exactly the town set.
    std::set<int> visible;
    for (int slot = 1; slot < CInterface::kSlotCount; ++slot) {
        vx::ui::Dialog* page = m_pInterface->GetPage(slot);
        if (page && page->IsVisible()) visible.insert(slot);
    }
    // The special guide and the quick change show themselves only with a card or an item waiting.
    EXPECT_EQ(visible, (std::set<int>{20, 21, 22, 27, 62, 74}));

    // The role values are devserver's, and their cells hold text.
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(static_cast<int>(me->GetGold()), RoleValue("gold"));
    EXPECT_EQ(static_cast<int>(me->GetMoney()), RoleValue("money"));
    EXPECT_GT(me->GetVarInt("VIT_POINT"), 0);
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    EXPECT_TRUE(HasTextPixel(bar->GetControl(3001)->m_rect)) << "gold";
    EXPECT_TRUE(HasTextPixel(bar->GetControl(3003)->m_rect)) << "money";
    ASSERT_NE(hudrole::StaminaMax(me), 0);
    EXPECT_TRUE(HasTextPixel(bar->GetControl(2003)->m_rect)) << "stamina";

    // The tracker's first line is the role's main task: the town automation
    // accepts the first one for this new role, and devserver's answer makes it run.
    CMiniMapPage* tracker = m_pInterface->GetMiniMapPage();
    EXPECT_TRUE(FramesUntil([&] {
        return me->GetCurMainTaskId() != 0 && tracker->GetCurQuestId(0) == me->GetCurMainTaskId();
    })) << "main task " << me->GetCurMainTaskId() << ", line 0 " << tracker->GetCurQuestId(0) << server.log();
    EXPECT_EQ(me->GetCurMainTaskId(), 1000);

    // Portrait, VIP icon and tracker strip drawn at their layout rectangles: not the scene below.
    const Rgba sky = PixelAt(480.0f, 320.0f);
    auto differs = [&](const RECTF& rc) {
        const Rgba c = PixelAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
        return c.r != sky.r || c.g != sky.g || c.b != sky.b;
    };
    EXPECT_TRUE(differs(bar->GetControl(1004)->m_rect)) << "portrait";
    EXPECT_TRUE(differs(bar->GetControl(2000)->m_rect)) << "VIP icon";
    // The sample role stands half way through its level: the fill ends mid-bar.
    EXPECT_NEAR(hudrole::ExpFraction(me), 0.5f, 0.01f);
    const RECTF bar2005 = bar->GetControl(2005)->m_rect;
    const float fillEnd = bar2005.left + 0.5f * (bar2005.right - bar2005.left);
    EXPECT_TRUE(differs(RECTF{bar2005.left, fillEnd - 4.0f, bar2005.top, bar2005.bottom})) << "experience fill";
    const Rgba filled = PixelAt(fillEnd - 6.0f, (bar2005.top + bar2005.bottom) / 2.0f);
    const Rgba empty = PixelAt(fillEnd + 6.0f, (bar2005.top + bar2005.bottom) / 2.0f);
    EXPECT_FALSE(GLTestContext::colorNear(filled, empty, 8)) << "the fill stops at the fraction";
    EXPECT_TRUE(differs(tracker->GetControl(1000)->m_rect)) << "tracker strip";

    // The log: no missing layout, no password, no token.
    EXPECT_EQ(log.find("Can't Load Template File"), std::string::npos);
    EXPECT_EQ(log.find("secret123"), std::string::npos);
    const std::string token = versionupdate::GetLogicServerInfo().strToken;
    if (!token.empty()) {
        EXPECT_EQ(log.find(token), std::string::npos);
    }

    // devserver's notices reach the info bar; answering the invitation is recorded.
    ASSERT_TRUE(FramesUntil([&] { return !bar->m_vInvite.empty() && !bar->m_vFriend.empty(); })) << server.log();
    EXPECT_EQ(bar->m_vLadder.size(), 1u);
    const uint32_t inviter = 7002;
    AcceptInvitJoinTeam1(const_cast<uint32_t*>(&inviter));
    // The answer travels relayed to the player itself (1/50); devserver records it either way.
    const std::string answer = WireHead(83) + WireU32(1) + WireU32(7002) + std::string(4 + 68, '\0');
    EXPECT_TRUE(FramesUntil([&] {
        return server.recorded("invitation-answer", answer) || server.recorded("relay-to-me", answer);
    })) << server.log();

    // The line button: 1/249 out, thirteen lines back on the line page.
    vx::ui::Manager::GetInstance()->EndPopup();
    m_pInterface->GetMsgBoxPage()->ShowWindow(false);
    TapPage(20, 1007);
    EXPECT_TRUE(FramesUntil([&] { return server.waitFor("scene line-request", 10); })) << server.log();
    EXPECT_TRUE(server.recorded("line-request", WireHead(249) + WireU32(0xFFFFFFFFu) + WireU32(0)));
    CGamePointLinePage* lines = m_pInterface->GetGamePointLinePage();
    ASSERT_NE(GetVipListTable(), nullptr) << "the sample's VIP list opens the line page";
    EXPECT_TRUE(FramesUntil([&] { return lines->IsVisible(); })) << server.log();
    EXPECT_EQ(lines->m_vLines.size(), 13u);

    // The tracker's line walks the role to its task's NPC, the town's merchant.
    lines->Close();
    vx::ui::Manager::GetInstance()->EndPopup();
    CMonster* merchant = m_pManager->GetCurrentScene()->GetMonsterByID(1004);
    ASSERT_NE(merchant, nullptr) << "the merchant stands in the town";
    const float gap0 = std::fabs(me->GetPosX() - merchant->GetPosX());
    ASSERT_GT(gap0, 3.0f);
    TapPage(21, 2000);
    EXPECT_TRUE(FramesUntil([&] { return std::fabs(me->GetPosX() - merchant->GetPosX()) < 2.5f; }, 900))
        << "from " << gap0 << " to " << std::fabs(me->GetPosX() - merchant->GetPosX());
}

// The town bar's signs read: the scene overlay's latency and clock icons beside
// the mall carry their white signs, and the hint ring marks the skill hint's
// corner without lying over its sign.
TEST_F(integration_town_hud, the_town_bars_status_icons_and_hint_ring_read)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTown(server)) << server.log();

    CEssentialInformation* overlay = m_pInterface->GetEssentialInformation();
    ASSERT_TRUE(overlay->IsVisible());
    EXPECT_TRUE(HasTextPixel(overlay->GetControl(1000)->m_rect)) << "the latency icon's bars";
    EXPECT_TRUE(HasTextPixel(overlay->GetControl(1001)->m_rect)) << "the clock icon's sign";

    // The first hint (the world's role has some; the skills' at least), its
    // ring in the swollen half of its pulse: drawn about the icon's corner.
    CPlayer* me = m_pManager->GetMainPlayer();
    me->SaveVarInt("mainbar_hicon_7", 1);
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    bar->m_bRoleSkill = true;
    Tick(16);
    ASSERT_FALSE(bar->m_vHintRect.empty());
    bar->m_hintAnim[0].dwCurTime = 400;
    Tick(16);
    const RECTF icon = bar->m_vHintRect[0];
    auto ring = [](const Rgba& c) { return c.r > 200 && c.g > 100 && c.g < 180 && c.b < 60; };
    // The ring's right edge (11.5 units right of the corner) inside the icon,
    // its left edge outside it.
    const float y = icon.top + 5.0f;
    EXPECT_FALSE(ring(PixelAt(icon.left + 11.5f, y))) << "the ring lies over the icon";
    EXPECT_TRUE(ring(PixelAt(icon.left - 11.5f, y))) << "the ring marks the icon's corner";
}

// The bag covers the town: taps on it do not reach the town's pages under it,
// also once it is no longer the popup (the role sheet it was opened over
// closed and ended the popup). Typing in the chat room types and does not walk.
TEST_F(integration_town_hud, the_bag_keeps_its_taps_and_typing_does_not_walk)
{
    AppDelegate app;  // takes the window's key events
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTown(server)) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    vx::ui::Manager::GetInstance()->EndPopup();
    m_pInterface->GetMsgBoxPage()->ShowWindow(false);

    // The role sheet from the info bar's portrait, then the bag over it.
    TapPage(20, 1004);
    vx::ui::Dialog* sheet = m_pInterface->GetFreshRoleAttributePage();
    ASSERT_TRUE(FramesUntil([&] { return sheet->IsVisible(); })) << server.log();
    CBackpackPage* bag = m_pInterface->GetBackpackPage();
    bag->Open();
    ASSERT_TRUE(bag->IsVisible());
    EXPECT_FALSE(sheet->IsVisible()) << "the bag closes the other feature pages";
    for (int i = 0; i < 5; ++i) Tick(16);

    // Taps where the town bar's line button and the tracker's first line lie under the bag.
    const float x0 = me->GetPosX();
    TapPage(20, 1007);
    TapPage(21, 2000);
    for (int i = 0; i < 30; ++i) Tick(33);
    EXPECT_TRUE(bag->IsVisible()) << "the bag stays open";
    EXPECT_FALSE(m_pInterface->GetGamePointLinePage()->IsVisible()) << "no line list";
    EXPECT_TRUE(server.grep("scene line-request").empty()) << "no line request";
    EXPECT_FALSE(me->GerIsAutoXunLu()) << "no walk to the task's NPC";
    EXPECT_NEAR(me->GetPosX(), x0, 1e-3f) << "the player stays";
    bag->Close();

    // The chat room's text box takes the keys: D types, it does not walk;
    // Escape still goes back.
    CChatRoomPage* chat = m_pInterface->GetChatRoomPage();
    chat->Open();
    ASSERT_TRUE(chat->IsVisible());
    TapPage(31, 2000);
    ASSERT_TRUE(cc::CCEGLView::sharedOpenGLView()->getIMEKeyboardState()) << "the box has the keyboard";
    auto pushKey = [](Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
        cc::sdl::PumpEvents();
    };
    const float x1 = me->GetPosX();
    pushKey(SDL_KEYDOWN, SDLK_d);
    TypeSdlText("d");
    for (int i = 0; i < 20; ++i) Tick(33);
    EXPECT_NEAR(me->GetPosX(), x1, 1e-3f) << "typing does not walk";
    pushKey(SDL_KEYUP, SDLK_d);
    auto* edit = dynamic_cast<vx::ui::EditBox*>(chat->GetControl(2000));
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->GetEditTextUTF8(), "d");
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    EXPECT_TRUE(FramesUntil([&] { return !chat->IsVisible(); })) << "Escape closes the chat room";
    cc::CCEGLView::sharedOpenGLView()->setIMEKeyboardState(false);
}
