// The player as an actor and its buffers: facing and steps from the key
// flags, wall sliding, recovery, the key-move sync, skill slots and target
// searches; buffer ticks, expiry, re-adds and the buffers' server command.

#include <cmath>
#include <functional>
#include <limits>

#include "CombatTestSupport.h"
#include "interface/framework/Interface.h"
#include "scene/Spirit.h"
#include "scene/maincamera.h"
#include "vxInput/vxInput.h"

namespace {

// Facing angles are in radians with 0 pointing up and growing towards the right, so half pi is
// right, minus half pi is left and pi is down.
constexpr float kRight = 1.5707964f;
constexpr float kLeft = -1.5707964f;

// Holds keys of the keyboard (A, D, W, S); the next frame's poll writes the
// player's flags under the key mutex.
void Keys(CPlayer*, bool l, bool r, bool u, bool d)
{
    // All four keys are written on each call, so a key passed as false is released. The state sits
    // in the shared input manager and outlasts the frame: a key stays held until a later call lets
    // it go.
    vx::input::Manager* pInput = vx::input::Manager::GetInstance();
    pInput->SetKeyState(65, l);
    pInput->SetKeyState(68, r);
    pInput->SetKeyState(87, u);
    pInput->SetKeyState(83, d);
}

}  // namespace

// ---- Keys and steps ----

TEST_F(CombatTest, FacingFollowsTheKeys)
{
    // Off a fight map, two crossed keys give the diagonal between them, for example left and up
    // give minus a quarter pi. With fightMap 1 the vertical key is ignored and the horizontal one
    // decides. Left and right together face left.
    struct Case {
        bool l, r, u, d;
        int fightMap;
        float dir;
    } cases[] = {
        {true, false, true, false, 0, -0.7853982f}, {true, false, false, true, 0, -2.3561945f},
        {false, true, true, false, 0, 0.7853982f},  {false, true, false, true, 0, 2.3561945f},
        {true, false, false, false, 0, kLeft},      {false, true, false, false, 0, kRight},
        {false, false, true, false, 0, 0.0f},       {false, false, false, true, 0, 3.1415927f},
        {true, false, true, false, 1, kLeft},       {false, true, false, true, 1, kRight},
        {true, true, false, false, 0, kLeft},
    };
    for (const Case& c : cases) {
        m_scene->isfightmap = c.fightMap;
        // 0.3 is a facing no row expects, so a KeyMove that leaves the facing untouched fails the
        // row instead of passing on the result of the row before.
        m_main->SetDir(0.3f);
        Keys(m_main, c.l, c.r, c.u, c.d);
        // The order follows a key press: the tick polls the keyboard into the player's flags, the
        // snapshot takes them, and KeyMove turns by the snapshot. A tick of 0 polls without
        // letting time pass.
        Tick(0);
        m_main->TakeKeySnapshot();
        m_main->KeyMove(false, false);
        EXPECT_FLOAT_EQ(c.dir, m_main->GetDir()) << c.l << c.r << c.u << c.d << " map " << c.fightMap;
    }
    // Up alone on a fight map keeps the last horizontal facing.
    m_scene->isfightmap = 1;
    m_main->SetDir(0.3f);
    Keys(m_main, false, false, true, false);
    Tick(0);
    m_main->TakeKeySnapshot();
    m_main->KeyMove(false, false);
    EXPECT_FLOAT_EQ(0.3f, m_main->GetDir()) << "no horizontal key since the start";
    // The table above also pressed left and right on a fight map, yet through KeyMove alone, and
    // the facing still stayed at 0.3. It takes a whole frame through Step for left to be
    // remembered, and up alone then brings it back.
    Keys(m_main, true, false, false, false);
    Step(16, {m_main});
    Keys(m_main, false, false, true, false);
    Step(16, {m_main});
    m_main->KeyMove(false, false);
    EXPECT_FLOAT_EQ(kLeft, m_main->GetDir()) << "after left";
    // Valid indices are 0 to 3 in the order left, right, up, down. The index on either side of
    // that range reads as 0 instead of reaching past the flags.
    EXPECT_EQ(0, m_main->GetKeyState(-1));
    EXPECT_EQ(0, m_main->GetKeyState(4));
    EXPECT_EQ(1, m_main->GetKeyState(2));
}

TEST_F(CombatTest, StepsUseTheSpeedsOfEachDirection)
{
    // At speed 5 a tick of 100 ms is a full step of 0.5. With both horizontal keys held the two
    // steps cancel out and x stays at its starting 3, while the facing is still left.
    m_main->SetXSpeed(5.0f);
    Keys(m_main, true, true, false, false);
    Tick(100);
    m_main->PlayerMove();
    EXPECT_FLOAT_EQ(3.0f, m_main->GetPosX()) << "left then right by the same distance";
    EXPECT_FLOAT_EQ(kLeft, m_main->GetDir());

    // Opposite vertical keys do not cancel, because up moves at 0.6 of the speed and down at 0.4:
    // 0.3 up less 0.2 down takes y from -2 to -1.9.
    Keys(m_main, false, false, true, true);
    Tick(100);
    m_main->PlayerMove();
    EXPECT_NEAR(-2.0f + 0.1f * 5.0f * 0.6f - 0.1f * 5.0f * 0.4f, m_main->GetPosY(), 1e-5f) << "up 0.6, down 0.4";
    Keys(m_main, false, true, false, false);
    Tick(100);
    m_main->PlayerMove();
    EXPECT_NEAR(3.5f, m_main->GetPosX(), 1e-5f) << "a horizontal step alone at the full speed";
}

TEST_F(CombatTest, AHeldDiagonalSlidesAlongAWall)
{
    // x 4.0625 lies in the middle of column 32, which spans 4.0 to 4.125. The y steps are one cell
    // high and exact in binary, so the 64 rows from -4 up to 4 are blocked without a gap and the
    // wall cannot be passed.
    for (float y = -4.0f; y < 4.0f; y += 0.125f) PathAStar::EnableBlock(4.0625f, y, true);
    m_main->SetXSpeed(5.0f);
    m_main->SetPosXY(3.5f, -2.0f);
    Keys(m_main, false, true, true, false);
    // Ten ticks of 50 ms make half a second. The diagonal's vertical share is 0.8 * 0.75 = 0.6 of
    // the speed, so y rises by 0.5 * 5 * 0.6 = 1.5, from -2 to -0.5, although x is held at the
    // wall.
    for (int i = 0; i < 10; ++i) {
        Tick(50);
        m_main->PlayerMove();
    }
    EXPECT_LT(m_main->GetPosX(), 4.0f) << "the wall stops x";
    EXPECT_NEAR(-2.0f + 0.5f * 5.0f * 0.8f * 0.75f, m_main->GetPosY(), 1e-4f) << "y goes on";
}

// ---- Per-frame update ----

TEST_F(CombatTest, RecoveryIntervalsAndAnger)
{
    m_main->SetSkillLevel(200, 1);  // occupation 1's anger ticking skill
    Stats(m_main, {{"PLAYER_MP", 200}, {"PLAYER_MPRECOVER", 10}, {"PLAYER_HP", 1000}, {"PLAYER_HPRECOVER", 7}});
    for (E_GAMESTATE state : {E_JINGJICHANG, E_SELECTROLE}) {
        SCOPED_TRACE(static_cast<int>(state));
        m_pManager->m_eGameState = state;
        // MP comes back every 1000 ms in the first state and every 5000 ms in the other.
        const uint32_t interval = state == E_JINGJICHANG ? 1000 : 5000;
        m_main->SetMP(100);
        const uint32_t t0 = vx::time::GetCurTime();
        // The stamp is set to the current time so that the wait is measured from a known point.
        // One millisecond before the interval MP is still 100; exactly at the interval it gains
        // the 10 of PLAYER_MPRECOVER. HP below differs: its interval has to be exceeded, not just
        // reached.
        m_main->m_dwMPRecoverTime = t0;
        At(t0 + interval - 1, {m_main});
        EXPECT_EQ(100u, m_main->GetMP());
        At(t0 + interval, {m_main});
        EXPECT_EQ(110u, m_main->GetMP());
    }
    m_main->SetMP(200);
    const uint32_t stamp = m_main->m_dwMPRecoverTime;
    Step(6000, {m_main});
    EXPECT_EQ(stamp, m_main->m_dwMPRecoverTime) << "MP at its maximum resets nothing";

    m_main->SetHP(500);
    const uint32_t t1 = vx::time::GetCurTime();
    m_main->m_dwHPRecoverTime = t1;
    At(t1 + 5000, {m_main});
    EXPECT_EQ(500u, m_main->GetHP()) << "more than 5000 ms";
    At(t1 + 5001, {m_main});
    EXPECT_EQ(507u, m_main->GetHP());

    // One anger point every 1.5 s (the spirit-anger table's rate).
    ASSERT_FLOAT_EQ(1500.0f, m_main->GetAngerTickInterval());
    m_main->SetNq(10);
    const uint32_t t2 = vx::time::GetCurTime();
    // This stamp acts as the time the next point is due, not the time of the last one. Set to t2,
    // it pays a point at t2 itself (10 to 11) and the next one 1500 ms later, at 12.
    m_main->m_dwAngerTickTime = t2;
    At(t2, {m_main});
    EXPECT_EQ(11, m_main->GetNq());
    At(t2 + 1499, {m_main});
    EXPECT_EQ(11, m_main->GetNq());
    At(t2 + 1500, {m_main});
    EXPECT_EQ(12, m_main->GetNq());
}

TEST_F(CombatTest, EachFrameTheMaximumsFollowTheFinalHpAndMp)
{
    Stats(m_main, {{"PLAYER_HP", 1000}, {"PLAYER_MP", 200}});
    struct Buff {
        int id;
        float scale;
    };
    // The PvP factor of 4 applies to the property before the growth buffer adds its 10,000 * 0.1 =
    // 1000. With both, the maximum is 4 * 1000 + 1000 = 5000, not 8000.
    struct Case {
        const char* name;
        bool pvp;
        std::vector<Buff> buffers;
        uint32_t maxHP, maxMP;
    } cases[] = {
        {"the final properties", false, {}, 1000, 200},
        {"a PvP scene", true, {}, 4000, 200},
        {"a growth buffer adding 1,000 HP", false, {{8, 0.1f}}, 2000, 200},
        {"a PvP scene with the growth buffer", true, {{8, 0.1f}}, 5000, 200},
        {"an MP buffer of 1.5 times", false, {{9001, 1.5f}}, 1000, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene->SetPVP(c.pvp);
        for (const Buff& b : c.buffers) m_main->AddBufferEx(b.id, b.scale, 100000, 0, 0, 0, 0, 0);
        // Adding a growth buffer already moves the maximum by itself. Overwriting both maximums
        // with 1 wipes that out, so the expected values can come from nothing but the frame's own
        // calculation.
        m_main->SetMaxHP(1);
        m_main->SetMaxMP(1);
        Step(16, {m_main});
        EXPECT_EQ(c.maxHP, m_main->GetMaxHP());
        EXPECT_EQ(c.maxMP, m_main->GetMaxMP());
        for (const Buff& b : c.buffers) m_main->DelBuffer(b.id);
        Step(16, {m_main});  // deleted buffers leave with the frame
    }
    m_scene->SetPVP(false);
}

TEST_F(CombatTest, EachAngerSkillTableKeepsItsOwnSkills)
{
    // The anger skill of the slots (5, 28, 45, 65) gives the anger time; the
    // ticking skill (200, 202, 45, 65) starts the anger recovery.
    struct Case {
        uint32_t occ;
        int skill, level;
        uint32_t npTime;
        int tickTime;
    } cases[] = {
        {1, 5, 2, 4000, 0},   {1, 200, 1, 0, 4000}, {2, 28, 1, 3000, 0},
        {2, 202, 2, 0, 5000}, {3, 45, 1, 3500, 3500}, {1, 28, 1, 0, 0},
    };
    // Skill 45 stands in both tables, so occupation 3 gets 3500 from each. Skill 28 belongs to
    // occupation 2, so occupation 1 gains nothing from it. The 1500 ms interval is there just when
    // the ticking skill gives a time.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "occupation " << c.occ << " skill " << c.skill);
        CPlayer p;
        p.GetPlayerProperty().occ = c.occ;
        p.SetSkillLevel(c.skill, c.level);
        p.UpdatePlayerFinalProperty();
        EXPECT_EQ(c.npTime, p.GetNPTime());
        EXPECT_EQ(c.tickTime, p.GetAngerSkillContinuousTime());
        EXPECT_FLOAT_EQ(c.tickTime ? 1500.0f : 0.0f, p.GetAngerTickInterval());
    }
    // The sample role (occupation 1) has learnt both of its anger skills.
    CPlayer role;
    ASSERT_EQ(1, DecodeSampleRole(role));
    EXPECT_EQ(3000u, role.GetNPTime()) << "skill 5 at level 1";
    EXPECT_EQ(5000, role.GetAngerSkillContinuousTime()) << "skill 200 at level 2";
    EXPECT_EQ(131, role.GetSkillID(4)) << "button 4 holds a normal skill; the anger skill has no button";
}

TEST_F(CombatTest, PetAndLevelChangesRefreshTheFinalProperties)
{
    Step(16, {m_main});  // the first frame sees the starting level
    Cmd::tagGetSpriteData::Sprite pet{};
    auto newPet = [&](uint32_t id) {
        // The spirit object is created once and reused, so "another pet" is a changed id on the
        // same spirit, not a new object.
        if (!m_main->GetSpirit()) m_main->NewSprit();
        pet.id = id;
        m_main->GetSpirit()->UpDateSpriteData(pet);
    };
    // The rows build on each other and must run in this order: levels climb from 13 to 15, "the
    // same pet" needs the one before it, and the general's body comes last because no later row
    // switches it off. In scene 998 a level up still sets the display flag but refreshes nothing;
    // with a general's body neither happens.
    struct Case {
        const char* name;
        std::function<void()> change;
        int refreshes;
        bool display;
    } cases[] = {
        {"nothing changed", [] {}, 0, false},
        {"a pet arrives", [&] { newPet(31); }, 1, false},
        {"the same pet", [] {}, 0, false},
        {"another pet", [&] { newPet(32); }, 1, false},
        {"a level up", [&] { m_main->SetLevel(13); }, 1, true},
        {"a level up in scene 998", [&] { m_scene->SetID(998); m_main->SetLevel(14); }, 0, true},
        {"a general's body keeps its values",
         [&] {
             m_scene->SetID(0);
             m_main->SetGeneralBody(true);
             m_main->SetLevel(15);
             newPet(33);
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->m_bRenderProperty = false;
        // The counter runs on through the rows, so each row compares the increase and not the
        // total. The display flag is cleared for the same reason.
        const int before = m_main->m_nFinalPropertyUpdates;
        c.change();
        Step(16, {m_main});
        EXPECT_EQ(before + c.refreshes, m_main->m_nFinalPropertyUpdates);
        EXPECT_EQ(c.display, m_pManager->m_bRenderProperty);
    }
}

TEST_F(CombatTest, TheKeyMoveSyncGoesOncePerChangeInSharedScenes)
{
    for (int type : {0, 9, 4}) {
        SCOPED_TRACE(type);
        m_scene->SetSceneType(type);
        ForgetSent();
        // The round before ended with left held, so pressing right is a change at the start of
        // each round. The second Step of each pair repeats the same keys and must add no message.
        Keys(m_main, false, true, false, false);
        Step(16, {m_main});
        Step(16, {m_main});
        Keys(m_main, true, false, false, false);
        Step(16, {m_main});
        Step(16, {m_main});
        const std::vector<std::string> sent = Relayed(36);
        if (type != 4) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(2u, sent.size()) << "right pressed, then left instead; held frames send nothing";
        EXPECT_EQ(38u, sent[0].size());
        EXPECT_EQ(4242u, LE32(sent[0], 6));
        EXPECT_EQ(m_main->GetHP(), LE32(sent[0], 10));
        EXPECT_EQ(m_main->GetMP(), LE32(sent[0], 14));
        EXPECT_FLOAT_EQ(m_main->GetPosY(), LEF(sent[0], 22));
        EXPECT_FLOAT_EQ(m_main->GetXSpeed(), LEF(sent[0], 30));
        // The last four bytes are the key flags in the order left, right, up, down. The explicit
        // length of 4 is needed because the literal has zero bytes, at which a plain C string
        // would end.
        EXPECT_EQ(std::string("\0\1\0\0", 4), sent[0].substr(34, 4));
        EXPECT_EQ(std::string("\1\0\0\0", 4), sent[1].substr(34, 4));
    }
    // A dead main player loses its keys and tells it once.
    ForgetSent();
    // Left is still held on the keyboard and the scene type is still 4 from the loop. Death clears
    // the flags and sends one message with no keys; the second frame must neither take up the held
    // key again nor repeat the message.
    m_main->SetHP(0);
    Step(16, {m_main});
    Step(16, {m_main});
    const std::vector<std::string> sent = Relayed(36);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(std::string("\0\0\0\0", 4), sent[0].substr(34, 4));
    EXPECT_FALSE(m_main->m_bKeyLeft);
}

// ---- Skill slots and searches ----

TEST_F(CombatTest, SkillSlots)
{
    // With slot 0 empty the answer is -1 even though slots 3 to 5 are free too. Otherwise it is
    // the first gap after slot 0, or -1 when slots 0 to 5 are taken. Going from six slots to one
    // also shows that ReMoveSkillData replaces the old slots and does not merge.
    struct Free {
        std::vector<int> slots;
        int expected;
    } frees[] = {{{0, 1, 2}, 3}, {{1, 2}, -1}, {{0, 1, 2, 3, 4, 5}, -1}, {{0}, 1}};
    for (const Free& f : frees) {
        std::map<int, int> learnt, slots;
        for (int s : f.slots) slots[s] = 300 + s;
        m_main->ReMoveSkillData(learnt, slots);
        EXPECT_EQ(f.expected, m_main->GetSkillFreePos());
    }
    std::map<int, int> learnt{{42, 1}, {101, 1}}, slots{{1, 42}};
    m_main->ReMoveSkillData(learnt, slots);
    // A skill sits in one slot at a time: putting 42 in slot 3 empties slot 1.
    m_main->SetSkillPos(3, 42);
    EXPECT_EQ(-1, m_main->GetSkillID(1));
    EXPECT_EQ(42, m_main->GetSkillID(3));
    m_main->SetNotShowSkill(42);
    EXPECT_EQ(-1, m_main->GetSkillID(3)) << "the hidden skill";
    m_main->SetNotShowSkill(-1);
    m_main->SetSkillPos(-2, 101);
    EXPECT_EQ(-1, m_main->GetSkillPosBySkillID(101)) << "a negative slot does nothing";
    m_main->SetSuperSkillID(-1, 5);
    EXPECT_EQ(-1, m_main->GetSuperSkillID(-1));
    EXPECT_EQ(0, m_main->UpdateSkill(7, 3)) << "not learnt";
    EXPECT_EQ(1, m_main->UpdateSkill(42, 3));
    EXPECT_EQ(3, m_main->GetSkillLevel(42));
}

TEST_F(CombatTest, TheUsableSkillSkipsCooldownsAndAnger)
{
    // Skill 100 is learnt but has no slot. It is still the answer once 101 is cooling down, so the
    // fallback does not depend on the slots.
    std::map<int, int> learnt{{100, 1}, {101, 1}, {5, 1}}, slots{{0, 5}, {1, 101}};
    m_main->ReMoveSkillData(learnt, slots);
    m_main->SetMP(200);
    EXPECT_EQ(101, m_main->GetCanUseSkillID()) << "5 costs anger: never chosen";
    ASSERT_TRUE(m_main->UseSkill(101));
    EXPECT_EQ(100, m_main->GetCanUseSkillID()) << "101 on cooldown: the normal skill";
    m_main->SetChangeGroup(true);
    EXPECT_EQ(10, m_main->GetCanUseSkillID()) << "transformed";
    m_main->SetChangeGroup(false);

    // The random choice: chance 0 takes the normal skill unless the roll a is 0.
    m_main->GetSkillFromCache(101)->EnableFinish(true);
    // Each filled slot holds 101, so the result shows whether a slot or the normal skill was
    // chosen, whichever slot was picked.
    std::map<int, int> slots3{{0, 101}, {2, 101}, {5, 101}};
    m_main->ReMoveSkillData(learnt, slots3);
    for (uint32_t seed = 1; seed < 40; ++seed) {
        cc::random::Seed(seed);
        const int a = cc::random::Range(0, 100);
        // Seeding again with the same value makes the first draw inside GetRandSkillID equal the
        // roll a read above. Nothing between this line and that call may draw a random number, or
        // the two no longer match.
        cc::random::Seed(seed);
        Tick(5000);
        const int got = m_main->GetRandSkillID(0.0f);
        EXPECT_EQ(a == 0 ? 101 : 100, got) << seed;
    }
    // Slots 1, 3 and 4 are empty. Looking them up in a std::map with operator[] would insert
    // entries and raise the size above 3.
    EXPECT_EQ(3u, m_main->GetSkillPosMap().size()) << "the slots are not changed";
}

TEST_F(CombatTest, TheNearestMonsterOnScreen)
{
    m_pManager->GetMainCamera()->SetCurViewPos(kmVec3{5.0f, 0.0f, 0.0f});
    CMonster* far = AddMonster(11, 8.0f);
    CMonster* nearIgnored = AddMonster(12, 4.0f);
    nearIgnored->SetIgnoreBuff(true);
    CMonster* off = AddMonster(13, 40.0f);
    (void)off;
    EXPECT_EQ(far, m_main->FindDesMonster(false)) << "the ignore-buff monster is skipped";
    EXPECT_EQ(nearIgnored, m_main->FindDesMonster(true));
    // The first search passes over monster 12, which ignores buffers, though it is nearer. The
    // second one does not filter it and returns it within 1.5 of the player.
    EXPECT_EQ(11u, m_main->GetNeedAttackMonsterID(3, 6.0f)) << "within 6 of the main player";
    EXPECT_EQ(12u, m_main->GetNearMonsterID(1.5f));
}

// ---- Buffers ----

TEST_F(CombatTest, TicksStepOrCatchUpAndRestartOnReAdd)
{
    CMonster* m = AddMonster(11, 8.0f, 100000);
    CBuffer* b = m->AddBufferEx(51, 1.0f, 3000, 0, 0, 1000, 0, 10);
    ASSERT_EQ(3u, b->GetTickSlotCount());
    uint32_t hp = m->GetHP();
    std::vector<int> ticks;
    // A tick shows up in the first 16 ms frame at or after its slot time: 1000 falls in frame 63
    // at 1008 and 2000 in frame 126 at 2016.
    for (int t = 16; t <= 2496; t += 16) {
        Step(16, {b});
        if (m->GetHP() < hp) ticks.push_back(t);
        hp = m->GetHP();
    }
    EXPECT_EQ((std::vector<int>{16, 1008, 2016}), ticks) << "the first frames after 0, 1000 and 2000";
    // The old run has about 500 ms left here. Adding the buffer again restarts its time and its
    // slots, and the 200 frames that follow cover 3200 ms, enough for all three new ticks.
    m->AddBufferEx(51, 1.0f, 3000, 0, 0, 1000, 0, 10);
    int more = 0;
    for (int i = 0; i < 200; ++i) {
        Step(16, {b});
        more += m->GetHP() < hp ? 1 : 0;
        hp = m->GetHP();
    }
    EXPECT_EQ(3, more) << "re-added at 2500: three new ticks";

    // A catch-up buffer fires the missed ticks; a stepped one only the current.
    CBuffer* catchUp = m->AddBufferEx(52, 1.0f, 3000, 0, 0, 500, 0, 10);
    CBuffer* stepped = m->AddBufferEx(92, 1.0f, 3000, 0, 0, 500, 0, 10);
    hp = m->GetHP();
    // Both buffers were added at the same moment and each sees the 1600 ms as one jump. Slots 0 to
    // 3 are due, so the catch-up buffer takes 4 * 10 HP. The stepped one runs at the same clock
    // time through Step(0) and takes 10 for slot 1600 / 500 = 3.
    Step(1600, {catchUp});
    EXPECT_EQ(40u, hp - m->GetHP()) << "0, 500, 1000, 1500";
    hp = m->GetHP();
    Step(0, {stepped});
    EXPECT_EQ(10u, hp - m->GetHP()) << "slot 3 only";

    CBuffer* none = m->AddBufferEx(90, 1.0f, 3000, 0, 0, 0, 5, 0);
    // The slot count comes from the length divided by the elapse, so an elapse of 0 has to be
    // caught before the slots are rebuilt.
    none->SetBufferElapse(0);
    none->ReDoBuffer();
    EXPECT_EQ(0u, none->GetTickSlotCount()) << "an elapse of 0 makes no ticks";
    Step(16, {none});

    // A server's wild length over a 1 ms elapse makes a bounded count of slots.
    CBuffer* wild = m->AddBufferEx(51, 1.0f, 2000000000, 0, 0, 1, 0, 10);
    EXPECT_EQ(65536u, wild->GetTickSlotCount());
    Step(16, {wild});
}

// Buffer 8 re-added with another hurt scale moves the maximum and current HP
// by the difference times 10,000, held within the HP count's range; one
// re-added with a scale that is no number (refused) leaves them.
TEST_F(CombatTest, GrowthBufferReAddedHoldsTheHPInRange)
{
    struct Case {
        uint32_t hp;
        float from, to;
        uint32_t expected;
    };
    // The second row crosses 2147483647, so the sum must not pass through a signed 32-bit number.
    // The third has 4095 left below the unsigned maximum and stops there instead of wrapping. The
    // fourth would be 5000 - 10,000 and stops at 0.
    const Case cases[] = {
        {5000, 1.0f, 1.5f, 10000},
        {2147480000u, 1.0f, 2.0f, 2147490000u},
        {0xFFFFF000u, 1.0f, 2.0f, 0xFFFFFFFFu},
        {5000, 2.0f, 1.0f, 0},
        {5000, 2.0f, std::numeric_limits<float>::quiet_NaN(), 5000},
        {5000, 2.0f, std::numeric_limits<float>::infinity(), 5000},
        {0xFFFFF000u, 1.5f, -std::numeric_limits<float>::infinity(), 0xFFFFF000u},
    };
    uint32_t id = 21;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        CMonster* m = AddMonster(id++, 8.0f);
        m->AddBufferEx(8, c.from, 3000, 0, 0, 0, 0, 0);
        // The first add has already raised the HP, so both values are set afterwards. The second
        // add then applies just the difference between the scales to a known number.
        m->SetMaxHP(c.hp);
        m->SetHP(c.hp);
        m->AddBufferEx(8, c.to, 3000, 0, 0, 0, 0, 0);
        EXPECT_EQ(c.expected, m->GetMaxHP());
        EXPECT_EQ(c.expected, m->GetHP());
    }
}

// The same from a scene script: the scale a script gives that is no number
// is refused, and the HP stays.
TEST_F(CombatTest, GrowthBufferReAddedFromAScriptWithNoNumberKeepsTheHP)
{
    // Lua divides as floating point and raises no error: these give NaN, plus infinity and minus
    // infinity.
    const char* const scales[] = {"0/0", "1/0", "-1/0"};
    uint32_t id = 31;
    for (const char* scale : scales) {
        SCOPED_TRACE(scale);
        CMonster* m = AddMonster(id++, 8.0f);
        CToLuaScript host(false);
        host.SetVar("m", "CMonster", m);
        ASSERT_EQ(0, host.ExecuteString("m:AddBufferEx(8, 2.0, 3000) m:SetMaxHP(5000) m:SetHP(5000)"));
        ASSERT_EQ(0, host.ExecuteString((std::string("m:AddBufferEx(8, ") + scale + ", 3000) "
                                         "hp, max = m:GetHP(), m:GetMaxHP()").c_str()));
        lua_State* L = host.GetLuaState();
        lua_getglobal(L, "hp");
        lua_getglobal(L, "max");
        // hp was pushed first and lies below max, hence -2 and -1. The pop after the checks leaves
        // the stack as it was.
        EXPECT_EQ(5000.0, lua_tonumber(L, -2));
        EXPECT_EQ(5000.0, lua_tonumber(L, -1));
        lua_pop(L, 2);
    }
}

TEST_F(CombatTest, LifetimesOfTheSpecialBuffers)
{
    CMonster* m = AddMonster(11, 8.0f);
    CBuffer* shove = m->AddBuffer(96, 0, 0);
    CBuffer* mining = m_main->AddBuffer(6, 0, 0);
    CBuffer* grown = m->AddBufferEx(98, 2.0f, 0, 0, 0, 0, 0, 0);
    CBuffer* plain = m->AddBuffer(12, 0, 0);
    EXPECT_EQ(2000u, m->GetMaxHP()) << "98 scales the maximum";
    EXPECT_TRUE(m_main->GetIsMining());
    // Times are counted from the buffer's own add time. Its 2000 ms must be exceeded, so it
    // survives 2000 and goes at 2001.
    const uint32_t t0 = shove->GetBufferAddTime();
    At(t0 + 2000, {shove, mining, grown, plain});
    EXPECT_FALSE(shove->IsDelete());
    At(t0 + 2001, {shove});
    EXPECT_TRUE(shove->IsDelete()) << "96 lasts 2000 ms, whatever the table";
    // After 100 seconds buffers 6 and 98 are still there, although 98 was added with a length of
    // 0, while the ordinary buffer 12 has run out.
    Step(100000, {mining, grown, plain});
    EXPECT_FALSE(mining->IsDelete());
    EXPECT_FALSE(grown->IsDelete());
    EXPECT_TRUE(plain->IsDelete());

    CBuffer fresh;
    EXPECT_EQ(0u, fresh.GetEffectID());
    EXPECT_EQ(0, fresh.GetBaseHP());
    CBuffer* red = m->AddBuffer(101, 0, 0);
    EXPECT_EQ(255u, m->GetModelColor());
    // The colour is restored by DelBuffer at once, with no frame in between.
    m->DelBuffer(101);
    EXPECT_EQ(0xFFFFFFFFu, m->GetModelColor()) << "opaque white";
    (void)red;
}

TEST_F(CombatTest, GrowthBuffersTellTheServerTheirHp)
{
    Stats(m_main, {{"PLAYER_HP", 1000}, {"PLAYER_HPRECOVER", 3}, {"PLAYER_MPRECOVER", 4}});
    ForgetSent();
    m_main->AddBufferEx(8, 0.1f, 10000, 0, 0, 0, 0, 0);
    EXPECT_EQ(2000u, m_main->GetMaxHP());
    // This repeat sends no command either: the two commands counted below are the first add of 8
    // and the add of 11.
    m_main->AddBufferEx(8, 0.1f, 10000, 0, 0, 0, 0, 0);
    EXPECT_EQ(2000u, m_main->GetMaxHP()) << "the same scale again changes no HP";
    m_main->SetHP(1000);
    // Buffer 11 adds 10,000 * 0.05 = 500 to the maximum, giving 2500. HP was at half of 2000 and
    // stays at half, 1250.
    m_main->AddBufferEx(11, 0.05f, 10000, 0, 0, 0, 0, 0);
    std::vector<std::string> sent = SentOf(247, 95);
    ASSERT_EQ(2u, sent.size());
    for (std::string& c : sent) c.replace(2, 4, 4, '\0');  // the connection's sequence numbers
    MsgBytes eight = MsgBytes::Ext(95, 46);
    // Offset 14 holds the maximum HP and 22 the current HP, 18 and 26 the two MP values, and 30
    // and 34 the HP and MP recovery.
    eight.u32(10, 2).u32(14, 2000).u32(18, 200).u32(22, 2000).u32(26, 200).u32(30, 3).u32(34, 4);
    EXPECT_EQ(eight.b, sent[0]);
    MsgBytes eleven = MsgBytes::Ext(95, 46);
    eleven.u32(10, 2).u32(14, 2500).u32(18, 200).u32(22, 1250).u32(26, 200).u32(30, 3).u32(34, 4);
    EXPECT_EQ(eleven.b, sent[1]) << "HP keeps its share of the new maximum";
}
