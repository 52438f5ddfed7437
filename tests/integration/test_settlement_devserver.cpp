// The headless client against devserver: the exercise result devserver sends
// (1/247 sub-id 42 with the test's JSON) fills the exercise page; the
// settlement page's button in the drill hall asks for the clearing (sub-id
// 403); the exercise page in scene 965 relays the 23-byte cannot-be-attacked
// notice by camp; the overlord invite arrives as 58 bytes. Checked on both ends.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "interface/results/ExerciseFailPage.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxUI/vxUIManager.h"

namespace {

using integration_settlement = WorldScenario;

const char kExerciseJson[] =
    "{\"tipid\":180151,\"btnnum\":2,\"clickfunction1\":\"BeginGuaJi\",\"btntip2\":30392,"
    "\"rewards\":[{\"origname\":\"sword_01\",\"number\":2},{\"origname\":\"potion_hp\",\"number\":7}]}";

TEST_F(integration_settlement, devservers_results_fill_the_pages_and_the_requests_arrive)
{
    DevServerProcess server({"--world", "--exercise-result", "1", kExerciseJson});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();

    // The exercise result arrives once the town is loaded.
    CExerciseFailPage* page = m_pInterface->GetExerciseFailPage();
    ASSERT_TRUE(FramesUntil([&] { return page->m_vReward.size() == 2; }, 500)) << server.log();
    EXPECT_EQ(page->m_nTipID, 180151);
    EXPECT_EQ(page->m_nBtnNum, 2);
    EXPECT_EQ(page->m_vClickFunc[0].strLine, "BeginGuaJi");
    EXPECT_EQ(page->m_vClickFunc[1].nCaptionID, 30392);
    EXPECT_EQ(page->m_vReward[1].strKey, "potion_hp");
    EXPECT_EQ(page->m_vReward[1].nAmount, 7);
    EXPECT_EQ(m_pManager->GetMainPlayer()->m_nExerciseWin, 1);

    CPlayer* me = m_pManager->GetMainPlayer();
    CScene* scene = m_pManager->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    // Scene 965, camp 3: the notice goes out inside a relay.
    scene->SetID(965);
    me->SetCamp(3);
    page->Open();
    std::string notice = WireHead(247) + WireU32(115) + WireU32(0) + WireU32(me->GetID()) + WireU32(0);
    notice += '\0';
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("cannot-be-attacked", notice); }, 300)) << server.log();
    page->Close();

    // The overlord scene: the invite.
    scene->SetID(1101);
    m_pInterface->GetExercisBrowsePage()->m_mapActivityScene.clear();
    m_pInterface->GetExercisBrowsePage()->m_bActivitySceneBuilt = false;
    CEssentialInformation* info = m_pInterface->GetEssentialInformation();
    info->m_dwInviteCooldownEnd = 0;
    vx::ui::Manager::GetInstance()->EndPopup();
    info->Open();
    Tick(16);
    TapPage(74, 2006);
    const std::string invite = WireHead(247) + WireU32(281) + std::string(48, '\0');
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("overlord-invite", invite); }, 300)) << server.log();

    // The drill hall: the settlement page's button asks for the clearing (and leaves the scene).
    scene->SetID(970);
    m_pInterface->GetCopyActivityTallyPage()->Open(2, 0, 0, "");
    Tick(16);
    TapPage(100, 2002);
    const std::string clearing = WireHead(247) + WireU32(403) + WireU32(0) + WireU32(0xFFFFFFFFu) + WireU32(0);
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("drill-result", clearing); }, 300)) << server.log();
}

}  // namespace
