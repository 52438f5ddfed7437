// Offline copies of players: what only they answer, the role decoder reached
// through the actor, and their update, which walks their paths and runs
// their command queue like any other player's.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConsoleCapture.h"
#include "GameTestSupport.h"
#include "scene/Monster.h"
#include "scene/OfflinePlayer.h"
#include "scene/PathAStar.h"
#include "scene/PlayerAutoCommand.h"
#include "scene/Scene.h"

namespace {

// Feeds one role text to four kinds of actor, then drives a single offline copy frame by frame
// through a live scene. Both tests share this fixture, which sets the manager's game state and
// empties the static path finder before each test, then detaches the current scene before the base
// teardown. The role text is shared too, so the name and occupation asserted come from it.
class OfflinePlayerTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LoadSampleDataOnce();
        m_pManager->m_eGameState = E_SELECTROLE;
        PathAStar::Init();
        PathAStar::Clear();
    }
    void TearDown() override
    {
        m_pManager->SetCurrentScene(nullptr);
        PathAStar::Clear();
        GameTest::TearDown();
        CleanObjGarbage(true);
    }
};

const char kRole[] = R"({"rolebase": {"rname": "Briar", "roleid": 7002, "accid": 502, "occ": 2, "level": 15},
    "skills": {"skillarray": [{"id": 100, "level": 1}], "skillpos": [{"skillid": 100, "pos": 0}]}})";

TEST_F(OfflinePlayerTest, OnlyTheCopyIsHiredAndItDecodesThroughTheActor)
{
    std::unique_ptr<COfflinePlayer> made;
    // The constructor itself prints, so the object is built inside the capture; the pointer is
    // declared outside so that the copy outlives it.
    const std::string log = CaptureConsole([&] { made.reset(new COfflinePlayer()); });
    EXPECT_NE(std::string::npos, log.find("Construct OfflinePlayer\n"));
    EXPECT_TRUE(made->GetHandleCanBeAttack());

    CShape shape;
    CMonster monster;
    CPlayer player;
    struct Case {
        const char* what;
        CShape* actor;
        int hired;
        int decoded;  // -1: the actor's own JSON
    };
    const Case cases[] = {
        {"shape", &shape, 0, 0},
        {"monster", &monster, 0, -1},
        {"player", &player, 0, 1},
        {"offline copy", made.get(), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.hired, c.actor->IsHiredShape());
        // The monster's -1 skips the call, while the other rows must return exactly 0 or 1. The
        // last row also fills the copy whose name and occupation are read after the loop.
        if (c.decoded >= 0) {
            EXPECT_EQ(c.decoded, c.actor->json_decode(std::string(kRole)));
        }
    }
    EXPECT_FALSE(player.GetHandleCanBeAttack()) << "only copies may be attacked by the handle rule";
    EXPECT_STREQ("Briar", made->GetName());
    EXPECT_EQ(2u, made->GetOcupation());
    EXPECT_EQ(0, made->json_decode(std::string("{\"rolebase\": 5"))) << "not JSON";
}

// The copy is not the main player: the scene's update walks its path (the
// brain's moves) and runs the head of its command queue once a frame.
TEST_F(OfflinePlayerTest, TheCopysUpdateWalksItsPathAndRunsItsQueue)
{
    struct Counter : CShapeAutoCommandBase {
        explicit Counter(int* pRuns) : CShapeAutoCommandBase(4), m_pRuns(pRuns) {}
        // Returning 0 keeps the command at the head and 1 lets it go. Both commands share one
        // count: the first runs twice (1, then 2) and the second once (3), so three runs empty the
        // queue.
        int exec(CPlayer*) override { return ++*m_pRuns >= 2 ? 1 : 0; }
        int* m_pRuns;
    };
    CScene* scene = new CScene();
    scene->SetSceneType(0);
    // The range 0 to 30 holds both the start at x 2 and the target at x 8.
    scene->SetMinPosX(0.0f);
    scene->SetMaxPosX(30.0f);
    m_pManager->SetCurrentScene(scene);
    COfflinePlayer* copy = new COfflinePlayer();
    ASSERT_EQ(1, copy->json_decode(std::string(kRole)));
    copy->SaveVarInt("PLAYER_HP", 500);
    copy->UpdatePlayerFinalProperty();
    copy->SetHP(500);
    copy->SetPosXY(2.0f, -2.0f);
    scene->AddObject(copy);
    int runs = 0;
    copy->AddAutoCommand(new Counter(&runs));
    copy->AddAutoCommand(new Counter(&runs));

    copy->AutoMoveTo(8.0f, -2.0f);
    // Without a pending walk the loop below would end at once and prove nothing.
    ASSERT_FALSE(copy->IsArrive());
    Tick(16);
    scene->AI(nullptr, nullptr);
    EXPECT_EQ(1, runs) << "one command a frame";
    EXPECT_EQ(2u, copy->GetAutoCommandCount());
    // The cap of 200 frames turns a stuck walk into a failed check instead of an endless loop.
    for (int i = 0; i < 200 && !copy->IsArrive(); ++i) {
        Tick(16);
        scene->AI(nullptr, nullptr);
    }
    EXPECT_TRUE(copy->IsArrive());
    EXPECT_NEAR(8.0f, copy->GetPosX(), 0.1f);
    EXPECT_EQ(0u, copy->GetAutoCommandCount());
}

}  // namespace
