// Scene objects, actors, monsters, goods, pets, scenes and the hit rules as
// scripts reach them: real Lua hosts of both packages, a headless scene with
// a main player and monsters, the manual clock. Each row is a call or a block
// of calls and the text of its result.

#include "ScriptTestSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "ActorWorld.h"
#include "BindingRows.h"
#include "LuaEval.h"
#include "SceneMsgSupport.h"
#include "interface/framework/Interface.h"
#include "interface/results/SorcePage.h"
#include "scene/CGoods.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/OfflinePlayer.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/Shape.h"
#include "scene/Spirit.h"

namespace {

using Row = LuaRow;

// Builds one small world per test: a scene, a main player at (3, -2) with ID 4242 and a monster
// with ID 100005 one unit to its right, at (4, -2). Host wraps a Lua state of either package and
// publishes these three as globals; Check sends a table of rows through both packages, and Run
// evaluates a single row. Every host works on the same C++ objects, so what one row changes is
// seen by later rows, by the other package and by the C++ checks. Tests that delete an actor or
// the scene must also clear the matching pointer here.
class WorldBindingTest : public ScriptTest {
protected:
    // The base class goes first because the lines below already use m_pManager. The scene must
    // exist before the player is opened in it, and both before the monster is added.
    void SetUp() override
    {
        ScriptTest::SetUp();
        m_pManager->m_eGameState = E_SELECTROLE;
        m_scene = new CScene();
        m_main = actorworld::Open(m_pManager, m_scene, 7, 0.0f, 30.0f, 3.0f, -2.0f);
        m_monster = AddMonster(100005, 4.0f);
    }

    // A monster at (x, -2) with its shape rectangle round that point.
    CMonster* AddMonster(uint32_t id, float x)
    {
        // The last argument gives the monster 100 HP, which the kill tests read back for those
        // that are spared.
        CMonster* p = actorworld::AddMonster(m_scene, id, x, -2.0f, 100);
        // The rectangle is in world coordinates, so x = 4 gives 3.8 to 4.2 across and -2.5 to -1.5
        // in height. It is set separately from the position, and a test can move one without the
        // other.
        p->SetShapeRect(RECTF{x - 0.2f, x + 0.2f, -2.5f, -1.5f});
        return p;
    }
    // The hosts go first, so that no Lua state outlives the scene objects its globals point to.
    // The forced garbage cleaning comes last, after the scene and the base class have let go of
    // their objects.
    void TearDown() override
    {
        m_hosts.clear();
        actorworld::Close(m_pManager);
        ScriptTest::TearDown();
        CleanObjGarbage(true);
    }

    // A host of the package with the scene, the main player and the monster as globals.
    CToLuaScript& Host(bool bFull)
    {
        // The host is held through a unique_ptr, so the returned reference stays good when a later
        // call makes the vector grow. Hosts pile up until TearDown, which lets a test use several
        // side by side.
        m_hosts.push_back(std::make_unique<CToLuaScript>(bFull));
        CToLuaScript& host = *m_hosts.back();
        host.SetVar("scene", "CScene", m_scene);
        host.SetVar("p", "CPlayer", m_main);
        host.SetVar("m", "CMonster", m_monster);
        return host;
    }

    // A code text is either an expression or a block opened with "do" and left without its closing
    // "end". Failures come back as text that starts with "error: ", so a row can expect an error
    // just as it expects a value.
    static std::string Run(CToLuaScript& host, const std::string& code) { return RunLuaRow(host.GetLuaState(), code); }

    // Every row in a host of each package (given more globals by prepare).
    template <size_t N>
    void Check(const Row (&rows)[N], const std::function<void(CToLuaScript&)>& prepare = nullptr)
    {
        CheckRowsInBothPackages(
            [&](bool bFull) -> CToLuaScript& {
                CToLuaScript& host = Host(bFull);
                // An empty prepare is the default and means that the row needs no globals beyond
                // scene, p and m.
                if (prepare) {
                    prepare(host);
                }
                return host;
            },
            rows);
    }

    CScene* m_scene = nullptr;
    CPlayer* m_main = nullptr;
    CMonster* m_monster = nullptr;
    std::vector<std::unique_ptr<CToLuaScript>> m_hosts;
};

TEST_F(WorldBindingTest, SceneObjectMembers)
{
    // AutoGetObjectID steps a shared counter: two calls differ by 1, and an effect added between
    // them takes a number too, giving 2. GetChildObjectByTypeId goes by the key under which the
    // object was added, FindChildObject by its present ID, so after SetID(556) the first still
    // answers to 555 and the second only to 556. Get64ID puts the type above the low 32 bits: 2 *
    // 4294967296 + 100005 = 8590034597. Names hold 63 bytes and are cut at whole characters: 62
    // letters and a three-byte character leave 62.
    const Row rows[] = {
        {"do local a = m:AutoGetObjectID(); return m:AutoGetObjectID() - a", "1"},
        {"do local a = m:AutoGetObjectID(); scene:AddEffect(); return m:AutoGetObjectID() - a", "2"},
        {"do local c = scene:CreateMonster(555); c:SetID(556); return tostring(scene:GetChildObjectByTypeId(2, 555) "
         "== c) .. tostring(scene:GetChildObjectByTypeId(2, 556)) .. tostring(scene:FindChildObject(2, 556) == c) "
         ".. tostring(scene:FindChildObject(2, 555))",
         "truenil" "truenil"},
        {"m:Get64ID()", "8590034597"},
        {"m:IsThisObject(2, 100005) == m", "true"},
        {"m:IsThisObject(1, 100005)", "nil"},
        {"do m:SetDirAngle(90); return string.format('%.10f', m:GetDir())", "1.5707962513"},
        {"do m:SetDirAngle(90); return m:GetDirAngle()", "90"},
        {"do m:SetDir(math.pi); return string.format('%.17g', m:GetDirAngle())", "180.00001525878906"},
        {"math.abs(m:CalculateDestDirByPos(0, 0, 1, 0) - math.pi / 2) < 1e-6", "true"},
        {"math.abs(m:CalculateDestDirByPos(1, 0, 0, 0) + math.pi / 2) < 1e-6", "true"},
        {"m:CalculateDestDirByPos(5, 0, 5.005, 3) >= 0", "true"},
        {"do m:SetName(string.rep('a', 70)); return #m:GetName()", "63"},
        {"do m:SetName(string.rep('a', 62) .. '\\228\\184\\173'); return #m:GetName()", "62"},
        {"do m:SetName('abc'); return m:GetName()", "abc"},
        {"m:GetType() .. ',' .. m:GetID()", "2,100005"},
        {"do m:SetPosXYZ(1, 2, 3); return m:GetPosX() + m:GetPosY() * 10 + m:GetPosZ() * 100", "321"},
        {"tolua.type(scene:GetChildObjectByTypeId(2, 100005))", "CMonster"},
        {"tolua.type(scene:CreateMonster(558):GetChildObjectByTypeId(2, 1))", "nil"},
        {"tostring(CGameObject.new) .. tostring(CGameObject.new_local) .. tostring(CGameObject.delete)",
         "nilnilnil"},
        {"CGameObject()", "error: "},
        {"CGameObject:GetClientInCreaseID() - m:AutoGetObjectID()", "-1"},
        {"do local c = scene:CreateMonster(557); c:Delete(); return tostring(c:IsDelete()) .. "
         "tostring(scene:GetChildObjectByTypeId(2, 557) == c)",
         "truetrue"},
        {"do m:SetUpdateScriptTimeElapse(250); return m:GetUpdateScriptTimeElapse()", "250"},
        {"m.Delete(true)", "error: argument #1 is 'boolean'; 'CGameObject' expected."},
        {"CGameObject.GetID(nil)", "error: invalid 'self' in function 'GetID'"},
        {"tostring(m.GetPosX == CGameObject.GetPosX)", "true"},
        // A monster is no skill: the cast looks at the object's real class.
        {"tolua.cast(m, 'CSkill')", "nil"},
        {"tolua.type(tolua.cast(m, 'CShape'))", "CMonster"},
    };
    Check(rows);
    // A second child under the same key replaces the first and is logged.
    CToLuaScript& host = Host(false);
    // The object added here is the very one already stored under the key, so replacing the entry
    // must not free it. The lookup below checks that it is still there.
    const std::string out = Console([&] { Run(host, "scene:AddObject(m)"); });
    EXPECT_NE(std::string::npos, out.find("ChildHas TYPE[2] ID[100005]!-------")) << out;
    EXPECT_EQ(m_monster, m_scene->GetChildObjectByTypeId(TYPE_MONSTER, 100005));
}

TEST_F(WorldBindingTest, ActorRecords)
{
    // Numbers are fitted to the field: 3.7 becomes 3, and -5 becomes 0 in m_hp, while m_nCamp is
    // signed and keeps -2. Reading m_vScale gives a reference, so s.x = 2 reaches the record, but
    // assigning a vector copies it, so a later v.x = 5 does not. A nil is refused for a record or
    // set field, yet counts as false for a boolean.
    const Row rows[] = {
        {"do local p = tagShapeProperty(); return p.m_hp .. ',' .. p.m_maxHP .. ',' .. p.m_attack .. ',' .. "
         "string.format('%.16g', p.m_speed) .. ',' .. p.m_nCamp",
         "0,1,1,4.800000190734863,-1"},
        {"do local p = tagShapeProperty(); p.m_nLevel = 3.7; return p.m_nLevel", "3"},
        {"do local p = tagShapeProperty(); p.m_hp = '12'; return p.m_hp", "12"},
        {"do local p = tagShapeProperty(); p.m_hp = -5; return p.m_hp", "0"},
        {"do local p = tagShapeProperty(); p.m_nCamp = -2; return p.m_nCamp", "-2"},
        {"do local p = tagShapeProperty(); local s = p.m_vScale; s.x = 2; return p.m_vScale.x", "2"},
        {"do local p = tagShapeProperty(); local v = kmVec3(1, 1, 1); p.m_vScale = v; v.x = 5; return p.m_vScale.x",
         "1"},
        {"do local p = tagShapeProperty(); p.m_vScale = nil", "error: invalid type in variable assignment."},
        {"do local p = tagShapeProperty(); p.m_hp = 'x'", "error: invalid type in variable assignment."},
        {"tagShapeProperty:new(1)", "error: error in function 'new'."},
        {"do local a = tagActionInfo:new_local(); return a.strActionName .. a.nLoopTimes", "s0001"},
        {"do local e = tagShapeExInfo:new(); tolua.takeownership(e); return e.scenetype .. tostring(e.bLock) .. tostring(e.pCurFunction)",
         "-1falsenil"},
        {"do local e = tagShapeExInfo(); e.allTime = -3; e.bRequest = nil; return e.allTime .. tostring(e.bRequest)",
         "0false"},
        {"do local a, b = tagPlayerWing(), tagPlayerWing(); b.wingSet = a.wingSet; return tolua.type(b.wingSet)",
         "std::set<int>"},
        {"do local a = tagPlayerWing(); a.wingSet = nil", "error: invalid type in variable assignment."},
        {"do local x = ExtraPropery:new_local(); return x.type + x.nRand + x.nMin + x.nMax .. tostring(x.breRand)",
         "0true"},
        {"m:GetShapeExInfo() == m:GetShapeExInfo()", "true"},
        {"do m:GetShapeExInfo().scenetype = 7; return m:GetShapeExInfo().scenetype", "7"},
    };
    Check(rows);
    // Reading the value from C++ shows that the script wrote into the monster's own record and not
    // into a copy.
    EXPECT_EQ(7, m_monster->GetShapeExInfo()->scenetype);
}

TEST_F(WorldBindingTest, ShapeFrameAiAndSummons)
{
    // This player never joins the scene; it stands for the hired kind of shape, for which
    // IsHiredShape is true, unlike the monster and the main player in the rows.
    COfflinePlayer offline;
    // A summon source is stored as type and ID and looked up when asked for: ID 4242 finds the
    // main player, while ID 9 finds nobody, so the source is nil though the stored ID still reads
    // 9. SetJuQingGuai without an argument switches the mark off.
    const Row rows[] = {
        {"do m:StartAAI(); return tostring(m:InAAI())", "true"},
        {"do m:StopAAI(); return tostring(m:InAAI())", "false"},
        {"do m:SetJuQingGuai(true); local a = m:GetIsJuQingGuai(); m:SetJuQingGuai(); return tostring(a) .. "
         "tostring(m:GetIsJuQingGuai())",
         "truefalse"},
        {"tostring(m:IsHiredShape()) .. tostring(p:IsHiredShape())", "falsefalse"},
        {"do m:SetSummonSourceShape(1, 4242); return m:GetSummonSource() == p", "true"},
        {"do m:SetSummonSourceShape(1, 9); return tostring(m:GetSummonSource()) .. m:GetSummonSrcShapeID()", "nil9"},
        {"do m:SetSpiritState(true); return tostring(m:GetSpiritState())", "true"},
        {"tostring(m:IsKeyMove()) .. tostring(m:GetKeyState(0))", "falsefalse"},
        {"m:GetNPTime()", "5000"},
        {"m:GetBaoShiType()", "-1"},
        {"do m:SetBaojiRate(0.5); return m:GetBaojiRate()", "0.5"},
    };
    Check(rows);
    // The ID given here must survive a stop and a start without arguments from the script; the
    // last check of this test finds 88 again.
    m_monster->StartAAI(88);
    EXPECT_EQ(88u, m_monster->GetAAI().GetAIID());
    CToLuaScript& host = Host(true);
    host.SetVar("o", "CShape", &offline);
    EXPECT_EQ("true", Run(host, "o:IsHiredShape()"));
    EXPECT_EQ("0", Run(host, "do m:StopAAI(); m:StartAAI(); return 0"));
    EXPECT_EQ(88u, m_monster->GetAAI().GetAIID());
}

TEST_F(WorldBindingTest, EnemyListsHoldTheLastSearchOnly)
{
    CMonster* other = AddMonster(100006, 5.0f);
    CToLuaScript& host = Host(false);
    // Direction pi / 2 faces towards larger x, where both monsters stand. The search by skill 1001
    // fills the player's list and returns its length, here 2.
    EXPECT_EQ("2", Run(host, "do p:SetDir(math.pi / 2); return p:GetAllAttackEnemy(1001)"));
    // Only the rectangle moves away; the monster's position stays at x = 5. The count dropping to
    // 1 therefore shows that the search goes by the rectangle.
    other->SetShapeRect(RECTF{24.8f, 25.2f, -2.5f, -1.5f});
    EXPECT_EQ("1", Run(host, "p:GetAllAttackEnemy(1001)"));
    EXPECT_EQ("true", Run(host, "p:GetAttackEnemyByID(0) == m"));
    // GetAttackEnemyByID takes an index from 0, not an object ID. Index 1 held the second monster
    // after the first search, so nil proves that the list was rebuilt and not merely added to.
    EXPECT_EQ("nil", Run(host, "p:GetAttackEnemyByID(1)"));
    EXPECT_EQ("CMonster", Run(host, "tolua.type(p:GetAttackEnemyByID(0))"));
}

TEST_F(WorldBindingTest, EnemiesHitsMovesAndDisplay)
{
    // The order of the rows matters, as they share m: GetScale() gives 2 because the row before it
    // set that, and Distance(p) is 1 only with m back at x = 4. A taunt or hard straight of 0 ends
    // the state, -1 starts a hard straight, and a shorter one leaves the 1000 standing. A target
    // 0.05 away counts as reached at once. AICSetPos drops the fraction of the direction, so 1.7
    // reads as 1.
    const Row rows[] = {
        {"do m:BeginTaunt(1000, 1, 4242); return tostring(m:IsInTauntState()) .. tostring(m:GetFirstEnemy() == p)",
         "truetrue"},
        {"do m:BeginTaunt(0, 1, 4242); return tostring(m:IsInTauntState())", "false"},
        {"tostring(m:UseSkill(1001)) .. tostring(m:IsSkillRunning())", "truetrue"},
        {"do m:StopSkill(); return tostring(m:IsSkillRunning())", "false"},
        {"do m:BeginHardStraight(-1); return tostring(m:IsInHardStraight())", "true"},
        {"do m:BeginHardStraight(0); return tostring(m:IsInHardStraight())", "false"},
        {"do m:BeginHardStraight(1000); m:BeginHardStraight(10); return m:GetBeginHardStraightTime()", "1000"},
        {"do m:BeginHardStraight(0); m:SetPosXY(4, -2); m:MoveStep(4.05, -2); return tostring(m:IsArrive())", "true"},
        {"do m:MoveStep(9, -2); return m:GetXSpeed() .. tostring(m:IsArrive())", "4false"},
        {"do m:StopMove(); m:AddPathPoint(5, -2); return tostring(m:IsArrive())", "false"},
        {"do m:StopMove(); m:AICSetPos(4, -2, 1.7); return m:GetDir()", "1"},
        {"do m:SetMaxHP(100); m:SetHP(500); return m:GetHP()", "100"},
        {"do m:SetMaxMP(10); m:SetMP(5); m:SubMP(9); return m:GetMP()", "0"},
        {"do m:PlayActionEx('s000', 1, 2, 500); return tostring(m:IsInGodTime())", "true"},
        {"do local v = kmVec3(0, 0, 0); m:SetScale(2); m:GetScale(v); return v.x + v.y + v.z", "6"},
        {"m:GetScale()", "2"},
        {"do m:SetScale(kmVec3(1, 2, 3)); return m:GetScale()", "1"},
        {"m:Distance(nil)", "0"},
        {"m:Distance(p)", "1"},
        {"do m:SetVel(kmVec2(1, 2)); m:SetCurMoveOffsetAcc(kmVec2(3, 4)); return m:GetCurMoveOffsetAcc().y", "4"},
        {"tolua.type(m:GetRunAwayPos())", "kmVec2"},
        {"m:IsFixPos()", "0"},
        {"m:GetShapeWidth() >= 0", "true"},
        {"m:GetRunAction()", "r000"},
    };
    Check(rows);
    // LostHP with its defaults shows a number of blood kind 20 and leaves the rest.
    CToLuaScript& host = Host(false);
    // The maximum is set before the HP because SetHP cuts its value to the maximum, as the row
    // with 500 and 100 shows.
    m_monster->SetMaxHP(100);
    m_monster->SetHP(100);
    Run(host, "m:LostHP(30)");
    EXPECT_EQ(70u, m_monster->GetHP());
    bool bKind20 = false;
    // All slots are searched, since which slot the number takes is not part of what is tested; a
    // free slot is skipped because its kind says nothing about a number on show.
    for (int i = 0; i < CShape::kBloodSlots; ++i) {
        bKind20 = bKind20 || (!m_monster->GetBloodSlot(i).bFree && m_monster->GetBloodSlot(i).nKind == BLOOD_OTHER);
    }
    EXPECT_TRUE(bKind20);
    // Talk with its defaults: 3000 ms in white.
    Run(host, "m:Talk(1)");
    EXPECT_EQ(0xFFFFFFFFu, m_monster->GetTalkColor());
    EXPECT_EQ(3000u, m_monster->m_dwTalkLength);
    // KillSelf at 0 HP does nothing more.
    Run(host, "m:SetHP(0)");
    // Numbers from the earlier calls may still be on show, so the test compares the count before
    // and after instead of expecting zero.
    const int nBusy = m_monster->GetBusyBloodSlots();
    Run(host, "m:KillSelf()");
    EXPECT_EQ(nBusy, m_monster->GetBusyBloodSlots());
}

TEST_F(WorldBindingTest, MonstersScenesGoodsAndPets)
{
    // FindMonsterById looks among players, whatever its name says: the monster's ID gives nil and
    // 4242 gives the main player. Index -1 of the extra values is ignored and an unset index reads
    // 0, hence "09". Indexes into the around list start at 0, so asking with the count itself is
    // one past the end and gives nil. Calls with too few arguments raise an error instead of
    // filling in defaults.
    const Row rows[] = {
        {"do local c = scene:CreateMonster(600); c:CreateByID(101, false); return c:GetOrigID()", "101"},
        {"do m:SetExtraValue(-1, 3); m:SetExtraValue(4, 9); return m:GetExtraValue(5) .. m:GetExtraValue(4)", "09"},
        {"do scene:SetSceneTime(true); return scene:GetSceneTime()", "0"},
        {"scene:SceneSecondGetType(1) == scene:SceneSecondGetType(1)", "true"},
        {"scene:SceneSecondGetType(0) == scene:SceneSecondGetType(2)", "true"},
        {"scene:FindMonsterById(100005)", "nil"},
        {"tolua.type(scene:GetRandPos())", "kmVec2"},
        {"do local n = scene:GetArroundShapeNum(4, -2, 3); return tostring(scene:GetArroundShape(n))", "nil"},
        {"scene:GetArroundShapeNum(4, -2, 3) > 0", "true"},
        {"scene:CreateMonsterByStage(1)", "error: error in function 'CreateMonsterByStage'."},
        {"scene:dealWithResult(1)", "error: error in function 'dealWithResult'."},
        {"scene:GetPlayerByCamp(1, 1)", "error: error in function 'GetPlayerByCamp'."},
        {"do scene:SetAutoCreateMonster(); return 1", "1"},
        {"tolua.type(scene:GetGeneral(999))", "nil"},
        {"tolua.type(scene:GetGeneral(101))", "CMonster"},
        {"do local g = scene:CreateGoodsByName('sword_01', 4, -2); return g and g:getEGP(9999) or 'none'", "0"},
        {"tolua.type(scene:FindMonsterById(4242))", "CPlayer"},
    };
    Check(rows);
    // Without its second argument CreateByID gives the monster its table skills.
    CToLuaScript& host = Host(false);
    EXPECT_EQ("0", Run(host, "do local c = scene:CreateMonster(601); c:CreateByID(101, false); "
                             "scene:CreateMonster(602):CreateByID(101); return 0"));
    // Both monsters are fetched by ID from C++, as the skill cache is compared there directly.
    // They come from the same table ID, 101, so the second argument is the only difference between
    // them.
    CMonster* without = m_scene->GetMonsterByID(601);
    CMonster* with = m_scene->GetMonsterByID(602);
    ASSERT_TRUE(without && with);
    EXPECT_TRUE(without->m_listSkillCache.empty());
    EXPECT_FALSE(with->m_listSkillCache.empty());
}

TEST_F(WorldBindingTest, KillAllMonsterSparesOnlyWhatItShould)
{
    CToLuaScript& host = Host(false);
    CMonster* friendly = AddMonster(700, 6.0f);
    // Camp 1 is what spares this monster from the call without an argument; passing true kills it
    // as well.
    friendly->SetCamp(1);
    Run(host, "scene:KillAllMonster()");
    EXPECT_EQ(0u, m_monster->GetHP());
    EXPECT_EQ(100u, friendly->GetHP());
    Run(host, "scene:KillAllMonster(true)");
    EXPECT_EQ(0u, friendly->GetHP());
}

TEST_F(WorldBindingTest, HitRules)
{
    // Rows build on the camps and the direction left by the rows before them. Camps are not
    // symmetric: an attacker of camp -1 cannot hurt camp 2, yet a target of camp -1 can be hurt by
    // camp 0. Nobody hurts itself, and a nil target gives false, whereas a rectangle as the origin
    // matches no form of CheckCanAttack and raises an error. The effect in the last row stands at
    // (4, -2), within reach, and still cannot be attacked.
    const Row rows[] = {
        {"do p:SetCamp(1); m:SetCamp(1); return tostring(IsCanHurt(p, m))", "false"},
        {"do p:SetCamp(1); m:SetCamp(2); return tostring(IsCanHurt(p, m))", "true"},
        {"do p:SetCamp(0); m:SetCamp(-1); return tostring(IsCanHurt(p, m))", "true"},
        {"do p:SetCamp(-1); m:SetCamp(2); return tostring(IsCanHurt(p, m))", "false"},
        {"IsCanHurt(m, m)", "false"},
        {"IsCanHurt(m, nil)", "false"},
        {"do p:SetCamp(1); m:SetCamp(2); p:SetDir(math.pi / 2); return tostring(CheckCanAttack(p, m, 4, 2, 2, 2, 2, 0))",
         "false"},
        {"tostring(CheckCanAttack(p, m, 1, 2, 2, 2, 2, 0))", "true"},
        {"tostring(CheckCanAttack(kmVec3(3, -2, 0), 1, m, 1, 2, 2, 2, 2, 0))", "false"},
        {"tostring(CheckCanAttack(nil, 1, m, 1001))", "false"},
        {"CheckCanAttack(RECTF(0, 0, 1, 1), 1, m, 1001)", "error: error in function 'CheckCanAttack'."},
        {"GetSkillXLdistance(999999)", "0"},
        {"GetSkillXLdistance(1001)", "2"},
        {"do local e = tolua.cast(scene:AddEffect(), 'CShape'); e:SetPosXY(4, -2); return tostring(CheckCanAttack(p, e, 1001))", "false"},
    };
    Check(rows);
    CToLuaScript& host = Host(false);
    // The names ending in Ex are not offered to scripts, so the globals themselves are nil.
    EXPECT_EQ("nil", Run(host, "tostring(IsCanHurtEx)"));
    EXPECT_EQ("nil", Run(host, "tostring(CheckCanAttackEx)"));
}

TEST_F(WorldBindingTest, SafetyForms)
{
    CToLuaScript& host = Host(true);
    // Stale list entries read as nil once their actor left the scene.
    EXPECT_EQ("1", Run(host, "do p:SetDir(math.pi / 2); return p:GetAllAttackEnemy(1001)"));
    m_scene->DeleteChildObject(TYPE_MONSTER, 100005);
    // The pointer is cleared along with the actor, so that no later step of the test or the
    // fixture uses it.
    m_monster = nullptr;
    EXPECT_EQ("nil", Run(host, "p:GetAttackEnemyByID(0)"));
    // Script paths outside the game's script folders are refused.
    Put("monster_lua/ok.lua", "started = (started or 0) + 1");
    // This file really exists, so the refusals of "bad.lua" and "monster_lua/../bad.lua" come from
    // the path and not from a missing file.
    Put("bad.lua", "started = 100");
    CMonster* c = AddMonster(900, 5.0f);
    host.SetVar("c", "CMonster", c);
    // The four paths cover a file outside the script folders, an absolute path, a way out through
    // "..", and a wrong extension inside the right folder. Each must leave the monster without a
    // script.
    for (const char* bad : {"bad.lua", "/etc/passwd", "monster_lua/../bad.lua", "monster_lua/ok.luac"}) {
        SCOPED_TRACE(bad);
        Run(host, std::string("c:StartScript('") + bad + "', false)");
        EXPECT_EQ(nullptr, c->GetLuaScript());
    }
    Run(host, "c:StartScript('monster_lua/ok.lua', false)");
    ASSERT_NE(nullptr, c->GetLuaScript());
    // The value is read from the monster's own Lua state, not from the test host. Exactly 1 means
    // that the file ran once.
    EXPECT_EQ(1.0, Number(*c->GetLuaScript(), "started"));
    // Deleting from a script only marks the object, be it the one whose script
    // runs or one the script keeps a reference to.
    Put("monster_lua/self.lua", "function Gone() this_scene:DeleteChildObject(2, 900) end");
    c->StartScript("monster_lua/self.lua", false);
    // The pointer is fetched again because StartScript has just been called a second time on this
    // monster.
    CToLuaScript* pScript = c->GetLuaScript();
    ASSERT_NE(nullptr, pScript);
    // Gone looks up this_scene when it runs, not when the file loads, so setting the global after
    // StartScript is early enough, but it must come before the call.
    pScript->SetVar("this_scene", "CScene", m_scene);
    pScript->ExecuteGlobalFunction("Gone");
    // Gone runs in the Lua state that belongs to monster 900. Freeing the monster at once would
    // take that state away in the middle of the call, so it must still be found here, only marked.
    ASSERT_EQ(c, m_scene->GetChildObjectByTypeId(TYPE_MONSTER, 900));
    EXPECT_TRUE(c->IsDelete());
    CMonster* kept = AddMonster(902, 7.0f);
    EXPECT_EQ("902", Run(host, "do kept = scene:GetChildObjectByTypeId(2, 902); scene:DeleteChildObject(2, 902); "
                               "return kept:GetID()"));
    // The script called GetID on its reference after the deletion and got 902, which works only
    // while the object is still alive.
    EXPECT_EQ(kept, m_scene->GetChildObjectByTypeId(TYPE_MONSTER, 902));
    EXPECT_TRUE(kept->IsDelete());
    // SceneSecondCheck takes only objects of the scene; another pointer is logged.
    const std::string out = Console([&] { Run(host, "scene:SceneSecondCheck(5, 1, RECTF(0, 0, 1, 1))"); });
    EXPECT_NE(std::string::npos, out.find("is no object of the scene")) << out;
    // An object of the scene and a missing third argument are both accepted, so the block runs
    // through to its return.
    EXPECT_EQ("0", Run(host, "do scene:SceneSecondCheck(5, 1, p); scene:SceneSecondCheck(5, 1); return 0"));
    // Without a scene, summon, move and target operations give nil, 0 or nothing.
    AddMonster(901, 6.0f);
    COfflinePlayer other;
    host.SetVar("op", "CPlayer", &other);
    // This is the counterpart to the first row below: the same call finds a target while the scene
    // exists, so the nil there comes from the missing scene.
    EXPECT_EQ("true", Run(host, "p:GetFirstAtkTarget(op) ~= nil"));
    // (The scene is freed here; nothing below reads it.)
    m_pManager->SetCurrentScene(nullptr);
    m_scene = nullptr;
    const Row rows[] = {
        {"p:GetFirstAtkTarget(op)", "nil"},
        {"do p:SetSummonSourceShape(1, 4242); return tostring(p:GetSummonSource())", "nil"},
        {"p:GetSkillAttackNum(1001)", "0"},
        {"do p:AutoMoveTo(5, 5); p:UpdateAllSummonMonsters(); p:ClearAllSummonMonsters(); return 0", "0"},
        {"p:GetAttackEnemyByID(0)", "nil"},
        {"p:GetHurtSrcShape()", "nil"},
    };
    // The rows run in the existing host, since Check would build new ones without op. They still
    // call p, so the main player has to outlive the scene.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(r.expect, Run(host, r.code));
    }
}

// Behaviour kept as the game has it: the hit callback answers false, a pet's
// shift-skill level cannot be set, a scene without a walkable point gives x -10;
// and the edge cases of objectives, blood numbers, god time and kill exemptions.
TEST_F(WorldBindingTest, KeptFormsAndEdgeCases)
{
    CSpirit pet;
    // The two slots get different values so that the row "477" can tell them apart: 1 reads the
    // first slot, while 0 and 2 both read the second.
    m_scene->SetSceneSecondType(1, 4);
    m_scene->SetSceneSecondType(2, 7);
    // This monster and the next are the two exemptions of KillAllMonster, one marked by
    // SetJuQingGuai and one by setExpend. Both keep their 100 HP while m drops to 0.
    CMonster* story = AddMonster(701, 7.0f);
    story->SetJuQingGuai(true);
    CMonster* spent = AddMonster(702, 8.0f);
    spent->setExpend(true);
    // GetRandPos gives a new vector each time: changing x to 3 in one result leaves the next at
    // -10. The bounds 10000 to 10001 hold no walkable point, which is what brings out the -10.
    const Row rows[] = {
        {"m:OnAttackSuc()", "false"},
        {"do local a = sp:GetShiftskilllevel(); sp:SetShiftskillLevel(a + 5); return sp:GetShiftskilllevel() - a", "0"},
        {"do scene:SetMinPosX(10000); scene:SetMaxPosX(10001); return scene:GetRandPos().x", "-10"},
        {"do local v = scene:GetRandPos(); v.x = 3; return scene:GetRandPos().x", "-10"},
        {"scene:SceneSecondGetType(1) .. scene:SceneSecondGetType(0) .. scene:SceneSecondGetType(2)", "477"},
        {"do scene:KillAllMonster(); return c701:GetHP() .. ',' .. c702:GetHP() .. ',' .. m:GetHP()", "100,100,0"},
    };
    // Host publishes only scene, p and m, so the pet and the two spared monsters are added to each
    // host here. They are captured by reference and must live until Check returns.
    Check(rows, [&](CToLuaScript& host) {
        host.SetVar("sp", "CSpirit", &pet);
        host.SetVar("c701", "CMonster", story);
        host.SetVar("c702", "CMonster", spent);
    });

    // Invulnerable time of PlayActionEx kind 2 lasts its 500 ms; kind 0 starts none.
    CToLuaScript& host = Host(false);
    EXPECT_EQ("false", Run(host, "do m:PlayActionEx('s000'); return tostring(m:IsInGodTime())"));
    EXPECT_EQ("true", Run(host, "do m:PlayActionEx('s000', 1, 2, 500); return tostring(m:IsInGodTime())"));
    // The clock moves only through Frame. After 400 ms the 500 ms are still running; the next 200
    // bring it to 600, past the end.
    Frame(400);
    EXPECT_EQ("true", Run(host, "tostring(m:IsInGodTime())"));
    Frame(200);
    EXPECT_EQ("false", Run(host, "tostring(m:IsInGodTime())"));

    // A blood number goes to the other players (relayed in (1,35)) only for
    // kind 15 in a synchronised scene.
    ConnectPlain();
    // Type 5 makes the scene a synchronised one; without it even kind 15 would not be sent.
    m_scene->SetSceneType(5);
    // Emptying the send buffer drops whatever connecting has queued, so the counts below cover
    // only the calls that follow.
    vx::net::g_curSendSize = 0;
    Run(host, "m:SendMsgAddBloodText(30, BLOOD_OTHER)");
    Run(host, "m:SendMsgAddBloodText(30, BLOOD_ADDMP)");
    EXPECT_TRUE(QueuedOf(35).empty());
    Run(host, "m:SendMsgAddBloodText(30, BLOOD_ADDHP)");
    const auto sent = QueuedOf(35);
    ASSERT_EQ(1u, sent.size());
    // The first ten bytes belong to the relay message around it. Offsets below count from the
    // inner message, so its kind at 22 lies at 32 of the whole packet, and the number at 26 lies
    // at 36.
    const std::string inner = sent[0].substr(10);
    EXPECT_EQ(53, inner[1]);
    EXPECT_EQ(15u, LE32(inner, 22));
    EXPECT_EQ(30u, LE32(inner, 26));
}

// Lists read after their actors left the scene give nil.
TEST_F(WorldBindingTest, AroundAndOnlyShapeListsGoStale)
{
    // The fixture gives rectangles only to monsters. The player needs one here because it is now
    // the target, and the search tests rectangles.
    m_main->SetShapeRect(RECTF{2.8f, 3.2f, -2.5f, -1.5f});
    CToLuaScript& host = Host(false);
    // The radius of 0.5 round (4, -2) leaves out the player, who is 1 away, so the monster is the
    // entry at index 0.
    EXPECT_EQ("true", Run(host, "scene:GetArroundShapeNum(4, -2, 0.5) >= 1"));
    EXPECT_EQ("true", Run(host, "scene:GetArroundShape(0) == m"));
    // Direction -pi / 2 turns the monster towards smaller x, where the player stands at 3.
    EXPECT_EQ("1", Run(host, "do m:SetDir(-math.pi / 2); return m:GetCanAttackPlayerOnly(1001)"));
    EXPECT_EQ("true", Run(host, "m:CanAttackEnemyOnlyShape(0) == p"));
    // The player steps out of the scene and back: the old entry is not trusted.
    m_scene->DetachObject(m_main);
    EXPECT_EQ("nil", Run(host, "m:CanAttackEnemyOnlyShape(0)"));
    m_scene->AddObject(m_main);
    m_scene->DeleteChildObject(TYPE_MONSTER, 100005);
    m_monster = nullptr;
    EXPECT_EQ("nil", Run(host, "scene:GetArroundShape(0)"));
}

// The shipped monster script drives its monster through `this`: it finds the
// player, walks up to it, uses its skill, and loses a point when hurt low.
TEST_F(WorldBindingTest, MonsterScriptUsesThis)
{
    CMonster* m = AddMonster(950, 12.0f);
    // The skill is set before the script starts, so that it is in place for whatever the script
    // does from its first call on.
    m->SetNormalSkillID(1001);
    m->StartScript("monster_lua/AI.lua", true);
    CToLuaScript* pScript = m->GetLuaScript();
    ASSERT_NE(nullptr, pScript);
    lua_State* L = pScript->GetLuaState();
    EXPECT_EQ("CMonster", EvalLua(L, "tolua.type(this)"));
    EXPECT_EQ("1", EvalLua(L, "thiscalls.Start"));
    // The monster stands at 12 and the player at 3, too far for the skill, so this update only
    // sets a walk to 3 + 1.5 = 4.5. The thiscalls table counts the calls the script makes or
    // receives by name.
    m->ScriptUpdate();
    EXPECT_EQ("1", EvalLua(L, "thiscalls.GetFirstEnemy"));
    EXPECT_EQ("1", EvalLua(L, "thiscalls.MoveStep"));
    EXPECT_FLOAT_EQ(4.5f, m->GetEndPos().x) << "1.5 short of the player at 3";
    // Next to the player it uses its skill.
    m->StopMove();
    m->SetPosXY(4.0f, -2.0f);
    m->ScriptUpdate();
    EXPECT_EQ("1", EvalLua(L, "thiscalls.UseSkill"));
    EXPECT_TRUE(m->IsSkillRunning());
    // Its first strike is counted once in the scene's value "aiskills".
    EXPECT_EQ(1, m_scene->GetScriptValue("aiskills"));
    // The running skill has to end before the script can start it again. The second use raises
    // thiscalls.UseSkill to 2, while "aiskills" stays at 1.
    m->StopSkill();
    m->ScriptUpdate();
    EXPECT_EQ("2", EvalLua(L, "thiscalls.UseSkill"));
    EXPECT_EQ(1, m_scene->GetScriptValue("aiskills"));
    // Hurt below a quarter of its HP it loses one more point.
    m->SetHP(20);
    m->ScriptOnHurt();
    EXPECT_EQ(19u, m->GetHP());
    EXPECT_EQ("1", EvalLua(L, "thiscalls.LostHP"));
    m->SetHP(90);
    m->ScriptOnHurt();
    EXPECT_EQ(90u, m->GetHP());
}

// The result report (1,247)/94 carries the second argument; the first is not used.
TEST_F(WorldBindingTest, SceneResultReportCarriesTheSecondArgument)
{
    ConnectPlain();
    vx::net::g_curSendSize = 0;
    // The reward list is emptied so that leftovers cannot change the report, whose length is
    // checked below as 26 bytes. The page is optional, hence the two null checks.
    if (CInterface* pPages = m_pManager->GetInterface()) {
        if (CSorcePage* pScore = pPages->GetScorePage()) {
            pScore->m_vReward.clear();
        }
    }
    CToLuaScript& host = Host(false);
    Run(host, "scene:SendSceneCaculateMsg(7)");
    Run(host, "scene:SendSceneCaculateMsg(7, 2)");
    const auto reports = QueuedOf(247, 94);
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ(26u, reports[0].size());
    // Offset 14 holds the second argument, which is 0 when left out and 2 in the other call. The 7
    // passed first in both calls does not show up there.
    EXPECT_EQ(0u, LE32(reports[0], 14));
    EXPECT_EQ(2u, LE32(reports[1], 14));
}

}  // namespace
