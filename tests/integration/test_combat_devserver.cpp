// The player against devserver: a real SDL key held through the application
// object walks the main player right through the town until the town's wall
// stops it, and a second client in the town receives the relayed key-move sync.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <string>

#include "AppDelegate.h"
#include "DevServerProcess.h"
#include "GameTestSupport.h"
#include "SecondClient.h"
#include "WireBytes.h"
#include "KeyScenario.h"
#include "WorldScenario.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "platform/linux/SdlPlatform.h"
#include "scene/Map.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"

namespace {

class CombatDevServer : public KeyScenario {};

TEST_F(CombatDevServer, AHeldDKeyWalksThePlayerToTheTownWallAndThePeerSeesIt)
{
    AppDelegate app;  // the application object that takes the window's key events
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
    const std::string token = versionupdate::GetLogicServerInfo().strToken;
    ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));

    SecondClient other(server.gamePort());
    ASSERT_TRUE(other.LogIn(token));
    ASSERT_FALSE(other.WaitFor(7).empty()) << server.log();
    ASSERT_TRUE(other.Send(WireHead(128) + WireU32(1000) + WireU32(1) + WireU32(99) + WireF32(1.0f) + WireF32(-2.0f)));
    ASSERT_TRUE(server.waitFor("scene enter-scene conn")) << server.log();

    CScene* town = CScene::CreateScene(1000);
    m_pManager->SetCurrentScene(town);
    CPlayer* player = new CPlayer();
    player->SetID(4242);
    player->SetPosXY(3.5f, -2.0f);
    player->SaveVarInt("PLAYER_HP", 100);  // the role's maximum HP
    player->UpdatePlayerFinalProperty();
    player->SetHP(100);
    m_pManager->SetMainPlayer(player);
    town->AddObject(player);
    m_pManager->m_eGameState = E_MAINLOOP;
    town->StartScene();
    town->OnLoadingFinished();
    ASSERT_NE(0, town->GetSceneType() != 0 && town->GetSceneType() != 9) << "the town is a shared scene";

    PushKey(SDL_KEYDOWN, SDLK_d);
    float x = player->GetPosX();
    int still = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            still = std::fabs(player->GetPosX() - x) < 1e-4f && player->m_bKeyRight ? still + 1 : 0;
            x = player->GetPosX();
            return still >= 10;
        },
        3000))
        << "x " << player->GetPosX();
    EXPECT_GT(x, 3.5f + 1.0f) << "it walked";
    EXPECT_FLOAT_EQ(1.5707964f, player->GetDir()) << "facing right";
    // One more step to the right is refused by the map or the walkability grid.
    const float step = 0.2f;
    CModelInstance* pHit = nullptr;
    RECTF rc = player->GetShapeRect();
    rc.left += step;
    rc.right += step;
    const bool wall = (town->GetMap() && town->GetMap()->CheckCollision(rc, pHit) == 1) ||
                      PathAStar::IsBlock(x + step, player->GetPosY()) || x >= town->GetMaxPosX() - 0.5f;
    EXPECT_TRUE(wall) << "stopped at " << x;

    // The press went to the server as a key-move sync, relayed to the other
    // player (after the one the scene's loading sends with no key held).
    std::string keys;
    for (int i = 0; i < 10 && keys.empty(); ++i) {
        const std::string c = other.WaitFor(36, 1000);
        if (c.size() >= 38 && WireLE32(c, 6) == 4242 && c[35] == 1) keys = c;
    }
    ASSERT_FALSE(keys.empty()) << server.log();
    EXPECT_EQ(0, keys[34]) << "right alone";
    float dir = 0.0f;
    std::memcpy(&dir, keys.data() + 26, 4);
    EXPECT_FLOAT_EQ(1.5707964f, dir) << "facing right";
    EXPECT_FALSE(server.grep("scene key-move").empty());
}

}  // namespace
