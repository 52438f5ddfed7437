// The reach walk against devserver: a tap has settled only once the server
// has answered what it sent, however late the answer comes (devserver holds
// the answers to the player look-up back, as a loaded server would): the page
// the answer opens is part of the state the walk notes.

#include <gtest/gtest.h>

#include "DevServerProcess.h"
#include "PageWalk.h"
#include "WorldScenario.h"
#include "game/MsgObserver.h"
#include "interface/framework/Interface.h"
#include "interface/social/FriendCommands.h"
#include "interface/growth/PlayersinfoPage.h"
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

}  // namespace
