// Running skills, their targets and the damage of one hit: the stage runner
// against the skill clock, the shipped common skill script's hurt function,
// the hit lists, and the damage rules replayed draw by draw with the same seed.

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include <jansson.h>

#include "scene/CGeneral.h"
#include "CombatTestSupport.h"
#include "ConsoleCapture.h"
#include "data/dataread.h"
#include "scene/Spirit.h"

namespace {

// With hit 100 and dodge 50 this is 150 / 161.11, about 0.931. A first draw below it lands the hit
// and one at or above it is a dodge, so the tests use it both as the upper bound for a hit seed
// and as the lower bound for a dodge seed.
constexpr float kHit100Dodge50 = 150.0f / (100.0f + 50.0f * 11.0f / 9.0f);

// The draws of one landed hit without a pet: hit, critical, spread.
struct Draws {
    float hit, crit, spread;
};

// The three statements must keep the order in which a hit takes its draws, because each call moves
// the shared generator on by one. Callers have to seed again with the same value before the real
// hit, otherwise it would start at the fourth draw.
Draws Replay(uint32_t seed)
{
    cc::random::Seed(seed);
    Draws d;
    d.hit = vx::math::MathRandFloat(0.0f, 1.0f);
    d.crit = vx::math::MathRandFloat(0.0f, 1.0f);
    d.spread = vx::math::MathRandFloat(0.95f, 1.05f);
    return d;
}

// A seed whose first draw is in [lo, hi).
uint32_t SeedWithFirstDraw(float lo, float hi)
{
    // The loop has no upper limit, so the range must not be empty: lo equal to hi would never
    // return. It leaves the generator one draw past the seed it returns, so callers seed again.
    for (uint32_t seed = 1;; ++seed) {
        cc::random::Seed(seed);
        // This draw has to match the first MathRandFloat(0, 1) after the same seed, since the hit
        // roll is checked against the range chosen here.
        const float f = cc::random::Float01();
        if (f >= lo && f < hi) return seed;
    }
}

// The static empty string gives an idle shape something to return by reference. For a busy shape
// the reference points into the action queue, so compare it at once and don't keep it across a
// step.
const std::string& Front(CShape* p)
{
    static const std::string kNone;
    return p->GetActionQueue().empty() ? kNone : p->GetActionQueue().front().strActionName;
}

}  // namespace

// ---- One hit from the button to the target ----

TEST_F(CombatTest, OneNormalAttackHitsTheOpponentOnceThroughTheScript)
{
    m_main->SetSkillLevel(100, 1);
    Stats(m_main, {{"PLAYER_ATTACK", 200}, {"PLAYER_HIT", 100}});
    CPlayer* foe = AddOpponent(77, 5.0f);
    Stats(foe, {{"PLAYER_DEFANCE", 50}, {"PLAYER_DODGE", 50}});
    const uint32_t seed = SeedWithFirstDraw(0.0f, kHit100Dodge50);
    const Draws d = Replay(seed);
    const float crit = d.crit <= 0.1f ? 1.5f : 1.0f;  // no critical values: chance 0.1, x 1.5
    // Attack 200 less defence 50 leaves 150, so the middle value is 20 + 225 = 245. Without a
    // critical and with a spread of 1.0 the opponent would end at 755. The cast drops the fraction
    // after all the factors are applied, so rounding earlier could be off by one.
    const uint32_t expected = static_cast<uint32_t>((20.0f + 150.0f * 1.5f) * crit * d.spread);

    // Replay has used up the draws, so the seed is set again. Nothing between here and the hit may
    // draw a random number, or the expected damage no longer matches.
    cc::random::Seed(seed);
    ASSERT_TRUE(m_main->UseSkill(100));
    EXPECT_EQ(1, LuaNumber("skillhooks.start[100]"));
    // 40 steps of 16 ms are 640 ms, enough to pass the skill time of 600 and reach the finish
    // hook.
    for (int t = 0; t < 40; ++t) Step(16, {m_main});
    EXPECT_EQ(1000u - expected, foe->GetHP()) << "one hit: the stage collects its target once";
    EXPECT_EQ(1, m_main->GetBatterNumber());
    EXPECT_TRUE(m_main->GetCurSkill()->IsFinish()) << "skill time 600";
    EXPECT_EQ(1, LuaNumber("skillhooks.finish[100]"));
    EXPECT_EQ(1, m_scene->skillStops);
    EXPECT_TRUE(Relayed(224).empty()) << "scene type 0 sends no fight syncs";
}

TEST_F(CombatTest, AMonstersSlashHurtsThePlayerThroughTheScript)
{
    // Skill 1001's stages name "Skill_Slash" as their hurt function.
    CMonster* monster = AddMonster(21, 4.0f);
    monster->SetHit(100);
    monster->SetFinalAttack(100);
    // A quarter turn to the negative side points the monster from x 4 towards the lower x of the
    // player.
    monster->SetDir(-1.5707964f);  // facing the player at x 3
    const uint32_t before = m_main->GetHP();
    // With no HP to begin with, the final comparison could not succeed, so the test stops here
    // instead.
    ASSERT_GT(before, 0u);
    ASSERT_TRUE(monster->UseSkill(1001, 0));
    // 80 steps of 16 ms run 1280 ms of the skill. No seed is set, so the check below asks for a
    // loss of HP and not for an amount.
    for (int t = 0; t < 80; ++t) Step(16, {monster, m_main});
    EXPECT_LT(m_main->GetHP(), before) << "the hurt window reached the player";
}

TEST_F(CombatTest, InASharedSceneTheServerKeepsThePlayersHpAndThePeersLearnOfTheHit)
{
    m_scene->SetSceneType(4);
    m_main->SetSkillLevel(100, 1);
    Stats(m_main, {{"PLAYER_ATTACK", 200}, {"PLAYER_HIT", 100}});
    CPlayer* foe = AddOpponent(77, 5.0f);
    Stats(foe, {{"PLAYER_DODGE", 50}});
    cc::random::Seed(SeedWithFirstDraw(0.0f, kHit100Dodge50));
    ASSERT_TRUE(m_main->UseSkill(100));
    // This stops at 320 ms: late enough for the hit and its stagger message, too early for the
    // damage report. The 40 steps further down bring the total to 960 ms, past the 500 ms mark.
    for (int t = 0; t < 20; ++t) Step(16, {m_main, foe});
    EXPECT_EQ(1000u, foe->GetHP()) << "type 4: the server's HP";
    const std::vector<std::string> stagger = Relayed(224);
    ASSERT_EQ(1u, stagger.size()) << "the hurt function's stagger, base number 1.0";
    EXPECT_EQ(26u, stagger[0].size());
    // The fields are read at fixed byte offsets: target type at 6, target id at 10, and at 18 a
    // float equal to the x where the opponent was added. A change to the message layout must
    // change these offsets too.
    EXPECT_EQ(TYPE_PLAYER, static_cast<int>(LE32(stagger[0], 6)));
    EXPECT_EQ(77u, LE32(stagger[0], 10));
    EXPECT_EQ(300u, LE32(stagger[0], 14));
    EXPECT_FLOAT_EQ(5.0f, LEF(stagger[0], 18));
    EXPECT_TRUE(SentOf(122).empty()) << "not before 500 ms";
    for (int t = 0; t < 40; ++t) Step(16, {m_main, foe});
    EXPECT_EQ(1u, SentOf(122).size()) << "the damage report of the server's HP";

    // A dodge is told with (1,53).
    ForgetSent();
    CPlayer* other = AddOpponent(78, 4.0f);
    Stats(other, {{"PLAYER_DODGE", 50}});
    CSkill* s = Cast(100);
    // The extra 0.001 keeps the draw clear of the threshold, where a rounding difference in the
    // last digit could turn the dodge into a hit.
    cc::random::Seed(SeedWithFirstDraw(kHit100Dodge50 + 0.001f, 1.0f));
    EXPECT_FALSE(s->LostHP(m_main, other, 1.0f, false));
    const std::vector<std::string> dodge = Relayed(53);
    ASSERT_EQ(1u, dodge.size());
    EXPECT_EQ(32u, dodge[0].size());
    EXPECT_EQ(78u, LE32(dodge[0], 10));
    EXPECT_EQ(4242u, LE32(dodge[0], 18));
    EXPECT_EQ(static_cast<uint32_t>(BLOOD_SHANBI), LE32(dodge[0], 22));
    EXPECT_EQ(0u, LE32(dodge[0], 26));
    // The last two fields are single bytes at 30 and 31, which completes the 32 bytes checked
    // above.
    EXPECT_EQ(1, dodge[0][30]);
    EXPECT_EQ(0, dodge[0][31]);
}

// ---- Damage rules ----

TEST_F(CombatTest, HitDodgeCriticalAndBaseFollowTheRules)
{
    // The large HP lets one opponent take the hits of all the rows without dying, so each HP
    // difference is the full damage.
    CPlayer* foe = AddOpponent(77, 5.0f, 100000);
    CSkill* s = Cast(101);  // power 0: the base counts once
    // The first eight numbers are inputs and the last four are the expected results. A critical
    // chance of 1.62 is above any draw, so that row is critical on every hit. Attack 100 against
    // defence 90 would leave 10, but the base does not fall below a quarter of the attack, 25.
    // Critical hurt 500 less its defence 200 leaves 300, which raises the factor from 1.5 to 1.8.
    struct Case {
        const char* name;
        int hit, dodge, crit, anti, attack, defence, critHurt, critDef;
        float chance, critChance, base, critFactor;
    } cases[] = {
        {"hit 100 dodge 50", 100, 50, 0, 0, 100, 0, 0, 0, kHit100Dodge50, 0.1f, 100.0f, 1.5f},
        {"hit 50 dodge 100", 50, 100, 0, 0, 100, 0, 0, 0, 150.0f / (50.0f + 100.0f * 5.0f / 3.0f), 0.1f, 100.0f, 1.5f},
        {"critical 100: every hit", 100, 0, 100, 0, 100, 0, 0, 0, 1.0f, 1.62f, 100.0f, 1.5f},
        {"base a quarter of 100", 100, 0, 0, 0, 100, 90, 0, 0, 1.0f, 0.1f, 25.0f, 1.5f},
        {"critical x 1.8", 100, 0, 100, 0, 100, 0, 500, 200, 1.0f, 1.62f, 100.0f, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row writes all its values, zeros included, because the stats of the previous row
        // stay on both players.
        Stats(m_main,
              {{"PLAYER_HIT", c.hit}, {"PLAYER_CRITICAL", c.crit}, {"PLAYER_CRITICAL_HURT", c.critHurt}, {"PLAYER_ATTACK", c.attack}});
        Stats(foe, {{"PLAYER_DODGE", c.dodge},
                    {"PLAYER_CRITICALDEF", c.anti},
                    {"PLAYER_DEFANCE", c.defence},
                    {"PLAYER_CRITICAL_HURT_DEF", c.critDef}});
        std::vector<uint32_t> seeds{SeedWithFirstDraw(0.0f, std::min(c.chance, 1.0f))};
        // A chance of 1.0 gets no dodge seed: the range from 1.0 to 1.0 is empty and the search
        // would never end.
        if (c.chance < 1.0f) seeds.push_back(SeedWithFirstDraw(c.chance, 1.0f));
        for (uint32_t seed : seeds) {
            const Draws d = Replay(seed);
            const uint32_t before = foe->GetHP();
            cc::random::Seed(seed);
            const bool landed = s->LostHP(m_main, foe, 1.0f, false);
            // The comparison is strict, so a draw equal to the chance is a dodge, the same split
            // as the two seed ranges.
            ASSERT_EQ(d.hit < c.chance, landed);
            if (!landed) continue;
            const float factor = d.crit <= c.critChance ? c.critFactor : 1.0f;
            // For example, base 100 with factor 1.8 and a spread of 1.04 gives 187.2, and the HP
            // must fall by 187.
            EXPECT_EQ(static_cast<uint32_t>(c.base * factor * d.spread), before - foe->GetHP());
        }
    }
    // Hit and dodge both 0: always a dodge, no draw decides it.
    Stats(m_main, {{"PLAYER_HIT", 0}});
    Stats(foe, {{"PLAYER_DODGE", 0}});
    const uint32_t before = foe->GetHP();
    EXPECT_FALSE(s->LostHP(m_main, foe, 1.0f, false));
    EXPECT_EQ(before, foe->GetHP());
}

TEST_F(CombatTest, BufferOneHpRuleReboundAndTheTouchableMonster)
{
    CPlayer* foe = AddOpponent(77, 5.0f, 100000);
    CSkill* s = Cast(101);
    Stats(m_main, {{"PLAYER_HIT", 100}, {"PLAYER_ATTACK", 1000}});
    foe->AddBuffer(83, 0, 0);
    foe->AddBuffer(58, 0, 0);
    const uint32_t mainHP = m_main->GetHP();
    // An attack of 1000 would take far more than 1, so the loss of exactly 1 comes from buffer 83.
    // No seed is set, so these hits have to land whatever is drawn.
    for (int i = 0; i < 3; ++i) {
        const uint32_t before = foe->GetHP();
        EXPECT_TRUE(s->LostHP(m_main, foe, 1.0f, false));
        EXPECT_EQ(1u, before - foe->GetHP()) << "buffer 83: exactly 1";
    }
    EXPECT_EQ(mainHP, m_main->GetHP()) << "0.3 of 1 truncates to no rebound";

    // Buffer 58 stays on the opponent, so the next hit shows the rebound with full damage.
    foe->DelBuffer(83);
    const uint32_t before = foe->GetHP();
    EXPECT_TRUE(s->LostHP(m_main, foe, 1.0f, false));
    const uint32_t dealt = before - foe->GetHP();
    // The rebound is worked out from the damage measured, as the spread is random here. Adding 0.5
    // before the cast rounds to the nearest whole number: 1001 dealt gives 300.8 and sends back
    // 300, while 1003 gives 301.4 and sends back 301. One point dealt gives 0.8, hence 0.
    EXPECT_EQ(mainHP - static_cast<uint32_t>(static_cast<float>(dealt) * 0.3f + 0.5f) , m_main->GetHP())
        << "buffer 58 sends 0.3 back";

    CMonster* npc = AddMonster(9, 4.0f, 500);
    // With this flag at 1 the monster loses exactly 1 HP, 500 to 499, although the call returns
    // false. A false result therefore does not mean that the HP is unchanged.
    npc->m_nTouchFlag = 1;
    EXPECT_FALSE(s->LostHP(m_main, npc, 1.0f, false));
    EXPECT_EQ(499u, npc->GetHP());
}

TEST_F(CombatTest, APetSkillIsRolledOncePerCast)
{
    m_main->NewSprit();
    m_main->GetSpirit()->SetSkillEquiped(0, 2002);
    m_main->GetSpirit()->SetSkillStudied(2002, 1);
    // The row is changed in place through the returned pointer, so the old rate is kept and put
    // back at the end. The checks in between are EXPECT and not ASSERT: a failing ASSERT would
    // leave the test before the rate is restored.
    const float rate = GetSpiritSkillInfo(1)->fHpAddRate;
    // A rate of 1.0 takes chance out of the pet's roll, so a missing buffer can only mean that no
    // roll was made.
    GetSpiritSkillInfo(1)->fHpAddRate = 1.0f;
    CPlayer* foe = AddOpponent(77, 5.0f, 100000);
    Stats(m_main, {{"PLAYER_HIT", 100}, {"PLAYER_ATTACK", 100}});
    CSkill* s = Cast(100);
    EXPECT_TRUE(s->LostHP(m_main, foe, 1.0f, false));
    EXPECT_NE(nullptr, m_main->FindBuffer(90)) << "2002 heals the player";
    // The buffer of the first roll is removed, otherwise the next check could not tell it from a
    // new one.
    m_main->DelBuffer(90);
    Step(1, {m_main});
    EXPECT_TRUE(s->LostHP(m_main, foe, 1.0f, false));
    EXPECT_EQ(nullptr, m_main->FindBuffer(90)) << "the second hit of the cast rolls none";
    // The same skill object is started again: the limit of one roll belongs to the cast, not to
    // the object.
    s->StartSkill();
    EXPECT_TRUE(s->LostHP(m_main, foe, 1.0f, false));
    EXPECT_NE(nullptr, m_main->FindBuffer(90)) << "a new cast rolls again";
    GetSpiritSkillInfo(1)->fHpAddRate = rate;
}

TEST_F(CombatTest, TheDriftCountsOnlyAtTheMaximumLevel)
{
    CPlayer* foe = AddOpponent(77, 5.0f);
    m_main->SaveVarInt("PLAYER_POWER", 100);  // powers above 0: the script's adjustment (none here) counts
    foe->SaveVarInt("PLAYER_POWER", 100);
    CSkill* s = Cast(100);
    tagSkillInfo& info = s->GetSkillInfo();
    // With the base at 0 the drift alone can cause a stagger, and a drift of 1.0 makes it certain
    // once it counts.
    info.fBaseNum = 0.0f;
    info.nDrift = 1;
    info.fDriftNum = 1.0f;
    info.nMaxLevel = 10;
    // Repeating both levels shows that neither result is down to luck: a partial chance at level 9
    // would very likely show up within 20 tries.
    for (int i = 0; i < 20; ++i) {
        s->SetSkillLevel(9);
        EXPECT_FALSE(s->CanBeHardStraight(foe, 0)) << "level 9 of 10: no drift";
        s->SetSkillLevel(10);
        EXPECT_TRUE(s->CanBeHardStraight(foe, 0)) << "level 10: the whole drift";
    }
    info.nMaxLevel = 0;
    EXPECT_FALSE(s->CanBeHardStraight(foe, 0)) << "maximum level 0: no drift, no division";
    // The target's own refusal comes before the numbers: even a base of 5.0 does not stagger it.
    foe->SetCanBeHard(false);
    info.fBaseNum = 5.0f;
    EXPECT_FALSE(s->CanBeHardStraight(foe, 0));
}

TEST_F(CombatTest, HitsOnPlayersFromListedMonstersCountForTheObjectives)
{
    // Objective 1: taken fewer than 2 hits from monster 301; objective 2: kill one 301.
    m_scene->SetConfigID(3104);
    // The types must be set before the data of each objective is begun.
    m_scene->SetSceneSecondType(1, 6);
    m_scene->SetSceneSecondType(2, 4);
    m_scene->SceneSecondDataBegin(1);
    m_scene->SceneSecondDataBegin(2);
    auto monster = [&](uint32_t id, uint32_t tableID) {
        CMonster* p = AddMonster(id, 5.0f);
        // The objective matches monsters by this table id, 301 or 302, and not by the scene ids 21
        // and 22.
        p->SetOrigID(tableID);
        p->SetHit(100);
        p->SetFinalAttack(100);
        return p;
    };
    CMonster* listed = monster(21, 301);
    CMonster* other = monster(22, 302);
    CPlayer* foe = AddOpponent(77, 5.0f);
    Stats(foe, {{"PLAYER_HIT", 100}, {"PLAYER_ATTACK", 100}});
    CPlayer* body = AddOpponent(78, 4.0f, 1000, 1);
    body->SetGeneralBody(true);
    // The rows build on each other, because the objective is not restarted between them. The first
    // hit by 301 leaves the count at 1 and the next three rows must add nothing. If one of them
    // counted, the limit of 2 would be reached and its row would fail. The last row is the real
    // second hit.
    struct Case {
        const char* name;
        CShape* attacker;
        CPlayer* target;
        int objective1;
    } cases[] = {
        {"monster 301 hits the player once", listed, m_main, 1},
        {"another monster", other, m_main, 1},
        {"a general's body", listed, body, 1},
        {"a player attacker", foe, m_main, 1},
        {"monster 301's second hit", listed, m_main, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target goes back to the same action before each hit, so no row depends on what the
        // previous hit left playing.
        c.target->PlayActionImmediately("s000", -1, true);
        // A new skill for each row keeps the state of one cast out of the next.
        CSkill s(1001);
        s.SetCaster(c.attacker->GetType(), c.attacker->GetID());
        s.StartSkill();
        EXPECT_TRUE(s.LostHP(c.attacker, c.target, 1.0f, false));
        EXPECT_EQ(c.objective1, m_scene->SceneSecondIsFinish(1));
        EXPECT_EQ(0, m_scene->SceneSecondIsFinish(2)) << "a hit is no kill";
    }
}

TEST_F(CombatTest, HitsAndDeathsOfPlayersFeedTheHPShareAndDeathObjectives)
{
    // Row 3105: objective 1 keeps the main player's HP at half its maximum or
    // more, objective 2 allows fewer than two player deaths.
    const zConfigTable* pass = GetCustomsPassInformationTable();
    // The begin helper below reads through this pointer, so the test must stop if the table is
    // missing.
    ASSERT_NE(nullptr, pass);
    m_scene->SetConfigID(3105);
    CMonster* monster = AddMonster(21, 5.0f);
    monster->SetHit(100);
    monster->SetFinalAttack(100);
    CPlayer* mate = AddOpponent(78, 4.0f, 1000, 1);
    CPlayer* body = AddOpponent(79, 4.0f, 1000, 1);
    body->SetGeneralBody(true);
    CMonster* victim = AddMonster(22, 4.0f);
    // One hit of the monster's skill taking exactly the given HP.
    auto hit = [&](CShape* target, uint32_t amount) {
        target->PlayActionImmediately("s000", -1, true);
        // The fixed hurt replaces the rolled damage, which lets the rows state exact HP. It is set
        // back to 0 afterwards so that it does not reach later hits on the same target.
        target->SetFixHurt(amount);
        CSkill s(1001);
        s.SetCaster(monster->GetType(), monster->GetID());
        s.StartSkill();
        EXPECT_TRUE(s.LostHP(monster, target, 1.0f, false));
        target->SetFixHurt(0);
    };
    // Clears what the previous row counted, then sets both objectives up again with the types in
    // row 3105. The fight map flag is set first so that it already holds when they begin.
    auto begin = [&](int fightMap) {
        m_scene->isfightmap = fightMap;
        m_scene->SceneSecondClear();
        for (int n = 1; n <= 2; ++n) {
            m_scene->SetSceneSecondType(n, pass->cellToInt32(3105, n == 1 ? "secondobj1" : "secondobj2"));
            m_scene->SceneSecondDataBegin(n);
        }
    };

    // The limit is half of 1,000 and belongs to the passing side: 800 - 300 = 500 still meets it,
    // 799 - 300 = 499 does not.
    struct HPCase {
        const char* name;
        int fightMap;
        CPlayer* target;
        uint32_t mainHP, targetHP, amount;
        int met;
    } hpCases[] = {
        {"600 of 1,000 left", 1, m_main, 900, 900, 300, 1},
        {"exactly the limit of 500 left", 1, m_main, 800, 800, 300, 1},
        {"499 left", 1, m_main, 799, 799, 300, 0},
        {"a hit that kills from above the limit", 1, m_main, 900, 900, 1000, 0},
        {"499 left outside a fight map", 0, m_main, 799, 799, 300, 1},
        {"a teammate's hit while the main player is low", 1, mate, 100, 900, 300, 1},
    };
    for (const HPCase& c : hpCases) {
        SCOPED_TRACE(c.name);
        // The objective begins at full HP and the row's values are written afterwards. Writing a
        // low HP does not fail it by itself: in the teammate row the main player stands at 100 and
        // the objective stays met, because the hit was on someone else.
        m_main->SetHP(1000);
        begin(c.fightMap);
        m_main->SetHP(c.mainHP);
        c.target->SetHP(c.targetHP);
        hit(c.target, c.amount);
        EXPECT_EQ(c.met, m_scene->SceneSecondIsFinish(1));
    }

    // Deaths of the main player and a teammate add to one count, so one each already breaks the
    // limit. Bodies of generals and monsters add nothing.
    struct DeathCase {
        const char* name;
        std::vector<CShape*> victims;
        int met;
    } deathCases[] = {
        {"the main player once", {m_main}, 1},
        {"the main player twice", {m_main, m_main}, 0},
        {"a general's body and a monster twice each", {body, victim, body, victim}, 1},
        {"the main player and a teammate", {m_main, mate}, 0},
        {"hits that do not kill", {}, 1},
    };
    for (const DeathCase& c : deathCases) {
        SCOPED_TRACE(c.name);
        m_main->SetHP(1000);
        begin(1);
        for (CShape* p : c.victims) {
            // Each victim is brought back to 1,000 first, which is how the same player can die
            // twice in one row. The hit of 2,000 must stop at 0 HP and not wrap round.
            p->SetHP(1000);
            hit(p, 2000);
            EXPECT_EQ(0u, p->GetHP());
        }
        // Each row ends with a hit that leaves the main player at 900. It must not count as a
        // death, and in the row without victims it is the sole hit.
        m_main->SetHP(1000);
        hit(m_main, 100);
        EXPECT_EQ(c.met, m_scene->SceneSecondIsFinish(2));
    }
}

TEST_F(CombatTest, AGeneralsBodyStaggersWithTheFightingGeneralsPower)
{
    // The shipped adjustment, with the powers it was given kept aside.
    m_main->StartScript("public_lua/publicfunction.lua", false);
    // The local keeps the shipped function reachable after the global name is replaced. The
    // wrapper notes both powers and passes the shipped result on, so the skill behaves as before.
    m_main->GetLuaScript()->ExecuteString(
        "local shipped = CanBeHardStraightLua\n"
        "function CanBeHardStraightLua(s, d) powers = {s, d}; return shipped(s, d) end");
    // Returns the powers of the last call, or -1 and -1 if the function was not called. The second
    // lua_rawgeti uses index -2 because the first value now lies on top of the table. The last pop
    // removes the table, or the nil found in its place, and clearing the global stops one row from
    // reading the powers of another.
    auto powers = [&] {
        lua_State* L = m_main->GetLuaScript()->GetLuaState();
        lua_getglobal(L, "powers");
        std::pair<int, int> got{-1, -1};
        if (lua_istable(L, -1)) {
            lua_rawgeti(L, -1, 1);
            lua_rawgeti(L, -2, 2);
            got = {static_cast<int>(lua_tonumber(L, -2)), static_cast<int>(lua_tonumber(L, -1))};
            lua_pop(L, 2);
        }
        lua_pop(L, 1);
        m_main->GetLuaScript()->ExecuteString("powers = nil");
        return got;
    };
    // The JSON object is released as soon as the general has been decoded from it. The general
    // itself is handed to the main player and not deleted here.
    auto general = [&](int index, int state, int power) {
        json_t* j = json_pack("{s:i, s:i, s:i}", "index", index, "state", state, "npower", power);
        CGeneral* g = new CGeneral();
        g->GeneralJsonDecode(j, m_main);
        json_decref(j);
        m_main->AddGeneral(g);
    };
    m_main->SaveVarInt("PLAYER_POWER", 60);
    CPlayer* body = AddOpponent(90, 3.0f, 1000, 1);
    body->SetGeneralBody(true);
    body->SaveVarInt("PLAYER_POWER", 40);
    CPlayer* foe = AddOpponent(77, 5.0f);
    foe->SaveVarInt("PLAYER_POWER", 100);
    CPlayer* foeBody = AddOpponent(79, 5.0f);
    foeBody->SetGeneralBody(true);
    foeBody->SaveVarInt("PLAYER_POWER", 70);
    CSkill* byBody = new CSkill(100);
    m_owned.emplace_back(byBody);
    // Id 90 is the general's body added above, so this skill is cast by the body and not by the
    // main player.
    byBody->SetCaster(TYPE_PLAYER, 90);
    byBody->StartSkill();
    CSkill* byMain = Cast(100);

    // Generals added by one row stay for the next ones. The general with index 1 is added last and
    // still wins over index 3, so the order is by index and not by arrival. With none fighting,
    // the body counts as 1 and not as its own 40. A body as the target keeps its own 70.
    struct Case {
        const char* name;
        std::function<void()> before;
        CSkill* skill;
        CShape* target;
        std::pair<int, int> expected;
    } cases[] = {
        {"no general fights", [] {}, byBody, foe, {1, 100}},
        {"a general that does not fight", [&] { general(2, 0, 900); }, byBody, foe, {1, 100}},
        {"the fighting general", [&] { general(3, 1, 500); }, byBody, foe, {500, 100}},
        {"the first fighting general by index", [&] { general(1, 1, 250); }, byBody, foe, {250, 100}},
        {"the main player's own power", [] {}, byMain, foe, {60, 100}},
        {"a general's body as the target", [] {}, byMain, foeBody, {60, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        c.skill->CanBeHardStraight(c.target, 0);
        EXPECT_EQ(c.expected, powers());
    }
    EXPECT_EQ(1, m_main->getCurrentFightGeneralID());

    // The sample role fights with general 1.
    CPlayer role;
    ASSERT_EQ(1, DecodeSampleRole(role));
    ASSERT_NE(nullptr, role.GetCurrentFightGeneral());
    EXPECT_EQ(2500, role.GetCurrentFightGeneral()->GetPower());
}

// ---- The stage runner ----

TEST_F(CombatTest, StagesFireAgainstTheSkillClock)
{
    // The wrapper must be in place before the cast. It records the stage number of each call and
    // then runs the shipped function.
    m_common->ExecuteString(
        "hurtcalls = {}\nlocal hurt = Skill_CommonHurt\n"
        "Skill_CommonHurt = function(s, i) table.insert(hurtcalls, i) return hurt(s, i) end\n");
    CSkill* s = Cast(100);
    s->AI(nullptr, nullptr);
    EXPECT_NE("a001", Front(m_main)) << "an action from 0 waits for a clock above 0";
    EXPECT_EQ(1, s->GetChildNumber()) << "a fixed effect from 0 at once";
    At(s->GetSkillStartTime() + 1, {s});
    EXPECT_EQ("a001", Front(m_main));
    // The clock stands at 1 after the line above, so these steps reach the times listed. 99 is
    // just before the window and 300 is its end; a call at either would make a fifth.
    for (int t : {48, 50, 50, 50, 50, 50, 1, 150}) Step(t, {s});  // 49, 99, 149, 199, 249, 299, 300, 450
    EXPECT_EQ(4, LuaNumber("#hurtcalls")) << "149, 199, 249 and 299 lie in 100-300";
    // Lua counts stages from 1, while the same stage is index 0 in the list read at the end of
    // this test.
    EXPECT_EQ(1, LuaNumber("hurtcalls[1]"));
    EXPECT_EQ(1, LuaNumber("hurtcalls[4]"));

    CSkill* timed = Cast(101);
    timed->SetSkillLen(500);
    At(timed->GetSkillStartTime() + 500, {timed});
    EXPECT_FALSE(timed->IsFinish());
    At(timed->GetSkillStartTime() + 501, {timed});
    EXPECT_TRUE(timed->IsFinish()) << "a skill length of 500 ends at 501";

    // Indexes outside the hit list, on either side, give 0 and do not read past it.
    EXPECT_EQ(0u, s->GetDestType(64));
    EXPECT_EQ(0u, s->GetDestID(-1));
    s->SetHurtStageFrom(1, 5);  // only one hurt stage: ignored
    s->SetHurtStageFrom(-1, 5);
    s->SetHurtStageFrom(0, 150);
    EXPECT_EQ(150, s->GetStages().hurtstages[0].from);
}

TEST_F(CombatTest, DynamicHurtStagesStopAfterTheMaximumCount)
{
    CPlayer* foe = AddOpponent(77, 5.0f, 100000);
    Stats(m_main, {{"PLAYER_HIT", 100}, {"PLAYER_ATTACK", 100}});
    CSkill* s = Cast(5);
    int hits = 0;
    for (int t = 0; t < 120; ++t) {
        const uint32_t before = foe->GetHP();
        Step(16, {s});
        // This counts steps in which HP fell, not hits. Two hits in one step would add just 1, so
        // agreement with the skill's own count shows that they came one at a time.
        hits += foe->GetHP() < before ? 1 : 0;
    }
    EXPECT_EQ(3, s->GetHurtCount());
    EXPECT_EQ(3, hits) << "attackMaxTimes 3, one hit per window step";
}

TEST_F(CombatTest, FinishingTwiceTellsTheSceneOnce)
{
    Tick(100);
    CSkill* s = Cast(101);
    s->EnableFinish(true);
    EXPECT_EQ("fs000", Front(m_main));
    // Another action is played in between, otherwise the stand action left by the first finish
    // would satisfy the next check.
    m_main->PlayActionImmediately("a002", 1, true);
    s->EnableFinish(true);
    EXPECT_EQ("fs000", Front(m_main)) << "the stand action again";
    EXPECT_EQ(1, m_scene->skillStops);
    EXPECT_EQ(1, LuaNumber("skillhooks.finish[101]") >= 1 ? 1 : 0);
    EXPECT_GT(s->GetLastSkillEndTime(), 0u);
}

TEST_F(CombatTest, StageFunctionNamesReachOnlyLuaFunctions)
{
    const char* xml =
        "<skillset><skill id=\"100\" skilltime=\"600\" functionname=\"print\">"
        "<hurtstages><stage from=\"0\" to=\"300\"/></hurtstages>"
        "<eventset><stage from=\"0\" funname=\"rcall\"/></eventset></skill></skillset>";
    // This loads into the shared skill set, so it has to come before the cast that uses skill 100.
    ASSERT_EQ(1, CSkillSet::GetInstance()->LoadFromMemory(xml, std::strlen(xml)));
    CSkill* s = Cast(100);
    // Both stages start at 0, so a single step of 10 ms reaches the hurt function and the event
    // function. Capturing just this step keeps output of the load and the cast out of the count.
    const std::string log = CaptureConsole([&] { Step(10, {s}); });
    size_t n = 0;
    for (size_t at = log.find("not a function of the script"); at != std::string::npos;
         at = log.find("not a function of the script", at + 1)) {
        ++n;
    }
    // One message for each of the two names: print, which is a C function in Lua's own library,
    // and rcall.
    EXPECT_EQ(2u, n);
}

// ---- Targets ----

TEST_F(CombatTest, HitListsByStage)
{
    CPlayer* foe = AddOpponent(77, 5.0f);
    CSkill* s = Cast(100);
    s->CalculateDestShapes(16, true);
    EXPECT_EQ(0, s->GetDestCount()) << "stage 16 is outside the 16 hurt stages";
    s->CalculateDestShapes(0, true);
    ASSERT_EQ(1, s->GetDestCount());
    EXPECT_EQ(foe, s->GetDestShape(0));
    // The list is emptied and the opponent, already recorded for stage 0, is not added again.
    s->CalculateDestShapes(0, true);
    EXPECT_EQ(0, s->GetDestCount()) << "once: not again in the same stage";
    s->CalculateDestShapes(1, false);
    s->CalculateDestShapes(1, false);
    EXPECT_EQ(1, s->GetDestCount()) << "each search empties the list first";
    // A search that may repeat its targets still uses up a slot for each hit. The first 16
    // searches fill stage 2 and the last four find no room, so the list ends empty.
    for (int i = 0; i < 20; ++i) s->CalculateDestShapes(2, false);
    EXPECT_EQ(0, s->GetDestCount()) << "16 slots a stage";

    // The point search sorts its hits by distance.
    AddOpponent(78, 9.0f);
    AddOpponent(79, 6.0f);
    s->GetSkillInfo().nAttackType = 3;
    s->GetSkillInfo().fLeft = 10.0f;
    s->GetSkillInfo().fRight = 10.0f;
    // From x 4 the opponents at 5, 6 and 9 are 1, 2 and 5 away along x. They were added in the
    // order 77, 78, 79, so the order 77, 79, 78 below comes from the sort.
    s->CalculateDestShapes(3, kmVec3{4.0f, -2.0f, 0.0f}, true);
    ASSERT_EQ(3, s->GetDestCount());
    EXPECT_EQ(77u, s->GetDestID(0));
    EXPECT_EQ(79u, s->GetDestID(1));
    EXPECT_EQ(78u, s->GetDestID(2));
    EXPECT_EQ(static_cast<uint32_t>(TYPE_PLAYER), s->GetDestType(2));

    // Six more opponents between x 6.0 and 6.5 make nine in all, well over the limit of four
    // positions.
    for (uint32_t id = 80; id < 86; ++id) AddOpponent(id, 6.0f + static_cast<float>(id - 80) * 0.1f);
    EXPECT_EQ(4, s->GetPosByAngleLength(3.0f, 20.0f)) << "at most four positions";
    EXPECT_EQ(nullptr, s->GetDestPosByIndex(5));
    ASSERT_NE(nullptr, s->GetDestPosByIndex(0));
    EXPECT_FLOAT_EQ(-1.0f, s->GetDestPosByIndex(0)->y) << "half the shape's height up";
}

TEST_F(CombatTest, AProjectileMeetsAFloatingTargetsLoweredRectangle)
{
    CSkill* s = Cast(101);
    // The projectile does not exist until the skill has run for a while; it is then placed by
    // hand.
    Step(100, {s});
    CEffect* fly = s->GetFlyEffect(0);
    ASSERT_NE(nullptr, fly);
    fly->SetPosXY(5.0f, 0.0f);
    // The projectile and the target share the x range 4.5 to 5.5, so the y values alone decide
    // whether they meet.
    fly->SetShapeRect(RECTF{4.5f, 5.5f, 0.0f, 1.0f});
    fly->SetCalYByShape(false);  // y span 0 -1 .. 0 +1 of the skill's box
    CPlayer* foe = AddOpponent(77, 5.0f);
    foe->SetShapeRect(RECTF{4.5f, 5.5f, 3.0f, 4.0f});
    foe->SetFloating(true);
    foe->SetFloatingStaryY(2.0f);
    // The search is not limited to once per stage, so stage 0 can be searched again after the
    // rectangle changes.
    s->CalculateDestShapes(0, false);
    EXPECT_EQ(0, s->GetDestCount()) << "lowered to the ground 2.0, above the span";
    // The stored lower edge of 2.4 is still outside the span. The hit depends on using the lowered
    // rectangle.
    foe->SetShapeRect(RECTF{4.5f, 5.5f, 2.4f, 4.0f});
    foe->SetFloatingStaryY(0.5f);
    s->CalculateDestShapes(0, false);
    EXPECT_EQ(1, s->GetDestCount()) << "2.4 - 1.5 = 0.9 meets the span up to 1.0";
    EXPECT_EQ(100, fly->GetEffectLife()) << "a hit ends the projectile after its auto-delete time";
}
