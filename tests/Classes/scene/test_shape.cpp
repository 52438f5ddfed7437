// Actors: stats, status windows, actions, pushes and the per-frame update,
// hits and death, hit rules, enemy choice, blood numbers and effects. The
// game clock is the test's manual clock; frames are driven by hand.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorWorld.h"
#include "GLTestContext.h"
#include "GameTestSupport.h"
#include "data/dataread.h"
#include "platform/CCRandom.h"
#include "data/zConfigDB.h"
#include "scene/Buffer.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "vxModel/vxModelManager.h"
#include "vxTime.h"

namespace {

// The value -1 takes as a uint32_t. Added to the millisecond clock it would wrap to one before
// now, so the status windows have to treat it as a case of its own; the tests pass it to god time
// and cannot-move and expect both to outlast 1,000,000 ms.
constexpr uint32_t kEndless = 0xFFFFFFFFu;
// Facings in radians, a quarter turn (pi/2) to either side, as SetDir and the point form of
// CheckCanAttack take them.
constexpr float kRight = 1.5707964f;
constexpr float kLeft = -1.5707964f;

// A scene that remembers who died in it.
class DeathScene : public CScene {
public:
    // Keeps the ids in order of death, so a test can check the latest with back(). A null shape is
    // stored as 0 instead of being read.
    void OnShapeDied(CShape* pShape, CShape*) override { died.push_back(pShape ? pShape->GetID() : 0); }
    std::vector<uint32_t> died;
};

// Each test gets a fresh scene with a main player, adds the monsters it needs and moves time
// itself: nothing ages or walks until Tick moves the clock and AI is called on an actor. Monsters
// are found by id in the scene, so ids must differ within one test, which is why loops that add
// several count the id up.
class ShapeTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Written straight to the field, so the work SetGameState does on a change of state is not
        // run. The overlay test changes it the same way and puts this value back.
        m_pManager->m_eGameState = E_SELECTROLE;
        m_scene = new DeathScene();
        // Later numbers rest on these: the main player stands at (3, -2), which is 2 away from a
        // monster at x 5, and the scene's x range of 0 to 15 gives the limits 0.5 and 14.5 in the
        // bounds test.
        m_main = actorworld::Open(m_pManager, m_scene, 7, 0.0f, 15.0f, 3.0f, -2.0f);
    }
    void TearDown() override
    {
        // The world is closed first, while the manager and the services of the base fixture are
        // still up; the object garbage is emptied last, when what the teardown released can be in
        // it.
        actorworld::Close(m_pManager);
        GameTest::TearDown();
        CleanObjGarbage(true);
    }

    // The camp is assigned after the monster has joined the scene; set before, a camp of 3 or 4
    // would be overwritten and the enemy tests would find no one to hurt.
    CMonster* AddMonster(uint32_t id, float x, float y, int camp = 2, uint32_t hp = 100)
    {
        CMonster* p = actorworld::AddMonster(m_scene, id, x, y, hp);
        p->SetCamp(camp);  // adding sets a monster's camp to 2
        return p;
    }

    // One frame of nMillis for the listed actors.
    void Frame(std::initializer_list<CShape*> shapes, int nMillis)
    {
        // The clock moves once for the whole list, so the listed actors see the same time and the
        // same frame length. Actors left out are not updated, though their time windows still run
        // down with the clock.
        Tick(nMillis);
        for (CShape* p : shapes) p->AI(nullptr, nullptr);
    }

    DeathScene* m_scene = nullptr;
    CPlayer* m_main = nullptr;
};

// ---- Stats ----

TEST_F(ShapeTest, HpMpAndAngerAreClampedAndDeathIsStamped)
{
    CMonster* m = AddMonster(7, 5.0f, -2.0f, 2, 100);
    m->SetHP(500);
    EXPECT_EQ(100u, m->GetHP()) << "above the maximum stores the maximum";
    // Moves the clock so that the two deaths have different times; without the ticks a stamp kept
    // from the first SetHP(0) would pass the second check as well.
    Tick(25);
    m->SetHP(0);
    EXPECT_EQ(vx::time::GetCurTime(), m->GetDeathTime());
    Tick(25);
    m->SetHP(0);
    EXPECT_EQ(vx::time::GetCurTime(), m->GetDeathTime()) << "stamped again though already 0";

    m->SetMaxMP(50);
    m->SetMP(30);
    // 30 - 40 would wrap to a huge number in unsigned arithmetic; the result has to stop at 0.
    m->SubMP(40);
    EXPECT_EQ(0u, m->GetMP());
    m->SetMaxNq(10);
    m->SetNq(25);
    EXPECT_EQ(10, m->GetNq());
    EXPECT_FLOAT_EQ(4.8f, m->GetXSpeed()) << "no buffers: speed factor 1";
    EXPECT_EQ(m->GetMaxHP(), m->GetFinalHP());
    // HP is 0 at this point, so the 40 read back shows that SetBaseHP writes the current HP and
    // leaves the maximum of 100 alone.
    m->SetBaseHP(40);
    EXPECT_EQ(40u, m->GetHP());
    EXPECT_EQ(100u, m->GetBaseHP()) << "the base getter reads the maximum";
}

TEST_F(ShapeTest, MonsterLevelReadsTheBaseOrTheSummonTable)
{
    // Both rows use level 2, so only the summon flag can explain the different numbers: attack 200
    // from the base table against 60 from the summon table.
    struct Case {
        bool summoned;
        uint32_t attack, defense, hit, dodge, crit, anticrit, critdef;
    } cases[] = {{false, 200, 100, 180, 20, 10, 12, 14}, {true, 60, 30, 50, 6, 2, 4, 4}};
    for (const Case& c : cases) {
        CMonster* m = AddMonster(c.summoned ? 8 : 9, 5.0f, -2.0f);
        m->SetLevel(2, c.summoned);
        EXPECT_EQ(2, m->GetLevel());
        EXPECT_EQ(c.attack, m->GetAttack());
        EXPECT_EQ(c.defense, m->GetDefense());
        EXPECT_EQ(c.hit, m->GetHit());
        EXPECT_EQ(c.dodge, m->GetShanbi());
        EXPECT_EQ(c.crit, m->GetBaoji());
        EXPECT_EQ(c.anticrit, m->GetKangBaoJi());
        EXPECT_EQ(c.critdef, m->GetBaoJiDef());
    }
    m_main->SetLevel(2, false);
    EXPECT_EQ(0u, m_main->GetAttack()) << "other kinds only set the level";
}

TEST_F(ShapeTest, BufferSumsWalkTheBufferChildren)
{
    CMonster* m = AddMonster(7, 5.0f, -2.0f);
    CBuffer* a = m->AddBuffer(3, 1, 4242);
    CBuffer* b = m->AddBuffer(4, 1, 4242);
    // The fields are set by hand so the sums do not hang on the buffer table. HP adds up, 100 + 30
    // + 20 = 150, while speed factors multiply, 0.5 * 0.5 = 0.25. The monster has no attack of its
    // own without SetLevel, so the final attack is the 7 alone.
    a->m_nHPAdd = 30;
    b->m_nHPAdd = 20;
    a->m_fSpeedFactor = 0.5f;
    b->m_fSpeedFactor = 0.5f;
    a->m_nAttackAddNum = 7;
    EXPECT_EQ(150u, m->GetFinalHP());
    EXPECT_FLOAT_EQ(0.25f, m->GetSpeedAdd());
    EXPECT_EQ(7u, m->GetFinalAttack());
    EXPECT_EQ(a, m->AddBuffer(3, 2, 9)) << "the same id is redone, not added";
    EXPECT_EQ(1, a->GetRedoCount());
    // Deleting marks the buffer and stops it being counted at once, but the object itself is still
    // there, which is why a can be read on the next line.
    m->DelBuffer(3);
    EXPECT_TRUE(a->IsDelRun());
    EXPECT_EQ(0, m->GetBuffer(3));
    EXPECT_EQ(1, m->GetBuffer(4));
}

// ---- Status windows ----

TEST_F(ShapeTest, StatusWindows)
{
    CMonster* m = AddMonster(7, 5.0f, -2.0f);

    // The longer hard straight is kept.
    m->BeginHardStraight(1000);
    // A new request is weighed against the time still left, not against the length first asked
    // for. When the older window wins, its remainder is stored again from now: after 500 of 1000
    // ms the getter answers 500.
    m->BeginHardStraight(200);
    EXPECT_EQ(1000u, m->GetBeginHardStraightTime());
    Tick(500);
    m->BeginHardStraight(200);
    EXPECT_EQ(500u, m->GetBeginHardStraightTime()) << "the 500 ms left beat 200";
    // The end belongs to the window: exactly 1000 ms after the start it still holds, and one
    // millisecond more ends it.
    Tick(500);
    EXPECT_TRUE(m->IsInHardStraight());
    Tick(1);
    EXPECT_FALSE(m->IsInHardStraight());
    m->BeginHardStraight(1000);
    m->BeginHardStraight(0);
    EXPECT_FALSE(m->IsInHardStraight()) << "0 cancels";

    // Immunity blocks it.
    m->BeginCannotHardStraight(3000);
    m->BeginHardStraight(1000);
    EXPECT_FALSE(m->IsInHardStraight());
    m->BeginKnockDownTime(1000);
    EXPECT_FALSE(m->IsInKnockDown());
    m->BeginCannotHardStraight(0);
    EXPECT_FALSE(m->IsInCannotHardStraight());

    // God time -1 never ends.
    m->BeginGodTime(kEndless);
    Tick(1000000);
    EXPECT_TRUE(m->IsInGodTime());
    m->CancelGodTime();
    EXPECT_FALSE(m->IsInGodTime());

    // Cannot-move -1 never ends and leaves the move alone; 0 ends it and the push.
    ASSERT_TRUE(m->MoveStep(9.0f, -2.0f, 4.8f, true));
    m->MoveOffset(3.0f, 0.0f, 0.0f, 0.0f, false, -1, -1.0f);
    m->BeginCannotMove(kEndless);
    EXPECT_FALSE(m->IsArrive());
    EXPECT_FLOAT_EQ(3.0f, m->GetCurMoveOffsetVelX());
    Tick(1000000);
    EXPECT_TRUE(m->IsInCannotMove());
    EXPECT_FALSE(m->MoveStep(1.0f, -2.0f, 4.8f, true));
    // Ending the block also clears the push speed, so the actor does not slide on with the old
    // push once it is free.
    m->BeginCannotMove(0);
    EXPECT_FALSE(m->IsInCannotMove());
    EXPECT_FLOAT_EQ(0.0f, m->GetCurMoveOffsetVelX());
}

TEST_F(ShapeTest, HitsAboveTheThresholdKnockDown)
{
    CMonster* m = AddMonster(7, 5.0f, -2.0f, 2, 1000);
    // With a fixed damage of 1, sixty hits of 50 take only 60 HP (1000 - 60 = 940), so the monster
    // lives long enough to reach the hit threshold. The blood number shows the 1 too, not the 50.
    m->SetFixHurt(1);
    for (int i = 0; i < 60; i++) m->LostHP(50, false, 0, m_main, BLOOD_OTHER);
    EXPECT_EQ(940u, m->GetHP()) << "a fixed damage of 1 replaces what the skill computed";
    EXPECT_EQ(1u, m->GetBloodSlot(0).dwValue);
    EXPECT_FALSE(m->IsInKnockDown());
    // The 61st hit is the first above the threshold. It plays d002, opens a hard straight of 1500
    // ms and a knock-down of 2000 ms, and sets the hit count back to 0 so that counting starts
    // afresh.
    m->LostHP(50, false, 0, m_main, BLOOD_OTHER);
    EXPECT_TRUE(m->IsInKnockDown());
    EXPECT_EQ("d002", m->GetActionQueue().front().strActionName);
    EXPECT_EQ(1500u, m->GetBeginHardStraightTime());
    EXPECT_EQ(0, m->GetHurtNumber());
    Tick(2000);
    EXPECT_TRUE(m->IsInKnockDown());
    Tick(1);
    EXPECT_FALSE(m->IsInKnockDown());
}

TEST_F(ShapeTest, ALongComboAddsBuffersThatAResetRemoves)
{
    // Forty combo hits are still too few; the 41st adds buffers 64 and 84 together, each found by
    // its id, and the longest combo is saved in the player's variable as 41.
    for (int i = 0; i < 40; i++) m_main->IncreaseBatterNumber();
    EXPECT_EQ(nullptr, m_main->FindBuffer(64));
    m_main->IncreaseBatterNumber();
    ASSERT_NE(nullptr, m_main->FindBuffer(64));
    EXPECT_NE(nullptr, m_main->FindBuffer(84));
    EXPECT_EQ(2000u, m_main->FindBuffer(64)->GetBufferLastTime());
    EXPECT_EQ(41, m_main->GetVarInt("MAX_LIANJI_TIME"));
    m_main->ResetBatterCount();
    EXPECT_EQ(nullptr, m_main->FindBuffer(64));
    EXPECT_EQ(nullptr, m_main->FindBuffer(84));
}

// ---- Death ----

TEST_F(ShapeTest, DeathPlaysTheDeathActionsAndRemovesTheActor)
{
    // lastKept is the last moment, in milliseconds after the death, at which the actor must still
    // exist. Model 1 can play its death through; model 0 has nothing to play and is removed by the
    // time limit of 10,000 ms instead.
    struct Case {
        const char* name;
        uint32_t model;  // 1 has d000 and c000; 0 has no actions
        uint32_t lastKept;
    } cases[] = {{"lying in c000 after a full loop", 1, 1000}, {"never reaching c000", 0, 10000}};
    uint32_t id = 70;
    Tick(1000);  // a death at time 0 would never be timed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMonster* m = AddMonster(++id, 5.0f, -2.0f, 2, 50);
        m->SetModelID(c.model);
        m->AddBuffer(3, 1, 4242);
        m->LostHP(80, false, 0, m_main, BLOOD_OTHER);
        EXPECT_EQ(0u, m->GetHP());
        // Both actions are queued at the moment of death, whatever the model has. The lying action
        // c000 loops without end (-1), so the queue never runs dry; removal depends on time and on
        // a finished loop.
        ASSERT_EQ(2u, m->GetActionQueue().size());
        EXPECT_EQ("d000", m->GetActionQueue().front().strActionName);
        EXPECT_EQ("c000", m->GetActionQueue().back().strActionName);
        EXPECT_EQ(-1, m->GetActionQueue().back().nLoopTimes);
        EXPECT_TRUE(m->IsInHardStraight());
        EXPECT_EQ(0, m->GetBuffer(3)) << "buffers go with the life";
        ASSERT_FALSE(m_scene->died.empty());
        EXPECT_EQ(id, m_scene->died.back());
        const uint32_t dwDeath = m->GetDeathTime();
        // The bound of 20,000 ms ends the loop if the actor is never removed, so the test fails at
        // the check below instead of hanging.
        while (!m->IsDelete() && vx::time::GetCurTime() - dwDeath < 20000) {
            Frame({m}, 50);
            if (vx::time::GetCurTime() - dwDeath <= c.lastKept) {
                ASSERT_FALSE(m->IsDelete()) << vx::time::GetCurTime() - dwDeath;
            }
        }
        EXPECT_TRUE(m->IsDelete());
        const uint32_t dwGone = vx::time::GetCurTime() - dwDeath;
        if (c.model == 1) {
            EXPECT_EQ("c000", m->GetCurAction());
            EXPECT_GT(dwGone, 1000u);
            EXPECT_LE(dwGone, 1300u) << "d000 (400 ms), then one c000 loop (600 ms)";
        } else {
            // Frames come every 50 ms: at exactly 10,000 ms the actor is still kept, and the next
            // frame is at 10,050.
            EXPECT_EQ(10050u, dwGone) << "first frame at or after 10,001 ms";
        }
    }
    // Players stay.
    CPlayer* other = new CPlayer();
    other->SetID(55);
    other->SetCamp(2);
    m_scene->AddObject(other);
    other->LostHP(5000, false, 0, m_main, BLOOD_OTHER);
    EXPECT_EQ(0u, other->GetHP());
    // 250 frames of 50 ms are 12,500 ms, well past the 10,000 ms after which a dead monster is
    // removed.
    for (int i = 0; i < 250; i++) Frame({other}, 50);
    EXPECT_FALSE(other->IsDelete());
}

TEST_F(ShapeTest, ServerSideDamageIsNotTakenLocallyButCountedOnce)
{
    // In this scene type a hit changes no HP here; it is added to the peer damage instead. The
    // blood kind passed in is replaced by the roles: the main player hitting, the main player
    // being hit, or the critical kind when the second argument is true.
    m_scene->SetSceneType(1);
    const uint32_t dwMainHP = m_main->GetHP();
    CMonster* m = AddMonster(7, 5.0f, -2.0f, 2, 100);
    m->LostHP(30, false, 0, m_main, BLOOD_OTHER);
    EXPECT_EQ(100u, m->GetHP()) << "scene type 1 leaves a monster's HP to the server";
    EXPECT_EQ(30u, m->GetPeerDamage()) << "the main player's hit is reported once";
    EXPECT_EQ(BLOOD_ATTACK, m->GetBloodSlot(0).nKind);
    m_main->LostHP(10, false, 0, m, BLOOD_OTHER);
    EXPECT_EQ(BLOOD_BEATTACK, m_main->GetBloodSlot(0).nKind);
    m->LostHP(10, true, 0, m_main, BLOOD_OTHER);
    EXPECT_EQ(BLOOD_BAOJI, m->GetBloodSlot(1).nKind);

    // A commanded server monster hitting the main player meets two conditions: counted once.
    m->m_nServerMonster = 1;
    m->SetIsCommander(true);
    m_main->LostHP(25, false, 0, m, BLOOD_OTHER);
    EXPECT_EQ(35u, m_main->GetPeerDamage()) << "10 from the first hit, 25 once from this one";
    EXPECT_EQ(dwMainHP, m_main->GetHP()) << "a player's HP is the server's in type 1";
}

// ---- Actions and moves ----

TEST_F(ShapeTest, HitActionsAlternateAndTownRunsAreNotRestarted)
{
    CMonster* m = AddMonster(7, 5.0f, -2.0f);
    m->Reset();
    std::vector<std::string> played;
    for (int i = 0; i < 3; i++) {
        // The same name is asked for each time; the swap between h000 and h001 happens inside the
        // call, so a row of quick hits does not show one pose over and over.
        m->PlayActionImmediately("h000", 1, true);
        played.push_back(m->GetActionQueue().front().strActionName);
    }
    EXPECT_EQ((std::vector<std::string>{"h000", "h001", "h000"}), played);

    CPlayer* p = new CPlayer();
    p->SetID(55);
    p->SetModelID(1);
    m_scene->AddObject(p);
    // The flag decides which run is played, whichever name is passed: r000 turns into r001 with
    // the flag at 0, and r001 into r000 with it at 1.
    m_scene->isfightmap = 0;
    p->PlayActionImmediately("r000", -1, false);
    EXPECT_EQ("r001", p->GetActionQueue().front().strActionName) << "a town run is r001";
    EXPECT_TRUE(p->IsCrossFading());
    for (int i = 0; i < 2; ++i) {  // the actor's own update: a player's would stand it
        Tick(40);
        // The qualified call goes past CPlayer's override. After two such frames the run is the
        // current action with some time elapsed, so a restart by the next call would show as a
        // changed elapsed time.
        p->CShape::AI(nullptr, nullptr);
    }
    ASSERT_EQ("r001", p->GetCurAction());
    const uint32_t elapsed = p->GetAnimElapse();
    EXPECT_GT(elapsed, 0u);
    p->PlayActionImmediately("r000", -1, false);
    EXPECT_EQ(elapsed, p->GetAnimElapse()) << "the running action is not restarted";
    m_scene->isfightmap = 1;
    p->PlayActionImmediately("r001", -1, true);
    EXPECT_EQ("r000", p->GetActionQueue().front().strActionName) << "a fight-map run is r000";
}

TEST_F(ShapeTest, PushesAndFalls)
{
    CMonster* m = AddMonster(7, 5.0f, -2.0f);
    // The first value is the speed along x and the third the speed upwards. With no upward speed
    // this stays a ground push, and one 50 ms frame moves the monster 2 * 0.05 = 0.1, from 5.0 to
    // 5.1.
    m->MoveOffset(2.0f, 0.0f, 0.0f, -1.0f, true, -1, -1.0f);
    EXPECT_FALSE(m->IsFloating());
    EXPECT_EQ("s000", m->GetActionQueue().front().strActionName) << "a ground push plays no fall";
    Frame({m}, 50);
    EXPECT_NEAR(5.1f, m->GetPosX(), 1e-4f);
    EXPECT_FLOAT_EQ(-2.0f, m->GetPosY());

    CMonster* f = AddMonster(8, 8.0f, -2.0f);
    // An upward speed of 5 makes it a throw: the actor floats and plays d001. A positive fall
    // acceleration would carry it up for good, so it is replaced by -3.
    f->MoveOffset(0.0f, 0.0f, 5.0f, 1.0f, true, -1, -1.0f);
    EXPECT_TRUE(f->IsFloating());
    EXPECT_FLOAT_EQ(-3.0f, f->GetCurMoveOffsetAccY()) << "+1 becomes -3";
    EXPECT_EQ("d001", f->GetActionQueue().front().strActionName);
    // The ground push from above, now given to a floating actor. It must not end the fall or
    // replace the acceleration with its own -1, or the actor would hang or drop at the wrong rate.
    f->MoveOffset(2.0f, 0.0f, 0.0f, -1.0f, true, -1, -1.0f);
    EXPECT_TRUE(f->IsFloating()) << "the same push in the air keeps the fall";
    EXPECT_FLOAT_EQ(-3.0f, f->GetCurMoveOffsetAccY());

    // A move whose start equals its end arrives at once.
    CMonster* s = AddMonster(9, 6.0f, -2.0f);
    // The direction of a move of length 0 cannot be normalised; dividing by the length would give
    // NaN, which the last check of this test rules out.
    s->MoveStep(kmVec3{6.0f, -2.0f, 1.0f}, kmVec3{6.0f, -2.0f, 1.0f}, 4.8f, true);
    Frame({s}, 20);
    EXPECT_TRUE(s->IsArrive());
    EXPECT_FLOAT_EQ(6.0f, s->GetPosX());
    EXPECT_FALSE(std::isnan(s->GetPosY()));
}

TEST_F(ShapeTest, ArroundPosWithEveryPointBlockedIsTheLastTry)
{
    CMonster* m = AddMonster(7, 500.0f, 0.0f);  // outside the grid: every point is blocked
    // The result is the point at 355 degrees even though 1 degree was passed in: 500 + 2 * 0.996 =
    // 501.992 in x and 2 * -0.087 = -0.174 in y. A caller can therefore get a blocked point back.
    const kmVec2 p = m->GetArroundPos(2.0f, 1.0f, false);
    const float a = 355.0f * 3.1415925f / 180.0f;
    EXPECT_NEAR(500.0f + 2.0f * std::cos(a), p.x, 1e-4f);
    EXPECT_NEAR(2.0f * std::sin(a), p.y, 1e-4f);
    CMonster* n = AddMonster(8, 5.0f, 0.0f);
    const kmVec2 q = n->GetArroundPos(2.0f, 90.0f, true);
    EXPECT_NEAR(5.0f, q.x, 1e-4f) << "the first free point at the given angle";
    EXPECT_NEAR(2.0f, q.y, 1e-4f);
}

TEST_F(ShapeTest, PathWalkFollowsTheGrid)
{
    CMonster* m = AddMonster(7, 2.0f, -2.0f);
    m->AutoMoveTo(6.0f, -2.0f);
    ASSERT_FALSE(m->IsArrive());
    // Stops on arrival or after 100 frames, which is 4 seconds. The walk follows grid cells, so
    // the end is checked to 0.2 and not exactly.
    for (int i = 0; i < 100 && !m->IsArrive(); i++) Frame({m}, 40);
    EXPECT_TRUE(m->IsArrive());
    EXPECT_NEAR(6.0f, m->GetPosX(), 0.2f);
    EXPECT_EQ("s000", m->GetActionQueue().front().strActionName);
}

// ---- Per-frame update ----

TEST_F(ShapeTest, LandingOnBlockedCellsFallsToTheNextFreeCandidate)
{
    const float x = 5.0625f;
    // The cells at y 1.0 and 0.875 are blocked and the one at 0.75 is free. The landing does not
    // try 0.75: after the blocked two it goes on to 1.0 - 0.375 = 0.625.
    PathAStar::EnableBlock(x, 1.0f, true);
    PathAStar::EnableBlock(x, 0.875f, true);
    CMonster* m = AddMonster(7, x, 1.05f);
    // Ground at y 1.0, falling at 10 per second. One 50 ms frame covers about 0.5, so from 1.05
    // the actor passes its ground level in the first frame and has to look for a place to land; it
    // comes down there in the second.
    m->DropDownPos(1.0f, -10.0f, -3.0f, false);
    Frame({m}, 50);
    EXPECT_TRUE(m->IsFloating()) << "stays in the air over a blocked cell";
    EXPECT_FLOAT_EQ(0.625f, m->GetFloatingStartY()) << "y - 0.375; the free cell at y - 0.25 is skipped";
    Frame({m}, 50);
    EXPECT_FALSE(m->IsFloating());
    EXPECT_FLOAT_EQ(0.625f, m->GetPosY());
}

TEST_F(ShapeTest, PushesStopOnLongFramesAndTheMainPlayerStaysInBounds)
{
    CMonster* m = AddMonster(7, 5.0f, -2.0f);
    m->MoveOffset(2.0f, 0.0f, 0.0f, 0.0f, false, -1, -1.0f);
    // Pushes are applied for frames of up to 100 ms. The longer frame is skipped without being
    // made up later, and the push itself stays: the next frame of 100 ms moves 2 * 0.1 = 0.2.
    Frame({m}, 101);
    EXPECT_FLOAT_EQ(5.0f, m->GetPosX()) << "no push at 101 ms";
    Frame({m}, 100);
    EXPECT_NEAR(5.2f, m->GetPosX(), 1e-4f);

    m_main->SetPosXY(0.1f, -5.0f);
    Frame({m_main}, 20);
    EXPECT_FLOAT_EQ(0.5f, m_main->GetPosX());
    EXPECT_FLOAT_EQ(-4.0f, m_main->GetPosY());
    m_main->SetPosXY(14.2f, -2.0f);
    // The first 50 ms frame alone would add 20 * 0.05 = 1 and reach 15.2. The position has to be
    // held at 14.5 in every frame while the push goes on.
    m_main->MoveOffset(20.0f, 0.0f, 0.0f, 0.0f, false, -1, -1.0f);
    for (int i = 0; i < 5; i++) Frame({m_main}, 50);
    EXPECT_FLOAT_EQ(14.5f, m_main->GetPosX());
}

TEST_F(ShapeTest, APushedMoveGoesStraightToItsEnd)
{
    CMonster* m = AddMonster(7, 0.0f, 0.0f);
    // From (0, 0) to (4, 3) is a length of 5, so the direction is (0.8, 0.6). At speed 5 a frame
    // of 100 ms covers 0.5, which is 0.4 in x and 0.3 in y.
    m->StartBeMove(0.0f, 0.0f, 4.0f, 3.0f, 10000.0f, 5.0f);
    Frame({m}, 100);
    EXPECT_NEAR(0.4f, m->GetPosX(), 1e-4f);
    EXPECT_NEAR(0.3f, m->GetPosY(), 1e-4f);
    for (int i = 0; i < 30; i++) Frame({m}, 100);
    // The tolerances are a little over one frame's step, 0.4 and 0.3, as the move may stop within
    // a step of its end.
    EXPECT_NEAR(4.0f, m->GetPosX(), 0.45f);
    EXPECT_NEAR(3.0f, m->GetPosY(), 0.35f);
}

TEST_F(ShapeTest, AQteFreezesEveryMonsterButItsTarget)
{
    CMonster* target = AddMonster(7, 5.0f, -2.0f);
    CMonster* other = AddMonster(8, 6.0f, -2.0f);
    // A short-lived effect on each monster shows whether its children were updated.
    CEffect* e1 = target->AddEffect(2021, 10, attach_point_down);
    CEffect* e2 = other->AddEffect(2021, 10, attach_point_down);
    m_scene->QTEBegin(7);
    Frame({target, other}, 50);
    EXPECT_TRUE(e1->IsDelete());
    EXPECT_FALSE(e2->IsDelete()) << "the frozen monster's children are not updated";
    m_scene->QTEEnd();
    Frame({other}, 50);
    EXPECT_TRUE(e2->IsDelete());
}

// ---- Skills ----

TEST_F(ShapeTest, UseSkillRefusesAndBreaksByTheTable)
{
    CMonster* m = AddMonster(7, 5.0f, -2.0f);
    EXPECT_FALSE(m->UseSkill(9999, 0)) << "no table row";
    ASSERT_TRUE(m->UseSkill(1001, 3));
    EXPECT_TRUE(m->IsSkillRunning());
    EXPECT_EQ(3, m->GetCurSkill()->GetPreset());
    // Sets the clock apart from the first use, so the touch time checked below can only come from
    // the refused call.
    Tick(10);
    EXPECT_FALSE(m->UseSkill(1001, 0));
    EXPECT_EQ(vx::time::GetCurTime(), m->GetLastTouchUseSkillTime()) << "a refused repeat still stamps the touch";
    EXPECT_FALSE(m->UseSkill(1002, 0)) << "1001 has no break flag";
    // 1001 cannot be broken, so it has to be stopped before 1002 can start; without this line the
    // next use would be refused again.
    m->StopSkill();
    ASSERT_TRUE(m->UseSkill(1002, 0));
    EXPECT_TRUE(m->UseSkill(1001, 0)) << "1002 may be broken";
    // Three uses succeeded but only two different skills were used: 1001 is kept once and taken up
    // again.
    EXPECT_EQ(2u, m->m_listSkillCache.size());
    m->BeginHardStraight(100);
    EXPECT_FALSE(m->UseSkill(1002, 0));

    // True means ready. 1001 was last started at this very clock time, so it is still cooling
    // down; 1000 ms later it can be used again.
    EXPECT_FALSE(m->CheckSkillCooldown(1001));
    Tick(1000);
    EXPECT_TRUE(m->CheckSkillCooldown(1001));
    EXPECT_TRUE(m->CheckSkillCooldown(1003)) << "never used";

    // The scratch record's consume type stays 0: the "0_" columns decide.
    m_main->SetSkillLevel(1001, 1);
    m_main->SetMaxMP(100);
    // 9 MP is one too few and 10 is just enough, while the anger of 5 stays the same, so the MP
    // cost alone decides between the two answers.
    m_main->SetMP(9);
    m_main->SetMaxNq(10);
    m_main->SetNq(5);
    EXPECT_FALSE(m_main->MeetSkill(1001));
    m_main->SetMP(10);
    EXPECT_TRUE(m_main->MeetSkill(1001));
}

// ---- Hit rules ----

TEST_F(ShapeTest, WhoMayHurtWhom)
{
    // Camps 0 and -1 hurt each other, while -1 and a positive camp do not. Two positive camps hurt
    // each other when they differ. The pairs with -1 are listed both ways round, since the rule
    // must not depend on who attacks.
    struct Case {
        int a, b, expected;
    } cases[] = {{0, -1, 1}, {-1, 0, 1}, {3, 3, 0}, {3, 4, 1}, {-1, 5, 0}, {5, -1, 0}};
    CMonster* a = AddMonster(7, 5.0f, -2.0f);
    CMonster* b = AddMonster(8, 6.0f, -2.0f);
    for (const Case& c : cases) {
        a->SetCamp(c.a);
        b->SetCamp(c.b);
        EXPECT_EQ(c.expected, IsCanHurt(a, b)) << c.a << " vs " << c.b;
    }
    a->SetCamp(3);
    b->SetCamp(4);
    EXPECT_EQ(0, IsCanHurt(a, a));
    b->SetVisible(false);
    EXPECT_EQ(0, IsCanHurt(a, b));
    // The Ex form leaves visibility out. The target is made visible again right after, so that the
    // knock-down is the only reason left for the last refusal.
    EXPECT_EQ(1, IsCanHurtEx(a, b));
    b->SetVisible(true);
    b->BeginKnockDownTime(1000);
    EXPECT_EQ(0, IsCanHurt(a, b)) << "knocked down with HP";
}

TEST_F(ShapeTest, TheAttackBoxTurnsWithTheFacing)
{
    CMonster* a = AddMonster(7, 10.0f, 0.0f, 3);
    CMonster* t = AddMonster(8, 0.0f, 0.0f, 4);
    struct Case {
        float facing, left, right;  // the target's rect in x
        int expected;
    } cases[] = {
        {kLeft, 4.0f, 5.0f, 1},   {kLeft, 12.0f, 13.0f, 1}, {kLeft, 12.01f, 13.0f, 0}, {kLeft, 3.0f, 4.99f, 0},
        {kRight, 7.0f, 8.0f, 1},  {kRight, 15.0f, 16.0f, 1}, {kRight, 7.0f, 7.99f, 0},
        {0.001f, 4.0f, 5.0f, 1},  {0.001f, 15.0f, 16.0f, 0},
    };
    for (const Case& c : cases) {
        a->SetDir(c.facing);
        t->SetShapeRect(RECTF{c.left, c.right, -0.5f, 0.5f});
        EXPECT_EQ(c.expected, CheckCanAttack(a, t, 0, 2.0f, 5.0f, 1.0f, 1.0f, 0.0f))
            << "facing " << c.facing << " rect " << c.left << ".." << c.right;
    }
    a->SetDir(kLeft);
    t->SetShapeRect(RECTF{14.0f, 15.0f, -0.5f, 0.5f});
    EXPECT_EQ(1, CheckCanAttack(a, t, 3, 2.0f, 5.0f, 1.0f, 1.0f, 0.0f)) << "type 3 ignores the facing";
    EXPECT_EQ(0, CheckCanAttack(a, t, 4, 2.0f, 5.0f, 1.0f, 1.0f, 0.0f));
    kmVec3 point{10.0f, 0.0f, 0.0f};
    // The rect from 14 to 15 lies inside the right-facing box of 8 to 15, so the miss comes from
    // the type and not from the distance; type 2 hits with the same numbers.
    EXPECT_EQ(0, CheckCanAttack(&point, kRight, t, 1, 2.0f, 5.0f, 1.0f, 1.0f, 0.0f)) << "the point form has no type 1";
    EXPECT_EQ(1, CheckCanAttack(&point, kRight, t, 2, 2.0f, 5.0f, 1.0f, 1.0f, 0.0f));

    // Skill rows: 1001 reaches 5 to the right, Ex adds its right offset of 1.
    a->SetDir(kRight);
    // The rect starts at 15.5. The plain check ends at 10 + 5 = 15 and misses; with the offset of
    // 1 the box ends at 16 and hits.
    t->SetShapeRect(RECTF{15.5f, 16.0f, -0.5f, 0.5f});
    EXPECT_EQ(0, CheckCanAttack(a, t, 1001u));
    EXPECT_EQ(1, CheckCanAttackEx(a, t, 1001u));
    EXPECT_FLOAT_EQ(5.0f, GetSkillXRdistance(1001));

    // A floating target with ground level 0 is missed from y 0.6.
    t->SetShapeRect(RECTF{11.0f, 12.0f, -0.5f, 2.0f});
    t->DropDownPos(0.0f, 0.0f, -3.0f, false);
    a->SetPosXY(10.0f, 0.6f);
    EXPECT_EQ(0, CheckCanAttack(a, t, 0, 2.0f, 5.0f, 1.0f, 1.0f, 0.0f));
    a->SetPosXY(10.0f, 0.5f);
    EXPECT_EQ(1, CheckCanAttack(a, t, 0, 2.0f, 5.0f, 1.0f, 1.0f, 0.0f));
}

// ---- Enemy choice ----

TEST_F(ShapeTest, EnemyChoiceByWeightedRules)
{
    CMonster* me = AddMonster(7, 5.0f, -2.0f, 2);
    CMonster* near = AddMonster(8, 6.0f, -2.0f, 3, 100);
    CMonster* far = AddMonster(9, 12.0f, -2.0f, 3, 100);
    // 10 of 100 HP is 10 %, which lies below the limit of 50 in the first case and above the limit
    // of 5 in the second.
    far->SetHP(10);

    struct Case {
        int type, param;
        CShape* expected;
    } cases[] = {
        {0, 50, far},  // the first below 50 %
        {0, 5, near},  // none below 5 %: the nearest, as type 1
        {1, 0, near},  // the main player is 2 away, near 1, far 7
    };
    for (const Case& c : cases) {
        // One rule with weight 1 makes the weighted draw certain, so each case tests a single
        // rule. The parameters sit in a second map under the same key.
        me->m_mapEnemyChoose = {{c.type, 1}};
        me->m_mapEnemyChooseParam = {{c.type, c.param}};
        EXPECT_EQ(c.expected, me->AI_GetEnemy()) << "type " << c.type << " param " << c.param;
    }

    // Type 4 never yields the main player, even as the only hurtable player.
    me->m_mapEnemyChoose = {{4, 1}};
    // Repeated because the choice may be drawn at random; a single null could be luck.
    for (int i = 0; i < 20; i++) EXPECT_EQ(nullptr, me->AI_GetEnemy());
    me->m_mapEnemyChoose.clear();
    EXPECT_EQ(nullptr, me->AI_GetEnemy()) << "an empty table chooses nothing";

    me->m_vecLowHPSkill = {1.0f, 1.0f};
    EXPECT_EQ(-1, me->LowHPSkillChoose()) << "two values";
    // The list needs at least three values: the first is the HP ratio and the third the skill to
    // use. At full HP the ratio is 1, which still meets a limit of 1.0 but not one of 0.5.
    me->m_vecLowHPSkill = {1.0f, 1.0f, 1002.0f};
    EXPECT_EQ(1002, me->LowHPSkillChoose());
    me->m_vecLowHPSkill = {0.5f, 1.0f, 1002.0f};
    EXPECT_EQ(-1, me->LowHPSkillChoose()) << "HP above the ratio";
    EXPECT_EQ(-1, me->GetStandUpSkillID());

    // These references are kept as kind and id, not as pointers, so an actor that has left the
    // scene turns into a null answer instead of a dangling pointer. Callers must expect null.
    me->SetFirstEnemy(TYPE_MONSTER, 9);
    EXPECT_EQ(far, me->GetFirstEnemy());
    me->SetHurtSrcShape(TYPE_MONSTER, 8);
    EXPECT_EQ(near, me->GetHurtSrcShape());
    me->SetSummonSourceShape(TYPE_MONSTER, 99);
    EXPECT_EQ(nullptr, me->GetSummonSource()) << "looked up on use";

    me->AddToAllSummonMonsters(8);
    // No actor has this id. The update drops it and keeps the others in the order they were added,
    // so the count is right only after an update.
    me->AddToAllSummonMonsters(77);
    me->AddToAllSummonMonsters(9);
    me->UpdateAllSummonMonsters();
    EXPECT_EQ((std::vector<uint32_t>{8, 9}), me->GetSummonList());
    EXPECT_EQ(2, me->GetCurSummonMonsterNumber());
}

// ---- Blood numbers ----

TEST_F(ShapeTest, BloodNumbersTakeTenSlotsTwoHundredMillisecondsApart)
{
    CMonster* m = AddMonster(7, 5.0f, -2.0f);
    m->AddBloodText(5, BLOOD_ATTACK);
    m->AddBloodText(6, BLOOD_ATTACK);
    EXPECT_EQ(m->GetBloodSlot(0).dwStart + 200, m->GetBloodSlot(1).dwStart);
    // Two numbers are in place already, so these nine make eleven. Slots 2 to 9 take 100 to 107,
    // and 108 finds no free slot.
    for (int i = 0; i < 9; i++) m->AddBloodText(100 + i, BLOOD_OTHER);
    EXPECT_EQ(10, m->GetBusyBloodSlots());
    EXPECT_EQ(107u, m->GetBloodSlot(9).dwValue) << "the eleventh is dropped";
    Tick(100);
    m->DisplayBloodText();
    EXPECT_TRUE(m->GetBloodSlot(0).bStarted);
    EXPECT_FALSE(m->GetBloodSlot(1).bStarted) << "starts 200 ms after the first";
    // The frame time is static, shared by all actors and not kept for each one.
    EXPECT_FLOAT_EQ(100.0f, CShape::GetBloodFrameTime());
    for (int i = 0; i < 20; i++) {
        Tick(100);
        m->DisplayBloodText();
    }
    EXPECT_EQ(0, m->GetBusyBloodSlots()) << "free after 1200 ms";
}

TEST_F(ShapeTest, AFirstBloodFrameOfZeroCountsAsThirtyThreeMilliseconds)
{
    CMonster* m = AddMonster(7, 5.0f, -2.0f);
    m->AddBloodText(5, BLOOD_ATTACK);
    // A tick of 0 leaves no time between the frames; 33 ms, about one frame at 30 per second, is
    // put in its place so that the numbers still move.
    Tick(0);
    m->DisplayBloodText();
    EXPECT_FLOAT_EQ(33.0f, CShape::GetBloodFrameTime());
}

// ---- Effects ----

TEST_F(ShapeTest, EffectLivesAndAngles)
{
    // For each of these types an endless and a timed effect are updated at the same clock time,
    // 100,000 ms on, so only the life can make the difference.
    for (int type : {0, 1, 4}) {
        CEffect* e = m_scene->AddEffect();
        e->SetEffectType(type);
        e->SetEffectLife(-1);
        CEffect* d = m_scene->AddEffect();
        d->SetEffectType(type);
        d->SetEffectLife(1000);
        Tick(100000);
        e->AI(nullptr, nullptr);
        d->AI(nullptr, nullptr);
        EXPECT_FALSE(e->IsDelete()) << "life -1 of type " << type;
        EXPECT_TRUE(d->IsDelete()) << "life 1000 of type " << type;
    }
    CEffect effect;
    // A direction straight down gives 3 * pi / 2, not -pi / 2, so the angle comes out positive
    // here. AmendTypeFixAngle below takes degrees, while the getter answers in radians.
    EXPECT_NEAR(4.712389f, effect.SetRotZ(0, 0, 0, -1), 1e-5f);
    EXPECT_FLOAT_EQ(0.0f, effect.SetRotZ(0, 0, 1, 0));
    effect.AmendTypeFixAngle(90.0f);
    EXPECT_FLOAT_EQ(1.5707964f, effect.GetFixAngle());
}

TEST_F(ShapeTest, AChaseEffectArrivesOnTime)
{
    // The distance is 5 units. At a speed of 10,000 it takes 500 ms, which makes 10,000 stand for
    // 10 units a second. endsAt is the arrival time in milliseconds, with 0 for an effect deleted
    // in its first update.
    struct Case {
        const char* name;
        float y;
        float speed;
        uint32_t endsAt;
    } cases[] = {{"5 units at 10,000", 2.0f, 10000.0f, 500}, {"dipping below 0", -1.0f, 10000.0f, 500},
                 {"speed 0", 2.0f, 0.0f, 0}};
    uint32_t id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMonster* from = AddMonster(++id, 1.0f, c.y);
        CMonster* to = AddMonster(++id, 6.0f, c.y);
        // The effect is given no start or end of its own: it finds them through the skill it hangs
        // under, which names caster and target by id. Both monsters and the whole chain must be in
        // place before the first update.
        CSkill* skill = new CSkill(1001);
        skill->SetCaster(TYPE_MONSTER, from->GetID());
        skill->SetTarget(TYPE_MONSTER, to->GetID());
        from->AddObject(skill);
        CEffect* e = new CEffect();
        e->SetEffectType(2);
        e->SetFollowSpeed(c.speed);
        skill->AddObject(e);
        // The first update starts the flight. The clock is not moved before start is read, so both
        // have the same time and the checks below can be exact.
        e->AI(nullptr, nullptr);
        const uint32_t start = vx::time::GetCurTime();
        if (c.endsAt == 0) {
            EXPECT_TRUE(e->IsDelete()) << "deleted at once instead of dividing by zero";
            continue;
        }
        // The game clock set exactly: frames may round it by a millisecond.
        vx::time::SetCurTime(start + 250);
        e->AI(nullptr, nullptr);
        EXPECT_NEAR(3.5f, e->GetPosX(), 1e-4f);
        // A flight that would run below 0 is held at height 1.0, so the start at y -1 shows up as
        // 1.0 halfway.
        EXPECT_FLOAT_EQ(c.y > 0.0f ? c.y : 1.0f, e->GetPosY());
        vx::time::SetCurTime(start + c.endsAt - 1);
        e->AI(nullptr, nullptr);
        EXPECT_FALSE(e->IsDelete());
        vx::time::SetCurTime(start + c.endsAt);
        e->AI(nullptr, nullptr);
        EXPECT_TRUE(e->IsDelete());
        EXPECT_FLOAT_EQ(6.0f, e->GetPosX());
    }
}

TEST_F(ShapeTest, AGravityEffectFliesOutThenHomesIn)
{
    CMonster* src = AddMonster(7, 0.0f, 0.0f);
    CEffect* e = m_scene->AddEffect();
    e->SetEffectType(3);
    e->SetEffectLife(-1);
    e->SetPosXY(2.0f, 0.0f);
    e->SetAcc(-2.0f, 0.0f);
    // The flight begins just on the source's side of the effect, so it first moves away from the
    // source at 0, while the acceleration of -2 pulls it back.
    e->SetBeginFlyPos(1.9f, 0.0f);
    e->SetGravSrcType(TYPE_MONSTER);
    e->SetGravSrcID(src->GetID());
    int frames = 0;
    // The limit of 100 frames keeps a mode that never changes from hanging the test. The count
    // runs on into the second loop, whose 300 covers both.
    while (e->GetGravMode() == 0 && frames++ < 100) {
        Tick(20);
        e->AI(nullptr, nullptr);
    }
    ASSERT_EQ(1, e->GetGravMode());
    // Starts far above the limit checked at the end, so the test fails if the homing loop never
    // runs.
    float last = 10.0f;
    while (!e->IsDelete() && frames++ < 300) {
        const float d = std::sqrt(e->GetPosX() * e->GetPosX() + e->GetPosY() * e->GetPosY());
        last = d;
        Tick(20);
        e->AI(nullptr, nullptr);
    }
    EXPECT_TRUE(e->IsDelete());
    // last is the distance before the final frame. It may be the arrival radius of 0.2 plus one 20
    // ms step at speed 5, which is 0.1.
    EXPECT_LT(last, 0.2f + 5.0f * 0.02f + 1e-4f);
    EXPECT_LE(e->GetScale(), 1.0f);
}

}  // namespace

namespace {

// ---- Overlay ----

TEST_F(ShapeTest, TheHpBarIsDrawnOnAFightMapOnly)
{
    // In front of the game camera, which looks at (0, 1, 0).
    CMonster* m = AddMonster(7, 0.0f, 1.0f, 2, 100);
    m->SetName("Golem");
    Tick(16);  // a frame sets the 2D matrices
    m->SetHP(40);
    m_pManager->m_eGameState = E_MAINLOOP;
    // Lit pixels of the frame after the overlay, on a black frame.
    auto lit = [&](int fight) {
        m_scene->isfightmap = fight;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m->Display2DContent();
        int n = 0;
        for (const Rgba& p : GLTestContext::readPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight)) {
            n += (p.r | p.g | p.b) != 0 ? 1 : 0;
        }
        return n;
    };
    // The town count is the base to compare with and need not be 0, since other parts of the
    // overlay may be drawn there too. With the bar switched off, a fight map must give exactly
    // this count again.
    const int town = lit(0);
    const int fight = lit(1);
    EXPECT_GT(fight, town + 100) << "the bar adds its icons";
    m->ShowHpBar(false);
    EXPECT_EQ(town, lit(1));
    // Puts back the state SetUp chose, so the teardown runs in the same state as for the other
    // tests.
    m_pManager->m_eGameState = E_SELECTROLE;
}

}  // namespace
