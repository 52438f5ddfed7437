// Monsters built from the tables, the default AI machine, the auto-fight
// brain, a fight scene's stages, waves, drops, objectives and result, and the
// peer syncs of shared scenes: real tables, real Lua, a pinned game clock and
// a seeded random source.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/MercenaryNameBarPage.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorcePage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "platform/CCRandom.h"
#include "scene/AI.h"
#include "scene/maincamera.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/PlayerAutoCommand.h"
#include "scene/PublicScene.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "SceneMsgSupport.h"
#include "vxTime.h"

namespace {

// Scenes of each fail type: 3101 stage maximum 3 over 5 entries and an
// ignored monster; 3104 key monsters over two stages; 3106 fail type 6.
const char* const kFixtureScenes = R"(<SceneConfig>
  <Scene id="3101" SceneType="0" isfightmap="1" totalmonsternum="9" Minx="0" Maxx="60">
    <Easy failType="1"><Stages>
      <stage startx="0" endx="20" stagemaxmonster="3">
        <monster objectid="1" mindex="101" posx="5" posy="-1.5" />
        <monster objectid="2" mindex="101" posx="6" posy="-1.5" />
        <monster objectid="3" mindex="101" posx="7" posy="-1.5" />
        <monster objectid="4" mindex="101" posx="8" posy="-1.5" />
        <monster objectid="5" mindex="101" posx="9" posy="-1.5" />
        <monster objectid="6" mindex="101" posx="9" posy="-2.5" ignoreonstage="1" />
      </stage>
      <stage startx="20" endx="40" stagemaxmonster="0">
        <monster objectid="7" mindex="101" posx="25" posy="-1.5" />
      </stage>
    </Stages></Easy>
  </Scene>
  <Scene id="3104" SceneType="0" isfightmap="1" totalmonsternum="4" Minx="0" Maxx="60">
    <Easy failType="4" keyMonster="12"><Stages>
      <stage startx="0" endx="20" stagemaxmonster="0">
        <monster objectid="10" mindex="101" posx="5" posy="-1.5" />
        <monster objectid="11" mindex="101" posx="6" posy="-1.5" iskeymonster="1" />
      </stage>
      <stage startx="20" endx="40" stagemaxmonster="0">
        <monster objectid="12" mindex="102" posx="25" posy="-1.5" iskeymonster="1" />
        <monster objectid="13" mindex="101" posx="26" posy="-1.5" />
      </stage>
    </Stages></Easy>
  </Scene>
  <Scene id="3106" SceneType="0" isfightmap="1" totalmonsternum="1" Minx="0" Maxx="60">
    <Easy failType="6"><Stages>
      <stage startx="0" endx="20" stagemaxmonster="0">
        <monster objectid="20" mindex="101" posx="5" posy="-1.5" />
      </stage>
    </Stages></Easy>
  </Scene>
</SceneConfig>)";

// A scene whose config id (the objectives' table row) a test may set.
class ObjectiveScene : public CPublicScene {
public:
    // Writes the inherited config id directly, so the objectives of a table row can run on a scene
    // object that was never entered through the manager.
    void SetConfigID(int n) { m_nSceneConfigID = n; }
};

// Reads one integer field of a global Lua table in the script of slot nScript. Returns -1 when the
// slot holds no script, and 0 when the table is missing or the key is nil, because lua_tointeger
// gives 0 for nil. A 0 therefore does not prove that the table exists.
int LuaCount(int nScript, const char* pszTable, const char* pszKey)
{
    CToLuaScript* pScript = gm::GetGlobalScript(nScript);
    if (!pScript) return -1;
    lua_State* L = pScript->GetLuaState();
    lua_getglobal(L, pszTable);
    int n = 0;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, pszKey);
        n = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 1);
    }
    // Pops what lua_getglobal pushed, table or not, so the stack is as high as before on both
    // paths.
    lua_pop(L, 1);
    return n;
}

// Fixture that loads the real tables, pins clock and random source, and installs the Lua scripts.
// The helpers monster() and liveMonsters() work on the manager's current scene, so a test has to
// call scene() or fightScene() before them. mainPlayer() alone is enough for tests that build
// their own scene object.
class MonsterFightTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The static flag keeps the table read to once per process; later tests of this fixture
        // reuse the data.
        static bool s_bData = false;
        if (!s_bData) {
            ReadAllData();
            s_bData = true;
        }
        // Read again for each test, because fightScene() feeds the fixture scenes to the config
        // manager; TearDown() does the same for whatever runs next.
        ReadSceneConfig();
        ConnectPlain();
        // Sets the send buffer back to empty after connecting, so that QueuedOf() counts what the
        // test itself causes to be sent.
        vx::net::g_curSendSize = 0;
        // Reseeding for each test keeps its random choices independent of the tests before it. A
        // draw added or removed ahead of a seeded expectation shifts the choices that follow.
        cc::random::Seed(2001);
        PathAStar::Init();
        // The blocked cells are static state, so cells left by an earlier test would change the
        // path and offset checks.
        PathAStar::Clear();
        // The clock stands here until a test moves it, which lets the time limits be checked to
        // the millisecond.
        vx::time::SetCurTime(100000);
        DisableQTESkill();
        // The game's global scripts: common skill, common page, monster AI.
        static const char* const kFiles[4] = {nullptr, "public_lua/commonskill.lua", "interface/CommonPage.lua",
                                              "monster_lua/AI.lua"};
        // Starts at 1 because entry 0 is null. The index is also the script slot, the same number
        // LuaCount() takes: 1 for the common skill script, 3 for the monster AI.
        for (int i = 1; i < 4; ++i) {
            CToLuaScript* pScript = new CToLuaScript(i == 2);
            pScript->ExecuteScriptFile(kFiles[i]);
            m_pManager->SetGlobalScript(i, pScript);
        }
    }
    void TearDown() override
    {
        ReadSceneConfig();
        DisableQTESkill();
        GameTest::TearDown();
    }

    // Makes the hero and registers it as main player. The odd maximum of 1,001 HP makes half of it
    // a truncated 500, which the HP objective relies on. Camp 1 sets it against the monsters of
    // monster(), which get camp 2.
    CPlayer* mainPlayer()
    {
        CPlayer* p = new CPlayer();
        p->SetID(7001);
        p->SetName("Hero");
        p->SetMaxHP(1001);
        p->SetHP(1001);
        p->SetCamp(1);
        // Entering a scene takes the HP from these final properties, so they have to agree with
        // the values set above.
        p->GetPlayerFinalProperty().hp = 1001;
        m_pManager->SetMainPlayer(p);
        return p;
    }
    // Enters a scene and returns it as the manager's current one. The hero is created on the first
    // call only, so a test that enters several scenes keeps the same player with its HP refilled.
    // After another call, pointers to the earlier scene should no longer be used.
    CScene* scene(int nSceneID)
    {
        if (!m_pManager->GetMainPlayer()) mainPlayer();
        m_pManager->EnterScene(nSceneID, 0);
        m_pManager->PreEnterScene(nSceneID, 0);
        CScene* s = m_pManager->GetCurrentScene();
        s->SetSceneObjectID(55);
        // Entering takes the HP from the final properties; the tests' hero keeps its own.
        CPlayer* hero = m_pManager->GetMainPlayer();
        hero->SetMaxHP(1001);
        hero->SetHP(1001);
        return s;
    }
    // A fixture scene opened as loading finishes: stage state and stage 0.
    CScene* fightScene(int nSceneID)
    {
        // The fixture text has to be loaded before the scene is entered, since the ids 3101, 3104
        // and 3106 are looked up from it.
        SceneConfigMgr::GetInstance()->loadtext(kFixtureScenes);
        CScene* s = scene(nSceneID);
        s->ResetSceneInfo();
        s->OpenStagesAndObjectives();
        return s;
    }
    // Adds a monster with object id dwID, built from table row nTable, to the current scene. The
    // result of CreateByID() is not checked here, so a wrong row shows up only in the test's own
    // expectations. The monster is not started: tests call ScriptStart() or AI() themselves.
    CMonster* monster(uint32_t dwID, int nTable, float x = 5.0f, float y = -1.5f)
    {
        CMonster* m = m_pManager->GetCurrentScene()->CreateMonster(dwID);
        m->CreateByID(nTable, true, false);
        m->SetPosXY(x, y);
        m->SetCamp(2);
        return m;
    }
    // Collects ids rather than pointers, so that callers look each monster up again after a kill
    // has changed the scene. The order is that of the child map.
    std::vector<uint32_t> liveMonsters()
    {
        std::vector<uint32_t> ids;
        for (const auto& e : m_pManager->GetCurrentScene()->GetChildMap()) {
            // A killed or deleted monster can still be in the child map, so type, delete mark and
            // HP are all tested.
            if (e.second->GetType() == TYPE_MONSTER && !e.second->IsDelete() &&
                static_cast<CMonster*>(e.second)->GetHP() > 0) {
                ids.push_back(e.second->GetID());
            }
        }
        return ids;
    }
};

// ---- Monster building ----

TEST_F(MonsterFightTest, MonstersAreBuiltFromTheirTableRows)
{
    scene(2001);
    CMonster* boss = monster(2, 102);
    EXPECT_EQ(boss->GetMonsterType(), TYPE_MONSTER_BOSS);
    EXPECT_TRUE(boss->IsShowName()) << "a boss shows its name though SHOWNAME is 0";
    EXPECT_EQ(boss->GetBossSkills(), std::vector<uint32_t>{1002}) << "0 and the repeat are dropped";
    EXPECT_EQ(boss->GetMaxHP(), 1200u) << "HP coefficient 1 times the level-2 base";
    // The product is 375.75, so rounding to nearest would give 376 and fail here.
    EXPECT_EQ(boss->GetFinalPower(), 375) << "1.5 x 250.5 truncated";
    EXPECT_TRUE(boss->IsDefaultAI());

    CMonster* elite = monster(3, 103);
    EXPECT_EQ(elite->GetMonsterType(), TYPE_MONSTER_ELITE);
    EXPECT_TRUE(elite->IsShowName());
    EXPECT_TRUE(elite->IsCommonAI());
    EXPECT_EQ(elite->GetMaxHP(), 600u);
    // Neither the helper nor this test calls ScriptStart(), so the count of 1 has to come from the
    // building itself.
    EXPECT_EQ(LuaCount(3, "aicalls", "Start_7"), 1) << "a common-AI monster starts its script hook at once";

    // Unknown type text, a rate list short of its types, repeated types,
    // a low-HP choice of two pieces.
    CMonster* odd = monster(4, 108);
    // The helper has already built this monster once. Reset and a second build show which values
    // come from Reset() and which from the row.
    odd->Reset();
    odd->CreateByID(108, true, false);
    EXPECT_EQ(odd->GetMonsterType(), TYPE_MONSTER_NPC) << "an unknown type keeps the value Reset left";
    EXPECT_TRUE(odd->m_mapFirstAction.empty());
    EXPECT_EQ(odd->m_mapSecondAction, (std::map<int, int>{{1, 70}}));
    // Two skill types but only one weight: 1001 takes the 40 and 1002 stays in the map with weight
    // 0 instead of being left out.
    EXPECT_EQ(odd->m_mapFirstSkill, (std::map<int, int>{{1001, 40}, {1002, 0}})) << "missing weights read 0";
    EXPECT_TRUE(odd->m_vecLowHPSkill.empty());

    EXPECT_FALSE(odd->CreateByID(9999, true, false));
    EXPECT_EQ(odd->GetOrigID(), 108u) << "a missing row changes nothing";
}

// The tuning columns reach the shape's accessors (read through the base
// class, as the AI, the scripts and the debug overlay read them); a pooled
// monster gets the shape's defaults back on Reset.
TEST_F(MonsterFightTest, TuningRaceAndHardStraightComeFromTheRow)
{
    // The race names of the shipped language table.
    const char* const kRaces[6] = {"人族", "妖族", "神族", "魔族", "仙族", "鬼族"};
    // The strings 180035 to 180040 hold the races in index order. Row 109 uses 180037, which is i
    // = 2, and so gets race 2. They are set before the monsters are built, because the race is
    // found by comparing texts.
    for (int i = 0; i < 6; ++i) SetString(180035 + i, kRaces[i]);
    scene(2001);
    struct Case {
        int table;
        uint32_t useSkill, stand;
        float runAway, warn;
        int race, hard;
    };
    // Row 109's race text is language string 180037; rows without one have no race.
    const Case cases[] = {{109, 1500, 2500, 0.25f, 4.5f, 2, 35}, {101, 1000, 1000, 0.0f, 6.0f, -1, 0}};
    // Raised before each use, so the monsters get the ids 41, 42 and 43 and none replaces another
    // in the scene.
    uint32_t id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        CShape* s = monster(++id, c.table);
        EXPECT_EQ(s->GetUseSkillTimeElapse(), c.useSkill);
        EXPECT_EQ(s->GetStandTimeElapse(), c.stand);
        EXPECT_FLOAT_EQ(s->GetRunAwayRate(), c.runAway);
        EXPECT_FLOAT_EQ(s->GetWarnDistance(), c.warn);
        EXPECT_EQ(s->GetRace(), c.race);
        EXPECT_EQ(s->GetHardStraight(), c.hard);
    }
    // Row 109 gives 1500, 2500 and 35, all different from the defaults checked below, so a value
    // that Reset() failed to restore would be seen.
    CMonster* pooled = monster(++id, 109);
    pooled->Reset();
    EXPECT_EQ(pooled->GetUseSkillTimeElapse(), 1000u);
    EXPECT_EQ(pooled->GetStandTimeElapse(), 2000u);
    EXPECT_EQ(pooled->GetHardStraight(), 0);
}

// Draws the boss's skill 4,000 times at two HP levels and compares the share of boss skill 1002.
// With a maximum of 1,200 HP, the cases are full health (share 0.2) and 60 HP, which is 5 % (share
// 0.6).
TEST_F(MonsterFightTest, BossSkillsComeMoreOftenTheMoreTheBossIsHurt)
{
    scene(2001);
    CMonster* boss = monster(2, 102);
    const struct {
        uint32_t dwHP;
        double fShare;
    } cases[] = {{1200, 0.2}, {60, 0.6}};
    for (const auto& c : cases) {
        boss->SetHP(c.dwHP);
        int nBoss = 0;
        for (int i = 0; i < 4000; ++i) nBoss += boss->GetRandSkillID() == 1002 ? 1 : 0;
        // At a share of 0.6 the standard deviation over 4,000 draws is about 0.008, so 0.03 leaves
        // nearly four deviations of room.
        EXPECT_NEAR(nBoss / 4000.0, c.fShare, 0.03) << "HP " << c.dwHP;
    }
}

TEST_F(MonsterFightTest, TimedDeathLowHPEventAndTheBlockedCells)
{
    CScene* s = scene(2001);
    CMonster* m = monster(2, 101);
    m->SetMonsterLife(5000, "d001", "");
    // The life is counted from the monster's own add time, so both instants are built from it:
    // 5,000 ms later it still lives, 5,001 ms later it dies.
    const uint32_t dwAdded = m->GetAddTime();
    vx::time::SetCurTime(dwAdded + 5000);
    m->AutoDead();
    EXPECT_GT(m->GetHP(), 0u) << "not yet: the life must be exceeded";
    vx::time::SetCurTime(dwAdded + 5001);
    m->AutoDead();
    EXPECT_EQ(m->GetHP(), 0u);
    EXPECT_EQ(s->GetKilledCount(), 1) << "the scene counts the death";

    // "LowEvent_102" once, on the first frame below 30 %.
    CMonster* boss = monster(3, 102);
    // The maximum is 1,200 HP, so 30 % is 360: 361 lies just above the limit and 359 just below
    // it.
    boss->SetHP(361);
    boss->AI(nullptr, nullptr);
    EXPECT_EQ(LuaCount(1, "npccalls", "LowEvent_102"), 0);
    boss->SetHP(359);
    boss->AI(nullptr, nullptr);
    // The boss is still below the limit on this second frame; the count has to stay at 1.
    boss->AI(nullptr, nullptr);
    EXPECT_EQ(LuaCount(1, "npccalls", "LowEvent_102"), 1);

    // A blocking monster with extents 1 at (10, 0) blocks [9, 11) x [-1, 1).
    CMonster* wall = monster(4, 104, 10.0f, 0.0f);
    // Building and placing the monster blocks nothing yet. The cells are marked by its first AI()
    // call.
    EXPECT_FALSE(PathAStar::IsBlock(10.0f, 0.0f));
    wall->AI(nullptr, nullptr);
    // The lower edges belong to the blocked area and the upper ones do not, hence the test points
    // 9.0 and -1.0 here and 10.9 and 0.9 on the next line.
    EXPECT_TRUE(PathAStar::IsBlock(9.0f, -1.0f));
    EXPECT_TRUE(PathAStar::IsBlock(10.9f, 0.9f));
    EXPECT_FALSE(PathAStar::IsBlock(11.05f, 0.0f));
    EXPECT_FALSE(PathAStar::IsBlock(8.9f, 0.0f));
    wall->KillSelf();
    EXPECT_FALSE(PathAStar::IsBlock(10.0f, 0.0f)) << "death frees the cells";

    // Red body, weapon and wing for 250 ms after a hit.
    CMonster* hit = monster(5, 101);
    // A colour of its own, neither red nor white, so that the check after the flash proves that
    // this value came back and not a default.
    hit->SetModelColor(0xFF336699u);
    hit->SetVisible(true);
    hit->LostHP(1, false, 0, m_pManager->GetMainPlayer(), BLOOD_OTHER);
    const uint32_t dwHit = vx::time::GetCurTime();
    // The last red millisecond. At 250 the body has its own colour again and the hurt colour is
    // white, so the flash covers 0 to 249.
    vx::time::SetCurTime(dwHit + 249);
    hit->Display(nullptr, nullptr);
    EXPECT_EQ(hit->m_dwBodyColour, 0xFF0000FFu);
    EXPECT_EQ(hit->m_dwHurtColour, 0xFF0000FFu);
    vx::time::SetCurTime(dwHit + 250);
    hit->Display(nullptr, nullptr);
    EXPECT_EQ(hit->m_dwBodyColour, 0xFF336699u);
    EXPECT_EQ(hit->m_dwHurtColour, 0xFFFFFFFFu);
}

TEST_F(MonsterFightTest, NpcTouchInATeamOnlyAsksToLeaveUnlessItIsATeleport)
{
    scene(2001);
    CPlayer* hero = m_pManager->GetMainPlayer();
    hero->m_bInTeam = true;
    CMonster* elder = monster(6, 107);
    CMonster* gate = monster(7, 106);
    elder->SetTouchFunction("npc_touch_elder");
    gate->SetTouchFunction("npc_touch_teleport");
    gate->SetTouchFunction(nullptr);
    EXPECT_EQ(gate->GetTouchFunction(), "npc_touch_teleport") << "null changes nothing";
    EXPECT_EQ(elder->GetTouchFlag(), 1);

    CMyTeamMiniPage* mini = m_pInterface->GetMyTeamMiniPage();
    // Starting from 0, the -1 below can only have been written by the click.
    mini->m_nAskedSceneID = 0;
    elder->OnClickedByPlayer();
    EXPECT_EQ(mini->m_nAskedSceneID, -1);
    EXPECT_EQ(LuaCount(1, "npccalls", "npc_touch_elder"), 0);
    gate->OnClickedByPlayer();
    EXPECT_EQ(LuaCount(1, "npccalls", "npc_touch_teleport"), 1);

    // Names from data reach only Lua functions of the script.
    gate->SetTouchFunction("print");
    // Standard Lua has a global function called print, so being callable in the script's state is
    // not enough to be accepted.
    EXPECT_FALSE(IsGameScriptFunction(m_pManager->GetGlobalScript(1), "print"));
    gate->OnClickedByPlayer();
}

// ---- Default AI ----

TEST_F(MonsterFightTest, WeightedChoiceAndTheNineOffsets)
{
    // The choice is random, so it is repeated; a zero weight that could win would probably show
    // within 50 rounds.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(CShape::PieChoose({{9, 0}, {3, 0}, {5, 0}}), 3) << "all zero: the smallest key";
        EXPECT_EQ(CShape::PieChoose({{1, 0}, {2, 100}, {4, 0}}), 2) << "zero weights never win";
    }
    EXPECT_EQ(CShape::PieChoose({}), -1);

    scene(2001);
    CMonster* m = monster(2, 101, 10.0f, 0.0f);
    kmVec3 view = m_pManager->GetMainCamera()->GetCurViewPos();
    view.x = 10.0f;  // in the main player's view: the move type holds
    m_pManager->GetMainCamera()->SetCurViewPos(view);
    // Blocked target and first offset: the second offset (1, 0) wins.
    PathAStar::EnableBlock(10.0f, 0.0f, true);
    // The offsets are steps of 1/8 unit, so the first one (-1, -1) is the point (9.875, -0.125).
    // With that and the target blocked, the second offset (1, 0) gives x = 10 + 0.125 = 10.125 and
    // y = 0.
    PathAStar::EnableBlock(10.0f - 0.125f, -0.125f, true);
    float x = 0, y = 0;
    m->AI_GetMoveToPostionWithType(0, x, y);
    EXPECT_FLOAT_EQ(x, 10.125f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    // Every offset blocked: the blocked point stays.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) PathAStar::EnableBlock(10.0f + dx / 8.0f, dy / 8.0f, true);
    // The loops above also cover dx = dy = 0, so all nine points are blocked and the search has to
    // end on the unchanged target.
    m->AI_GetMoveToPostionWithType(0, x, y);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

// An actor out of the main player's view (the camera's x plus or minus half a
// screen) moves towards the player whatever move type it drew.
TEST_F(MonsterFightTest, OutOfViewActorsMoveTowardsThePlayer)
{
    scene(2001);
    CMonster* m = monster(2, 101, 10.0f, 0.0f);
    m_pManager->GetMainPlayer()->SetPosXY(2.0f, 0.0f);
    CMainCamera* camera = m_pManager->GetMainCamera();
    kmVec3 view = camera->GetCurViewPos();
    const float fHalf = GetSceneDisplayMaxW() / 2.0f;
    // The monster stands at x = 10. With the view at 10 - fHalf + 0.01, the right edge is at 10.01
    // and the monster is just inside; with -0.01 the edge is at 9.99 and it is just outside. At 40
    // it has left the view on the other side.
    const struct {
        float viewX;
        bool towards;
    } cases[] = {{10.0f, false}, {10.0f - fHalf + 0.01f, false}, {10.0f - fHalf - 0.01f, true}, {40.0f, true}};
    for (const auto& c : cases) {
        view.x = c.viewX;
        camera->SetCurViewPos(view);
        float x = 0, y = 0;
        m->AI_GetMoveToPostionWithType(0, x, y);
        if (c.towards) {
            EXPECT_LT(x, 10.0f) << "view at " << c.viewX;
            // The player stands at x = 2, so the target has to lie between the two: nearer than
            // the monster, but not past the player.
            EXPECT_GE(x, 2.0f) << "view at " << c.viewX;
        } else {
            EXPECT_FLOAT_EQ(x, 10.0f) << "view at " << c.viewX;
        }
    }
}

// Drives the state machine by hand with ScriptUpdate() and the clock. The state numbers seen here
// are 0 after the start, 2 for standing and 3 while a skill runs.
TEST_F(MonsterFightTest, DefaultAIBornStandsAndFights)
{
    CScene* s = scene(2001);
    CPlayer* hero = m_pManager->GetMainPlayer();
    hero->SetPosXY(4.0f, -1.5f);  // on the side the monster faces (YROT -90)
    // A one-unit square around the hero's position, set by hand because no frame has run to work
    // it out. The skill needs a body to reach.
    hero->SetShapeRect(RECTF{3.5f, 4.5f, -2.0f, -1.0f});
    CMonster* m = monster(2, 101, 5.0f, -1.5f);
    m->ScriptStart();
    EXPECT_EQ(m->GetAIState(), 0u);
    EXPECT_FALSE(m->IsVisible());
    m->ScriptUpdate();
    EXPECT_EQ(m->GetAIState(), 2u) << "no birth animation: straight to standing";
    EXPECT_TRUE(m->IsVisible());
    // Not before the think interval has passed (strictly).
    vx::time::SetCurTime(vx::time::GetCurTime() + 500);
    m->ScriptUpdate();
    EXPECT_EQ(m->GetAIState(), 2u);
    // A think may also choose to go on standing, so up to 40 are allowed. The loop ends at the
    // first change of state, which the seed makes repeatable.
    for (int i = 0; i < 40 && m->GetAIState() == 2; ++i) {
        vx::time::SetCurTime(vx::time::GetCurTime() + 501);
        m->ScriptUpdate();
    }
    EXPECT_EQ(m->GetAIState(), 3u) << "the seeded think chose the skill, which reaches the hero";
    EXPECT_EQ(m->GetCurSkillID(), 1001);

    // A hurt monster may offer a QTE and reacts.
    m->m_fQteRate = 1.0f;
    // The skill begun above is still running. Ending it, together with any hard straight, leaves
    // the monster free to react to the hurt.
    m->CancelHardStraight();
    m->StopSkill();
    m->ScriptOnHurt();
    EXPECT_TRUE(IsQTEIsEnable());
    EXPECT_EQ(GetQTEDestShape(), m);

    // Without the commander flag in a commanded scene nothing is decided.
    CMonster* idle = monster(3, 101, 5.5f, -1.5f);
    idle->ScriptStart();
    // Brings the monster to state 2 before the commander rule is switched on, so the ten rounds
    // below test only its decisions.
    idle->ScriptUpdate();
    s->SetNeedSyncAIMessage(true);
    idle->SetIsCommander(false);
    for (int i = 0; i < 10; ++i) {
        vx::time::SetCurTime(vx::time::GetCurTime() + 501);
        idle->ScriptUpdate();
    }
    EXPECT_EQ(idle->GetAIState(), 2u);
    // Switched off again, as the next monster has to be able to decide for itself; otherwise its
    // standing still would prove nothing about its reach.
    s->SetNeedSyncAIMessage(false);

    // A fixed-position monster whose skill cannot reach stays standing.
    hero->SetPosXY(40.0f, -1.5f);
    CMonster* post = monster(4, 104, 5.0f, -1.5f);
    post->ScriptStart();
    post->ScriptUpdate();
    for (int i = 0; i < 10; ++i) {
        vx::time::SetCurTime(vx::time::GetCurTime() + 501);
        post->ScriptUpdate();
    }
    EXPECT_EQ(post->GetAIState(), 2u);
    EXPECT_FLOAT_EQ(post->GetPosX(), 5.0f);
}

// ---- Auto-fight brain ----

TEST_F(MonsterFightTest, SkillTreesFromTheAITables)
{
    // Lists the direct children of a node as pairs of skill and weight, in sibling order: pChild
    // leads to the first child and pNext to the one after.
    const auto children = [](SkillNode* p) {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        for (SkillNode* c = p->pChild; c; c = c->pNext) v.emplace_back(c->dwSkillID, c->dwWeight);
        return v;
    };
    {
        SkillTree t;
        t.LoadCSVFile(90, 1001, 1002, 0, 0, 0);  // NORMAL_ATTACK 1
        ASSERT_EQ(children(t.GetRoot()), (std::vector<std::pair<uint32_t, uint32_t>>{{1001, 10000}}));
        SkillNode* chain = t.GetRoot()->pChild;
        // Together with the two lines below, this walks down a single line of three nodes, the
        // last of which has no child.
        EXPECT_EQ(children(chain).size(), 1u);
        EXPECT_EQ(children(chain->pChild).size(), 1u) << "a three-hit chain";
        EXPECT_EQ(chain->pChild->pChild->pChild, nullptr);
    }
    {
        SkillTree t;
        t.LoadCSVFile(91, 1001, 1002, 1003, 0, 0);  // NORMAL_ATTACK 0
        // The two skills are entered in two passes, which makes four equal parts of 2,500, or
        // 10,000 in all.
        EXPECT_EQ(children(t.GetRoot()),
                  (std::vector<std::pair<uint32_t, uint32_t>>{{1002, 2500}, {1003, 2500}, {1002, 2500}, {1003, 2500}}));
        // 1002 follows up with 1003 (1004 is no slot skill), which chains back
        // to 1002 until depth 4.
        SkillNode* n = t.GetRoot()->pChild;
        int nDepth = 0;
        // Walks down from the first 1002: to 1003, 1002, 1003 and 1002 again, which makes four
        // steps. Without a depth limit, two skills that name each other would never end.
        while (n->pChild) {
            EXPECT_EQ(children(n).size(), 1u);
            n = n->pChild;
            ++nDepth;
        }
        EXPECT_EQ(nDepth, 4);
        // The third sibling is the first node of the second pass.
        EXPECT_EQ(children(t.GetRoot()->pChild->pNext->pNext).size(), 0u) << "the second pass reads no follow-ups";
    }
    {
        SkillTree t;
        t.LoadCSVFile(88, 1001, 0, 0, 0, 0);  // empty slots, 0.6 x 10,000
        EXPECT_EQ(children(t.GetRoot()), (std::vector<std::pair<uint32_t, uint32_t>>{{1001, 6000}}));
        int nFirst = 0;
        for (int i = 0; i < 200; ++i) {
            // FindNextSkill() moves on from the current node, so every draw has to start from the
            // root again. With a weight of 6,000 out of 10,000, about four draws in ten match no
            // child and use the fallback.
            t.SetCurrent(t.GetRoot());
            t.FindNextSkill();
            nFirst += t.GetCurrent() == t.GetRoot()->pChild ? 1 : 0;
        }
        EXPECT_EQ(nFirst, 200) << "a draw above the weights picks the root's first child";
    }
    SkillTree empty;
    empty.FindNextSkill();
    EXPECT_EQ(empty.GetCurrentSkill(), 0u) << "an empty tree reads as no skill";

    AIHeap heap;
    CShape owner;
    heap.SetOwner(&owner);
    // Sized once and never changed afterwards, because the heap is given pointers to the elements.
    std::vector<CShape> many(100);
    for (size_t i = 0; i < many.size(); ++i) {
        // The x values run from 100 down to 1, so each shape pushed is nearer than those before
        // it. The last one has to rise all the way to the top.
        many[i].SetPosXY(static_cast<float>(100 - i), 0.0f);
        heap.Push(&many[i]);
    }
    EXPECT_EQ(heap.GetCapacity(), 128) << "capacity doubles";
    EXPECT_EQ(heap.Top(), &many.back());
}

// Follows the brain's target through lock, loss and attack. From the hero at x = 3, one monster is
// 1 unit away and the other 5, so a target of "chosen" can only come from the lock and not from
// distance.
TEST_F(MonsterFightTest, TheBrainKeepsALockedTargetByKindAndId)
{
    CScene* s = scene(2001);
    CPlayer* hero = m_pManager->GetMainPlayer();
    hero->SetPosXY(3.0f, -1.5f);
    CMonster* near = monster(2, 101, 4.0f, -1.5f);
    CMonster* chosen = monster(3, 101, 8.0f, -1.5f);
    // Shown by hand, since no AI frame has run that would make them visible before the first
    // search.
    near->SetVisible(true);
    chosen->SetVisible(true);
    hero->StartAAI(88);
    CAAI& ai = hero->GetAAI();
    ai.LockNearAnemy();
    EXPECT_EQ(ai.GetTarget(), near);

    ai.SetLockAnemy(chosen);
    ai.UpdateAnemy();
    ai.Lock();
    ai.LockNearAnemy();
    ai.Reset();
    EXPECT_EQ(ai.GetTarget(), chosen) << "a locked target survives both";
    // The target freed and parked: never reached through a kept pointer.
    chosen->Delete();
    s->AI(nullptr, nullptr);
    EXPECT_EQ(ai.GetTarget(), nullptr);
    ai.Attach();
    EXPECT_EQ(ai.GetStateIndex(), CAAI::STAND);

    // Hit while wandering: always a reaction (counter or evade), evade flag or not.
    ai.UnLock();
    // With evade and the counter rate both at 0, a reaction can only come from being hit while
    // wandering.
    ai.m_nEvade = 0;
    ai.m_fDeAttackRate = 0.0f;
    ai.SwitchTo(CAAI::RUN_ARROUND);
    ai.SetDeAttack(near);
    ai.Logic();
    EXPECT_TRUE(ai.GetStateIndex() == CAAI::RUN_CIRCLE || ai.GetStateIndex() == CAAI::RUN_ARRAY);
    EXPECT_EQ(ai.GetTarget(), near) << "the attacker became the target";

    // GetOffsetX is 0 within 4 units of the view's right edge.
    hero->SetPosXY(GetCurrentViewMaxX() - 3.5f, -1.5f);
    EXPECT_EQ(ai.GetOffsetX(hero), 0.0f);
    hero->SetPosXY(GetCurrentViewMaxX() - 10.0f, -1.5f);
    EXPECT_GE(ai.GetOffsetX(hero), 1.0f);
    hero->StopAAI();
}

// ---- Stages, waves and drops ----

TEST_F(MonsterFightTest, WavesRefillUpToTheStageMaximum)
{
    // Stage 0 has five counted monsters and one ignored. Three are placed at once and two wait,
    // which gives 3 alive but 5 remaining.
    CScene* s = fightScene(3101);
    EXPECT_EQ(liveMonsters().size(), 3u) << "stage maximum 3";
    EXPECT_EQ(s->GetRemainMonsters(), 5) << "the ignored monster does not count";
    for (int nKill = 0; nKill < 5; ++nKill) {
        // Read again each round, because a kill can bring in a waiting monster: the five kills are
        // the three placed at first and the two that follow.
        const std::vector<uint32_t> live = liveMonsters();
        ASSERT_FALSE(live.empty());
        s->GetMonsterByID(live.front())->KillSelf();
    }
    EXPECT_EQ(s->GetCurRefreshNum(), 1) << "all five came and died: stage 1";
    EXPECT_NE(s->GetMonsterByID(7), nullptr);
    // The right limit has moved to the endx of stage 1.
    EXPECT_FLOAT_EQ(s->GetMaxPosX(), 40.0f);
    CMonster* last = s->GetMonsterByID(7);
    last->KillSelf();
    EXPECT_TRUE(s->IsWon());
    EXPECT_TRUE(s->IsResultPending()) << "fail type 1 ends";

    // The ignored monster created by hand neither counts nor refills.
    CScene* again = fightScene(3101);
    CMonster* ignored = monster(6, 101);
    // The scene entry's ignoreonstage attribute is not applied to a monster built by hand, so the
    // flag is set here. It has to be in place before the kill.
    ignored->m_nIgnoreOnStage = 1;
    const int nRemain = again->GetRemainMonsters();
    ignored->KillSelf();
    EXPECT_EQ(again->GetRemainMonsters(), nRemain);
    EXPECT_EQ(again->GetKilledCount(), 0);
}

TEST_F(MonsterFightTest, FailTypesFourAndSixAndTheStageBounds)
{
    CScene* key = fightScene(3104);
    // Object 10 is left alive on purpose; only 11 carries iskeymonster in this stage.
    key->GetMonsterByID(11)->KillSelf();
    EXPECT_EQ(key->GetCurRefreshNum(), 1) << "the key monster advances with monsters left";
    key->GetMonsterByID(13)->KillSelf();
    key->GetMonsterByID(12)->KillSelf();
    EXPECT_EQ(key->GetCurRefreshNum(), 1) << "not past the last stage under fail type 4";
    EXPECT_TRUE(key->IsResultPending());

    CScene* six = fightScene(3106);
    six->GetMonsterByID(20)->KillSelf();
    EXPECT_TRUE(six->IsWon());
    EXPECT_FALSE(six->IsResultPending()) << "fail type 6 only sets won";

    SceneConfig* cfg = SceneConfigMgr::GetInstance()->getSceneConfig(3104, ESCENELEVEL_EASY);
    ASSERT_NE(cfg, nullptr);
    // Stages are counted from 0. Index 1 is the one from 20 to 40, and index 2 lies behind the
    // last of the two.
    EXPECT_FLOAT_EQ(cfg->GetStageMaxX(ESCENELEVEL_EASY, 1), 40.0f);
    EXPECT_FLOAT_EQ(cfg->GetStageMaxX(ESCENELEVEL_EASY, 2), 60.0f) << "past the last stage: the scene's Maxx";
}

TEST_F(MonsterFightTest, DropsSlowKillsAndMonsterEffect)
{
    CScene* s = fightScene(3101);
    CMonster* m = s->GetMonsterByID(1);
    // Placed near the lower edge of the ground: a scatter of 1 unit around y = -3.5 would reach
    // -4.5, but the drops may not go below -3.9.
    m->SetPosXY(5.0f, -3.5f);
    tagSingleSceneData drop;
    drop.strName = "sword_01";
    drop.dwCount = 2;
    // The list is kept under the monster's object id, here 1. Each entry becomes one item on the
    // ground whatever its dwCount, so six entries of 2 give 6 goods and not 12.
    for (int i = 0; i < 6; ++i) s->GetSingleSceneData()[1].push_back(drop);
    m->KillSelf();
    int nGoods = 0;
    for (const auto& e : s->GetChildMap()) {
        if (e.second->GetType() != TYPE_GOODS) continue;
        ++nGoods;
        EXPECT_LE(std::fabs(e.second->GetPosX() - 5.0f), 1.0f);
        EXPECT_GE(e.second->GetPosY(), -3.9f);
        EXPECT_LE(e.second->GetPosY(), -2.5f);
    }
    EXPECT_EQ(nGoods, 6);

    // MonsterEffect reaches exactly 5 units.
    CMonster* a = s->GetMonsterByID(2);
    CMonster* b = s->GetMonsterByID(3);
    a->SetPosXY(15.0f, -1.5f);
    b->SetPosXY(15.01f, -1.5f);
    // No AI frame has run, so both are put into the standing state by hand. They then differ only
    // in distance from x = 10: 5.00 and 5.01.
    a->SetAIState(2);
    b->SetAIState(2);
    s->MonsterEffect(10.0f);
    EXPECT_NE(a->GetCurMoveOffsetVelX(), 0.0f) << "pushed away";
    EXPECT_EQ(b->GetCurMoveOffsetVelX(), 0.0f);

    // A slow kill hides the map and holds the result until both effects end.
    CScene* one = fightScene(3106);
    // The only monster of scene 3106, so its death is also the end of the fight.
    CMonster* last = one->GetMonsterByID(20);
    last->SetSlowEffect(true);
    // Set by hand so that the end of the test can see the scene switch it off.
    m_pManager->m_bPauseSound = true;
    // Takes all of its HP through the normal damage path, with the hero as attacker, instead of
    // KillSelf().
    last->LostHP(last->GetHP(), false, 0, m_pManager->GetMainPlayer(), BLOOD_OTHER);
    EXPECT_TRUE(one->m_bSlowMotion);
    EXPECT_TRUE(one->m_bBlack);
    const int32_t nKillTime = one->GetMusicRecoverTime();
    EXPECT_NE(-1, nKillTime);
    one->alterEndInfo();
    one->UpdateResultAndReport();
    EXPECT_FALSE(one->IsResultDealt()) << "waits while the slow motion runs";
    // Ends only the slow motion. The black screen runs on, which shows that the result waits for
    // both.
    one->SetSlow(false);
    m_pManager->m_eGameState = E_FIGHTLOOP;
    // 1,500 ms is still within the 2,000 ms of black; the 600 ms added below make 2,100 and end
    // it.
    Tick(1500);
    EXPECT_TRUE(one->m_bBlack) << "the black screen runs 2,000 ms";
    EXPECT_FALSE(one->IsResultDealt());
    Tick(600);
    EXPECT_FALSE(one->m_bBlack);
    one->SetSlow(false);
    one->UpdateResultAndReport();
    EXPECT_TRUE(one->IsResultDealt());
    // The paused sound comes back once more than 2,000 ms of game clock passed since the kill.
    while (vx::time::GetCurTime() - static_cast<uint32_t>(nKillTime) <= 2000) {
        // Up to and including 2,000 ms, the update walk has to leave both the pause and the
        // remembered kill time alone. The loop may run no round at all if the ticks above have
        // already used up that time.
        one->AI(m_pManager->GetMainCamera(), nullptr);
        EXPECT_TRUE(m_pManager->m_bPauseSound);
        EXPECT_EQ(nKillTime, one->GetMusicRecoverTime());
        Tick(250);
    }
    // The first walk past the limit lifts the pause and sets the kill time to -1, the value for
    // nothing pending.
    one->AI(m_pManager->GetMainCamera(), nullptr);
    EXPECT_FALSE(m_pManager->m_bPauseSound);
    EXPECT_EQ(-1, one->GetMusicRecoverTime());
}

// ---- Objectives and results ----

TEST_F(MonsterFightTest, SecondaryObjectives)
{
    mainPlayer();
    // Lives on the stack and is never entered. The objectives need only the config id, the kinds
    // and the main player made above.
    ObjectiveScene s;
    s.SetConfigID(3101);  // kind 1 at 60 s, kind 2 at half the HP
    s.SetSceneSecondType(1, 1);
    s.SetSceneSecondType(2, 2);
    s.SceneSecondDataBegin(1);
    s.SceneSecondDataBegin(2);
    s.SetTotalTime(60000.0f);
    // The time limit includes its end: 60,000 ms still passes and 60,001 does not. This kind reads
    // the total time when asked, without a SceneSecondCheck() call.
    EXPECT_EQ(s.SceneSecondIsFinish(1), 1);
    s.SetTotalTime(60001.0f);
    EXPECT_EQ(s.SceneSecondIsFinish(1), 0);
    m_pManager->GetMainPlayer()->SetHP(500);
    // The arguments begin with the kind and the objective's number. The HP objective is judged
    // again by this call, so it has to follow each change of HP.
    s.SceneSecondCheck(2, 2, 0);
    EXPECT_EQ(s.SceneSecondIsFinish(2), 1) << "limit 500 of 1,001";
    m_pManager->GetMainPlayer()->SetHP(499);
    s.SceneSecondCheck(2, 2, 0);
    EXPECT_EQ(s.SceneSecondIsFinish(2), 0);

    ObjectiveScene shared;
    shared.SetConfigID(3102);  // both kind 3, limit 3
    shared.SetSceneSecondType(1, 3);
    shared.SetSceneSecondType(2, 3);
    shared.SceneSecondDataBegin(1);
    shared.SceneSecondDataBegin(2);
    // Both objectives are of kind 3 and feed one counter: these two calls raise it to 2, below the
    // limit of 3. The third event then fails objective 1, for which it was reported, while
    // objective 2 keeps its earlier result.
    shared.SceneSecondCheck(3, 1, 0);
    shared.SceneSecondCheck(3, 2, 0);
    EXPECT_EQ(shared.SceneSecondIsFinish(1) + shared.SceneSecondIsFinish(2), 2);
    shared.SceneSecondCheck(3, 1, 0);
    EXPECT_EQ(shared.SceneSecondIsFinish(1), 0) << "the third event on one shared counter";
    EXPECT_EQ(shared.SceneSecondIsFinish(2), 1);

    ObjectiveScene general;
    general.SetConfigID(3103);  // kind 9 "1@5", kind 4 with an empty list
    general.SetSceneSecondType(1, 9);
    general.SetSceneSecondType(2, 4);
    general.SceneSecondDataBegin(1);
    general.SceneSecondDataBegin(2);
    // Returns how many objectives were met and also clears them, which is why objective 1 has to
    // be set up again below.
    EXPECT_EQ(general.CaculateSceneSecond(), 2);
    general.SetSceneSecondType(1, 9);
    general.SceneSecondDataBegin(1);
    general.SceneSecondCheck(9, 1, 1);  // a general joined
    EXPECT_EQ(general.SceneSecondIsFinish(1), 0);
    EXPECT_EQ(general.CaculateSceneSecond(), 0) << "kind 9 broken, objective 2 cleared before";
    EXPECT_EQ(general.SceneSecondGetType(1), -1) << "evaluated and cleared";

    // The report with no reward items is 26 bytes.
    m_pInterface->GetScorePage()->m_vReward.clear();
    general.SendSceneCaculateMsg(0, 3);
    auto reports = QueuedOf(247, 94);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].size(), 26u);
    EXPECT_EQ(LE32(reports[0], 14), 3u);
    // Items carry their amount, not the settlement's flag; names are cut to
    // 127 bytes and terminated.
    m_pInterface->GetScorePage()->m_vReward.push_back({1, std::string(200, 'x'), 4});
    general.SendSceneCaculateMsg(0, 0);
    reports = QueuedOf(247, 94);
    ASSERT_EQ(reports.size(), 2u);
    // An item takes 136 bytes: two 4-byte numbers at offsets 26 and 30, then a 128-byte name field
    // from 34. The 200 characters are cut to 127 so that the terminator still fits.
    ASSERT_EQ(reports[1].size(), 26u + 136u);
    EXPECT_EQ(LE32(reports[1], 26), 0u);
    EXPECT_EQ(LE32(reports[1], 30), 4u);
    EXPECT_EQ(reports[1].substr(34).find('\0'), 127u);
    m_pInterface->GetScorePage()->m_vReward.clear();
}

TEST_F(MonsterFightTest, ResultsReachTheCommonPageScript)
{
    CScene* s = fightScene(3101);
    // Five rounds clear stage 0, waiting monsters included. Stage 1 is then open, so the sixth
    // round finds object 7.
    for (int n = 0; n < 6; ++n) {
        const auto live = liveMonsters();
        if (live.empty()) break;
        s->GetMonsterByID(live.front())->KillSelf();
    }
    s->GetMonsterByID(7)->KillSelf();
    s->UpdateResultAndReport();
    CToLuaScript* page = m_pManager->GetGlobalScript(2);
    ASSERT_NE(page, nullptr);
    lua_State* L = page->GetLuaState();
    lua_getglobal(L, "battleresults");
    ASSERT_TRUE(lua_istable(L, -1));
    // The length of the array is also the index of its newest entry, so this reads the last result
    // reported.
    lua_rawgeti(L, -1, static_cast<int>(lua_objlen(L, -1)));
    EXPECT_STREQ(lua_tostring(L, -1), "win:3101");
    // Removes the string and the table together.
    lua_pop(L, 2);
    EXPECT_EQ(s->dealWithResult(3), 1) << "fail type 3 without a win reports failure";
}

// ---- Peer syncs ----

TEST_F(MonsterFightTest, PeerSyncsFollowTheSceneType)
{
    // Only type 1 shares the scene with other players. A monster's death is sent in all three
    // types, whereas moves, skill use and summoned monsters are sent to peers in type 1 alone.
    for (int nType : {0, 1, 9}) {
        CScene* s = scene(2001);
        s->SceneType = nType;
        vx::net::g_curSendSize = 0;
        CPlayer* hero = m_pManager->GetMainPlayer();
        CMonster* m = monster(2, 101);
        s->OnShapeDied(m, hero);
        EXPECT_EQ(QueuedOf(28).size(), 1u) << "type " << nType;
        // Emptied before each action, so that the next count belongs to that action only.
        vx::net::g_curSendSize = 0;
        s->OnPlayerMove(hero);
        EXPECT_EQ(QueuedOf(20).empty(), nType == 0 || nType == 9) << "type " << nType;
        vx::net::g_curSendSize = 0;
        s->OnShapeUseSkill(hero);
        EXPECT_EQ(QueuedOf(35).empty(), nType == 0 || nType == 9) << "type " << nType;
        EXPECT_EQ(s->CreateCallMonster(101, m, 4.0f, -1.5f), 1) << "type " << nType;
        EXPECT_EQ(QueuedOf(247, 99).size(), nType == 1 ? 1u : 0u);
    }

    CScene* s = scene(2001);
    vx::net::g_curSendSize = 0;
    const uint32_t ids[2] = {9001, 9002};
    s->UpdateListShow(ids, 2);
    // The same two ids again must add no request; otherwise there would be four.
    s->UpdateListShow(ids, 2);
    EXPECT_EQ(QueuedOf(247, 254).size(), 2u) << "one request per new player";

    CFailPage* fail = m_pInterface->GetFailPage();
    fail->ShowWindow(false);
    s->regPlayerDieFunction("OnHeroDied");
    s->OnShapeDied(m_pManager->GetMainPlayer(), nullptr);
    EXPECT_FALSE(fail->IsVisible()) << "the script handles the death";
    // Null takes the registration back, so the same death now opens the page.
    s->regPlayerDieFunction(nullptr);
    s->OnShapeDied(m_pManager->GetMainPlayer(), nullptr);
    EXPECT_TRUE(fail->IsVisible());
    fail->ShowWindow(false);
}

TEST_F(MonsterFightTest, AMercenarysDeathLeavesTheFailPageAndAutoFightAlone)
{
    CScene* s = scene(2001);
    CPlayer* hero = m_pManager->GetMainPlayer();
    CMercenaryNameBarPage* bar = m_pInterface->GetMercenaryNameBarPage();
    ASSERT_NE(bar, nullptr);
    bar->SetMercenaryId(8800, 2, false, false, false, 0, 0);
    struct Case {
        uint32_t id;
        int mine;
    };
    // Only the id given to the bar is a match. Id 0, an unknown id and the hero's own id are all
    // refused.
    for (const Case& c : {Case{8800, 1}, Case{0, 0}, Case{8801, 0}, Case{hero->GetID(), 0}}) {
        EXPECT_EQ(c.mine, bar->GetIsMyMercenary(c.id)) << c.id;
    }

    // A mercenary is a CPlayer just like the hero, so the type alone cannot tell the two deaths
    // apart.
    CPlayer* mercenary = new CPlayer();
    mercenary->SetID(8800);
    s->AddObject(mercenary);
    CMonster* killer = monster(4, 101);
    CFailPage* fail = m_pInterface->GetFailPage();
    CMainScenePage* hud = m_pInterface->GetMainScenePage();
    struct Death {
        CShape* dead;
        bool failPage;
    };
    for (const Death& d : {Death{mercenary, false}, Death{hero, true}}) {
        fail->ShowWindow(false);
        // Switched on again before each death, so that the check shows what this one death did to
        // it.
        hud->m_bAutoFight = true;
        s->OnShapeDied(d.dead, killer);
        EXPECT_EQ(d.failPage, fail->IsVisible()) << d.dead->GetID();
        EXPECT_EQ(!d.failPage, hud->m_bAutoFight) << "auto-fight switched off only for the main player";
    }
    fail->ShowWindow(false);
    hud->m_bAutoFight = false;
    // Takes the mercenary off the bar, so that its id does not remain for a later test.
    bar->Reset();
    EXPECT_EQ(0, bar->GetIsMyMercenary(8800));
}

TEST_F(MonsterFightTest, TheMainPlayersSkillEndReachesThePeersOfSharedScenes)
{
    // The relayed commands (1,35) whose inner command is (1, byParam).
    auto relayed = [](uint8_t byParam) {
        std::vector<std::string> out;
        for (const std::string& c : QueuedOf(35)) {
            // The relay puts 10 bytes in front of the inner command, whose second byte is
            // therefore at index 11. The size is tested before that byte is read, and the returned
            // string starts at the inner command.
            if (c.size() > 11 && static_cast<uint8_t>(c[11]) == byParam) out.push_back(c.substr(10));
        }
        return out;
    };
    for (int nType : {0, 1, 9}) {
        SCOPED_TRACE(nType);
        CScene* s = scene(2001);
        s->SceneType = nType;
        CPlayer* hero = m_pManager->GetMainPlayer();
        // The skill reports go through the player's parent scene, so the hero has to belong to the
        // one just entered.
        ASSERT_EQ(hero->GetParent(), s);
        vx::net::g_curSendSize = 0;
        ASSERT_TRUE(hero->UseSkill(1001));
        // The skill runs out on the clock, inside the player's own update.
        for (int i = 0; i < 200 && hero->IsSkillRunning(); ++i) {
            // Steps of 33 ms, at most 200 of them, give the skill 6.6 seconds to end by itself.
            // StopSkill() is not used, because the natural end is what has to be reported.
            vx::time::SetCurTime(vx::time::GetCurTime() + 33);
            hero->AI(nullptr, nullptr);
        }
        ASSERT_FALSE(hero->IsSkillRunning());
        const auto starts = relayed(37);
        const auto stops = relayed(38);
        const bool bShared = nType == 1;
        ASSERT_EQ(bShared ? 1u : 0u, starts.size());
        ASSERT_EQ(bShared ? 1u : 0u, stops.size());
        if (bShared) {
            // The last of the 4-byte fields starts at 14, which gives the length of 18. The
            // offsets count from the inner command, not from the relay around it.
            EXPECT_EQ(18u, stops[0].size());
            EXPECT_EQ(1u, LE32(stops[0], 6)) << "kind";
            EXPECT_EQ(hero->GetID(), LE32(stops[0], 10));
            EXPECT_EQ(1001u, LE32(stops[0], 14)) << "the skill that ended";
        }
        // A monster's skill end is not the client's to report.
        CMonster* m = monster(3, 101);
        vx::net::g_curSendSize = 0;
        // StopSkill() is called only if the skill really started.
        if (m->UseSkill(m->GetNormalSkillID(), 0)) m->StopSkill();
        EXPECT_TRUE(relayed(38).empty());
    }
}

}  // namespace
