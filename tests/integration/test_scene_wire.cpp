// Scenes against devserver on loopback: the commands a scene sends arrive
// byte for byte, relayed commands reach a second client in the same scene,
// and a frame of the town shows its backdrop models where they stand.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cryptopp/rc5.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "SecondClient.h"
#include "WireBytes.h"
#include "DevServerProcess.h"
#include "GLTestContext.h"
#include "GameTestSupport.h"
#include "interface/framework/Interface.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "data/zConfigDB.h"
#include "net/ClientConnect.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Map.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "scene/maincamera.h"
#include "vxGraphics/vxGraphics.h"
#include "vxModel/vxModel.h"
#include "vxModel/vxModelManager.h"

namespace {

const auto U32 = WireU32;

const auto F32 = WireF32;

const auto Head = WireHead;

std::string Name32(const std::string& name)
{
    std::string s = name.substr(0, 31);
    s.resize(32, '\0');
    return s;
}

class SceneWire : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        vx::net::g_waitReconnectReponseState = false;
        ASSERT_EQ(1, ReadSceneConfig());
    }
    void TearDown() override
    {
        versionupdate::SetLoginServerOverride("", 0);
        SceneConfigMgr::GetInstance()->Destroy();
        PathAStar::Clear();
        GameTest::TearDown();
        CleanObjGarbage(true);
        CleanScriptObjGarbage();
    }

    // Version check, account login and the game-server login.
    void LogIn(DevServerProcess& server)
    {
        ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
        m_strToken = versionupdate::GetLogicServerInfo().strToken;
        ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));
    }

    // The scene as the current one, with the main player in it, set up and opened.
    CScene* EnterAndOpen(int nSceneID)
    {
        CScene* scene = CScene::CreateScene(nSceneID);
        m_pManager->SetCurrentScene(scene);
        CPlayer* player = new CPlayer();
        player->SetID(4242);
        player->SetName("Aster");
        player->SetPosXY(3.5f, -2.0f);
        player->GetPlayerFinalProperty().hp = 100;
        m_pManager->SetMainPlayer(player);
        scene->AddObject(player);
        m_pManager->m_eGameState = E_MAINLOOP;
        scene->StartScene();
        scene->OnLoadingFinished();
        return scene;
    }

    // Whether devserver recorded a scene command with these bytes (it zeroes
    // the sequence number).
    bool Recorded(DevServerProcess& server, const std::string& what, const std::string& bytes)
    {
        return FramesUntil([&] { return server.recorded(what, bytes); }, 300);
    }

    std::string m_strToken;
};

using integration_scene = SceneWire;

}  // namespace

TEST_F(integration_scene, scene_commands_in_the_shared_town)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    LogIn(server);
    SecondClient other(server.gamePort());
    ASSERT_TRUE(other.LogIn(m_strToken));
    ASSERT_FALSE(other.WaitFor(7).empty()) << server.log();
    ASSERT_TRUE(other.Send(Head(128) + U32(1000) + U32(1) + U32(99) + F32(1.0f) + F32(-2.0f)));
    ASSERT_TRUE(server.waitFor("scene enter-scene conn")) << server.log();

    CScene* town = EnterAndOpen(1000);
    CPlayer other99;
    other99.SetID(99);
    other99.SetName("Bryn");
    town->OnShapeEnter(&other99);

    const std::string loaded = Head(23) + U32(1000) + U32(15) + U32(4242) + Name32("Aster");
    const std::string keys = Head(36) + U32(4242) + U32(100) + U32(200) + F32(3.5f) + F32(-2.0f) +
                             F32(1.5707964f) + F32(4.8f) + U32(0);
    EXPECT_TRUE(Recorded(server, "enter-scene", Head(128) + U32(1000) + U32(1) + U32(4242) + F32(3.5f) + F32(-2.0f)))
        << server.log();
    EXPECT_TRUE(Recorded(server, "loading-finished", loaded));
    EXPECT_TRUE(Recorded(server, "relay", loaded)) << "the relayed copy";
    EXPECT_TRUE(Recorded(server, "relay", keys));
    EXPECT_TRUE(Recorded(server, "shape-enter", Head(29) + U32(1000) + U32(99) + Name32("Bryn")));
    EXPECT_EQ(2u, server.grep("devserver: scene relay").size());
    EXPECT_TRUE(server.grep("scene scene-loaded").empty()) << "a shared scene sends no (1,247)";

    // The other client in the town receives the relayed commands.
    // Enciphered frames are padded to whole blocks, so a command may carry zeros after it.
    const std::string got = other.WaitFor(23);
    ASSERT_GE(got.size(), 50u) << server.log();
    EXPECT_EQ(loaded.substr(6), got.substr(6, 44));
    EXPECT_EQ(keys.substr(6), other.WaitFor(36).substr(6, 32));
}

TEST_F(integration_scene, scene_commands_in_the_single_player_dungeon)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    LogIn(server);
    EnterAndOpen(2001);
    EXPECT_TRUE(Recorded(server, "scene-loaded", Head(247) + U32(92) + U32(0))) << server.log();
    const std::string loaded = Head(23) + U32(2001) + U32(15) + U32(4242) + Name32("Aster");
    EXPECT_TRUE(Recorded(server, "loading-finished", loaded));
    EXPECT_TRUE(server.grep("scene enter-scene").empty());
    EXPECT_TRUE(server.grep("scene shape-enter").empty());
    const std::vector<std::string> relays = server.grep("devserver: scene relay");
    ASSERT_EQ(1u, relays.size()) << "only the relayed (1,23)";
}

// The town's layer models where they stand in the frame just drawn: the far
// panel (blue checker) over the upper part of the view, the near rock (grey)
// at (3, -2) and the colliding rock at (9, -2).
// World to window pixels through the camera's orthographic view.
static std::pair<int, int> TownWindowPoint(CMainCamera* camera, float wx, float wy)
{
    const float a = GetViewAspect();
    const float left = camera->m_vLookAt.x - 4.0f * a;
    const float bottom = camera->m_vLookAt.y - 4.0f;
    return {static_cast<int>((wx - left) / (8.0f * a) * GLTestContext::kWidth),
            static_cast<int>((wy - bottom) / 8.0f * GLTestContext::kHeight)};
}

// Pixels within a window box of the given colour (per-channel tolerance 8).
static int CountColour(int x, int y, int w, int h, const Rgba& colour)
{
    int n = 0;
    for (const Rgba& p : GLTestContext::readPixels(x, y, w, h)) {
        n += std::abs(p.r - colour.r) <= 8 && std::abs(p.g - colour.g) <= 8 && std::abs(p.b - colour.b) <= 8 ? 1 : 0;
    }
    return n;
}

static void ExpectTownModelsInFrame(CMainCamera* camera, CScene* town)
{
    ASSERT_NE(nullptr, town);
    auto pixel = [&](float wx, float wy) {
        const std::pair<int, int> p = TownWindowPoint(camera, wx, wy);
        return GLTestContext::readPixel(p.first, p.second);
    };
    const Rgba sky = pixel(camera->m_vLookAt.x, 3.0f);
    EXPECT_GT(sky.b, sky.r + 40) << sky;
    for (float x : {3.0f, 9.0f}) {
        const Rgba rock = pixel(x, -2.0f);
        EXPECT_GT(rock.r, 60) << x << " " << rock;
        EXPECT_LT(std::abs(static_cast<int>(rock.r) - static_cast<int>(rock.b)), 40) << x << " " << rock;
    }
    const CModelInstance* rock = town->GetMap()->GetInstances().front();
    EXPECT_TRUE(rock->m_bRectSet) << "drawing computed the collision rectangle";
    EXPECT_NEAR(8.4f, rock->m_rect.left, 1e-3f);
    EXPECT_NEAR(9.6f, rock->m_rect.right, 1e-3f);
}

TEST_F(integration_scene, the_town_frame_shows_its_backdrop)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    LogIn(server);
    vx::model::Manager::GetInstance()->Create();
    EnterAndOpen(1000);
    // Between the rocks: the main player's foot ring and shadow would cover
    // them. The view is put over the player, as a move of the server's puts
    // it (the view follows a walk only step by step).
    m_pManager->GetMainPlayer()->SetPosXY(6.0f, -2.0f);
    m_pManager->SetCurViewPos(6.0f, 0.0f);
    for (int i = 0; i < 5; ++i) Tick(16);
    Frame();
    ExpectTownModelsInFrame(m_pManager->GetMainCamera(), m_pManager->GetCurrentScene());
}

// End to end: role list, enter game, role data, the saved scene's request and
// its admission, loading, the town in E_MAINLOOP, and a frame of it.
TEST_F(integration_scene, login_enters_the_town_and_draws_it)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ReadAllData();
    vx::model::Manager* models = vx::model::Manager::GetInstance();
    ASSERT_EQ(1, models->Create());
    LogIn(server);
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; })) << server.log();
    const std::vector<CNewCreateRolePage::roleinfo>& roles = m_pInterface->GetNewCreateRolePage()->GetRoleInfo();
    ASSERT_EQ(1u, roles.size());
    const std::string enter = Head(8) + U32(roles[0].dwRoleID);
    ASSERT_EQ(1, m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(const_cast<char*>(enter.data())),
                                             static_cast<int>(enter.size())));
    // 1/9 asks for the saved scene (962 -> the town); 1/63 admits it and the
    // client reports 1/64 while the loading page runs.
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("devserver: entered instance").empty(); })) << server.log();
    EXPECT_EQ(1u, server.grep("scene request 1000 level 0").size()) << server.log();
    // The loading page starts the scene and loads its models frame by frame.
    CWaitingEnterScenePage* loading = m_pInterface->GetWaitingEnterScenePage();
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; })) << server.log();
    EXPECT_FALSE(loading->IsVisible());
    EXPECT_GE(loading->m_nModelIndex, 3) << "the town's layer and instance models were preloaded";
    CScene* town = m_pManager->GetCurrentScene();
    ASSERT_NE(nullptr, town);
    EXPECT_EQ(1000, town->GetSceneID());
    EXPECT_EQ(m_pManager->GetMainPlayer()->GetParent(), town);
    EXPECT_TRUE(Recorded(server, "loading-finished", Head(23) + U32(1000) + U32(15) + U32(7001) + Name32("Aster")))
        << server.log();

    CPlayer* me = m_pManager->GetMainPlayer();
    me->SetPosXY(6.0f, -2.0f);
    m_pManager->SetCurViewPos(6.0f, 0.0f);
    for (int i = 0; i < 5; ++i) Tick(16);
    Frame();
    ExpectTownModelsInFrame(m_pManager->GetMainCamera(), town);
    EXPECT_EQ(nullptr, models->GetLoadedModel(0)) << "every model of the town was found";

    // The main player's extras where it stands: its shadow and its foot ring
    // at its feet, its name line where the overlay puts its head. The town's
    // pages cover the middle of the view: hidden for the read-back.
    for (int i = 0; i < CInterface::kSlotCount; ++i) {
        if (vx::ui::Dialog* page = m_pInterface->GetPage(i)) page->ShowWindow(false);
    }
    Tick(16);
    Frame();
    const std::pair<int, int> feet = TownWindowPoint(m_pManager->GetMainCamera(), me->GetPosX(), me->GetPosY());
    const int ringWidth = static_cast<int>(1.6f / (8.0f * GetViewAspect()) * GLTestContext::kWidth);
    EXPECT_GT(CountColour(feet.first - 60, feet.second - 60, 120, 120, {24, 24, 24, 255}), 200) << "the shadow";
    EXPECT_GT(CountColour(feet.first - 80, feet.second - 60, 160, 120, {0, 224, 224, 255}), ringWidth * 4)
        << "the foot ring";
    EXPECT_EQ(0, CountColour(feet.first - 300, feet.second - 60, 120, 120, {0, 224, 224, 255})) << "only there";
    kmMat4 headMat;
    kmVec3 headPoint{me->GetPosX(), me->GetPosY(), me->GetPosZ()};
    me->CalculateAttachPoint(attach_point_head, headMat, headPoint);
    kmVec2 head{0.0f, 0.0f};
    m_pManager->Coordinate3DTo2D(headPoint, head);
    const int hx = static_cast<int>(head.x * GLTestContext::kWidth / vx::graphics::GetDesignWidth());
    const int hy = static_cast<int>(head.y * GLTestContext::kHeight / vx::graphics::GetDesignHeight());
    auto greenText = [&] {
        int n = 0;
        for (const Rgba& p : GLTestContext::readPixels(hx - 100, hy - 20, 200, 60)) {
            n += p.g > 160 && p.r < 80 && p.b < 80 ? 1 : 0;
        }
        return n;
    };
    EXPECT_GT(greenText(), 20) << "the name line";
    me->SetIsShowName(false);
    Tick(16);
    Frame();
    EXPECT_EQ(0, greenText()) << "nothing green without the name";
    me->SetIsShowName(true);
    // The role's model (the one the actor-add message gives players) is in the list too.
    const vx::model::Model* role = models->GetModel(11);
    ASSERT_NE(nullptr, role);
    EXPECT_EQ(11, role->m_nID);
    EXPECT_EQ(nullptr, models->GetLoadedModel(0));
}
