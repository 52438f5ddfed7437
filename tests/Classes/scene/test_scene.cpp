// Scenes: set-up from the configuration, opening, the frame, the commands they
// send (read by a loopback peer), and the queries and object operations.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <jansson.h>

extern "C" {
#include <lua.h>
}

#include "GameTestSupport.h"
#include "LoopbackPeer.h"
#include "LuaInterface/ToLuaScript.h"
#include "data/RoadMapManager.h"
#include "data/TowerConfig.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/generals/WuJiangPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/MainScenePage.h"
#include "net/ClientConnect.h"
#include "scene/CGeneral.h"
#include "scene/CGoods.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "scene/maincamera.h"

namespace {

// Values are given as ints so that bytes above 127 can be written plainly. The cast keeps the low
// eight bits, so 128 becomes the byte 0x80.
std::string Bytes(const std::vector<int>& v)
{
    std::string s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}

std::string U32(uint32_t v)
{
    // Copies the value in the byte order of the host. On a little-endian machine 1000 becomes E8
    // 03 00 00.
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

std::string F32(float v)
{
    // Because the raw bits are copied, a float in an expected command must match exactly, with no
    // tolerance.
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// A 32-byte zero-padded name field.
std::string Name32(const std::string& name)
{
    // Cutting at 31 leaves room for at least one zero byte at the end. "Aster" gives five letters
    // and 27 zeros, and a longer name keeps its first 31 bytes.
    std::string s = name.substr(0, 31);
    s.resize(32, '\0');
    return s;
}

// Each test builds its own scene with Enter and, if it looks at traffic, calls Connect first.
// Commands are queued by the scene, sent by Pump and read one at a time with NextCommand, so a
// test has to read them in the order they were queued.
class SceneTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        PathAStar::Init();
        PathAStar::Clear();
        // Frames of this state leave the current scene alone.
        m_pManager->m_eGameState = E_SELECTROLE;
    }
    void TearDown() override
    {
        // Connect switches this process-wide flag off, and a peer exists only after Connect.
        // Without the reset, later tests would run with plain frames.
        if (m_peer) {
            vx::net::bIsEncypt = true;
        }
        m_pManager->SetGlobalScript(0, nullptr);
        SceneConfigMgr::GetInstance()->Destroy();
        CRoadMapManager::GetInstance()->Destroy();
        PathAStar::Clear();
        GameTest::TearDown();
        CleanObjGarbage(true);
        CleanScriptObjGarbage();
        // The peer goes last, so its end of the connection outlives the base tear-down and the
        // garbage passes.
        delete m_peer;
    }

    // The main player, named and placed, in a new current scene of the id.
    CScene* Enter(int nSceneID, ESCENELEVEL eLevel = ESCENELEVEL_EASY)
    {
        CScene* scene = CScene::CreateScene(nSceneID);
        scene->SetSceneLevel(eLevel);
        // The scene is made current and the player made the main player before the player is added
        // to it. Calling Enter again gives a new scene and a new player, so values set on the
        // earlier player do not carry over.
        m_pManager->SetCurrentScene(scene);
        CPlayer* player = new CPlayer();
        player->SetID(4242);
        player->SetName("Aster");
        player->SetPosXY(3.5f, -2.0f);
        // The vital values are put in here and read back after StartScene, where 900 is expected
        // as both maximum and current HP and 40 as MP.
        player->GetPlayerFinalProperty().hp = 900;
        player->SetMaxMP(40);
        m_pManager->SetMainPlayer(player);
        scene->AddObject(player);
        return scene;
    }

    // Connects the game connection to a loopback peer with plain frames.
    void Connect()
    {
        // The peer is stored before the assertions, so TearDown restores the encryption flag even
        // when connecting fails. A failed assertion here leaves only this helper, not the calling
        // test.
        m_peer = new LoopbackPeer();
        vx::net::ClientConnect* connection = m_pManager->GetClientConnect();
        connection->SetServerAddr("127.0.0.1", m_peer->port(), false);
        ASSERT_TRUE(connection->ConnectServerBlock());
        ASSERT_TRUE(m_peer->accept());
        // Switched off before the tests send scene commands, so that the peer reads bytes which
        // can be compared directly.
        vx::net::bIsEncypt = false;
    }

    // The next command the peer receives, without its length word.
    std::string NextCommand(int timeoutMs = 2000)
    {
        // Each frame starts with a four-byte length that does not count itself. If those bytes do
        // not arrive in time the result is an empty string, which the tests use to show that
        // nothing more was sent.
        const std::string head = m_peer->recv(4, timeoutMs);
        if (head.size() != 4) return std::string();
        uint32_t n = 0;
        std::memcpy(&n, head.data(), 4);
        return m_peer->recv(n, 2000);
    }

    // Sends the queue: one frame of the game layer.
    void Pump() { Tick(1); }

    // A command compared byte for byte, the sequence number (bytes 2-5) apart.
    static void ExpectCommand(const std::string& got, const std::string& want)
    {
        // The sizes are checked first because substr(6) throws on a string shorter than six bytes.
        // Bytes 0 and 1 hold the command pair, and the payload starts at byte 6.
        ASSERT_EQ(want.size(), got.size());
        EXPECT_EQ(want.substr(0, 2), got.substr(0, 2));
        EXPECT_EQ(want.substr(6), got.substr(6));
        EXPECT_NE(U32(0), got.substr(2, 4)) << "the connection stamps a sequence number";
    }

    static std::string LuaString(CGameObject* p, const char* pszFunction)
    {
        // Calls a global function without arguments and returns its single result as text. If the
        // call fails, lua_pcall leaves its error value in the same place, so the message shows up
        // in the failed comparison. One pop balances the stack either way. The object must already
        // have a script.
        lua_State* L = p->GetLuaScript()->GetLuaState();
        lua_getglobal(L, pszFunction);
        lua_pcall(L, 0, 1, 0);
        const char* psz = lua_tostring(L, -1);
        std::string s = psz ? psz : "";
        lua_pop(L, 1);
        return s;
    }

    // Null until Connect runs, which TearDown uses to tell whether the connection settings were
    // touched.
    LoopbackPeer* m_peer = nullptr;
};

// Follows a shared scene through StartScene, OnLoadingFinished and an arrival, sending the queue
// after each step. The peer's reads depend on that order, since an unread command would be taken
// for the next one.
TEST_F(SceneTest, TheSharedTownStartsOpensAndTellsTheServer)
{
    ASSERT_EQ(1, ReadSceneConfig());
    CToLuaScript* global = new CToLuaScript(true);
    // The global script counts its calls, so the check below proves that StartScene runs the
    // preload function exactly once.
    global->ExecuteString("preloads = 0 function PreLoadModelBeforeEnterScene() preloads = preloads + 1 end");
    m_pManager->SetGlobalScript(0, global);
    Connect();

    CScene* town = Enter(1000);
    town->StartScene();
    EXPECT_EQ(1, town->GetSceneType());
    EXPECT_EQ(0, town->isfightmap);
    // No stages: the bounds come from the configuration, the road (x 0 to 40)
    // and 4 units of view beyond either end.
    EXPECT_FLOAT_EQ(-4.0f, town->GetMinPosX());
    // The road ends at 40 and 4 units of view are added, giving 44. The left bound is 0 - 4 = -4
    // in the same way.
    EXPECT_FLOAT_EQ(44.0f, town->GetMaxPosX());
    EXPECT_FLOAT_EQ(-2.75f, town->GetMinPosY());
    EXPECT_FLOAT_EQ(-1.2f, town->GetMaxPosY());
    EXPECT_FLOAT_EQ(44.0f, town->GetStageRightBound());
    EXPECT_EQ((std::vector<uint32_t>{3, 3, 3, 4, 4}), town->GetPreLoadModelIDs())
        << "layer models (three far panels), then instances";
    EXPECT_TRUE(PathAStar::IsBlock(12.1f, 0.0f)) << "the map's grid is loaded";
    ASSERT_NE(nullptr, town->GetLuaScript());
    EXPECT_EQ("PreCreateMonster Start", LuaString(town, "CallLog"));
    lua_getglobal(global->GetLuaState(), "preloads");
    EXPECT_EQ(1, lua_tointeger(global->GetLuaState(), -1));
    lua_pop(global->GetLuaState(), 1);
    CPlayer* player = m_pManager->GetMainPlayer();
    EXPECT_EQ(900u, player->GetMaxHP());
    EXPECT_EQ(900u, player->GetHP());
    EXPECT_EQ(40u, player->GetMP());

    Pump();
    // The four zeros hold the place of the sequence number, which ExpectCommand leaves out. The
    // payload is the scene id, a 1, the player's id and the position set in Enter.
    ExpectCommand(NextCommand(), Bytes({1, 128, 0, 0, 0, 0}) + U32(1000) + U32(1) + U32(4242) + F32(3.5f) +
                                     F32(-2.0f));
    // Then the vital values the scene opened with (1/247 sub-id 95).
    const std::string vital = NextCommand();
    // Bytes 6 to 9 hold the sub-id, and HP and MP follow at bytes 14 to 21, after another
    // four-byte word.
    ASSERT_EQ(46u, vital.size());
    EXPECT_EQ(U32(95), vital.substr(6, 4));
    EXPECT_EQ(U32(900) + U32(40), vital.substr(14, 8));

    // Set to a nonzero value first, so that the zero read after opening shows a change.
    m_pManager->m_nTalkState = 1;
    town->OnLoadingFinished();
    EXPECT_TRUE(town->GetIsSceneLoadFinish());
    EXPECT_EQ(0, m_pManager->getTalkState()) << "opening the scene ends a talk";
    EXPECT_EQ("PreCreateMonster Start OnLoadFinish s_savecurvarforever(lastregion,1000)", LuaString(town, "CallLog"));
    Pump();
    // This command is 50 bytes long: 6 of header, three words of 4 and a name of 32. The relayed
    // copy below is checked against it.
    const std::string loaded = Bytes({1, 23, 0, 0, 0, 0}) + U32(1000) + U32(15) + U32(4242) + Name32("Aster");
    ExpectCommand(NextCommand(), loaded);
    const std::string relayed = NextCommand();
    // The relay wraps a whole command: 6 bytes of header, 4 for the inner length and the 50 bytes
    // of the command make 60. The length word at byte 6 is therefore 50.
    ASSERT_EQ(60u, relayed.size());
    EXPECT_EQ(Bytes({1, 35}), relayed.substr(0, 2));
    EXPECT_EQ(U32(50), relayed.substr(6, 4));
    EXPECT_EQ(loaded.substr(0, 2), relayed.substr(10, 2));
    // The inner command starts at byte 10, so its payload starts at 16. Bytes 12 to 15 are its own
    // sequence number and are not compared.
    EXPECT_EQ(loaded.substr(6), relayed.substr(16));
    const std::string keys = NextCommand();
    // The same wrapping with an inner command of 38 bytes, a header of 6 and eight words of 4: 6 +
    // 4 + 38 = 48.
    ASSERT_EQ(48u, keys.size());
    EXPECT_EQ(Bytes({1, 35}), keys.substr(0, 2));
    EXPECT_EQ(U32(38), keys.substr(6, 4));
    EXPECT_EQ(Bytes({1, 36}), keys.substr(10, 2));
    EXPECT_EQ(U32(4242) + U32(900) + U32(40) + F32(3.5f) + F32(-2.0f) + F32(1.5707964f) + F32(4.8f) + U32(0),
              keys.substr(16))
        << "an actor faces right and walks at 4.8 after construction";
    // The short wait limits the cost of proving that nothing arrives.
    EXPECT_EQ("", NextCommand(100)) << "a shared scene sends no (1,247)";

    // An actor joining the shared town.
    CPlayer other;
    other.SetID(77);
    other.SetName("A name much longer than thirty-one bytes in all");
    other.SetMaxHP(50);
    // Starts well below the maximum, so that reading 50 afterwards shows that entering the scene
    // fills the HP.
    other.SetHP(1);
    town->OnShapeEnter(&other);
    // A null shape must be accepted and queue nothing.
    town->OnShapeEnter(nullptr);
    EXPECT_EQ(50u, other.GetHP());
    Pump();
    ExpectCommand(NextCommand(), Bytes({1, 29, 0, 0, 0, 0}) + U32(1000) + U32(77) +
                                     Name32("A name much longer than thirty-one bytes in all"));
}

// Sends the queue only once, after both StartScene and OnLoadingFinished, so the commands of both
// steps arrive together in the order they were queued. Unlike the shared town, there is no (1,128)
// in front and no relayed (1,36) with the position.
TEST_F(SceneTest, TheSinglePlayerDungeonTakesStagesAndSendsOnlyItsOwnCommands)
{
    ASSERT_EQ(1, ReadSceneConfig());
    Connect();
    CScene* dungeon = Enter(2001);
    dungeon->StartScene();
    EXPECT_EQ(0, dungeon->GetSceneType());
    EXPECT_FLOAT_EQ(0.0f, dungeon->GetMinPosX()) << "with stages the bounds keep their defaults";
    // Two different limits apply here. The scene's right bound stays at 15 while the stage's right
    // bound comes from the configured stages.
    EXPECT_FLOAT_EQ(15.0f, dungeon->GetMaxPosX());
    EXPECT_FLOAT_EQ(35.0f, dungeon->GetStageRightBound());
    ASSERT_EQ(9u, dungeon->GetPreLoadMonsters().size());
    EXPECT_EQ(101u, dungeon->GetPreLoadMonsters()[0].dwMonsterID);
    ASSERT_NE(nullptr, dungeon->GetLuaScript()) << "scene_lua/dungeon2001.lua";
    EXPECT_EQ("Start", LuaString(dungeon, "CallLog"));
    dungeon->OnLoadingFinished();
    Pump();
    EXPECT_EQ(U32(95), NextCommand().substr(6, 4)) << "set-up sends the vital values";
    EXPECT_EQ(23, NextCommand()[1]);
    EXPECT_EQ(35, NextCommand()[1]) << "the relayed copy of (1,23)";
    // With a signed char the cast turns 247 into -9, and Bytes converts that back to the same
    // byte, so the command pair is (1,247) either way.
    ExpectCommand(NextCommand(), Bytes({1, static_cast<char>(247), 0, 0, 0, 0}) + U32(92) + U32(0));
    EXPECT_EQ("", NextCommand(100));
}

// Uses a small configuration of its own: fifteen entries of monster 7 in one stage and one of
// monster 8 in a second. All sixteen must be listed, and only the preload flag is limited.
TEST_F(SceneTest, OnlyTheFirstTenEntriesOfAMonsterArePreloaded)
{
    std::string xml = "<r><Scene id='50'><Easy><Stages><stage endx='7'>";
    for (int i = 0; i < 15; ++i) xml += "<monster objectid='" + std::to_string(i) + "' mindex='7'/>";
    xml += "</stage><stage endx='3'><monster mindex='8'/></stage></Stages></Easy></Scene></r>";
    ASSERT_EQ(1, SceneConfigMgr::GetInstance()->loadtext(xml.c_str()));
    CScene* scene = CScene::CreateScene(50);
    m_pManager->SetCurrentScene(scene);
    scene->StartScene();
    const std::vector<tagMCreate>& list = scene->GetPreLoadMonsters();
    ASSERT_EQ(16u, list.size());
    int preloaded = 0;
    // Looks at the fifteen entries of monster 7 alone. Entry 15 is monster 8 and has a count of
    // its own.
    for (int i = 0; i < 15; ++i) preloaded += list[static_cast<size_t>(i)].bPreLoad ? 1 : 0;
    EXPECT_EQ(10, preloaded);
    EXPECT_TRUE(list[9].bPreLoad);
    EXPECT_FALSE(list[10].bPreLoad);
    EXPECT_TRUE(list[15].bPreLoad) << "counted per monster id";
    // The stages end at 7 and 3. The smaller value comes second, so taking the last stage instead
    // of the largest would give 3.
    EXPECT_FLOAT_EQ(7.0f, scene->GetStageRightBound()) << "the largest endx";
}

// No configuration is read, so StartScene finds no entry for the id and has to leave the defaults
// alone: type 0, a fight map, a right bound of 15 and nothing to preload.
TEST_F(SceneTest, WithoutConfigurationTheSceneStaysEmpty)
{
    CScene* scene = Enter(777);
    scene->StartScene();
    EXPECT_EQ(0, scene->GetSceneType());
    EXPECT_EQ(1, scene->isfightmap);
    EXPECT_FLOAT_EQ(15.0f, scene->GetMaxPosX());
    EXPECT_TRUE(scene->GetPreLoadModelIDs().empty());
}

// Opening a scene must not run the player's queued automatic commands. They wait for the player's
// own AI call.
TEST_F(SceneTest, OpeningTheSceneLeavesTheQueueToTheFrame)
{
    struct Probe : CShapeAutoCommandBase {
        explicit Probe(int* pRuns) : CShapeAutoCommandBase(1), m_pRuns(pRuns) {}
        // Counts the run and returns 1. After that single run the queue is expected to be empty,
        // so a result of 1 means the command is done.
        int exec(CPlayer*) override { return ++*m_pRuns > 0 ? 1 : 0; }
        int* m_pRuns;
    };
    int runs = 0;
    CScene* scene = Enter(1000);
    m_pManager->GetMainPlayer()->AddAutoCommand(new Probe(&runs));
    scene->OnLoadingFinished();
    EXPECT_EQ(0, runs);
    m_pManager->GetMainPlayer()->AI(nullptr, nullptr);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(0u, m_pManager->GetMainPlayer()->GetAutoCommandCount());
}

// Scene 998 replaces the vital values of a level 1 player when it opens, and a level 2 player
// keeps the 900 it was given. The second row guards the level condition.
TEST_F(SceneTest, TheFirstFightGivesALevelOnePlayerFixedValues)
{
    struct Case {
        int level;
        uint32_t hp;
    } cases[] = {{1, 163119}, {2, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        CScene* scene = Enter(998);
        CPlayer* player = m_pManager->GetMainPlayer();
        player->SetLevel(c.level);
        // Both values are set on the new player in each pass, so any other number read afterwards
        // was written by OnLoadingFinished.
        player->SetMaxHP(900);
        player->SetHP(900);
        scene->OnLoadingFinished();
        EXPECT_EQ(c.hp, player->GetHP());
        EXPECT_EQ(c.hp, player->GetMaxHP());
        if (c.level == 1) {
            EXPECT_EQ(57726u, player->GetMP());
            EXPECT_EQ(15287u, player->GetPlayerFinalProperty().attack);
            EXPECT_FLOAT_EQ(285.0f, player->GetPlayerFinalProperty().baojidef);
        }
    }
}

// Runs one frame directly on the scene. The starting bounds, 2 to 3, are narrower than the view,
// which forces the widening.
TEST_F(SceneTest, TheFrameWidensTheBoundsAndSetsDepthFromHeight)
{
    CScene* scene = Enter(1000);
    scene->SetMinPosX(2.0f);
    scene->SetMaxPosX(3.0f);
    CEffect* fixed = scene->AddEffect();
    // With automatic depth off the effect keeps the z it is given, 7, although its y of -2 would
    // give -6.
    fixed->EnableAutoCalZ(false);
    fixed->SetPosXYZ(1.0f, -2.0f, 7.0f);
    CMonster* monster = new CMonster();
    monster->SetPosXY(5.0f, -1.5f);
    scene->AddObject(monster);
    scene->AI(m_pManager->GetMainCamera(), nullptr);
    // The right bound becomes the left bound plus 8 times the view aspect, as the distance of 1
    // between them is too small.
    EXPECT_FLOAT_EQ(2.0f + 8.0f * GetViewAspect(), scene->GetMaxPosX());
    // Depth is three times the height: -1.5 gives -4.5, and the player at -2 gives -6.
    EXPECT_FLOAT_EQ(-4.5f, monster->GetPosZ());
    EXPECT_FLOAT_EQ(-6.0f, m_pManager->GetMainPlayer()->GetPosZ());
    EXPECT_FLOAT_EQ(7.0f, fixed->GetPosZ());
    EXPECT_EQ(0, CGameObject::m_scenePlayerNum);
}

// Three actors stand in a row at y = -2: the mercenary at x = 3, the main player at 3.5 and the
// monster at 4. The expected counts below all follow from these distances.
TEST_F(SceneTest, QueriesOverTheChildren)
{
    CScene* scene = Enter(1000);
    CMonster* monster = new CMonster();
    monster->SetID(5);
    monster->SetPosXY(4.0f, -2.0f);
    scene->AddObject(monster);
    CPlayer* mercenary = new CPlayer();
    mercenary->SetID(6);
    mercenary->SetPosXY(3.0f, -2.0f);
    scene->AddObject(mercenary);
    // A camp of its own lets GetFirstPlayer tell the mercenary from the main player, and later
    // shows that sleeping by camp passes over players.
    mercenary->SetCamp(3);

    EXPECT_EQ(nullptr, scene->FindMonsterById(5)) << "never a monster";
    EXPECT_EQ(mercenary, scene->FindMonsterById(6));
    EXPECT_EQ(monster, scene->GetMonsterByID(5));
    EXPECT_EQ(nullptr, scene->GetMonsterByID(6));
    EXPECT_EQ(mercenary, scene->GetOtherPlayer());
    EXPECT_EQ(mercenary, scene->GetFirstPlayer(3));
    EXPECT_EQ(1, scene->GetMonsterCount()) << "monsters of another camp than the main player's";

    // The centre is the main player's own position. The player is at distance 0 and the other two
    // at 0.5, so all three are within 0.6.
    EXPECT_EQ(3, scene->GetArroundShapeNum(3.5f, -2.0f, 0.6f));
    // Around the mercenary the main player is exactly 0.5 away and is left out, so one shape
    // remains.
    EXPECT_EQ(1, scene->GetArroundShapeNum(3.0f, -2.0f, 0.5f)) << "strictly less than the radius";
    // Reads by index from the result of the last GetArroundShapeNum call, so the order of these
    // lines matters. Indexes outside the result, 1 and -1 here, give null.
    EXPECT_EQ(mercenary, scene->GetArroundShape(0));
    EXPECT_EQ(nullptr, scene->GetArroundShape(1));
    EXPECT_EQ(nullptr, scene->GetArroundShape(-1));
    // Counts players only, so the monster at distance 0.5 is left out although the radius is 1.
    EXPECT_EQ(2, scene->GetPlayArroundShapeNum(3.5f, -2.0f, 1.0f));
    // The last two arguments are half sizes of a box round the monster. At 0.6 the player, 0.5
    // away, is inside and the mercenary, 1 away, is not. At 0.5 the player lies on the edge and
    // drops out.
    EXPECT_EQ(2, scene->GetArroundShapeNumEx(4.0f, -2.0f, 0.6f, 0.1f));
    EXPECT_EQ(1, scene->GetArroundShapeNumEx(4.0f, -2.0f, 0.5f, 0.1f)) << "inside the box, edges excluded";
    EXPECT_EQ(0, scene->CheckIsGoodsPick());
    scene->AddObject(new CGoods());
    EXPECT_EQ(1, scene->CheckIsGoodsPick());

    scene->AddScriptValue("boss", 3);
    scene->AddScriptValue("", 9);
    EXPECT_EQ(3, scene->GetScriptValue("boss"));
    // An unknown name reads as 0, so a stored 0 cannot be told from a missing value.
    EXPECT_EQ(0, scene->GetScriptValue("none"));

    // The argument is the id of the shape to keep in view. The main player stays visible as well,
    // and the mercenary is hidden until QTEEnd.
    scene->QTEBegin(5);
    EXPECT_TRUE(scene->CheckQTE());
    EXPECT_TRUE(monster->IsVisible());
    EXPECT_FALSE(mercenary->IsVisible());
    EXPECT_TRUE(m_pManager->GetMainPlayer()->IsVisible());
    scene->QTEEnd();
    EXPECT_TRUE(mercenary->IsVisible());
    EXPECT_EQ(0u, scene->GetQTEShapeID());

    EXPECT_EQ(0, scene->IsThereSummonMonster());
    monster->SetSummonSourceShape(TYPE_PLAYER, 6);
    EXPECT_EQ(1, scene->IsThereSummonMonster());
    EXPECT_EQ(0, scene->GetSceneDifficult()) << "no customs-pass table loaded";

    // Only the mercenary is in camp 3, and the monster must stay awake. The call for camp 2 then
    // puts the monster to sleep and hides it.
    scene->SleepChildByCamp(3);
    EXPECT_FALSE(monster->IsSleep()) << "only monsters of that camp";
    scene->SleepChildByCamp(2);
    EXPECT_TRUE(monster->IsSleep());
    EXPECT_FALSE(monster->IsVisible());
    monster->SetVisible(true);
    scene->SleepChild();
    EXPECT_TRUE(monster->IsSleep());
    EXPECT_FALSE(mercenary->IsSleep());
    scene->WakeUpChild();
    // The wake-up is checked after a frame has run.
    scene->AI(m_pManager->GetMainCamera(), nullptr);
    EXPECT_FALSE(monster->IsSleep());

    // Deleting only marks the monster. The next frame takes it out of the scene, so the pointer is
    // not used after that frame.
    scene->DeleteShape(TYPE_MONSTER, 5);
    EXPECT_TRUE(monster->IsDelete());
    scene->AI(m_pManager->GetMainCamera(), nullptr);
    EXPECT_EQ(nullptr, scene->GetMonsterByID(5));
}

// Reloading has to replace an actor's Lua state, not run the file a second time in the old one. A
// global set by hand tells the two apart.
TEST_F(SceneTest, ReloadingScriptsRestartsTheActors)
{
    CScene* scene = Enter(1000);
    CMonster* monster = new CMonster();
    scene->AddObject(monster);
    monster->StartScript("scene_lua/town.lua", true);
    CToLuaScript* before = monster->GetLuaScript();
    ASSERT_NE(nullptr, before);
    monster->ExecuteString("marker = 3");
    scene->ReLoadSkillLua();
    ASSERT_NE(nullptr, monster->GetLuaScript());
    // The state is fetched again after the reload, because the one the marker was set in has been
    // replaced.
    lua_State* L = monster->GetLuaScript()->GetLuaState();
    lua_getglobal(L, "marker");
    EXPECT_TRUE(lua_isnil(L, -1)) << "a fresh state ran the file again";
    lua_pop(L, 1);
    EXPECT_EQ("Start", LuaString(monster, "CallLog")) << "and Start ran once in it";
}

// Positions are drawn at random, so the test checks ranges over twenty draws. The lower bounds are
// included and the upper ones are not.
TEST_F(SceneTest, RandomPositionsAvoidBlockedCellsAndGiveUp)
{
    CScene* scene = Enter(1000);
    scene->SetMinPosX(1.0f);
    scene->SetMaxPosX(9.0f);
    float x = 0.0f, y = 0.0f;
    for (int i = 0; i < 20; ++i) {
        scene->GetRandPos(x, y);
        EXPECT_GE(x, 1.0f);
        EXPECT_LT(x, 9.0f);
        EXPECT_GE(y, scene->GetMinPosY());
        EXPECT_LT(y, scene->GetMaxPosY());
    }
    // Fills a block file of full size with a nonzero value, so that every cell is blocked and no
    // draw can succeed.
    std::vector<uint8_t> blocked(PathAStar::kBlockFileSize, 9);
    PathAStar::LoadBlockData(blocked.data(), blocked.size());
    // The test clock stands still: only the draw limit ends the search.
    scene->GetRandPos(x, y);
    // An x of -10 reports that no free position was found. It lies outside the bounds of 1 to 9
    // set above, so it cannot be mistaken for a drawn one.
    EXPECT_FLOAT_EQ(-10.0f, x);
}

// Two roads are defined, cells 1 to 3 and cells 10 to 11. IsRoad accepts a cell of either, while
// IsMainRoad accepts only those of the road whose index the main player has stored.
TEST_F(SceneTest, RoadCells)
{
    const char* xml = "<roadmap><sceneid id='1000' offsetx='1' offsety='-3' cellsize='0.5'>"
                      "<road cells='1,2,3'/><road cells='10,11'/></sceneid></roadmap>";
    // The road map is loaded before StartScene, which makes the scene use it. Until then the cell
    // size is the default of 0.67.
    CRoadMapManager::GetInstance()->InitFromMemory(xml, std::strlen(xml));
    ASSERT_EQ(1, ReadSceneConfig());
    CScene* scene = Enter(1000);
    EXPECT_FLOAT_EQ(0.67f, scene->GetCellSize()) << "before the configuration names the road map";
    scene->StartScene();
    EXPECT_EQ(1, scene->IsRoad(2));
    EXPECT_EQ(0, scene->IsRoad(5));
    // Indexes past the end and below zero must answer 0.
    EXPECT_EQ(0, scene->IsRoad(1024));
    EXPECT_EQ(0, scene->IsRoad(-1));
    EXPECT_EQ(1, scene->IsMainRoad(2)) << "road 0 while no last road index is stored";
    EXPECT_EQ(0, scene->IsMainRoad(10));
    // The variable's name is the scene id followed by "lastroadindex", so the choice of road is
    // kept per scene. Index 1 picks the second road, and cell 10 becomes main road.
    m_pManager->GetMainPlayer()->SaveVarInt("1000lastroadindex", 1);
    EXPECT_EQ(1, scene->IsMainRoad(10));
    EXPECT_FLOAT_EQ(0.5f, scene->GetCellSize());
}

}  // namespace

// The preload lists: at most ten entries of one monster id are preloaded, and
// the endless tower's floor (the main player's "T_SHOWFLOOR", 1 when unset)
// replaces the list with its stages' monsters and its NPCs.
TEST_F(SceneTest, PreloadListsAndTheEndlessTowerFloor)
{
    // Floor 1 has two monsters and an NPC, floor 3 has one monster, and there is no floor 9. The
    // monsters are placed by the position pattern they name, which has two points.
    const std::string tower =
        "<tower><postype zhengxing='1'><pos posx='1' posy='2'/><pos posx='3' posy='4'/></postype>"
        "<floorconfig floor='1'><fstart showtype='CREATE_SHOW' stage='1' zhengxing='1'>"
        "<monster origid='11' objid='1'/><monster origid='12' objid='2'/></fstart><fover><npc origid='30'/></fover>"
        "</floorconfig>"
        "<floorconfig floor='3'><fstart showtype='CREATE_SHOW' stage='1' zhengxing='1'>"
        "<monster origid='13' objid='5'/></fstart></floorconfig></tower>";
    ASSERT_EQ(1, LoadTowerConfigFromMemory(tower.data(), tower.size()));
    CScene* scene = Enter(1000);
    // All twelve entries share monster id 7 and differ in their object id, so the limit of ten
    // applies to them together. Only the first asks to be deleted after loading.
    for (uint32_t i = 0; i < 12; ++i) scene->AddPreLoadMonster(i, 7, 1.0f, -2.0f, 500, i == 0);
    const std::vector<tagMCreate>& list = scene->GetPreLoadMonsters();
    ASSERT_EQ(12u, list.size());
    EXPECT_TRUE(list[9].bPreLoad);
    EXPECT_FALSE(list[10].bPreLoad);
    EXPECT_TRUE(list[0].bDelAfterLoad);
    EXPECT_FALSE(list[1].bDelAfterLoad);
    EXPECT_EQ(500u, list[0].dwSleepTime);

    const struct {
        int showFloor;
        std::vector<uint32_t> ids;
    } cases[] = {{0, {11, 12, 30}}, {3, {13}}, {9, {}}};
    // Scene 994 needs an entry of its own in the configuration. Its single stage names no
    // monsters, so the ids found come from the tower table.
    ASSERT_EQ(1, SceneConfigMgr::GetInstance()->loadtext("<r><Scene id='994'><Easy><Stages><stage endx='5'/></Stages></Easy></Scene></r>"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showFloor);
        CScene* towerScene = Enter(994);
        // Stored before StartScene, which builds the list from it. Enter made a new player, so
        // nothing is left from the previous row.
        m_pManager->GetMainPlayer()->SaveVarInt("T_SHOWFLOOR", c.showFloor);
        towerScene->StartScene();
        std::vector<uint32_t> ids;
        for (const tagMCreate& m : towerScene->GetPreLoadMonsters()) {
            ids.push_back(m.dwMonsterID);
            EXPECT_TRUE(m.bPreLoad);
        }
        EXPECT_EQ(c.ids, ids);
    }
}

// The fight page's go indicator and the information page's count-down follow
// the scene; the wolf counts while occupation 3's summon is in the scene.
TEST_F(SceneTest, GoIndicatorCountDownAndTheWolf)
{
    CScene* scene = Enter(1000);
    CMainScenePage* fight = m_pInterface->GetMainScenePage();
    CEssentialInformation* info = m_pInterface->GetEssentialInformation();
    ASSERT_NE(nullptr, fight);
    ASSERT_NE(nullptr, info);
    scene->ShowGo(0);
    EXPECT_EQ(0, fight->InShowGoState());
    scene->ShowGo(10);
    EXPECT_EQ(1, fight->InShowGoState());
    scene->ShowGo(0);
    EXPECT_EQ(0, fight->InShowGoState());

    scene->setCountDownVisible(true);
    EXPECT_TRUE(info->IsCountDownVisible());
    // Hides the page behind the scene's back. The scene still holds true, so setting true again is
    // no change and the page stays hidden.
    info->SetCountDownVisible(false);
    scene->setCountDownVisible(true);
    EXPECT_FALSE(info->IsCountDownVisible()) << "only a change reaches the page";
    scene->setCountDownVisible(false);
    EXPECT_FALSE(info->IsCountDownVisible());

    CPlayer* player = m_pManager->GetMainPlayer();
    CMonster* wolf = new CMonster();
    wolf->SetID(31);
    scene->AddObject(wolf);
    const struct {
        int occupation;
        int sourceKind;
        uint32_t sourceID;
        // The expected result is 1 only when the main player, id 4242, has occupation 3 and is the
        // summoner of the monster. The other rows change the occupation, the summoner's id and the
        // kind of summoner, and each gives 0.
        int dead;
    } cases[] = {{3, TYPE_PLAYER, 4242, 1}, {2, TYPE_PLAYER, 4242, 0}, {3, TYPE_PLAYER, 77, 0},
                 {3, TYPE_KNOWEN, 0, 0}};
    for (const auto& c : cases) {
        player->GetPlayerProperty().occ = static_cast<uint32_t>(c.occupation);
        wolf->SetSummonSourceShape(c.sourceKind, c.sourceID);
        EXPECT_EQ(c.dead, scene->IsWolfDead()) << c.occupation << " " << c.sourceID;
    }
}

// Goods by table name land inside the bounds, fly to a close main player when
// all are picked up; freezing stops the monsters and activation wakes one.
TEST_F(SceneTest, GoodsByNameFreezingAndActivation)
{
    ReadAllData();
    CScene* scene = Enter(1000);
    scene->SetMinPosX(2.0f);
    EXPECT_EQ(nullptr, scene->CreateGoodsByName("no_such_goods", 1.0f, -2.0f, 1));
    // Asked for at x = -4, left of the bound at 2, so the goods are moved to 2 + 0.5 = 2.5.
    CGoods* sword = scene->CreateGoodsByName("sword_01", -4.0f, -2.0f, 3);
    ASSERT_NE(nullptr, sword);
    EXPECT_FLOAT_EQ(2.5f, sword->GetPosX()) << "half a unit inside the scene";
    EXPECT_EQ(3u, sword->GetGoodsCurNumber());
    EXPECT_NE(0u, sword->GetID());
    CGoods* far = scene->CreateGoodsByName("sword_01", 14.0f, -2.0f, 1);
    ASSERT_NE(nullptr, far);
    // Moves the player so that one item is near enough to fly and the other is not. The distances
    // are 12.5 and 24.
    m_pManager->GetMainPlayer()->SetPosXY(-10.0f, -2.0f);
    scene->PickupAllGoods();
    EXPECT_TRUE(sword->IsFly()) << "12 units away";
    EXPECT_FALSE(far->IsFly()) << "24 units away";

    CMonster* a = new CMonster();
    a->SetID(41);
    a->m_dwSleepTime = 700;
    scene->AddObject(a);
    CMonster* hidden = new CMonster();
    hidden->SetID(42);
    hidden->SetIsDefaultAI(true);
    scene->AddObject(hidden);
    // Both monsters start hidden, so that CheckVisible shows whether activation revealed them.
    a->SetVisible(false);
    hidden->SetVisible(false);
    scene->StopChild();
    EXPECT_TRUE(a->IsSleep());
    // StopChild gives the longest sleep a 32-bit value can hold. ActiveMonster then replaces it
    // with the monster's own m_dwSleepTime, so the monster is still asleep just after activation.
    EXPECT_EQ(0xFFFFFFFFu, a->GetSleepLength());
    scene->ActiveMonster(41);
    scene->ActiveMonster(42);
    EXPECT_EQ(700u, a->GetSleepLength()) << "sleeps its activation time";
    EXPECT_TRUE(a->CheckVisible());
    EXPECT_FALSE(hidden->CheckVisible()) << "default-AI monsters stay hidden";
    EXPECT_FALSE(a->IsInGodTime());
}

// Every way of dropping goods gives a drop box (the goods row's "dropbox"
// model) half a unit inside the scene's x range that cannot be attacked and is
// not picked up yet; a server drop on a blocked point is refused.
TEST_F(SceneTest, DroppedGoodsAreDropBoxesInsideTheScene)
{
    ReadAllData();
    CScene* scene = Enter(1000);
    scene->SetMinPosX(2.0f);
    scene->SetMaxPosX(30.0f);
    // The property with pid 319 carries the model number 2900. The table row for sword_01 leads to
    // the same number, so one check serves all three forms.
    const std::string text =
        "{\"origname\":\"money\",\"uuid\":\"u-7\",\"propertyarray\":[{\"pid\":319,\"pvalue\":2900}]}";
    const struct {
        const char* what;
        // Wraps each way of dropping in the same call, so the position and state checks are
        // written once. The lambdas refer to scene and text, which have to outlive the table.
        std::function<CGoods*(float x)> drop;
    } forms[] = {
        {"server drop", [&](float x) { return scene->CreateGoods(x, -2.0f, "sword_01", 2); }},
        {"goods text", [&](float x) { return scene->CreateGoods(text.c_str(), x, -2.0f); }},
        {"table name", [&](float x) { return scene->CreateGoodsByName("sword_01", x, -2.0f, 2); }},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.what);
        // Each pair is the x asked for and the x expected. With bounds 2 and 30, -4 moves to 2.5
        // and 40 to 29.5, while 9 is already inside and stays.
        for (const auto& at : {std::make_pair(-4.0f, 2.5f), std::make_pair(40.0f, 29.5f), std::make_pair(9.0f, 9.0f)}) {
            CGoods* g = f.drop(at.first);
            ASSERT_NE(nullptr, g);
            EXPECT_FLOAT_EQ(at.second, g->GetPosX());
            EXPECT_EQ(2900u, g->GetModelID());
            EXPECT_FALSE(g->CanBeAttack());
            EXPECT_FALSE(g->IsFly());
            EXPECT_FALSE(g->IsPicked());
            EXPECT_NE(0u, g->GetID());
            // The nonzero id is also the key under which the scene finds the goods again.
            EXPECT_EQ(g, scene->FindChildObject(TYPE_GOODS, g->GetID()));
        }
    }
    EXPECT_EQ(nullptr, scene->CreateGoods(9.0f, 10000.0f, "sword_01", 1)) << "a blocked point";
    EXPECT_EQ(nullptr, scene->CreateGoods(9.0f, -2.0f, "no_such_goods", 1));
    EXPECT_EQ(nullptr, scene->CreateGoods("not a goods text", 9.0f, -2.0f));
}

// The role's fighting general, listed by the generals page, joins a
// single-player fight at the player's side when the scene opens; without the
// roster entry nothing joins.
TEST_F(SceneTest, TheFightingGeneralJoinsTheFight)
{
    ReadAllData();
    ASSERT_EQ(1, ReadSceneConfig());
    CScene* dungeon = Enter(2001);
    CPlayer* me = m_pManager->GetMainPlayer();
    me->SetCamp(1);
    CGeneral* general = new CGeneral();
    json_error_t error;
    // The numbers here come back in the checks on the body: attribute 1 as HP, 2 as MP, 3 as
    // attack and 13 as the maximum Nq, along with the level and the level of skill 1001.
    json_t* json = json_loads(
        "{\"index\":1,\"level\":5,\"state\":1,\"skills\":[{\"skillid\":1001,\"skilllev\":2}],"
        "\"property\":[{\"attribute\":1,\"value\":800},{\"attribute\":2,\"value\":60},{\"attribute\":3,\"value\":45},"
        "{\"attribute\":13,\"value\":30}]}",
        0, &error);
    ASSERT_NE(nullptr, json);
    ASSERT_EQ(1, general->GeneralJsonDecode(json, me));
    // json_loads returns a new reference, which the test has to release once the general is
    // decoded.
    json_decref(json);
    me->AddGeneral(general);
    CMilitaryOfficerMainPage* roster = m_pInterface->GetMilitaryOfficerMainPage();
    // Empties the page's list, although the player already owns the general. This shows that
    // owning one is not enough to bring it into the scene.
    roster->DeletGeneral();
    EXPECT_EQ(0, dungeon->AddGeneralInScene(me)) << "not on the generals page's list";
    EXPECT_EQ(nullptr, dungeon->GetGeneral());
    // Fills the list again before the scene opens, so that OnLoadingFinished finds the general
    // there.
    roster->GetGeneralList();

    dungeon->StartScene();
    dungeon->OnLoadingFinished();
    CPlayer* body = dungeon->getFightWuJiang();
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(body, dungeon->GetGeneral());
    EXPECT_TRUE(body->IsGeneralBody());
    EXPECT_EQ(1, body->GetCamp()) << "the main player's camp";
    EXPECT_EQ(5, body->GetLevel());
    EXPECT_EQ(800u, body->GetMaxHP());
    EXPECT_EQ(800u, body->GetHP());
    EXPECT_EQ(60u, body->GetMP());
    EXPECT_EQ(45u, body->GetPlayerFinalProperty().attack);
    EXPECT_EQ(30, body->GetMaxNq());
    EXPECT_EQ(2, body->GetSkillLevel(1001));
    EXPECT_LT(std::fabs(body->GetPosX() - me->GetPosX()), 2.0f) << "placed round the player";
    EXPECT_TRUE(m_pInterface->GetWuJiangPage()->IsVisible()) << "its panel opens";
    m_pInterface->GetWuJiangPage()->ShowWindow(false);
}
