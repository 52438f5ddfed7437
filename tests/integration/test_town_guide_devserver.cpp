// The headless client against devserver in the town with the common page's
// sample guide: a step on a screen rectangle, a guide on the info bar's bag
// and a talk box, each answered by finger taps through SDL. Then the page
// script's notify at its size limit and a non-blocking call answered by the
// server.

#include <gtest/gtest.h>

#include <string>

#include "ConsoleCapture.h"
#include "DevServerProcess.h"
#include "FingerTouch.h"
#include "game/GameServices.h"
#include "interface/framework/Interface.h"
#include "interface/hud/NpcTalkBoxPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "LuaEval.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ScriptGuideGlue.h"
#include "LuaInterface/ToLuaScript.h"
#include "vxModel/vxModelManager.h"
#include "vxUI/vxControl.h"
#include "WorldScenario.h"

namespace {

class TownGuideScenario : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        // The global scripts as the loading step makes them.
        m_pManager->initResource();
    }
    void TearDown() override
    {
        m_pManager->NewGuide_EndGuideState();
        m_pManager->NewGuide_IndicateRect = RECTF{0, 0, 0, 0};
        WorldScenario::TearDown();
    }

    lua_State* Page() const { return m_pManager->GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE)->GetLuaState(); }
    std::string Eval(const std::string& expr) const { return EvalLua(Page(), expr); }
    void Do(const std::string& text) const { ASSERT_EQ(0, luaL_dostring(Page(), text.c_str())) << text; }
    std::string Calls() const { return Eval("table.concat(townguide, ';')"); }

    void Tap(float x, float y)
    {
        FingerDown(1, x, y);
        Tick(16);
        FingerUp(1, x, y);
        Tick(16);
    }
    void TapCentre(const RECTF& rc) { Tap((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f); }
};

using integration_town_guide = TownGuideScenario;

TEST_F(integration_town_guide, rectangle_step_bag_guide_and_talk_box_by_taps_then_script_commands_reach_the_server)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ::testing::AssertionResult entered = ::testing::AssertionSuccess();
    CaptureConsole([&] { entered = EnterTheTown(server.loginPort()); });
    ASSERT_TRUE(entered) << server.log();

    // The step on the rectangle, as the script sees the guide fields.
    Do("TownGuide_Begin()");
    EXPECT_EQ("true", Eval("GameManager:GetInstance().NewGuide_GuideFlag"));
    EXPECT_EQ("TownGuide_OnRect", Eval("GameManager:GetInstance().NewGuide_RcallFunction"));
    EXPECT_EQ("rect", Eval("GameManager:GetInstance().NewGuide_RcallParam"));
    EXPECT_EQ("400 560 200 280", Eval("(function(r) return r.left .. ' ' .. r.right .. ' ' .. r.top .. ' ' .. "
                                      "r.bottom end)(GameManager:GetInstance().NewGuide_IndicateRect)"));
    ASSERT_TRUE(FramesUntil([&] { return !m_pManager->NewGuide_IsBegin; }, 400)) << "the step's opening ends";

    // Outside the rectangle nothing runs; inside, its function.
    Tap(100.0f, 600.0f);
    for (int i = 0; i < 5; ++i) Tick(16);
    EXPECT_EQ("", Calls());
    Tap(480.0f, 240.0f);
    ASSERT_TRUE(FramesUntil([&] { return Calls() == "rect:rect"; }, 100)) << Calls();

    // The guide on the bag: a tap on the bag ends it and opens the talk box.
    CSimpleInfoPage* bar = m_pInterface->GetSimpleInfoPage();
    ASSERT_TRUE(bar->IsVisible());
    EXPECT_EQ(1u, LuaCallbackManage::GetInstance()->GetRecordCount());
    EXPECT_TRUE(m_pManager->GetGuideState());
    RECTF bag{0, 0, 0, 0};
    bar->GetControl(1004)->GetRect(&bag);
    TapCentre(bag);
    ASSERT_TRUE(FramesUntil([&] { return Calls() == "rect:rect;bag:bag"; }, 100)) << Calls();
    EXPECT_FALSE(m_pManager->GetGuideState());
    ASSERT_EQ(E_MAINLOOP, m_pManager->GetGameState()) << "still in the town: the touch, not a scene change, ended it";

    // The talk box: "Later" (5) above "Yes" (2); a tap on "Yes" answers 2.
    NpcTalkBoxPage* box = m_pInterface->GetNpcTalkBox();
    ASSERT_TRUE(FramesUntil([&] { return box->IsVisible(); }, 100));
    ASSERT_EQ(2u, g_talkBoxShown.vOptions.size());
    EXPECT_EQ("Later", g_talkBoxShown.vOptions[0].first);
    EXPECT_EQ("Yes", g_talkBoxShown.vOptions[1].first);
    TapCentre(box->GetSelectControlRectf(1));
    ASSERT_TRUE(FramesUntil([&] { return Calls() == "rect:rect;bag:bag;talk:{\"ret\":2}"; }, 100)) << Calls();
    EXPECT_EQ(0u, LuaCallbackManage::GetInstance()->GetRecordCount());

    // The notify at its limit arrives whole; one byte more is refused here.
    const std::string out = CaptureConsole([&] {
        EXPECT_EQ("true", Eval("SendNotifyToServer('s_townguide', string.rep('g', 59857), 1)"));
        EXPECT_EQ("true", Eval("SendNotifyToServer('s_townguide_over', string.rep('g', 59858), 1)"));
    });
    EXPECT_NE(std::string::npos, out.find("refused")) << out;
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("notify target 1 s_townguide len 59858").empty(); }, 300))
        << server.log();

    // The non-blocking call: the server's answer runs the public script's callback.
    Do("rcall_NoBlock('GetServerTime', '{}', 'OnServerTime')");
    CToLuaScript* pPublic = m_pManager->GetGlobalScript(gm::GLOBAL_SCRIPT_PUBLIC);
    ASSERT_NE(nullptr, pPublic);
    ASSERT_TRUE(FramesUntil([&] { return EvalLua(pPublic->GetLuaState(), "answers.servertime") != "nil"; }, 200))
        << server.log();
    EXPECT_EQ("{\"ret\":1,\"time\":1700000000}", EvalLua(pPublic->GetLuaState(), "answers.servertime"));
    // devserver logs the call before it answers, but its output reaches this
    // process on a reader thread that may not have caught up yet.
    const char* pszCall = "rcall_noblock GetServerTime callback OnServerTime len 3";
    EXPECT_TRUE(server.waitFor(pszCall, 10000)) << server.log();
    EXPECT_EQ(1u, server.grep(pszCall).size()) << server.log();
    EXPECT_TRUE(server.grep("s_townguide_over").empty()) << "refused: nothing sent";
}

}  // namespace
