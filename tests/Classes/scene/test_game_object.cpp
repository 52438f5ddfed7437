// The scene object tree: keys, deferred deletion, the object pool, sleeping,
// throttled monster scripts, facing angles and scripts parked by file.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}
#include <tolua++.h>

#include "GameTestSupport.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Buffer.h"
#include "scene/CGoods.h"
#include "scene/Effect.h"
#include "scene/GameObject.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

// An effect that counts its 2D draws and may delete a sibling in its update.
class ProbeEffect : public CEffect {
public:
    // Counts the call without drawing, so the test needs no renderer for it.
    void Display2DContent() override { ++m_nDrawn; }
    void AI(CMainCamera* pCamera, vx::math::Frustum* pFrustum) override
    {
        // The request reaches the parent while the parent is walking its children, which is the
        // case the deferred deletion has to handle.
        if (m_pDeleteSibling && GetParent()) GetParent()->DeleteChildObject(m_pDeleteSibling);
        CEffect::AI(pCamera, pFrustum);
    }
    int m_nDrawn = 0;
    // Not owned. The request is repeated in each update until the test sets this back to null.
    CGameObject* m_pDeleteSibling = nullptr;
};

// An object of any kind whose script is the given Lua text.
template <class T>
class Scripted : public T {
public:
    explicit Scripted(const char* pszLua)
    {
        // The text runs during construction, so its functions exist before the first hook is
        // called. The this-> is needed because the member belongs to a base that depends on T.
        this->m_pScript = new CToLuaScript(false);
        this->m_pScript->ExecuteString(pszLua);
    }
};

// Update counts its own calls; N reads the count without changing it, so a test can look as often
// as it likes.
const char* kCounter = "n = 0 function Update() n = n + 1 return n end function N() return n end";

// Compares addresses and does not look inside p, so it can also be asked about an object that has
// been freed.
bool InPool(CGameObject* p)
{
    for (CGameObject* q : g_listDeleteObject)
        if (q == p) return true;
    return false;
}

// The scene object tests that need no game frame.
class GameObjectTree : public ::testing::Test {
protected:
    // The pool may hold what a game manager parked at start.
    void SetUp() override { CleanObjGarbage(true); }
    // The pool is global. Objects left in it would be found by a later test that searches or
    // counts it.
    void TearDown() override { CleanObjGarbage(true); }
};

TEST_F(GameObjectTree, ATakenKeyParksTheOldChild)
{
    CGameObject root;
    CEffect* first = new CEffect();
    CEffect* second = new CEffect();
    // Same kind and same ID make the same key, which forces the clash when the second child is
    // added.
    second->SetID(first->GetID());
    root.AddObject(first);
    root.AddObject(second);
    EXPECT_EQ(1, root.GetChildNumber());
    EXPECT_EQ(second, root.GetChildObjectByTypeId(TYPE_EFFECT, first->GetID()));
    ASSERT_EQ(1u, root.GetChildList().size());
    EXPECT_EQ(second, root.GetChildList().front()) << "the old child left the draw list";
    EXPECT_TRUE(InPool(first));

    // The key is taken here too, but by the object itself. It must not be parked or listed twice.
    root.AddObject(second);  // the same object again
    EXPECT_EQ(1, root.GetChildNumber());
    EXPECT_EQ(1u, root.GetChildList().size());
}

// An object offered as its own child, or as a child of its child, is refused:
// the tree's walks (reset, update, draw) would never end.
TEST_F(GameObjectTree, AnObjectIsNeverUnderItself)
{
    CGameObject root;
    CEffect* child = new CEffect();
    CEffect* grandchild = new CEffect();
    root.AddObject(child);
    child->AddObject(grandchild);
    // Three loops are tried: the root under itself, the root under its child, and a child under
    // its own child. Each must leave both the child maps and the parent pointers unchanged.
    root.AddObject(&root);
    child->AddObject(&root);
    grandchild->AddObject(child);
    // Reset goes down through the children, so a loop let in above would keep this call from
    // returning.
    root.Reset();
    EXPECT_EQ(1, root.GetChildNumber());
    EXPECT_EQ(1, child->GetChildNumber());
    EXPECT_EQ(0, grandchild->GetChildNumber());
    EXPECT_EQ(nullptr, root.GetParent());
    EXPECT_EQ(&root, child->GetParent());
    EXPECT_EQ(child, grandchild->GetParent());
}

TEST_F(GameObjectTree, KeysOrderByKindThenId)
{
    CGameObject root;
    CMonster* monster = new CMonster();
    CEffect* effect = new CEffect();
    CPlayer* player = new CPlayer();
    // The children are added in the reverse of the expected order, so the result can come from the
    // keys alone and not from the order of adding.
    root.AddObject(effect);
    root.AddObject(monster);
    root.AddObject(player);
    std::vector<int> kinds;
    for (const auto& entry : root.GetChildMap()) kinds.push_back(entry.second->GetType());
    EXPECT_EQ((std::vector<int>{TYPE_PLAYER, TYPE_MONSTER, TYPE_EFFECT}), kinds);
    EXPECT_EQ(2, monster->GetCamp()) << "monsters join camp 2";
    EXPECT_EQ(1, player->GetCamp()) << "a new player joins camp 1";
    EXPECT_EQ(monster, root.FindChildObject(TYPE_MONSTER, monster->GetID()));
    // The ID exists, but under another kind; both parts of the key have to match.
    EXPECT_EQ(nullptr, root.FindChildObject(TYPE_PLAYER, monster->GetID()));
    EXPECT_EQ(1, root.FindChildObject(effect));
}

TEST_F(GameObjectTree, ADeletedChildIsDrawnInItsFrameAndParkedOnTheNextWalk)
{
    CGameObject root;
    ProbeEffect* child = new ProbeEffect();
    root.AddObject(child);
    // Delete just marks the object. The parent takes it out of the tree on its next AI walk, so
    // the draw that follows still reaches it.
    child->Delete();
    root.Display2DContent();
    EXPECT_EQ(1, child->m_nDrawn) << "still drawn in the frame it was deleted in";
    root.AI(nullptr, nullptr);
    EXPECT_EQ(0, root.GetChildNumber());
    EXPECT_TRUE(root.GetChildList().empty());
    EXPECT_TRUE(InPool(child));
    EXPECT_EQ(nullptr, child->GetParent());
}

TEST_F(GameObjectTree, DeletingAChildDuringTheWalkWaitsForTheWalk)
{
    CGameObject root;
    ProbeEffect* killer = new ProbeEffect();
    CMonster* victim = new CMonster();
    // The victim comes first in the walk, so it has already been passed when the killer asks for
    // its deletion. It therefore stays a marked child until the next walk parks it.
    killer->m_pDeleteSibling = victim;
    root.AddObject(killer);
    root.AddObject(victim);  // a monster's key sorts before the effect's
    root.AI(nullptr, nullptr);
    EXPECT_TRUE(victim->IsDelete()) << "marked, not freed, while the walk runs";
    EXPECT_EQ(2, root.GetChildNumber());
    // The second walk parks the victim before it reaches the killer, which would otherwise ask
    // again for an object that has left the tree.
    killer->m_pDeleteSibling = nullptr;
    root.AI(nullptr, nullptr);
    EXPECT_EQ(1, root.GetChildNumber());
    EXPECT_TRUE(InPool(victim));

    // Outside a walk the child is freed at once.
    CEffect* other = new CEffect();
    root.AddObject(other);
    // With no walk running there is no iteration to protect, so the child is removed at once and
    // does not go to the pool.
    root.DeleteChildObject(other);
    EXPECT_EQ(1, root.GetChildNumber());
    EXPECT_FALSE(InPool(other));
}

TEST_F(GameObjectTree, ADeletedBlockingMonsterFreesItsCells)
{
    // The block grid is shared by the whole program, so it is emptied before the test and again at
    // its end.
    PathAStar::Init();
    PathAStar::Clear();
    CGameObject root;
    CMonster* monster = new CMonster();
    monster->SetPosXY(5.0f, 0.0f);
    monster->m_nBlock = 1;
    // Set by hand, together with the cells below, to stand for a monster that has already blocked
    // its ground.
    monster->m_bBlockApplied = true;
    monster->m_fBlockLeft = monster->m_fBlockRight = 0.25f;
    monster->m_fBlockTop = monster->m_fBlockBottom = 0.25f;
    // Covers x from 4.75 to 5.25 and y from -0.25 to 0.25 in steps of 0.125, four per axis. These
    // values are exact in binary, so the loops stop right at the far edges.
    for (float x = 4.75f; x < 5.25f; x += 0.125f)
        for (float y = -0.25f; y < 0.25f; y += 0.125f) PathAStar::EnableBlock(x, y, true);
    root.AddObject(monster);
    monster->Delete();
    root.AI(nullptr, nullptr);
    EXPECT_FALSE(PathAStar::IsBlock(5.0f, 0.0f));
    // A point near the corner, to show that the whole footprint was released and not just the cell
    // at the centre.
    EXPECT_FALSE(PathAStar::IsBlock(4.8f, -0.2f));
    PathAStar::Clear();
}

TEST_F(GameObjectTree, ParkedObjectsAreReusedResetAndRenumbered)
{
    CGameObject root;
    CEffect* effect = new CEffect();
    CEffect* grandchild = new CEffect();
    effect->AddObject(grandchild);
    root.AddObject(effect);
    // Kept now, because taking the object from the pool gives it a new ID.
    const uint32_t oldID = effect->GetID();
    // Sleep and the switched-off automatic z are both away from their reset values, so the checks
    // after reuse can tell whether the reset took place.
    effect->Sleep(1000);
    effect->EnableAutoCalZ(false);
    effect->Delete();
    root.AI(nullptr, nullptr);
    EXPECT_TRUE(InPool(grandchild)) << "children are parked with their parent";
    EXPECT_EQ(0, effect->GetChildNumber());

    // The pool holds two effects at this point; a search for another kind must not hand one of
    // them out.
    EXPECT_EQ(nullptr, CGameObject::FindFromGarbage(TYPE_MONSTER));
    CGameObject* reused = CGameObject::FindFromGarbage(TYPE_EFFECT);
    // Parent and grandchild are both parked effects, so this also fixes which of the two is handed
    // out first.
    ASSERT_EQ(effect, reused) << "the oldest parked object of the kind";
    EXPECT_FALSE(reused->IsDelete());
    EXPECT_FALSE(reused->IsSleep());
    EXPECT_TRUE(reused->IsAutoCalZ());
    EXPECT_NE(oldID, reused->GetID());
    EXPECT_FALSE(InPool(reused));
    // Taking the object removed it from the pool, so the final cleaning will not free it and the
    // test has to.
    delete reused;
}

TEST_F(GameObjectTree, CleaningThePoolKeepsTheFrequentKindsUpToTheirLimits)
{
    // Each frequent kind is parked above its limit: 120 effects drop to 99, and 60 goods and 60
    // buffers to 49 each. The three monsters have no allowance and go entirely.
    for (int i = 0; i < 120; ++i) AddToGarbage(new CEffect());
    for (int i = 0; i < 60; ++i) AddToGarbage(new CGoods());
    for (int i = 0; i < 60; ++i) AddToGarbage(new CBuffer());
    for (int i = 0; i < 3; ++i) AddToGarbage(new CMonster());
    CleanObjGarbage(false);
    int counts[3] = {0, 0, 0};
    for (CGameObject* p : g_listDeleteObject) {
        if (p->GetType() == TYPE_EFFECT) ++counts[0];
        if (p->GetType() == TYPE_GOODS) ++counts[1];
        if (p->GetType() == TYPE_BUFFER) ++counts[2];
    }
    EXPECT_EQ(99, counts[0]);
    EXPECT_EQ(49, counts[1]);
    EXPECT_EQ(49, counts[2]);
    EXPECT_EQ(99u + 49u + 49u, g_listDeleteObject.size()) << "monsters are freed";
    // With true the limits do not apply and the pool ends empty.
    CleanObjGarbage(true);
    EXPECT_TRUE(g_listDeleteObject.empty());
}

TEST_F(GameObjectTree, FacingAngles)
{
    // Angles are in radians, measured from straight up and growing to the right: right is a
    // quarter turn, left is minus a quarter turn. For (1, 5) the result is atan(1 / 5), about
    // 0.1974; down and right gives three eighths of a turn.
    struct Case {
        float x1, y1, x2, y2, angle;
    } cases[] = {
        {0, 0, 0, 1, 0.7853982f},        // nearly vertical: treated as (0, 0) to (1, 1)
        {0, 0, 0.005f, 5, 0.1973955f},   // treated as (0, 0) to (1, 5): to the right
        {0, 0, -1, 0, -1.5707964f},      // left
        {0, 0, 1, 0, 1.5707964f},        // right
        {0, 0, 1, -1, 2.3561945f},       // down and right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x2 << "," << c.y2);
        EXPECT_NEAR(c.angle, CGameObject::GetDestDir(c.x1, c.y1, c.x2, c.y2), 1e-4f);
    }
    EXPECT_GT(CGameObject::GetDestDir(0, 0, 0.005f, 5), 0.0f);
    CGameObject o;
    // Degrees go in here, while GetDir answers in radians.
    o.SetDirAngle(90.0f);
    EXPECT_NEAR(1.5707964f, o.GetDir(), 1e-5f);
    EXPECT_NEAR(90.0f, o.GetDirAngle(), 1e-3f);
}

TEST_F(GameObjectTree, NamesAreCutAndClientIdsCountUp)
{
    CGameObject a;
    CGameObject b;
    // The two objects are made one after the other, with nothing else taking an ID in between.
    EXPECT_EQ(a.GetID() + 1, b.GetID());
    EXPECT_GT(a.GetID(), 100000u);
    a.SetName(std::string(100, 'x').c_str());
    EXPECT_EQ(63u, std::string(a.GetName()).size());
}

TEST_F(GameObjectTree, TheTwoDWalkDrawsDeeperObjectsFirst)
{
    struct Drawn : CEffect {
        explicit Drawn(std::vector<int>* log, int tag) : m_log(log), m_tag(tag) {}
        // Records the tag in place of drawing, so the log shows the order of the walk.
        void Display2DContent() override { m_log->push_back(m_tag); }
        std::vector<int>* m_log;
        int m_tag;
    };
    std::vector<int> log;
    CGameObject root;
    // Tags 1 and 3 share z 5 and keep their order, then comes tag 2 at z 3 and last tag 0 at z 1.
    const float zs[] = {1.0f, 5.0f, 3.0f, 5.0f};
    for (int i = 0; i < 4; ++i) {
        Drawn* d = new Drawn(&log, i);
        d->SetPosZ(zs[i]);
        root.AddObject(d);
    }
    root.Display2DContent();
    EXPECT_EQ((std::vector<int>{1, 3, 2, 0}), log) << "greater z first, equal z in the order added";
}

TEST_F(GameObjectTree, ObjectsWithoutAScriptAnswerZero)
{
    CMonster monster;
    EXPECT_EQ(0, monster.ScriptStart());
    EXPECT_EQ(0, monster.ExecuteFunc("f", 1));
    EXPECT_EQ(0.0f, monster.ExecuteFunc("f", 1, 2));
    // An empty file name creates no script, so the object stays without one.
    monster.StartScript("", true);
    EXPECT_EQ(nullptr, monster.GetLuaScript());

    Scripted<CMonster> scripted("function Start() return 7 end function Half(a, b) return a / b end "
                                "function Sum(a, b, c) return a + b + c end");
    EXPECT_EQ(7, scripted.ScriptStart());
    // ExecuteFunc keeps the fraction: 1 / 2 comes back as 0.5.
    EXPECT_FLOAT_EQ(0.5f, scripted.ExecuteFunc("Half", 1, 2));
    EXPECT_EQ(6, scripted.ExcuteScriptFunction("Sum", 1, 2, 3));
    // A function the script lacks answers 0, the same as an object with no script.
    EXPECT_EQ(0, scripted.ExcuteScriptFunction("Missing"));
    Scripted<CGoods> goods("function Start() return 7 end");
    EXPECT_EQ(0, goods.ScriptStart()) << "goods never run the hooks";
}

// ---- With the game frame's clock ----

class GameObjectClock : public GameTest {
protected:
    void TearDown() override
    {
        // Objects are cleaned before scripts, because an object that leaves the tree can hand its
        // script to the script pool.
        CleanObjGarbage(true);
        CleanScriptObjGarbage();
        GameTest::TearDown();
    }
    // Calls N, so reading the count does not disturb it.
    static int Count(CGameObject* p) { return p->ExcuteScriptFunction("N"); }
};

TEST_F(GameObjectClock, MonsterScriptsAreThrottled)
{
    struct Case {
        const char* name;
        bool withParent;
        uint16_t interval;
        int wait;  // ms after which the second update runs
    } cases[] = {
        {"100 ms interval with a parent", true, 100, 101},
        {"250 ms interval with a parent", true, 250, 251},
        {"no parent: 100 ms whatever the interval", false, 250, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGameObject root;
        Scripted<CMonster>* monster = new Scripted<CMonster>(kCounter);
        monster->SetUpdateScriptTimeElapse(c.interval);
        if (c.withParent) root.AddObject(monster);
        // Moves the clock well past every interval in the table, so the first update is due at
        // once.
        Tick(1000);
        monster->AI(nullptr, nullptr);
        EXPECT_EQ(1, Count(monster));
        // The limit itself is not enough: with 100 ms the script stays quiet at 100 and runs at
        // 101. The third case has an interval of 250 but runs at 101, since it has no parent.
        Tick(c.wait - 1);
        monster->AI(nullptr, nullptr);
        EXPECT_EQ(1, Count(monster)) << "not at exactly the interval";
        Tick(1);
        monster->AI(nullptr, nullptr);
        EXPECT_EQ(2, Count(monster));
        // With a parent the monster belongs to the tree; without one the test must free it.
        if (!c.withParent) delete monster;
    }

    // Other kinds update every frame.
    Scripted<CEffect> effect(kCounter);
    // The clock does not move between the two calls, yet both run the script.
    effect.AI(nullptr, nullptr);
    effect.AI(nullptr, nullptr);
    EXPECT_EQ(2, Count(&effect));
}

TEST_F(GameObjectClock, SleepingObjectsWakeByTimeAndKeepUpdatingTheirChildren)
{
    CGameObject root;
    Scripted<CEffect>* parent = new Scripted<CEffect>(kCounter);
    Scripted<CEffect>* child = new Scripted<CEffect>(kCounter);
    Scripted<CEffect>* grandchild = new Scripted<CEffect>(kCounter);
    for (CEffect* e : {static_cast<CEffect*>(parent), static_cast<CEffect*>(child), static_cast<CEffect*>(grandchild)}) {
        // The clock jumps 100,000 ms below, so the life is set to -1 first; the test counts on all
        // three effects staying in the tree.
        e->SetEffectLife(-1);
    }
    root.AddObject(parent);
    parent->AddObject(child);
    child->AddObject(grandchild);

    // The largest unsigned value, the same bits as -1, means sleep without an end.
    parent->Sleep(0xFFFFFFFFu);
    Tick(100000);
    root.AI(nullptr, nullptr);
    EXPECT_TRUE(parent->IsSleep()) << "-1 never runs out";
    EXPECT_EQ(0, Count(parent));
    EXPECT_EQ(0, Count(child)) << "a child of a sleeping parent skips its script";
    EXPECT_EQ(1, Count(grandchild)) << "the walk goes on below a sleeping object";

    parent->Sleep(0);
    root.AI(nullptr, nullptr);
    EXPECT_FALSE(parent->IsSleep()) << "0 wakes at the next walk";
    // Waking takes one walk and the script starts with the next, which is why two walks give a
    // count of 1.
    root.AI(nullptr, nullptr);
    EXPECT_EQ(1, Count(parent));

    parent->Sleep(500);
    Tick(499);
    root.AI(nullptr, nullptr);
    EXPECT_TRUE(parent->IsSleep());
    // At exactly 500 ms the object wakes, unlike the monster interval above, which has to be
    // exceeded.
    Tick(1);
    root.AI(nullptr, nullptr);
    EXPECT_FALSE(parent->IsSleep());
}

TEST_F(GameObjectClock, ADeletedMainPlayerStays)
{
    CScene* scene = CScene::CreateScene(1000);
    m_pManager->SetCurrentScene(scene);
    CPlayer* player = new CPlayer();
    // The player has to be registered as the main player before Delete, since that is what exempts
    // it from being parked.
    m_pManager->SetMainPlayer(player);
    scene->AddObject(player);
    player->Delete();
    // Names the base class to run the plain child walk, without the scene's own update.
    scene->CGameObject::AI(nullptr, nullptr);
    // The walk clears the mark and keeps the child, so the player can still be found by its ID.
    EXPECT_FALSE(player->IsDelete());
    EXPECT_EQ(player, scene->GetPlayerByID(player->GetID()));
    m_pManager->DeleteCurrentScene();
    EXPECT_EQ(player, m_pManager->GetMainPlayer()) << "the main player outlives its scene";
}

TEST_F(GameObjectClock, ParkedScriptsAreReusedByFile)
{
    // Reads a global as a number and pops it again, leaving the Lua stack as it was. A missing
    // global would read as 0.
    auto global = [](CGameObject* p, const char* name) {
        lua_State* L = p->GetLuaScript()->GetLuaState();
        lua_getglobal(L, name);
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    };
    CGameObject root;
    CEffect* first = new CEffect();
    root.AddObject(first);
    first->StartScript("scene_lua/town.lua", true);
    ASSERT_NE(nullptr, first->GetLuaScript());
    CToLuaScript* script = first->GetLuaScript();
    EXPECT_EQ(1.0, global(first, "loads"));
    // Lives in this Lua state alone, so finding it later proves that the same state was handed on.
    first->ExecuteString("marker = 7");
    first->Delete();
    root.AI(nullptr, nullptr);
    EXPECT_EQ(nullptr, first->GetLuaScript()) << "the script went to the script pool";

    CEffect second;
    second.StartScript("scene_lua/town.lua", false);
    EXPECT_EQ(script, second.GetLuaScript()) << "taken from the pool by file name";
    EXPECT_EQ(1.0, global(&second, "loads")) << "a reused script does not run its file again";
    EXPECT_EQ(7.0, global(&second, "marker"));
    lua_State* L = second.GetLuaScript()->GetLuaState();
    // A reused script keeps its old globals, so this has to be bound again; otherwise the script
    // would still act on the first effect.
    lua_getglobal(L, "this");
    EXPECT_EQ(static_cast<void*>(&second), tolua_tousertype(L, -1, nullptr)) << "this is the new owner";
    lua_pop(L, 1);

    // The second effect still holds the pooled script, so the third gets a separate state, in
    // which the file has run once.
    CEffect third;
    third.StartScript("scene_lua/town.lua", false);
    EXPECT_NE(script, third.GetLuaScript()) << "a script in use is not shared";
    EXPECT_EQ(1.0, global(&third, "loads"));
}

}  // namespace
