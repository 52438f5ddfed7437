// Actor syncs against devserver on loopback: in a shared fight scene the
// monster moves, skills, positions and deaths are relayed to the other players
// and the server-applied damage is reported, byte for byte; scene types 0 and
// 9 send none of them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DevServerProcess.h"
#include "GameTestSupport.h"
#include "WireBytes.h"
#include "data/zConfigDB.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxTime.h"

namespace {

const auto U32 = WireU32;

const auto F32 = WireF32;

const auto Head = WireHead;

// Every actor sync opens with head 247 and a sub id: 37 for a move, 38 a skill, 40 a position, 41
// a death. The damage report and the blood text have heads of their own, 122 and 53.
std::string Sync(uint32_t subId)
{
    return Head(247) + U32(subId);
}

// Tests call LogIn first, then Enter, then AddMonster, and compare with Recorded after each
// action, so the expected packets can be written out field by field from ids and positions the
// test chose itself.
class integration_actor : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        vx::net::g_waitReconnectReponseState = false;
        // A failure here ends SetUp and gtest skips the test body, but TearDown still runs.
        ASSERT_EQ(1, ReadSceneConfig());
        ReadAllData();
        PathAStar::Init();
        PathAStar::Clear();
    }
    void TearDown() override
    {
        versionupdate::SetLoginServerOverride("", 0);
        SceneConfigMgr::GetInstance()->Destroy();
        PathAStar::Clear();
        GameTest::TearDown();
        CleanObjGarbage(true);
    }

    void LogIn(DevServerProcess& server)
    {
        ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
        // Frames have to run for the connection flag to be seen; the actors act only after it is
        // set.
        ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));
    }

    // A shared fight scene of the type, the main player and a commanded monster in it.
    CScene* Enter(int nType)
    {
        // The scene is built locally rather than entered through the server, so its type can be
        // any the test wants.
        CScene* scene = CScene::CreateScene(1000);
        m_pManager->SetCurrentScene(scene);
        scene->SetSceneType(nType);
        scene->SetSharedFight(true);
        scene->SetNeedSyncAIMessage(true);
        scene->SetMaxPosX(40.0f);
        CPlayer* player = new CPlayer();
        // This id comes back in the expected bytes as the killer and as the source of the damage.
        player->SetID(4242);
        player->SetPosXY(3.5f, -2.0f);
        m_pManager->SetMainPlayer(player);
        scene->AddObject(player);
        // Frames leave the scene alone: the test drives the actors.
        m_pManager->m_eGameState = E_SELECTROLE;
        return scene;
    }

    CMonster* AddMonster(CScene* scene, uint32_t id, float x, float y)
    {
        CMonster* m = new CMonster();
        m->SetID(id);
        m->SetPosXY(x, y);
        scene->AddObject(m);
        return m;
    }

    // Runs frames until the server has recorded these exact bytes under the name, and gives false
    // when the limit of 300 runs out first.
    bool Recorded(DevServerProcess& server, const std::string& what, const std::string& bytes)
    {
        return FramesUntil([&] { return server.recorded(what, bytes); }, 300);
    }
};

}  // namespace

TEST_F(integration_actor, actor_syncs_in_a_shared_fight_scene)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    LogIn(server);
    CScene* scene = Enter(4);
    CPlayer* main = m_pManager->GetMainPlayer();
    CMonster* m = AddMonster(scene, 7, 5.0f, -2.0f);

    // The packet carries the start and the goal, (5, -2) and (6, -2), after the monster's id.
    m->AutoMoveTo(6.0f, -2.0f);
    EXPECT_TRUE(Recorded(server, "monster-move-to",
                         Sync(37) + U32(2) + U32(7) + F32(5.0f) + F32(-2.0f) + F32(6.0f) + F32(-2.0f)))
        << server.log();

    // The frames run while waiting may have moved the monster, so the skill's x is read from it,
    // while y stays -2 on a level path. The angle is cut to int before the unsigned cast, which
    // keeps a negative angle well defined.
    m->StopMove();
    ASSERT_TRUE(m->UseSkill(1001, 0));
    EXPECT_TRUE(Recorded(server, "monster-use-skill",
                         Sync(38) + U32(2) + U32(7) + F32(m->GetPosX()) + F32(-2.0f) + U32(1001) + U32(1) +
                             U32(static_cast<uint32_t>(static_cast<int>(m->GetDirAngle())))));

    // The last argument travels as the packet's final word: 1 here, 0 in the other test's marker.
    m->AICSetPos(5.5f, -1.5f, 1);
    EXPECT_TRUE(Recorded(server, "shape-set-pos", Sync(40) + U32(2) + U32(7) + F32(5.5f) + F32(-1.5f) + U32(1)));

    // A summoned monster takes its HP locally in type 4, and dies.
    CMonster* s = AddMonster(scene, 8, 8.0f, -2.0f);
    s->SetSummonSourceShape(TYPE_MONSTER, 55);
    // The loss is larger than the monster's HP, which must stop at 0 and not wrap round.
    s->LostHP(500, false, 0, main, BLOOD_OTHER);
    ASSERT_EQ(0u, s->GetHP());
    EXPECT_TRUE(Recorded(server, "shape-died", Sync(41) + U32(2) + U32(8) + U32(4242) + U32(1)));

    // The commanded monster's HP is the server's: the damage is reported by the update.
    Tick(600);
    m->AI(nullptr, nullptr);  // the report window starts
    // Both hits add up to one report, 30 + 12 = 42, while the monster's own HP stays at 100.
    m->LostHP(30, false, 0, main, BLOOD_OTHER);
    m->LostHP(12, false, 0, main, BLOOD_OTHER);
    EXPECT_EQ(100u, m->GetHP());
    Tick(200);
    m->AI(nullptr, nullptr);
    EXPECT_EQ(42u, m->GetPeerDamage()) << "not before 500 ms";
    // 200 + 301 = 501 ms since the window started, just past the 500 ms limit, so this update
    // sends the sum and sets it back to 0.
    Tick(301);
    m->AI(nullptr, nullptr);
    EXPECT_EQ(0u, m->GetPeerDamage());
    EXPECT_TRUE(Recorded(server, "hero-hp-lose",
                         Head(122) + U32(2) + U32(7) + U32(42) + U32(100) + U32(0) + F32(m->GetPosX()) +
                             F32(m->GetPosY()) + U32(1) + U32(4242) + std::string(1, '\0')));

    // The MP text goes first on purpose: once the HP text behind it is recorded, an MP packet
    // would have been recorded too, so a count of one proves it was not sent.
    m->SendMsgAddBloodText(50, BLOOD_ADDMP);
    m->SendMsgAddBloodText(50, BLOOD_ADDHP);
    EXPECT_TRUE(Recorded(server, "add-blood",
                         Head(53) + U32(2) + U32(7) + U32(2) + U32(7) + U32(15) + U32(50) + std::string(2, '\0')));
    EXPECT_EQ(1u, server.grep("scene add-blood").size()) << "kind 15 only";
}

TEST_F(integration_actor, scene_types_0_and_9_send_no_actor_syncs)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    LogIn(server);
    for (int type : {0, 9}) {
        SCOPED_TRACE(type);
        CScene* scene = Enter(type);
        CMonster* m = AddMonster(scene, 7, 5.0f, -2.0f);
        m->AutoMoveTo(6.0f, -2.0f);
        m->StopMove();
        m->UseSkill(1001, 0);
        m->AICSetPos(5.5f, -1.5f, 1);
        m->SendMsgAddBloodText(50, BLOOD_ADDHP);
        CMonster* s = AddMonster(scene, 8, 8.0f, -2.0f);
        s->SetSummonSourceShape(TYPE_MONSTER, 55);
        s->LostHP(500, false, 0, m_pManager->GetMainPlayer(), BLOOD_OTHER);
        // The death itself still happens in these scene types; only its message is left out.
        EXPECT_EQ(0u, s->GetHP());
        // 30 frames of 20 ms make 600 ms, longer than the 500 ms a damage report waits.
        for (int i = 0; i < 30; i++) Tick(20);
    }
    // A marker relayed afterwards shows the connection carried everything before it.
    CScene* scene = Enter(4);
    AddMonster(scene, 9, 5.0f, -2.0f)->AICSetPos(1.0f, -2.0f, 0);
    ASSERT_TRUE(Recorded(server, "shape-set-pos", Sync(40) + U32(2) + U32(9) + F32(1.0f) + F32(-2.0f) + U32(0)));
    // The one relay is the marker's own, so the moves, skills and positions of both passes added
    // none.
    EXPECT_TRUE(server.grep("scene relay").size() == 1) << server.log();
    EXPECT_TRUE(server.grep("scene shape-died").empty());
    EXPECT_TRUE(server.grep("scene hero-hp-lose").empty());
}
