// The reach walk against devserver: a tap has settled only once the server
// has answered what it sent, however late the answer comes (devserver holds
// the answers to the player look-up back, as a loaded server would): the page
// the answer opens is part of the state the walk notes; what a page's own
// timer sends in a tap's frames is no request of the tap's.

#include <gtest/gtest.h>

#include <algorithm>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "PageWalk.h"
#include "WorldScenario.h"
#include "game/MsgObserver.h"
#include "interface/dungeons/SpiderCavesPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/social/FriendCommands.h"
#include "interface/social/TeamListPage.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "interface/growth/PlayersinfoPage.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kBriar = 7002;

class integration_page_walk_answers : public WorldScenario {
protected:
    void TearDown() override
    {
        gamemsg::SetMsgObserver(nullptr, nullptr);
        WorldScenario::TearDown();
    }
    static void Forward(void* pContext, const Cmd::t_NullCmd* pCmd, int nLen)
    {
        static_cast<PageWalk*>(pContext)->OnMsg(pCmd, nLen);
    }
};

TEST_F(integration_page_walk_answers, the_town_it_starts_from_holds_the_page_a_late_answer_opens)
{
    DevServerProcess server({"--world", "--chaos-hold", "101"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("chaos started", 0); })) << server.log();
    m_pInterface->HideAll();
    vx::ui::Manager::GetInstance()->EndPopup();
    Tick(16);

    // The look-up asked just before the walk settles on the town it starts
    // from: its answer, held back, opens Briar's information page.
    vx::ui::Dialog* info = m_pInterface->GetPlayersinfoPage();
    ASSERT_TRUE(info);
    ASSERT_FALSE(info->IsVisible());
    PageWalk walk;
    gamemsg::SetMsgObserver(&Forward, &walk);
    ASSERT_GT(SendPlayerLookUp(kBriar, 0, "Briar"), 0);
    PageWalk::Action action;
    bool bStarted = false;
    for (int i = 0; i < 20000 && !bStarted; ++i) {
        Tick(16);
        walk.Step(action);
        bStarted = walk.Started();
    }
    ASSERT_TRUE(bStarted);
    EXPECT_TRUE(server.waitFor("answer to 1/101 held back", 0)) << server.log();
    EXPECT_TRUE(info->IsVisible()) << "the walk settled before the look-up's answer came";
    EXPECT_TRUE(PageWalk::Current().pages.count("65"));
    info->Close();
}

// The spider caves' entry in the plain world: refused with a notice (text
// 199100), told or swallowed once its handler has run.
struct SilentCase {
    const char* name;
    bool bSwallowed;
    bool bSilent;
};

class integration_page_walk_silent : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");  // the refusal's text
    }
    void TearDown() override
    {
        gamemsg::SetMsgObserver(nullptr, nullptr);
        if (vx::ui::Dialog* p = m_pInterface->GetSpiderCavesPage(); p && p->IsVisible()) p->Close();
        WorldScenario::TearDown();
    }
    // After each command's handler: the notices it brought are gone.
    static void Swallow(void* pContext, const Cmd::t_NullCmd*, int)
    {
        auto* pPrompts = static_cast<CPromptPage*>(pContext);
        if (!pPrompts->m_listPrompt.empty()) {
            pPrompts->m_listPrompt.clear();
            pPrompts->Close();
            ++s_nSwallowed;
        }
    }
    static int s_nSwallowed;
};
int integration_page_walk_silent::s_nSwallowed = 0;

TEST_F(integration_page_walk_silent, a_refusal_told_is_no_silent_tap_and_one_swallowed_is)
{
    const SilentCase cases[] = {{"told", false, false}, {"swallowed", true, true}};
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CSpiderCavesPage* caves = m_pInterface->GetSpiderCavesPage();
    CPromptPage* prompts = m_pInterface->GetPromptPage();
    ASSERT_TRUE(caves && prompts);
    for (const SilentCase& c : cases) {
        SCOPED_TRACE(c.name);
        caves->Open();
        ASSERT_TRUE(caves->IsVisible());
        Tick(16);
        s_nSwallowed = 0;
        gamemsg::SetMsgObserver(c.bSwallowed ? &Swallow : nullptr, prompts);
        PageWalk::TapWatch watch;
        watch.Arm();
        TapPage(138, 1012);
        // Until the refusal has come: shown, or swallowed; then a few frames more.
        bool bCame = false;
        for (int i = 0; i < 2000 && !bCame; ++i) {
            Tick(16);
            watch.Frame();
            bCame = c.bSwallowed ? s_nSwallowed > 0 : !prompts->m_listPrompt.empty();
        }
        ASSERT_TRUE(bCame) << server.log();
        for (int i = 0; i < 8; ++i) {
            Tick(16);
            watch.Frame();
        }
        EXPECT_FALSE(watch.Requests().empty());
        EXPECT_EQ(!watch.Changed(), c.bSilent) << watch.Requests();
        gamemsg::SetMsgObserver(nullptr, nullptr);
        caves->Close();
        prompts->m_listPrompt.clear();
        Tick(16);
    }
}

// A page's own timer asking again while a tap settles (the elite boss
// schedule's re-ask as its countdown runs out) is no request of the tap's.
TEST_F(integration_page_walk_silent, a_request_sent_once_the_tap_is_handled_is_not_the_taps)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CSpiderCavesPage* caves = m_pInterface->GetSpiderCavesPage();
    ASSERT_TRUE(caves);
    caves->Open();
    Tick(16);
    PageWalk::TapWatch watch;
    watch.Arm();
    TapPage(138, 1012);
    for (int i = 0; i < 4; ++i) {
        Tick(16);
        watch.Frame();
    }
    ASSERT_TRUE(SendNotifyToServer("notify_requestelitebossdata", "", 1));
    Tick(16);
    watch.Frame();
    const std::string strSent = watch.Requests();
    EXPECT_FALSE(strSent.empty());
    EXPECT_EQ(strSent.find("notify_requestelitebossdata"), std::string::npos) << strSent;
    caves->Close();
}

// A page's own timer firing in the tap's first frames, as the page draws
// (the team list's timed refresh, 1/88 relayed in 1/50), is no request of
// the tap's either: a tap on an empty point of the list sent nothing.
TEST_F(integration_page_walk_silent, a_request_a_page_sends_as_it_draws_is_not_the_taps)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CTeamListPage* teams = m_pInterface->GetTeamListPage();
    ASSERT_TRUE(teams);
    teams->SetTargetScene(1301, 1);
    teams->Open();
    ASSERT_TRUE(teams->IsVisible());
    Tick(16);
    ASSERT_FALSE(teams->m_bRefreshSent);
    PageWalk::TapWatch watch;
    watch.Arm();
    teams->m_dwRefreshTime = 0;  // its refresh is due as the tap comes
    const RECTF& rc = teams->m_rect;
    const float x = (rc.left + rc.right) / 2.0f, y = std::max(rc.top, rc.bottom) - 4.0f;
    PressAt(x, y);
    Tick(16);
    watch.Frame();
    ReleaseAt(x, y);
    Tick(16);
    watch.Frame();
    EXPECT_TRUE(teams->m_bRefreshSent) << "the page's own refresh went";
    EXPECT_EQ(watch.Requests(), "");
    teams->Close();
}

}  // namespace
