// The headless client in the town against devserver: the arena's opponent
// list (the role itself, an opponent and a third player, zlib role JSON) puts
// the opponent on the fight-prepare page.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "WorldScenario.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/TheArenaFightPreparePage.h"
#include "interface/framework/Interface.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

class integration_feature_arena : public WorldScenario {};

TEST_F(integration_feature_arena, opponent_list_fills_the_fight_prepare_page)
{
    DevServerProcess server({"--world", "--arena-fighters"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CTheArenaFightPreparePage* prepare = m_pInterface->GetTheArenaFightPreparePage();
    ASSERT_TRUE(FramesUntil([&] { return prepare->m_dwVsPlayerID != 0; })) << server.log();
    EXPECT_EQ(prepare->m_dwVsPlayerID, 7002u);
    EXPECT_EQ(prepare->m_strVsName, "Briar");
    EXPECT_TRUE(prepare->IsVisible());
    EXPECT_EQ(m_pInterface->GetJingJiChangMyHpPage()->m_dwEnemyID, 7002u);
    CScene* town = m_pManager->GetCurrentScene();
    ASSERT_NE(town, nullptr);
    // The role's own copy did not displace the main player; the third player came too, hidden.
    EXPECT_EQ(town->GetPlayerByID(7001), m_pManager->GetMainPlayer());
    ASSERT_NE(town->GetPlayerByID(7003), nullptr);
    EXPECT_FALSE(town->GetPlayerByID(7003)->IsVisible());
    EXPECT_FALSE(town->GetPlayerByID(7002)->IsVisible());
}

}  // namespace
