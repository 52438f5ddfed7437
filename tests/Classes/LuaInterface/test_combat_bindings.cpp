// Running skills, buffers, effects and the prompt checks as scripts reach
// them: real Lua hosts of both packages over the combat tests' scene (the main
// player, an opponent and monsters, the manual clock). Each row is a call or a
// block of calls and the text of its result.

#include "CombatTestSupport.h"

#include <string>
#include <vector>

#include "BindingRows.h"
#include "scene/PromptGuide.h"

namespace {

using Row = LuaRow;

// Sets up actors whose distances tell the target searches apart: opponent 77 at 5, monster 901 at
// 3.3 and monster 902 at 40, plus a cast of skill 5 and an effect owned by the scene. Tests reach
// them through script hosts that share these C++ objects, so a change made by one host is seen by
// the next.
class CombatBindingTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        m_foe = AddOpponent(77, 5.0f);
        m_near = AddMonster(901, 3.3f);
        m_far = AddMonster(902, 40.0f);
        m_skill = Cast(5);
        m_effect = m_scene->AddEffect();
    }
    void TearDown() override
    {
        // The hosts' globals point at actors and effects of the scene, so the hosts go first,
        // while those objects still exist.
        m_hosts.clear();
        CombatTest::TearDown();
    }

    // A host of the package with the skill, the actors, an effect of the scene
    // and the prompt checks as globals.
    CToLuaScript& Host(bool bFull)
    {
        // Each call makes a new Lua state: globals set by a script in one host are not seen in
        // another. The unique_ptr keeps the returned reference valid when the vector grows.
        m_hosts.push_back(std::make_unique<CToLuaScript>(bFull));
        CToLuaScript& host = *m_hosts.back();
        host.SetVar("s", "CSkill", m_skill);
        // The type name decides which Lua class the object appears as. Both players are seen as
        // CShape here, while the monsters are seen as CMonster.
        host.SetVar("p", "CShape", m_main);
        host.SetVar("foe", "CShape", m_foe);
        host.SetVar("near", "CMonster", m_near);
        host.SetVar("far", "CMonster", m_far);
        host.SetVar("e", "CEffect", m_effect);
        host.SetVar("pg", "CPromptGuide", m_pManager->GetPromptGuide());
        return host;
    }

    // A failing script gives back text that starts with "error:" instead of stopping the test, so
    // a caller that drops the result needs some other check to notice it.
    static std::string Run(CToLuaScript& host, const std::string& code) { return RunLuaRow(host.GetLuaState(), code); }

    // Every row in a host of each package.
    template <size_t N>
    void Check(const Row (&rows)[N])
    {
        // The rows run once per package against the same skill, effect and actors. A row that
        // changes shared state must leave it so that the whole list passes a second time.
        CheckRowsInBothPackages([&](bool bFull) -> CToLuaScript& { return Host(bFull); }, rows);
    }

    CPlayer* m_foe = nullptr;
    CMonster* m_near = nullptr;
    CMonster* m_far = nullptr;
    CSkill* m_skill = nullptr;
    CEffect* m_effect = nullptr;
    std::vector<std::unique_ptr<CToLuaScript>> m_hosts;
};

// The targets of the last search, as "count:kind/id,kind/id".
const char* const kDests =
    "local t = {s:GetDestCount() .. ':'} for i = 0, s:GetDestCount() - 1 do t[#t + 1] = s:GetDestType(i) .. '/' "
    ".. s:GetDestID(i) .. ',' end return table.concat(t)";

TEST_F(CombatBindingTest, SkillTargetsPositionsAndRecords)
{
    // The strings are named variables because the rows keep only c_str() pointers into them.
    const std::string dests = kDests;
    // 4242 is the main player's id. A result such as "2:1/77,2/901," reads as two targets: kind 1
    // with id 77, the opponent, and kind 2 with id 901, the near monster.
    const std::string form1 = "do s:CalculateDestShapes(0, 1, 4242, false); " + dests;
    const std::string form2 = "do s:CalculateDestShapes(0, kmVec3(40, -2, 0), false); " + dests;
    const std::string form3 = "do s:CalculateDestShapes(0, 0, -30, 50, 5, 5, false); " + dests;
    const std::string form4 = "do s:CalculateDestShapes(0, false); " + dests;
    // m_vPos accepts the indexes 0 to 4. Reading an element gives access to the stored position,
    // so v.x = 7 shows up in GetDestPosByIndex(0); assigning one copies, so changing v.y to 9
    // afterwards leaves the stored 3. Target lookups outside the range, 64 and -1, answer 0 rather
    // than an error. In tagSkillExInfo -1 is stored as 0 and 3.9 as 3. The row that adds 250 to
    // the elapsed time sets it back to 0 for the second package.
    const Row rows[] = {
        // Form 1: the monsters on the main player's rectangle; form 2: the
        // attack box round a point; form 3: a given box; form 4: the caster's box.
        {form1.c_str(), "1:2/901,"},
        {form2.c_str(), "1:2/902,"},
        {form3.c_str(), "1:2/902,"},
        {form4.c_str(), "2:1/77,2/901,"},
        {"do s:CalculateDestShapes(16, false); return s:GetDestCount()", "0"},
        {"s:CalculateDestShapes(0, 'x')", "error: error in function 'CalculateDestShapes'."},
        {"s:GetDestID(64) .. s:GetDestID(-1) .. s:GetDestType(64) .. s:GetDestType(-1)", "0000"},
        {"s:GetDestShape(s:GetDestCount())", "nil"},
        {"tostring(s.m_vPos[4] ~= nil)", "true"},
        {"s.m_vPos[5]", "error: array indexing out of range."},
        {"s.m_vPos[-1]", "error: array indexing out of range."},
        {"do s.m_vPos[5] = kmVec2(1, 1)", "error: array indexing out of range."},
        {"s.m_vPos[{}]", "error: invalid type in array indexing."},
        {"s.m_vPos['x']", "error: invalid type in array indexing."},
        {"do local v = s.m_vPos[0]; v.x = 7; return s:GetDestPosByIndex(0).x", "7"},
        {"do local v = kmVec2(2, 3); s.m_vPos[1] = v; v.y = 9; return s:GetDestPosByIndex(1).y", "3"},
        {"do s.m_vPos[1] = nil", "error: invalid type in variable assignment."},
        {"s:GetDestPosByIndex(5)", "nil"},
        {"s:GetDestPosByIndex(0) == s.m_vPos[0]", "true"},
        {"do local x = tagSkillExInfo:new_local(); return x.mLastEndStage .. ',' .. x.mSkillElapseAdd", "0,0"},
        {"do local x = tagSkillExInfo(); x.shapeID = -1; x.no = 3.9; return x.shapeID .. ',' .. x.no", "0,3"},
        {"s:GetSkillExInfo() == s:GetSkillExInfo()", "true"},
        {"do local a = s:GetSkillTimeElapse(); s:GetSkillExInfo().mSkillElapseAdd = 250; "
         "local d = s:GetSkillTimeElapse() - a; s:GetSkillExInfo().mSkillElapseAdd = 0; return d",
         "250"},
        {"tolua.type(s:GetSkillInfo())", "tagSkillInfo"},
        {"s:GetSkillInfo().nID", "nil"},
        {"do local x = s:AddEffect(); return tolua.type(x) .. tostring(s:GetChildObjectByTypeId(TYPE_EFFECT, x:GetID()) == x)", "CEffecttrue"},
        {"s:GetSrcShape() == p", "true"},
        {"s:GetSkillID()", "5"},
        {"do s:luaUpdate(); return s:GetSkillID()", "5"},
    };
    Check(rows);
}

// LostHP and the buffer sync with their optional arguments: the two-shape
// call hits as a factor of 1 does; the sync carries 0, 1, 0, 0, 0, 0, 0.
TEST_F(CombatBindingTest, SkillDefaultsReachTheOperations)
{
    Stats(m_main, {{"PLAYER_ATTACK", 200}, {"PLAYER_HIT", 100}});
    m_near->SetHit(100);
    m_near->SetFinalAttack(200);
    // Two more opponents at the same distance as m_foe, so that one hit on each of the three can
    // be compared by the HP that is left.
    CPlayer* twin = AddOpponent(78, 5.0f);
    CPlayer* half = AddOpponent(79, 5.0f);
    for (bool bFull : {true, false}) {
        SCOPED_TRACE(bFull ? "full" : "scene");
        // The previous pass ends with scene type 4, so it has to go back to 0 before the factor is
        // compared.
        m_scene->SetSceneType(0);
        CToLuaScript& host = Host(bFull);
        host.SetVar("twin", "CShape", twin);
        host.SetVar("half", "CShape", half);
        // The hits of the previous pass have lowered these values; each pass needs the same start.
        for (CPlayer* q : {m_foe, twin, half}) q->SetHP(1000);
        // A monster's hit without a monster-table row is scaled by the factor.
        cc::random::Seed(11);
        // The same seed goes before each of the three hits, so they draw the same random numbers
        // and only the factor can make the damage differ.
        EXPECT_EQ("true", Run(host, "s:LostHP(near, foe)"));
        cc::random::Seed(11);
        // The reference hit, made from C++ with the factor and the last flag written out; the
        // short script call above must cost the same HP.
        EXPECT_TRUE(m_skill->LostHP(m_near, twin, 1.0f, false));
        cc::random::Seed(11);
        EXPECT_EQ("true", Run(host, "s:LostHP(near, half, 0.5)"));
        // Comes first because the equality below would also hold if neither hit did any damage.
        EXPECT_LT(m_foe->GetHP(), 1000u);
        EXPECT_EQ(m_foe->GetHP(), twin->GetHP()) << "factor 1";
        EXPECT_GT(half->GetHP(), m_foe->GetHP()) << "factor 0.5";

        // A shared scene: the hit makes the skill's sends reach the peers.
        m_scene->SetSceneType(4);
        EXPECT_EQ("true", Run(host, "s:LostHP(p, foe)"));
        // Drops what the hit itself sent, so that the two syncs below are the only messages
        // counted.
        ForgetSent();
        Run(host, "s:SendAddBufferArround(foe, 12)");
        // Gives every optional argument a value of its own, so that a swapped pair would show.
        // They follow the buffer id in order: 1, 2.5, 4000, 1, 4242, 250 and 9.
        Run(host, "s:SendAddBufferArround(foe, 12, 1, 2.5, 4000, 1, 4242, 250, 9)");
        const std::vector<std::string> adds = Relayed(226);
        ASSERT_EQ(2u, adds.size());
        // The pieces are built with explicit lengths because a zero byte would end an ordinary
        // literal. Their sizes add up to 2 + 4 + 4 + 4 + 1 + 4 + 4 + 20 = 43. 0x4D is 77, the
        // opponent's id, and the last four bytes before the zeros are 1.0 as a little-endian
        // float.
        const std::string want0 = std::string("\x01\xE2", 2) + std::string(4, '\0') + std::string("\x01\0\0\0", 4) +
                                  std::string("\x4D\0\0\0", 4) + std::string(1, '\0') + std::string("\x0C\0\0\0", 4) +
                                  std::string("\0\0\x80\x3F", 4) + std::string(20, '\0');
        EXPECT_EQ(want0, adds[0]) << "43 bytes: target, plain add, id 12, scale 1";
        EXPECT_EQ(43u, adds[1].size());
        // The offsets follow from the sizes above: the single byte starts at 2 + 4 + 4 + 4 = 14,
        // the buffer id at 15, the scale at 19, and the five four-byte values at 23, 27, 31, 35
        // and 39.
        EXPECT_EQ(1, adds[1][14]);
        EXPECT_FLOAT_EQ(2.5f, LEF(adds[1], 19));
        EXPECT_EQ(4000u, LE32(adds[1], 23));
        EXPECT_EQ(4242u, LE32(adds[1], 31));
        EXPECT_EQ(9u, LE32(adds[1], 39));
    }
}

// The block reaction of a skill without its own script runs the common
// script's OnGeDang_<id>.
TEST_F(CombatBindingTest, BlockReactionRunsTheCommonScript)
{
    for (bool bFull : {true, false}) {
        CToLuaScript& host = Host(bFull);
        // The counter carries on from the first package to the second, so the test compares with
        // the value before the call; `or 0` covers an entry that does not exist yet.
        const double before = LuaNumber("skillhooks.gedang[5] or 0");
        Run(host, "s:OnGeDang()");
        EXPECT_EQ(before + 1, LuaNumber("skillhooks.gedang[5] or 0"));
    }
}

// CBuffer(12) takes its values from the buffer data, such as 4000 for the time and 1.5 for the
// hurt scale, while CBuffer() starts with id 0 and a speed scale of 1. AddBufferEx replaces the
// scale, 2.5 instead of 1.5, and keeps 4000 unless its third argument gives another time, as with
// 600. The ShiFang shape is found from the type and id that were set: 1 and 4242 lead to the main
// player, and a buffer without them answers nil.
TEST_F(CombatBindingTest, BuffersBuiltBonusesAndLifecycle)
{
    // Repeated bonuses are not summed. For most adders the larger value stays: attack 0.5 then
    // 0.25 gives 0.5, and so does the reverse order. AddHP and AddAttackNum keep the latest value
    // instead, so 50 then 20 gives 20, and 5 then 2 gives 2. A negative poison attack leaves the 0
    // in place. Reset returns the speed scale to 1 and the fixed number to 0.
    const Row rows[] = {
        {"do local b = CBuffer:new_local(12); return b:GetBufferID() .. ',' .. b:GetBufferLastTime() .. ',' .. "
         "b:GetBufferElapse() .. ',' .. b:GetHurtScale() .. ',' .. string.format('%X', b:GetBufferLostHPColor()) .. "
         "',' .. b:GetImageSetId() .. ',' .. b:GetIconId()",
         "12,4000,250,1.5,FFFF0000,3,7"},
        {"do local b = CBuffer(); return b:GetBufferID() .. ',' .. b:GetSpeedScale() .. ',' .. b:GetFixNum()", "0,1,0"},
        {"do local b = CBuffer(12); b:SetSpeedScale(2); b:SetFixNum(5); b:Reset(); return b:GetSpeedScale() .. ',' .. "
         "b:GetFixNum()",
         "1,0"},
        {"do local b = CBuffer(); b:AddAttack(0.5); b:AddAttack(0.25); return b:GetAttackAdd()", "0.5"},
        {"do local b = CBuffer(); b:AddAttack(0.25); b:AddAttack(0.5); return b:GetAttackAdd()", "0.5"},
        {"do local b = CBuffer(); b:AddHP(50); b:AddHP(20); return b:GetHPAdd()", "20"},
        {"do local b = CBuffer(); b:AddAttackNum(5); b:AddAttackNum(2); return b:GetAttackAddNum()", "2"},
        {"do local b = CBuffer(); b:AddDefenseAdd(0.5); b:AddDefenseAdd(0.25); b:AddBaoji(0.25); b:AddBaoji(0.125); "
         "b:SubAttack(0.5); b:SubAttack(0.25); b:SubDefense(0.75); b:SubDefense(0.5); b:AddRebountRate(0.5); "
         "b:AddRebountRate(0.25); return b:GetDefenseAdd() .. ',' .. b:GetBaojiAdd() .. ',' .. b:GetAttackSub() .. "
         "',' .. b:GetDefenseSub() .. ',' .. b:GetRebountRate()",
         "0.5,0.25,0.5,0.75,0.5"},
        {"do local b = CBuffer(); b:AddPoisonAttack(30); b:AddPoisonAttack(10); b:AddHPRecover(4); b:AddHPRecover(2); "
         "b:AddMPRecover(1); b:AddMPRecover(3); return b:GetPoisonAttackAdd() .. ',' .. b:GetHPRecover() .. ',' .. "
         "b:GetMPRecover()",
         "30,4,3"},
        {"do local b = CBuffer(); b:AddPoisonAttack(-1); return b:GetPoisonAttackAdd()", "0"},
        {"do local b = CBuffer(); b:SetBufferLastTime(900); b:SetBufferElapse(300); b:SetBufferHurtOneTime(40); "
         "return b:GetBufferLastTime() .. ',' .. b:GetBufferElapse() .. ',' .. b:GetBufferHurtOneTime()",
         "900,300,40"},
        {"do local b = CBuffer(); b:SetShiFangType(1); b:SetShiFangID(4242); return b:GetShiFangShape() == p", "true"},
        {"do local b = CBuffer(); return tostring(b:GetSrcShape()) .. tostring(b:GetShiFangShape())", "nilnil"},
        {"do local b = p:AddBuffer(12); return tolua.type(b) .. tostring(b:GetSrcShape() == p) .. "
         "tostring(p:FindBuffer(12) == b) .. tostring(b:GetShiFangShape())",
         "CBuffertruetruenil"},
        {"do local b = foe:AddBufferEx(12, 2.5); return b:GetHurtScale() .. ',' .. b:GetBufferLastTime() .. ',' .. "
         "tostring(foe:FindBuffer(12) == b)",
         "2.5,4000,true"},
        {"do local b = near:AddBufferEx(12, 2, 600, 1, 4242, 100, 0, 35); return b:GetBufferLastTime() .. ',' .. "
         "b:GetBufferElapse() .. ',' .. b:GetBufferHurtOneTime() .. ',' .. tostring(b:GetShiFangShape() == p)",
         "600,100,35,true"},
        {"p:FindBuffer(13)", "nil"},
        {"tolua.type(p:GetSkillInfoByID(5))", "tagSkillInfo"},
        {"p:GetSkillInfoByID(5) == p:GetSkillInfoByID(100)", "true"},
        {"CBuffer.delete(nil)", "error: invalid 'self' in function 'delete'"},
        {"CBuffer:new('x')", "error: error in function 'new'."},
        {"do local b = CBuffer(); b:AI(nil, nil); return b:GetBufferID()", "0"},
    };
    Check(rows);
}

// Buffers that scripts build with new stay until deleted; new_local and the
// call are destroyed by the collector, once.
TEST_F(CombatBindingTest, BufferOwnershipFollowsTheConstructor)
{
    for (bool bFull : {true, false}) {
        SCOPED_TRACE(bFull ? "full" : "scene");
        CToLuaScript& host = Host(bFull);
        // Taken in each pass, so that buffers alive for other reasons do not enter the sums.
        const int live = g_curBufferNum;
        // Makes six buffers: two with new, held in the global `kept`, and four that nothing refers
        // to once they are built.
        Run(host, "do kept = { CBuffer:new(12), CBuffer:new() }; CBuffer:new_local(12); CBuffer:new_local(); "
                  "CBuffer(12); CBuffer(); collectgarbage('collect')");
        // A temporary can still sit on the stack of the chunk that made it and survive a
        // collection started there. The second collection runs in a chunk of its own, after the
        // first has ended.
        Run(host, "collectgarbage('collect')");
        EXPECT_EQ(live + 2, g_curBufferNum) << "new is never collected";
        EXPECT_EQ("12,0", Run(host, "kept[1]:GetBufferID() .. ',' .. kept[2]:GetBufferID()"));
        // The explicit delete comes before the references are dropped. A count of exactly `live`
        // afterwards shows that the collector did not destroy the two a second time.
        Run(host, "do kept[1]:delete(); kept[2]:delete(); kept = nil; collectgarbage('collect')");
        EXPECT_EQ(live, g_curBufferNum);
    }
}

TEST_F(CombatBindingTest, EffectMembers)
{
    // SetScale takes one number for all axes or a vector. GetVel and GetAcc hand out copies, so
    // v.x = 9 leaves the stored 1. SetRotZ gives the angle from the first point to the second,
    // counted from 0 up to a full turn: straight down is about 4.712, not -1.571, and (1, 1) gives
    // 0.7853982. The adjacent literals "10103" "11" join into one; the last value is 11 and the
    // five before it have one digit each. A follow lookup that answers false leaves the vector as
    // it was passed, 1, 2, 3.
    const Row rows[] = {
        {"do local v = kmVec3(0, 0, 0); e:SetScale(2); e:GetScale(v); local a = v.x .. v.y .. v.z; "
         "e:SetScale(kmVec3(1, 1, 1)); e:SetScale(kmVec3(2, 2, 2)); e:GetScale(v); return a .. '=' .. v.x .. v.y .. v.z",
         "222=222"},
        {"e:SetScale(nil)", "error: error in function 'SetScale'."},
        {"do e:SetVel(1, 2); local v = e:GetVel(); v.x = 9; return e:GetVel().x .. ',' .. e:GetVel().y", "1,2"},
        {"do e:SetAcc(3, 4); local v = e:GetAcc(); v.y = 0; return e:GetAcc().y", "4"},
        {"math.abs(e:SetRotZ(0, 0, 0, -1) - 4.7123885) < 1e-6", "true"},
        {"string.format('%.8g', e:SetRotZ(0, 0, -1, 0))", "3.1415927"},
        {"string.format('%.7g', e:SetRotZ(0, 0, 1, 1))", "0.7853982"},
        {"do e:SetEffectType(TYPE_FOLLOW); e:SetEffectLife(-1); return e:GetEffectType() .. ',' .. e:GetEffectLife()",
         "2,-1"},
        {"do e:SetFixWhichSide(side_dest); e:SetFixWhichAttachPoint(attach_point_head); "
         "e:SetFollowFromWhichSide(1); e:SetFollowToWhichSide(0); e:SetFollowFromWhichAttachPoint(3); "
         "e:SetFollowToWhichAttachPoint(attach_point_chest); return e:GetFixWhichSide() .. e:GetFixWhichAttachPoint() "
         ".. e:GetFollowFromWhichSide() .. e:GetFollowToWhichSide() .. e:GetFollowFromWhichAttachPoint() .. "
         "e:GetFollowToWhichAttachPoint()",
         "10103" "11"},
        {"do e:SetCalYByShape(false); e:SetAttackDelete(true); e:SetAttackDeleteLastTime(300); "
         "return tostring(e:GetCalYByShape()) .. tostring(e:IsAttackDelete()) .. e:GetAttackDeleteLastTime()",
         "falsetrue300"},
        {"do local v = kmVec3(1, 2, 3); return tostring(e:GetFollowToPos(v)) .. v.x .. v.y .. v.z", "false123"},
        {"do local v = kmVec3(1, 2, 3); return tostring(e:GetFollowFromPos(v)) .. v.x .. v.y .. v.z", "false123"},
        {"e:GetFollowToPos(nil)", "error: error in function 'GetFollowToPos'."},
        {"e:GetFollowToPos(kmVec2(0, 0))", "error: error in function 'GetFollowToPos'."},
        {"do e:AmendTypeFixAngle(180); e:SetXOffset(1); e:SetYOffset(2); e:SetZOffset(3); e:LessThanYPosDelete(-50); "
         "e:SetEffectScale(2); e:SetFollowSpeed(50); e:SetBeginFlyPos(1, 2); e:SetGravSrcType(2); e:SetGravSrcID(-1); "
         "e:Enable2DEffect(false); e:SetDisplayNumber(0); return tolua.type(e)",
         "CEffect"},
        {"tostring(e.GetPosX == CGameObject.GetPosX) .. tostring(e.UseSkill == CShape.UseSkill)", "truetrue"},
        {"TYPE_FIX .. TYPE_FLY .. TYPE_FOLLOW .. TYPE_GRAVITATIONAL .. TYPE_FIXPOSITION .. ',' .. TRYPE_KNOWEN", "01234,255"},
        {"CEffect.new", "nil"},
    };
    Check(rows);
    // 180 degrees ends up as the float just below the usual rounding of pi, and the comparison is
    // exact, so a different conversion constant would show here. The rows ran twice on this
    // effect, so the call sets the angle rather than adding to it.
    EXPECT_EQ(3.1415925f, m_effect->GetFixAngle());
}

// An effect of a skill fixed on the skill's target, set up by a script,
// follows the target, and its follow points are the caster's and the target's.
TEST_F(CombatBindingTest, SkillEffectFollowsItsTarget)
{
    CToLuaScript& host = Host(false);
    // The target is locked before the script makes the effect, which is fixed on the target's side
    // and has no other link to player 77.
    m_skill->SetLockDestShape(TYPE_PLAYER, 77);
    // fx is a global on purpose: the last check of this test uses it again in the same host.
    Run(host, "do fx = s:AddEffect(); fx:SetEffectType(TYPE_FIX); fx:SetFixWhichSide(side_dest); "
              "fx:SetEffectLife(-1)");
    CEffect* fx = nullptr;
    // The effect was made inside the script, so C++ finds it among the skill's children. With
    // several effects there, the last one in the map is taken.
    for (const auto& c : m_skill->GetChildMap()) {
        if (c.second->GetType() == TYPE_EFFECT) fx = static_cast<CEffect*>(c.second);
    }
    ASSERT_NE(nullptr, fx);
    m_foe->SetPosXY(6.5f, -1.0f);
    Step(16, {fx});
    EXPECT_FLOAT_EQ(6.5f, fx->GetPosX());
    // The second move tells following apart from being placed once: an effect that took the
    // position only at its first step would stay at 6.5.
    m_foe->SetPosXY(8.0f, -1.0f);
    Step(16, {fx});
    EXPECT_FLOAT_EQ(8.0f, fx->GetPosX()) << "moved with the target";
    // What this row pins is the x written into v, 8, which is the target's new position; the first
    // half also reads true when the call itself answers false.
    EXPECT_EQ("true8", Run(host, "do local v = kmVec3(0, 0, 0); local ok = fx:GetFollowToPos(v); "
                                  "return tostring(ok or v.x == 8) .. v.x"));
}

TEST_F(CombatBindingTest, PromptChecks)
{
    // ValkyrieCatalogChallenge takes either no arguments or exactly four booleans: one, three or a
    // number among them is an error. IsCanUpEquip and IsCanStrengeEquip give back their first
    // argument, 5, when they have nothing to report, whereas IsCanInplayEquip answers 0. The mail
    // count goes back to 0 in its own row because the row before it expects "0,0" again in the
    // second package.
    const Row rows[] = {
        {"do local a, b, c, d = pg:ValkyrieCatalogChallenge(true, true, true, true); "
         "return tostring(a) .. tostring(b) .. tostring(c) .. tostring(d)",
         "falsefalsefalsefalse"},
        {"type(pg:ValkyrieCatalogChallenge())", "boolean"},
        {"pg:ValkyrieCatalogChallenge(true)", "error: error in function 'ValkyrieCatalogChallenge'."},
        {"pg:ValkyrieCatalogChallenge(true, true, true)", "error: error in function 'ValkyrieCatalogChallenge'."},
        {"pg:ValkyrieCatalogChallenge(true, 1, true, true)", "error: error in function 'ValkyrieCatalogChallenge'."},
        {"pg:GetExistTaskNumber() .. ',' .. pg:GetMailListNoReadNumber()", "0,0"},
        {"do pg:SetMailListNoReadNumber(3); local n = pg:GetMailListNoReadNumber(); pg:SetMailListNoReadNumber(0); "
         "return n",
         "3"},
        {"pg:IsCanUpEquip(5, 0, 0)", "5"},
        {"pg:IsCanUpEquip(5, -3, 0)", "5"},
        {"pg:IsCanUpEquip(5, 100, 0)", "5"},
        {"pg:IsCanStrengeEquip(5, 0, 0)", "5"},
        {"pg:IsCanInplayEquip(5, 0, 0)", "0"},
        {"pg:IsCanInplayEquip(5, 0, 1)", "0"},
        {"pg:IsCanUpEquip(5)", "error: error in function 'IsCanUpEquip'."},
        {"type(pg:IsCanGetEndlessEverydayRewards()) .. type(pg:OfferARewardReach()) .. type(pg:ThroughRemainNumber())",
         "booleanbooleanboolean"},
        {"type(pg:ArmyProvisionsEscort()) .. type(pg:ThreeEnglishWarSurplus()) .. type(pg:ChuangTianGuanNum())",
         "numbernumbernumber"},
        {"CPromptGuide.new", "nil"},
    };
    Check(rows);
}

// Every position qualifies: the checks write nine entries into the room the
// binding gives them, and the first comes back.
TEST_F(CombatBindingTest, EquipmentChecksFillNinePositions)
{
    // The checks need a player with real data, so the sample role is loaded first, and the test
    // stops here if that fails.
    ASSERT_EQ(1, DecodeSampleRole(*m_main));
    m_main->SetLevel(60);
    CPromptGuide* pg = m_pManager->GetPromptGuide();
    // The counts sit exactly on the nine entries, just past them, far past them and below zero;
    // none may carry the writes outside the room provided.
    const std::vector<int> counts = {9, 10, 1000, -1};
    for (int n : counts) {
        // The first argument comes back when nothing is written, so 5 and 6 would then give
        // different results. Equal results show that the check stored an answer of its own.
        EXPECT_EQ(PromptIsCanInplayEquip(pg, 5, n, 0), PromptIsCanInplayEquip(pg, 6, n, 0)) << n;
        const int up = PromptIsCanUpEquip(pg, 5, n, 0);
        // 0 and 1 are answers written by the check; 5 is the argument handed back unchanged. The
        // same holds for the strengthen check.
        EXPECT_TRUE(up == 0 || up == 1 || up == 5) << up;
        const int strengthen = PromptIsCanStrengeEquip(pg, 5, n, 0);
        EXPECT_TRUE(strengthen == 0 || strengthen == 1 || strengthen == 5) << strengthen;
    }
    // Without a prompt guide the first argument comes back as it was given.
    EXPECT_EQ(7, PromptIsCanUpEquip(nullptr, 7, 9, 0));
}

}  // namespace
