// The game frame: what runs in the start-up state and in the game, one queued
// page per frame, count-downs, slow motion, the camera, the keep-alive ping
// and the silence rule.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <tinyxml2.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "CCDirector.h"
#include "ConsoleCapture.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "interface/activities/RewardPage.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryPage2.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "LuaInterface/ToLuaScript.h"
#include "net/ClientConnect.h"
#include "platform/linux/CCDevice.h"
#include "scene/maincamera.h"
#include "scene/Map.h"
#include "scene/OfflinePlayer.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "VeilPaths.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

class GameFrameTest : public GameTest {
protected:
    CPlayer* AddPlayer(float x)
    {
        CPlayer* player = new CPlayer();
        player->SetPosX(x);
        m_pManager->SetMainPlayer(player);
        return player;
    }

    CScene* AddScene(float minX, float maxX)
    {
        CScene* scene = CScene::CreateScene(1000);
        scene->SetMinPosX(minX);
        scene->SetMaxPosX(maxX);
        // A scene starts with its connect flag set, which offers reconnection
        // while the connection is down; these frames run disconnected.
        scene->SetConnect(false);
        m_pManager->SetCurrentScene(scene);
        return scene;
    }

    // Pings are not due for a while.
    void ResetPingTimer() { cc::CCTime::gettimeofdayCC(&m_pManager->m_tLastPingSend, nullptr); }
};

TEST_F(GameFrameTest, StartUpStateRunsOnlyInputConnectionAndStartUpPage)
{
    AddScene(-100, 100);
    AddPlayer(0);
    g_bTraceFrame = true;
    const std::string out = CaptureConsole([&] { Frame(); });
    EXPECT_NE(out.find("steps: 1 2 3 4\n"), std::string::npos) << out;
    EXPECT_EQ(m_pManager->GetCurrentScene(), nullptr);
    EXPECT_EQ(m_pManager->GetMainPlayer(), nullptr);
}

// One in-game frame runs its steps in order, and each does its work: the
// slow motion ends (5), the keys move the player (7), a queued page opens
// (11a), punishments count down (11b), the camera follows the player (11g),
// the ping goes out (21), the back key is handled (24) and the reward page
// may show (25).
TEST_F(GameFrameTest, GameStateRunsEveryStepInOrder)
{
    m_pManager->SetGameState(E_MAINLOOP);
    ConnectPlain();
    vx::ui::Manager::GetInstance()->EndPopup();
    AddScene(-100, 100);
    CPlayer* player = AddPlayer(3.2f);
    m_pManager->m_bCameraFollowPlayer = true;
    m_pManager->m_vViewPos.x = 3.0f;
    cc::CCTime::gettimeofdayCC(&g_dwTimeRadioStartTime, nullptr);
    g_dwTimeRadioStartTime.tv_sec -= 2;
    g_dwTimeRadioAliveTime = 1000;
    vx::time::SetTimeRadio(0.5f);
    vx::input::Manager::GetInstance()->SetKeyState(87, true);
    vx::ui::Dialog* queued = m_pInterface->GetPage(38);
    m_pManager->AddPopDialog(queued);
    m_pManager->m_vPunish.push_back({7, 10.0f});
    m_pManager->m_tLastPingSend.tv_sec -= 10;
    const long lastPing = m_pManager->m_tLastPingSend.tv_sec;
    m_pManager->m_bBackKeyPending = true;
    m_pManager->m_dwLastBackKeyTime = vx::time::GetCurTime();
    CRewardPage* reward = m_pInterface->GetRewardPage();
    reward->ShowReward(false);
    vx::net::g_curSendSize = 0;

    g_bTraceFrame = true;
    const std::string out = CaptureConsole([&] { Tick(100); });
    vx::input::Manager::GetInstance()->SetKeyState(87, false);
    EXPECT_NE(out.find("steps: 1 2 3 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(g_dwTimeRadioStartTime.tv_sec, 0) << "5: slow motion over";
    EXPECT_FLOAT_EQ(cc::CCDirector::sharedDirector()->getTimeRatio(), 1.0f);
    EXPECT_TRUE(g_bKeyBoardMode) << "7: key movement";
    EXPECT_TRUE(player->m_bKeyUp);
    EXPECT_TRUE(queued->IsVisible()) << "11a: the queued page";
    ASSERT_EQ(m_pManager->m_vPunish.size(), 1u);
    EXPECT_LT(m_pManager->m_vPunish[0].fSecondsLeft, 10.0f) << "11b: punishment";
    EXPECT_GE(m_pManager->m_vPunish[0].fSecondsLeft, 9.9f - 1e-4f);
    EXPECT_FLOAT_EQ(m_pManager->m_vViewPos.x, 3.2f) << "11g: the camera on the player";
    EXPECT_GT(m_pManager->m_tLastPingSend.tv_sec, lastPing) << "21: ping";
    EXPECT_FALSE(m_pManager->m_bBackKeyPending) << "24: back key";
    EXPECT_TRUE(reward->m_bShowReward) << "25: rewards may show";
    queued->Close();
    g_bKeyBoardMode = false;
}

TEST_F(GameFrameTest, QueuedPopupsOpenOnePerFrameAfterTheFirstCloses)
{
    m_pManager->SetGameState(E_MAINLOOP);
    ResetPingTimer();
    vx::ui::Dialog* first = m_pInterface->GetPage(38);
    vx::ui::Dialog* second = m_pInterface->GetPage(10);
    vx::ui::Manager::GetInstance()->EndPopup();
    m_pManager->AddPopDialog(nullptr);
    m_pManager->AddPopDialog(first);
    m_pManager->AddPopDialog(second);
    Frame();
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    Frame();
    EXPECT_FALSE(second->IsVisible()) << "waits while the first is up";
    first->Close();
    Frame();
    EXPECT_TRUE(second->IsVisible());
    ASSERT_EQ(m_pManager->m_listPopDialog.size(), 1u) << "null entries stay";
    EXPECT_EQ(m_pManager->m_listPopDialog.front(), nullptr);
}

TEST_F(GameFrameTest, PunishmentEndsOnTheFifthFrameOf100Ms)
{
    m_pManager->SetGameState(E_MAINLOOP);
    ResetPingTimer();
    m_pManager->m_vPunish.push_back({7, 0.5f});
    for (int frame = 1; frame <= 4; ++frame) {
        Tick(100);
        ASSERT_EQ(m_pManager->m_vPunish.size(), 1u) << "frame " << frame;
    }
    Tick(100);
    EXPECT_TRUE(m_pManager->m_vPunish.empty());
}

TEST_F(GameFrameTest, SlowMotionEndsOnTheFirstFrameAfterItsLength)
{
    m_pManager->SetGameState(E_MAINLOOP);
    ResetPingTimer();
    CScene* scene = AddScene(-100, 100);
    scene->m_bSlowMotion = true;
    vx::time::SetTimeRadio(0.3f);
    cc::CCTime::gettimeofdayCC(&g_dwTimeRadioStartTime, nullptr);
    g_dwTimeRadioAliveTime = 1000;
    Tick(1000);
    EXPECT_TRUE(scene->m_bSlowMotion) << "not at exactly 1,000 ms";
    EXPECT_GT(g_dwTimeRadioStartTime.tv_sec, 0);
    Tick(1);
    EXPECT_FALSE(scene->m_bSlowMotion);
    EXPECT_EQ(g_dwTimeRadioStartTime.tv_sec, 0);
    EXPECT_FLOAT_EQ(cc::CCDirector::sharedDirector()->getTimeRatio(), 1.0f);
}

TEST_F(GameFrameTest, CameraSnapsGlidesAndClamps)
{
    m_pManager->SetGameState(E_MAINLOOP);
    ResetPingTimer();
    CPlayer* player = AddPlayer(10.0f);
    player->SetXSpeed(4.0f);
    player->SetIsArrive(false);
    player->m_bGuaJi = true;  // the camera alone: the held key does not step the player
    player->BeginHardStraight(1000000);  // nor does the not-arrived walk
    struct Case {
        const char* name;
        float view;
        bool up;
        float expect;
    };
    // Elapse 100 ms: full speed moves 0.4, half speed 0.2.
    const Case cases[] = {
        {"snap within 0.5", 9.6f, false, 10.0f},
        {"glide toward the player", 5.0f, false, 5.4f},
        {"glide from the right", 15.0f, false, 14.6f},
        {"half speed while moving up", 5.0f, true, 5.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->m_vViewPos.x = c.view;
        player->SetIsArrive(false);  // a frame's key clearing stands the player
        vx::input::Manager::GetInstance()->SetKeyState(87, c.up);  // W, polled into the key flags
        Tick(100);
        EXPECT_NEAR(m_pManager->m_vViewPos.x, c.expect, 1e-4);
    }
    vx::input::Manager::GetInstance()->SetKeyState(87, false);

    // The view keeps 4 × aspect away from the scene's ends.
    const float a = static_cast<float>(vx::graphics::GetDesignWidth()) / vx::graphics::GetDesignHeight();
    AddScene(0.0f, 20.0f);
    player->SetPosX(1.0f);
    m_pManager->m_vViewPos.x = 1.2f;
    Tick(100);
    EXPECT_NEAR(m_pManager->m_vViewPos.x, 4.0f * a, 1e-4);
    player->SetPosX(19.0f);
    m_pManager->m_vViewPos.x = 19.2f;
    Tick(100);
    EXPECT_NEAR(m_pManager->m_vViewPos.x, 20.0f - 4.0f * a, 1e-4);
}

// Whether the layers, placed as drawn for a camera at x, together cover the
// view's width at the aspect.
::testing::AssertionResult GroundCovers(const CMap& map, float x, float a)
{
    std::vector<std::pair<float, float>> spans;
    for (const tagLayerInfo* layer : map.GetLayers()) {
        const float offset = CMap::LayerOffset(layer->fSpeed, x, a);
        for (const tagLayerModelInfo* model : layer->listModel) {
            const vx::math::BoundingBox* box = vx::model::Manager::GetInstance()->GetModelMaxBoundingBox(model->nModelID);
            if (box) spans.emplace_back(offset + model->fXOffset + box->m_vMin.x, offset + model->fXOffset + box->m_vMax.x);
        }
    }
    std::sort(spans.begin(), spans.end());
    float reach = x - 4.0f * a;
    for (const auto& span : spans) {
        if (span.first <= reach + 1e-4f) reach = std::max(reach, span.second);
    }
    if (reach >= x + 4.0f * a - 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the view " << x - 4.0f * a << ".." << x + 4.0f * a
                                         << " is drawn only up to " << reach;
}

// At each end of the town's walk and of both dungeon stages, at 4:3, 3:2 and
// 16:9, the followed view shows drawn ground only, and the ground does not hold
// the camera back from the walk's ends (the player stays in view).
TEST_F(GameFrameTest, ViewStaysOnTheDrawnGroundAtEachSceneEdgeAndAspect)
{
    struct Edge {
        const char* map;
        float minX, maxX;
    };
    // The town's walk, and the dungeon's two stages.
    const Edge edges[] = {{"map/town.xml", 0.0f, 40.0f}, {"map/dungeon.xml", 0.0f, 20.0f}, {"map/dungeon.xml", 20.0f, 35.0f}};
    vx::model::Manager::GetInstance()->Create();  // the layers' model boxes
    for (const Edge& e : edges) {
        CMap map;
        ASSERT_TRUE(map.LoadMap(e.map));
        for (float a : {4.0f / 3.0f, 3.0f / 2.0f, 16.0f / 9.0f}) {
            for (bool right : {false, true}) {
                SCOPED_TRACE(std::string(e.map) + " " + std::to_string(e.minX) + (right ? " right" : " left") +
                             " at " + std::to_string(a));
                const float x = CMap::ViewXOnGround(&map, right ? e.maxX + 5.0f : e.minX - 5.0f, e.minX, e.maxX, a, 1.0f);
                EXPECT_NEAR(x, right ? e.maxX - 4.0f * a : e.minX + 4.0f * a, 1e-3f);
                EXPECT_TRUE(GroundCovers(map, x, a));
            }
        }
    }
    PathAStar::Clear();
}

// Effects are asked for their model every frame they are drawn: every model the
// sample skills' stages name, and the pick-up flash, is in the model list.
TEST_F(GameFrameTest, TheSampleSkillsAndThePickUpFlashNameListedModels)
{
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((VEIL_SOURCE_DIR + "/assets/data/skillset.xml").c_str()), tinyxml2::XML_SUCCESS);
    std::vector<int> ids = {2019};
    std::function<void(const tinyxml2::XMLElement*)> walk = [&](const tinyxml2::XMLElement* e) {
        for (; e; e = e->NextSiblingElement()) {
            if (const char* id = e->Attribute("modelID")) ids.push_back(std::atoi(id));
            if (const char* list = e->Attribute("modelidlist")) {
                std::string text = list;
                std::replace_if(text.begin(), text.end(), [](char c) { return c == ',' || c == ';'; }, ' ');
                std::istringstream in(text);
                for (int id; in >> id;) ids.push_back(id);
            }
            walk(e->FirstChildElement());
        }
    };
    walk(doc.RootElement());
    ASSERT_GT(ids.size(), 1u);
    vx::model::Manager::GetInstance()->Create();
    for (int id : ids) {
        const vx::model::tagModelInfo* info = vx::model::Manager::GetInstance()->GetModelInfo(static_cast<uint32_t>(id));
        EXPECT_TRUE(info && !info->m_strPath.empty()) << "model " << id;
    }
}

TEST_F(GameFrameTest, AutoMoveCameraGlidesOverTheDistanceAtItsSpeed)
{
    m_pManager->SetGameState(E_MAINLOOP);
    ResetPingTimer();
    m_pManager->AutoMoveCamera(0.0f, 10.0f, 5.0f);  // 2 s
    Tick(500);
    EXPECT_NEAR(m_pManager->m_vViewPos.x, 2.5f, 1e-3);
    Tick(1500);
    EXPECT_NEAR(m_pManager->m_vViewPos.x, 10.0f, 1e-3);
    Tick(100);
    EXPECT_FALSE(m_pManager->m_autoMoveCamera.bActive);
}

// A loopback listener the connection can reach; reads what it is sent.
class LoopbackPeer {
public:
    LoopbackPeer()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        listen(m_listen, 1);
        socklen_t len = sizeof(addr);
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~LoopbackPeer()
    {
        if (m_peer >= 0) close(m_peer);
        close(m_listen);
    }
    int port() const { return m_port; }
    void accept() { m_peer = ::accept(m_listen, nullptr, nullptr); }
    // Everything received so far (waits up to 1 s for the first bytes).
    std::string read()
    {
        timeval wait{1, 0};
        setsockopt(m_peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        char buffer[4096];
        const ssize_t n = recv(m_peer, buffer, sizeof(buffer), 0);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }

private:
    int m_listen = -1;
    int m_peer = -1;
    int m_port = 0;
};

// The game's connection to the peer, accepted on its side.
bool ConnectTo(LoopbackPeer& peer)
{
    vx::net::ClientConnect* connection = gm::GetClientConnect();
    connection->SetServerAddr("127.0.0.1", peer.port(), false);
    if (!connection->ConnectServerBlock()) return false;
    peer.accept();
    return true;
}

TEST_F(GameFrameTest, PingEveryFiveSecondsReachesTheServer)
{
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(peer));
    vx::net::bIsEncypt = false;  // plain frames, so the bytes can be read

    m_pManager->SetGameState(E_MAINLOOP);
    ResetPingTimer();
    vx::net::g_curSendSize = 0;
    Tick(5000);
    EXPECT_EQ(vx::net::g_curSendSize, 0) << "not at exactly 5,000 ms";
    const std::string out = CaptureConsole([&] { Tick(1); });
    EXPECT_NE(out.find("SendMsgToServer[byCmd:1 ,byParam:125 ,time:"), std::string::npos) << out;
    Tick(1);  // the pump sends the queue
    const std::string bytes = peer.read();
    ASSERT_EQ(bytes.size(), 14u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 10);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 125);
}

TEST_F(GameFrameTest, PingWithoutConnectionReportsTheLoss)
{
    m_pManager->SetGameState(E_MAINLOOP);
    ResetPingTimer();
    const std::string out = CaptureConsole([&] { Tick(5001); });
    EXPECT_NE(out.find("connection lost"), std::string::npos) << out;
}

TEST_F(GameFrameTest, SixtySecondsOfSilenceDisconnects)
{
    LoopbackPeer peer;
    vx::net::ClientConnect& connection = *m_pManager->GetClientConnect();
    ASSERT_TRUE(ConnectTo(peer));
    m_pManager->SetGameState(E_MAINLOOP);
    CScene* scene = AddScene(-100, 100);
    scene->SceneType = 1;

    struct Case {
        const char* name;
        uint32_t age;
        int sceneType;
        bool connected;
    };
    const Case cases[] = {
        {"60,000 ms is not silence", 60000, 1, true},
        {"60,001 ms is", 60001, 1, false},
        {"a scene of type 0 is never checked", 60001, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!connection.IsConnected()) {
            ASSERT_TRUE(ConnectTo(peer));
        }
        scene->SceneType = c.sceneType;
        ResetPingTimer();
        m_pManager->m_dwLastPingReply = vx::time::GetCurTime() - c.age;
        Frame();
        EXPECT_EQ(connection.IsConnected(), c.connected);
    }
}

TEST_F(GameFrameTest, ClientIdIsReportedOnceWhenKnown)
{
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(peer));
    vx::net::bIsEncypt = false;  // plain frames, so the bytes can be read
    m_pManager->SetGameState(E_MAINLOOP);
    ResetPingTimer();
    vx::net::g_curSendSize = 0;
    Frame();
    Frame();
    EXPECT_EQ(vx::net::g_curSendSize, 0) << "an empty id is never reported";
    cc::g_strClientID = "push-client-7";
    Frame();
    Frame();  // the pump sends the queue
    const std::string bytes = peer.read();
    ASSERT_EQ(bytes.size(), 4u + 136u);
    const unsigned char* cmd = reinterpret_cast<const unsigned char*>(bytes.data()) + 4;
    EXPECT_EQ(cmd[1], 180);
    EXPECT_EQ(cmd[6], 1);
    EXPECT_EQ(cmd[7], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(cmd + 8), "push-client-7");
    Frame();
    Frame();
    EXPECT_EQ(vx::net::g_curSendSize, 0) << "once per run";
}

TEST_F(GameFrameTest, LoadingEndPicksTheStateByScene)
{
    LoadSampleDataOnce();
    struct Case {
        const char* name;
        int sceneId;  // 0: no scene
        int fightMap;
        E_GAMESTATE expect;
        bool finished;  // OnLoadingFinished ran
        int openedSlot;  // the page the end of loading opens, 0: none
    };
    // Scene 1 is a spider cave of the sample table ("Energy" 20).
    const Case cases[] = {
        {"no scene", 0, 0, E_MAINLOOP, false, 0},
        {"town", 1000, 0, E_MAINLOOP, true, 0},
        // The hub builds itself from the main player, which this fixture has not:
        // it stays shut (the arena pages' own tests open it).
        {"arena", 1110, 1, E_JINGJICHANG, false, 0},
        {"ladder", 3, 1, E_JINGJICHANG, false, 168},
        {"spider cave", 1, 1, E_SPIDERCAVE, true, 0},
        {"other fight", 2001, 1, E_FIGHTLOOP, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->DeleteCurrentScene();
        for (int slot : {104, 168}) m_pInterface->GetPage(slot)->ShowWindow(false);
        // The ladder page opens for a main player only (the arena hub's case comes first, without one).
        if (c.openedSlot == 168 && !m_pManager->GetMainPlayer()) m_pManager->SetMainPlayer(new CPlayer());
        if (c.sceneId) {
            CScene* scene = CScene::CreateScene(c.sceneId);
            ASSERT_NE(scene, nullptr);
            scene->isfightmap = c.fightMap;
            m_pManager->SetCurrentScene(scene);
        }
        m_pManager->SetGameState(E_WAITINGENTERSCENE);
        m_pManager->m_bEnterSceneRequested = true;
        CWaitingEnterScenePage* loading = m_pInterface->GetWaitingEnterScenePage();
        loading->m_bLoadingDone = false;
        ResetPingTimer();
        Frame();
        EXPECT_EQ(m_pManager->GetGameState(), E_WAITINGENTERSCENE) << "waits for the loading page";
        loading->m_bLoadingDone = true;
        Frame();
        EXPECT_EQ(m_pManager->GetGameState(), c.expect);
        EXPECT_FALSE(loading->IsVisible());
        EXPECT_EQ(!m_pManager->m_bEnterSceneRequested, c.finished);
        for (int slot : {104, 168}) {
            EXPECT_EQ(m_pInterface->GetPage(slot)->IsVisible(), slot == c.openedSlot) << slot;
            m_pInterface->GetPage(slot)->ShowWindow(false);
        }
    }
    m_pManager->DeleteCurrentScene();
}

// With a star player challenged from the hire page, the arena takes him in
// as the enemy instead of opening the arena page.
TEST_F(GameFrameTest, StarPlayerArenaTakesTheChallengedPlayerIn)
{
    CPlayer* me = AddPlayer(0);
    CScene* scene = CScene::CreateScene(1110);
    ASSERT_NE(scene, nullptr);
    scene->isfightmap = 1;
    m_pManager->SetCurrentScene(scene);
    scene->AddObject(me);
    me->GetPlayerProperty().occ = 2;
    COfflinePlayer* star = new COfflinePlayer();
    star->SetID(4242);
    star->GetPlayerProperty().occ = 1;
    CMercenaryPage2* hire = m_pInterface->GetMercenaryPage2();
    hire->SetTiaoZhanMingXingPlayer(star);
    m_pInterface->GetPage(104)->ShowWindow(false);
    m_pManager->SetGameState(E_WAITINGENTERSCENE);
    m_pInterface->GetWaitingEnterScenePage()->m_bLoadingDone = true;
    ResetPingTimer();
    Frame();
    hire->challengePending = false;
    EXPECT_EQ(m_pManager->GetGameState(), E_JINGJICHANG);
    EXPECT_FALSE(m_pInterface->GetPage(104)->IsVisible());
    EXPECT_EQ(star->GetParent(), scene);
    EXPECT_EQ(star->GetCamp(), 3);
    EXPECT_EQ(me->GetCamp(), 2);
    EXPECT_EQ(hire->GetChallengedPlayer(), nullptr) << "the scene owns him now";
    EXPECT_TRUE(m_pInterface->GetPage(14)->IsVisible()) << "the arena pages";
    // Each side fights by its occupation's script, the other side its target.
    struct Side {
        CPlayer* player;
        const char* script;
        CPlayer* enemy;
    };
    for (const Side& s : {Side{star, "monster_lua/ArenaSoldier.lua", me}, Side{me, "monster_lua/ArenaMaster.lua", star}}) {
        SCOPED_TRACE(s.script);
        ASSERT_NE(s.player->GetLuaScript(), nullptr);
        EXPECT_EQ(s.player->GetLuaScript()->GetFileName(), s.script);
        lua_State* L = s.player->GetLuaScript()->GetLuaState();
        ASSERT_EQ(0, luaL_dostring(L, "return arenacalls.Start"));
        EXPECT_EQ(lua_tointeger(L, -1), 1) << "started";
        lua_pop(L, 1);
        EXPECT_EQ(s.player->GetEnemy(), s.enemy);
    }
    m_pManager->DeleteCurrentScene();
}

TEST_F(GameFrameTest, BackKeyOpensTheSystemPageOnceIn300Ms)
{
    m_pManager->SetGameState(E_MAINLOOP);
    AddScene(-100, 100);
    AddPlayer(0);
    vx::ui::Manager::GetInstance()->EndPopup();
    ResetPingTimer();
    Tick(400);
    vx::ui::Dialog* system = m_pInterface->GetPage(38);
    m_pManager->keyBackClicked();
    Tick(1);
    EXPECT_TRUE(system->IsVisible());
    EXPECT_FALSE(m_pManager->m_bBackKeyPending);

    // A second press within 300 ms is dropped; after that it closes the pop-up.
    m_pManager->keyBackClicked();
    Tick(100);
    EXPECT_TRUE(system->IsVisible());
    EXPECT_FALSE(m_pManager->m_bBackKeyPending);
    m_pManager->keyBackClicked();
    Tick(301);
    EXPECT_FALSE(system->IsVisible());
}

// The escort and plunder pages left shown without the pop-up (another
// page's closing ended it) are still what the back key closes: no system
// page over them.
TEST_F(GameFrameTest, BackKeyClosesTheEscortPagesLeftWithoutThePopup)
{
    m_pManager->SetGameState(E_MAINLOOP);
    AddScene(-100, 100);
    AddPlayer(0);
    ResetPingTimer();
    vx::ui::Dialog* system = m_pInterface->GetPage(38);
    for (int slot : {118, 119}) {
        SCOPED_TRACE(slot);
        vx::ui::Dialog* page = m_pInterface->GetPage(slot);
        page->BeginPopup();
        vx::ui::Manager::GetInstance()->EndPopup();
        ASSERT_TRUE(page->IsVisible());
        Tick(400);
        m_pManager->keyBackClicked();
        Tick(1);
        EXPECT_FALSE(page->IsVisible()) << "the back key closes the page";
        EXPECT_FALSE(system->IsVisible()) << "no system page over it";
        system->Close();
        page->Close();
    }
}

// The role page's way back is the back key too: to the login.
TEST_F(GameFrameTest, BackKeyOnTheRolePageReturnsToTheLogin)
{
    m_pManager->SetGameState(E_SELECTROLE);
    ResetPingTimer();
    Tick(400);
    m_pManager->keyBackClicked();
    Tick(1);
    EXPECT_EQ(m_pManager->GetGameState(), E_VERSIONUPDATE);
    EXPECT_EQ(versionupdate::CVersionUpdatePage::GetInstance()->GetState(), 7);
}

// A pop-up stays while a guide or a dialogue holds the player, or he is dead.
TEST_F(GameFrameTest, BackKeyLeavesThePopupDuringGuides)
{
    m_pManager->SetGameState(E_MAINLOOP);
    AddScene(-100, 100);
    CPlayer* player = AddPlayer(0);
    player->SetMaxHP(100);
    vx::ui::Manager::GetInstance()->EndPopup();
    ResetPingTimer();
    vx::ui::Dialog* system = m_pInterface->GetPage(38);
    struct Case {
        const char* name;
        std::function<void(bool)> hold;
    } cases[] = {
        {"dead", [&](bool b) { player->SetHP(b ? 0 : 100); }},
        {"wait-touch guide", [&](bool b) { m_pManager->SetIsDoingWaitTouchGuide(b); }},
        {"touch guide", [&](bool b) { m_pManager->SetGuideState(b); }},
        {"dialogue", [&](bool b) { m_pManager->m_nTalkState = b ? 1 : 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hold(false);
        Tick(400);
        m_pManager->keyBackClicked();
        Tick(1);
        ASSERT_TRUE(system->IsVisible());
        c.hold(true);
        Tick(400);
        m_pManager->keyBackClicked();
        Tick(1);
        EXPECT_TRUE(system->IsVisible());
        c.hold(false);
        Tick(400);
        m_pManager->keyBackClicked();
        Tick(1);
        EXPECT_FALSE(system->IsVisible());
    }
}

TEST_F(GameFrameTest, ChangeSceneSkipsTheRestOfTheWorldStep)
{
    m_pManager->SetGameState(E_MAINLOOP);
    ResetPingTimer();
    AddPlayer(10.0f)->SetXSpeed(4.0f);
    m_pManager->m_vViewPos.x = 5.0f;
    g_changeScene = true;
    g_sceneID = 1000;
    Tick(100);
    EXPECT_FALSE(g_changeScene);
    EXPECT_FLOAT_EQ(m_pManager->m_vViewPos.x, 5.0f) << "no camera step in that frame";
    ASSERT_NE(m_pManager->GetCurrentScene(), nullptr);
    EXPECT_EQ(m_pManager->GetCurrentScene()->GetSceneID(), 1000) << "the pending change enters the scene";
    EXPECT_EQ(m_pManager->GetGameState(), E_WAITINGENTERSCENE);
}

TEST_F(GameFrameTest, BackgroundFrameSleepsFiftyMilliseconds)
{
    g_gameBackground = true;
    const auto start = std::chrono::steady_clock::now();
    Frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    g_gameBackground = false;
    EXPECT_GE(ms, 50.0);
}

}  // namespace
