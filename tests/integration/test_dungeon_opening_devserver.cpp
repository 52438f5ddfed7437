// Dungeon 2001's opening against devserver: for a role whose variable
// DUNGEON_INTRO is set, the scene script starts the ready-go count-down,
// shakes the camera and halves the game clock for a second once the scene has
// loaded; the game manager's frame puts the clock back to full speed after
// that second of real time. A role without the variable gets none of it.
// Pinned clock, real Lua, the headless client's own frames.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "FightScenario.h"
#include "LuaEval.h"
#include "LuaInterface/ToLuaScript.h"
#include "cocoa/CCTime.h"
#include "game/GameManager.h"
#include "scene/Scene.h"
#include "scene/maincamera.h"
#include "vxTime.h"

namespace {

using integration_dungeon_opening = MonsterFightScenario;

std::string SceneEval(CScene* pScene, const std::string& expr)
{
    CToLuaScript* pScript = pScene ? pScene->GetLuaScript() : nullptr;
    return pScript ? EvalLua(pScript->GetLuaState(), expr) : "no script";
}

// Real milliseconds since the slow motion started.
double SinceSlowMotion()
{
    cc::cc_timeval now;
    cc::CCTime::gettimeofdayCC(&now, nullptr);
    return cc::CCTime::timersubCC(&g_dwTimeRadioStartTime, &now);
}

}  // namespace

TEST_F(integration_dungeon_opening, the_scene_script_counts_down_shakes_and_slows_time_for_one_second)
{
    DevServerProcess server({"--fights", "--var", "DUNGEON_INTRO=1"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterLoadedScene(server, 2001));
    CScene* dungeon = m_pManager->GetCurrentScene();
    ASSERT_EQ("SetShowReadyGo(3,1000) ShockCamera() TimeRadioEffect(0.5,1000)", SceneEval(dungeon, "introcalls"))
        << server.log();

    // Three steps and the "go" in a second: a step every 250 ms of game time.
    const uint32_t dwAt = static_cast<uint32_t>(std::stoul(SceneEval(dungeon, "string.format('%d', introat)")));
    EXPECT_EQ(250, m_pManager->m_nReadyGoStep);
    EXPECT_EQ(dwAt + 1000u, m_pManager->m_dwReadyGoEnd);

    // The shake with its defaults: strength 0.2, 400 ms, both axes.
    CMainCamera* camera = m_pManager->GetMainCamera();
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(dwAt, camera->m_dwShakeStart);
    EXPECT_FLOAT_EQ(0.2f, camera->m_fShakeAmplitude);
    EXPECT_EQ(400u, camera->m_dwShakeLength);
    EXPECT_TRUE(camera->m_bShakeX);
    EXPECT_TRUE(camera->m_bShakeY);

    // Half-speed game time until a second of real time has passed, then full speed.
    ASSERT_GT(g_dwTimeRadioStartTime.tv_sec, 0) << "slow motion runs";
    int slowFrames = 0;
    while (SinceSlowMotion() + 16 <= 1000.0) {
        Tick(16);
        ASSERT_EQ(8u, vx::time::GetTimeElapse()) << SinceSlowMotion() << " ms after the start";
        ++slowFrames;
    }
    EXPECT_GE(slowFrames, 50);
    Tick(16);  // past the second
    Tick(16);
    EXPECT_EQ(16u, vx::time::GetTimeElapse()) << SinceSlowMotion() << " ms after the start";
    EXPECT_EQ(0, g_dwTimeRadioStartTime.tv_sec);

    // The count-down ends at its end time on the game clock.
    ASSERT_TRUE(FramesUntil([&] { return !m_pManager->m_bShowReadyGo; }, 200));
    EXPECT_GE(static_cast<int32_t>(vx::time::GetCurTime() - m_pManager->m_dwReadyGoEnd), 0);
}

TEST_F(integration_dungeon_opening, a_role_without_the_variable_gets_no_opening)
{
    DevServerProcess server({"--fights"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterLoadedScene(server, 2001));
    CScene* dungeon = m_pManager->GetCurrentScene();
    EXPECT_EQ("", SceneEval(dungeon, "introcalls"));
    EXPECT_FALSE(m_pManager->m_bShowReadyGo);
    EXPECT_EQ(0, g_dwTimeRadioStartTime.tv_sec);
    Tick(16);
    EXPECT_EQ(16u, vx::time::GetTimeElapse());
}
