// Role, goods, scene and fight messages of the game manager: each handler fed
// command bytes built here, checked by what it changed in the main player, the
// scene, the pages and what it queued for the server.

#include "TeamSupport.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/GameServices.h"
#include "GameTestSupport.h"
#include "interface/activities/XunbaoDialogPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/WaitingEnterScenePage.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/PhysicalBuying.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/results/ExerciseFailPage.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorcePage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/MyTeamPage.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Buffer.h"
#include "scene/CGoods.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "scene/Spirit.h"
#include "SceneMsgSupport.h"
#include "vxTime.h"

namespace {

// Sends hand-built message bytes through the game manager's parser and compares the player, the
// scene, the pages and the send queue with what the message should cause. MsgBytes writes values
// at absolute byte offsets, so the numbers in a test are the layout of the message; QueuedOf and
// LE32 read the replies by offset in the same way. Many tests call scene() first, which makes the
// main player if there is none, and then add monsters or peers to the current scene. The send
// queue and the scene request globals outlive a test, so the fixture resets them, and a test that
// counts replies again sets g_curSendSize to 0 first.
std::string GoodsJson(const std::string& name, const std::string& uuid, int count, int type = 1)
{
    return "{\"origname\":\"" + name + "\",\"uuid\":\"" + uuid + "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":" +
           std::to_string(type) + "},{\"pid\":101,\"pvalue\":" + std::to_string(count) + "}]}";
}

// Adds to GameTest the sample data, an open connection and the builders for actors and messages.
// The builders depend on order: monster() and peer() put their object into the current scene, so
// scene() has to run before them.
class SceneMsgTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        LoadSampleDataOnce();
        ConnectPlain();
        // Forgets whatever is queued so far, so that QueuedOf counts just what the test itself
        // causes.
        vx::net::g_curSendSize = 0;
        // The flag and the time belong to the throttle in RequestEnterScene. Left over from an
        // earlier test, they could swallow the first request of this one.
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
    }
    void TearDown() override
    {
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
        m_pManager->m_bEnterSceneRequested = false;
        m_pManager->m_nSlowKillStart = -1;
        // The slow-motion kill lowers the time ratio to 0.1. It is put back here in the manager
        // and below in the clock, otherwise the following tests would run on slowed time.
        m_pManager->m_fTimeRadio = 1.0f;
        m_pManager->m_dwPingRoundTrip = 0;
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        vx::time::SetTimeRadio(1.0f);
        m_pInterface->GetNewCreateRolePage()->CleanRoleInfo();
        m_pInterface->GetNewCreateRolePage()->m_bNewRole = false;
        m_pManager->m_vGoodsDropOut.clear();
        GameTest::TearDown();
    }

    // Takes the message by value, so temporaries can be passed and a test can send its own copy
    // again after changing a field. The length handed over is the number of bytes really there,
    // which is what lets shortened messages exercise the length checks.
    void parse(MsgBytes m) { m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&m.b[0]), static_cast<int>(m.b.size())); }

    // HP and MP are stored on the object and again as variables, and HP a third time in the final
    // property, so code reading any of them finds the same 1000. The manager gets the object
    // through SetMainPlayer; tests change it later but do not delete it.
    CPlayer* mainPlayer(uint32_t dwID = 7001)
    {
        CPlayer* p = new CPlayer();
        p->SetID(dwID);
        p->SetName("Hero");
        p->SetMaxHP(1000);
        p->SetHP(1000);
        p->SetMaxMP(200);
        p->SetMP(200);
        p->SetMaxNq(100);
        p->SaveVarInt("PLAYER_HP", 1000);
        p->SaveVarInt("PLAYER_MP", 200);
        p->SaveVarInt("BAG_COUNT", 16);
        p->GetPlayerFinalProperty().hp = 1000;
        m_pManager->SetMainPlayer(p);
        return p;
    }
    // A scene with the main player in it, as the admission leaves it.
    CScene* scene(int nSceneID, uint32_t dwInstance = 55)
    {
        // Keeps a player the test has already prepared, and lets one test walk the same player
        // through several scenes.
        if (!m_pManager->GetMainPlayer()) mainPlayer();
        m_pManager->EnterScene(nSceneID, 0);
        m_pManager->PreEnterScene(nSceneID, 0);
        CScene* s = m_pManager->GetCurrentScene();
        // The instance number is separate from the scene id. Messages that carry it are matched
        // against it, so with 55 set here a message for 56 is ignored.
        s->SetSceneObjectID(dwInstance);
        return s;
    }
    CMonster* monster(uint32_t dwID, int nTemplate = 101, uint32_t dwHP = 300)
    {
        CMonster* m = m_pManager->GetCurrentScene()->CreateMonster(dwID);
        m->CreateByID(nTemplate, true, false);
        m->SetOrigID(static_cast<uint32_t>(nTemplate));
        // The HP values are set after CreateByID, since creating from the table brings its own
        // maximum. The maximum goes first because current HP is limited by it: setting 300 under a
        // smaller old maximum would be cut.
        m->SetMaxHP(dwHP);
        m->SetHP(dwHP);
        return m;
    }
    // A second player placed straight into the current scene, without a shape message. Its maximum
    // of 500 HP is the ceiling the damage and healing tests calculate with.
    CPlayer* peer(uint32_t dwID)
    {
        CPlayer* p = new CPlayer();
        p->SetID(dwID);
        p->SetMaxHP(500);
        p->SetHP(500);
        p->SetMaxMP(100);
        p->SetMP(100);
        m_pManager->GetCurrentScene()->AddObject(p);
        return p;
    }
    // Message 5 carries the account id at 6 and the compressed length at 10; the deflated role
    // JSON follows the 18-byte header. Tests overwrite the length at 10 to make it disagree with
    // the bytes.
    static MsgBytes roleList(const std::string& json)
    {
        const std::string z = Deflate(json);
        MsgBytes m(5, 18);
        m.u32(6, 4242).u32(10, static_cast<uint32_t>(z.size()));
        return m.append(z);
    }
    // The role data has a shorter header than the role list: the compressed length is at 6 and the
    // stream starts at 10.
    static MsgBytes initData(const std::string& json)
    {
        const std::string z = Deflate(json);
        MsgBytes m(9, 10);
        m.u32(6, static_cast<uint32_t>(z.size()));
        return m.append(z);
    }
    CNewCreateRolePage* rolePage() { return m_pInterface->GetNewCreateRolePage(); }
};

// ---- Role list ----

TEST_F(SceneMsgTest, RoleListFillsTheRolePageAndPicksTheState)
{
    const std::string occ0 = "[{\"roleid\":1,\"name\":\"Nobody\",\"occ\":0,\"level\":3}]";
    const std::string twoSame =
        "[{\"roleid\":1,\"name\":\"Old\",\"occ\":1,\"level\":3,\"lastlogin\":10},"
        "{\"roleid\":2,\"name\":\"New\",\"occ\":1,\"level\":9,\"lastlogin\":20}]";
    struct Case {
        const char* name;
        std::string json;
        E_GAMESTATE before;
        bool bNewRole;
        E_GAMESTATE after;
        size_t nRoles;
    } cases[] = {
        {"occupation 0 adds nothing", occ0, E_VERSIONUPDATE, false, E_SELECTROLE, 0},
        {"two of one occupation keep the first", twoSame, E_VERSIONUPDATE, false, E_SELECTROLE, 1},
        {"after a creation the state stays", twoSame, E_GAMESERVERLIST, true, E_GAMESERVERLIST, 1},
        {"create state stays", twoSame, E_CREATEROLE, false, E_CREATEROLE, 1},
        {"empty array creates", "[]", E_VERSIONUPDATE, false, E_CREATEROLE, 0},
        {"not JSON creates", "{oops", E_VERSIONUPDATE, false, E_CREATEROLE, 0},
    };
    // The rows share one page and nothing empties it between them. The fall from 1 role back to 0
    // at the empty array therefore shows that each list replaces the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pManager->m_eGameState = c.before;
        rolePage()->m_bNewRole = c.bNewRole;
        parse(roleList(c.json));
        EXPECT_EQ(m_pManager->GetGameState(), c.after);
        EXPECT_EQ(rolePage()->GetRoleInfo().size(), c.nRoles);
        EXPECT_FALSE(rolePage()->m_bNewRole);
        // The account id comes from the header, so it is stored even when the JSON after it cannot
        // be read.
        EXPECT_EQ(m_pManager->m_dwAccountID, 4242u);
    }
    EXPECT_STREQ(rolePage()->GetRoleInfo()[0].szName, "Old");
}

TEST_F(SceneMsgTest, RoleListEquipmentAndDamagedBlocks)
{
    // "spirit" and "bags" are JSON texts inside JSON strings, hence the doubled escapes, and need
    // a second decoding. In "equip" the index is the equipment position: the empty text at 0 is
    // skipped and "e1" lands at 1. Item "x" is named by no position, so it is not shown on the
    // role.
    const std::string json =
        "[{\"roleid\":9,\"name\":\"" + std::string(40, 'N') +
        "\",\"occ\":2,\"occlevel\":1,\"level\":12,\"spirit\":\"{\\\"origid\\\":31}\","
        "\"bags\":\"{\\\"equip\\\":[\\\"\\\",\\\"e1\\\"]}\",\"items\":[{\"uid\":\"e1\",\"item\":" +
        GoodsJson("sword_01", "e1", 1) + "},{\"uid\":\"x\",\"item\":" + GoodsJson("armor_01", "x", 1) + "}]}]";
    parse(roleList(json));
    ASSERT_EQ(rolePage()->GetRoleInfo().size(), 1u);
    const CNewCreateRolePage::roleinfo& r = rolePage()->GetRoleInfo()[0];
    // The 40 letters are cut to 31, which leaves room for the terminating zero in a 32-byte name.
    EXPECT_EQ(std::string(r.szName), std::string(31, 'N'));
    EXPECT_EQ(r.nSpiritID, 31);
    EXPECT_EQ(r.nLevel, 12);
    ASSERT_EQ(r.mapEquip.size(), 1u);
    EXPECT_STREQ(r.mapEquip.at(1)->GetOrigName(), "sword_01");

    // A length beyond what was received, and a stream that does not inflate: nothing changes.
    m_pManager->m_eGameState = E_GAMESERVERLIST;
    MsgBytes longer = roleList(json);
    // The claimed length is that of the whole message, 18 bytes more than the stream that follows
    // the header, so it reaches past the end by exactly the header's size.
    longer.u32(10, static_cast<uint32_t>(longer.b.size()));
    parse(longer);
    MsgBytes garbage(5, 18);
    garbage.u32(10, 8).append("notzlib!");
    parse(garbage);
    EXPECT_EQ(m_pManager->GetGameState(), E_GAMESERVERLIST);
    EXPECT_EQ(rolePage()->GetRoleInfo().size(), 1u);
}

// ---- Role data ----

TEST_F(SceneMsgTest, InitDataBuildsThePlayerAndAsksForTheSavedScene)
{
    struct Case {
        const char* name;
        std::string extra;
        uint32_t scene;
        uint32_t objectID;
    } cases[] = {
        {"never entered", "\"datainit\":0", 998, 0},
        {"saved in 962", "\"datainit\":1", 1000, 77},
        {"saved in the dungeon", "\"datainit\":1", 2001, 77},
    };
    const char* saved[] = {"0", "962", "2001"};
    // Each row pairs with the saved scene of the same index. A role that never entered is sent to
    // 998 with object 0, although the variables hold 77. A saved 962 is turned into the town 1000,
    // while the dungeon 2001 is asked for as it was saved.
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The request of the previous row would still be pending, and the throttle would hold back
        // this one, so both the queue and the throttle start afresh for each row.
        vx::net::g_curSendSize = 0;
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
        const std::string json = "{\"rolebase\":{\"roleid\":7001,\"accid\":501,\"rname\":\"A\\\"B\",\"level\":12," +
                                 c.extra + "},\"svars\":{\"vars\":[{\"varsname\":\"SAVE_SCENE_ID\",\"varvalue\":" +
                                 saved[i] +
                                 "},{\"varsname\":\"offline_SceneObject_id\",\"varvalue\":77},"
                                 "{\"varsname\":\"PLAYER_HP\",\"varvalue\":900},{\"varsname\":\"BAG_COUNT\",\"varvalue\":2}]}}";
        parse(initData(json));
        CPlayer* p = m_pManager->GetMainPlayer();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetID(), 7001u);
        EXPECT_FLOAT_EQ(p->GetXSpeed(), 4.8f);
        const auto show = QueuedOf(247, 256);
        ASSERT_EQ(show.size(), 1u);
        EXPECT_EQ(show[0].size(), 14u);
        EXPECT_EQ(LE32(show[0], 10), 15u);
        const auto req = QueuedOf(63);
        ASSERT_EQ(req.size(), 1u);
        EXPECT_EQ(req[0].size(), 67u);
        EXPECT_EQ(LE32(req[0], 10), c.scene);
        EXPECT_EQ(LE32(req[0], 18), c.objectID);
        EXPECT_EQ(LE32(req[0], 22), 10u);
        EXPECT_EQ(LE32(req[0], 26), 7001u);
        EXPECT_EQ(static_cast<uint8_t>(req[0][66]), 1);
    }
    // The ids and the level are written as quoted texts. The quote inside the role name was
    // unescaped when the JSON was read, so it has to be escaped again here or the report would not
    // be valid JSON.
    EXPECT_EQ(m_pManager->m_strRoleReport,
              "{\"userId\":\"501\",\"roleId\":\"7001\",\"roleName\":\"A\\\"B\",\"roleLevel\":\"12\",\"serverName\":\"\","
              "\"serverId\":\"0\"}");
}

TEST_F(SceneMsgTest, InitDataKeepsThePositionAndFailsOnABadBlock)
{
    CPlayer* old = mainPlayer();
    old->SetPosXY(3.0f, -1.5f);
    MsgBytes bad(9, 10);
    // The stated length of 6 is correct, so the length check passes and it is the inflating that
    // fails. The player still exists afterwards at the old position, and no scene is asked for.
    bad.u32(6, 6).append("zzzzzz");
    parse(bad);
    CPlayer* p = m_pManager->GetMainPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->GetPosX(), 3.0f);
    EXPECT_FLOAT_EQ(p->GetPosY(), -1.5f);
    EXPECT_TRUE(QueuedOf(63).empty());
}

TEST_F(SceneMsgTest, MoneyChangedWithoutFlagAnnouncesOnlyEnergy)
{
    CPlayer* p = mainPlayer();
    AllowGoodsDrops();
    m_pManager->m_eGameState = E_MAINLOOP;
    m_pManager->m_vGoodsDropOut.clear();
    MsgBytes m(24, 47);
    // Ten 32-bit values fill bytes 6 to 45 and the flag is the byte at 46. With 100 + i the value
    // tells its own place: gold 102 is the third, experience 105 the sixth and energy 109 the
    // last.
    for (int i = 0; i < 10; ++i) m.u32(6 + i * 4, 100 + i);
    parse(m);
    EXPECT_EQ(p->GetGold(), 102u);
    EXPECT_EQ(p->GetExp(), 105u);
    EXPECT_EQ(p->GetEnergy(), 109u);
    ASSERT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
    EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].nCount, 109);
    // Reuses the message with the flag set. The values have to rise as well, since gains are what
    // gets announced: going from 100 + i to 200 + i raises each by 100.
    m.u8(46, 1);
    for (int i = 0; i < 10; ++i) m.u32(6 + i * 4, 200 + i);
    parse(m);
    // Money, gold, critters, experience, essence and energy rose; the energy
    // still pending from the first message takes the new amount.
    EXPECT_EQ(m_pManager->m_vGoodsDropOut.size(), 6u);
}

TEST_F(SceneMsgTest, SetVarStoresIntegersTextsAndEmptyEntries)
{
    CPlayer* p = mainPlayer();
    auto setVar = [&](const std::string& text) { parse(MsgBytes(26, 10).append(text + std::string(1, '\0'))); };
    setVar("{\"varsname\":\"X\",\"varsvalue\":5}");
    // An array is taken entry by entry. 1.5 is neither an integer nor a text, so the variable
    // exists but reads as 0 and as an empty text; the entry without a name must not stop the
    // parsing.
    setVar("[{\"varsname\":\"T\",\"varsvalue\":\"abc\"},{\"varsname\":\"R\",\"varsvalue\":1.5},{\"varsvalue\":3}]");
    setVar("not json");
    EXPECT_EQ(p->GetVarInt("X"), 5);
    EXPECT_EQ(p->GetVarString("T"), "abc");
    EXPECT_TRUE(p->HasVar("R"));
    EXPECT_EQ(p->GetVarInt("R"), 0);
    EXPECT_EQ(p->GetVarString("R"), "");
}

// ---- Goods ----

TEST_F(SceneMsgTest, GoodsAddedPlacedAndRefreshed)
{
    CPlayer* p = mainPlayer();
    scene(1000);
    AllowGoodsDrops();
    CMainScenePage* hud = m_pInterface->GetMainScenePage();
    // The page keeps counting across tests, so the test compares with the number it found instead
    // of a fixed one.
    const int picks = hud->m_nPickUpCount;
    // The goods JSON begins at byte 11 and ends with a zero byte. The new goods get the first bag
    // slot, 0, as no slot is given in the message.
    parse(MsgBytes(11, 11).u8(6, 1).append(GoodsJson("potion_hp", "g1", 3, 3) + std::string(1, '\0')));
    ASSERT_NE(p->GetGoodsByID("g1"), nullptr);
    EXPECT_EQ(p->GetGoodsInBag(0), p->GetGoodsByID("g1"));
    EXPECT_EQ(hud->m_nPickUpCount, picks + 1);
    EXPECT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);

    // Count 0 changes no slot but refreshes the records.
    const int refresh = p->m_nBackPackRefresh;
    parse(MsgBytes(13, 10).u32(6, 0));
    EXPECT_EQ(p->m_nBackPackRefresh, refresh + 1);
    // Slot 5 takes g1, slot 0 is cleared by an unknown uuid; equipment position 3.
    parse(MsgBytes(13, 10 + 136).u32(6, 2).u32(10, 5).text(14, "g1").u32(78, 0).text(82, "nope"));
    EXPECT_EQ(p->GetGoodsInBag(5), p->GetGoodsByID("g1"));
    EXPECT_EQ(p->GetGoodsInBag(0), nullptr);
    // The bag page's records follow the bag: g1 is listed from its new slot.
    bool listed = false;
    for (const CBackpackPage::BACKPACKGOODS& row : m_pInterface->GetBackpackPage()->m_vGoods) {
        listed = listed || row.strUUID == "g1";
    }
    EXPECT_TRUE(listed);
    parse(MsgBytes(14, 78).u32(6, 1).u32(10, 3).text(14, "g1"));
    EXPECT_EQ(p->GetGoodsPosInEquip("g1"), 3);
    // A bag slot beyond 255 or a count beyond the bytes: nothing changes.
    parse(MsgBytes(13, 78).u32(6, 1).u32(10, 256).text(14, "g1"));
    parse(MsgBytes(14, 78).u32(6, 2).u32(10, 4).text(14, "g1"));
    EXPECT_EQ(p->GetGoodsPosInEquip("g1"), 3);

    // 3 -> 5 with gain flag 1, quiet 0 in the main loop flies 2.
    m_pManager->m_eGameState = E_MAINLOOP;
    // Drops the flight left from adding g1, so that the entry checked below can only come from the
    // rise of 5 - 3 = 2.
    m_pManager->m_vGoodsDropOut.clear();
    const int updates = p->m_nFinalPropertyUpdates;
    parse(MsgBytes(15, 84).u8(18, 1).text(20, "g1").append(GoodsJson("potion_hp", "g1", 5, 3) + std::string(1, '\0')));
    ASSERT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
    EXPECT_EQ(m_pManager->m_vGoodsDropOut[0].nCount, 2);
    EXPECT_EQ(p->m_nFinalPropertyUpdates, updates + 1);
    // A falling count shows nothing.
    parse(MsgBytes(15, 84).u8(18, 1).text(20, "g1").append(GoodsJson("potion_hp", "g1", 1, 3) + std::string(1, '\0')));
    EXPECT_EQ(m_pManager->m_vGoodsDropOut.size(), 1u);
    // The count written by GoodsJson as property 101 is read back here. The object took the lower
    // value although no flight was shown for it.
    EXPECT_EQ(p->GetGoodsByID("g1")->getEGP(EGP_CURRENTACCOUNT), 1);

    // Deleting goes by the uuid alone and must also empty slot 5, where the bag would otherwise
    // keep pointing at goods that are gone.
    parse(MsgBytes(12, 6).append(std::string("g1") + '\0'));
    EXPECT_EQ(p->GetGoodsByID("g1"), nullptr);
    EXPECT_EQ(p->GetGoodsInBag(5), nullptr);
}

TEST_F(SceneMsgTest, GoodsInTheLadderArenaAndUndecodableGoods)
{
    CPlayer* p = mainPlayer();
    scene(1000);
    m_pManager->m_eGameState = E_JINGJICHANG;
    // In the ladder fight goods still reach the bag, but the pickup display stays as it was.
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_LADDER);
    CMainScenePage* hud = m_pInterface->GetMainScenePage();
    const int picks = hud->m_nPickUpCount;
    parse(MsgBytes(11, 11).append(GoodsJson("sword_01", "a1", 1) + std::string(1, '\0')));
    EXPECT_NE(p->GetGoodsByID("a1"), nullptr);
    EXPECT_EQ(hud->m_nPickUpCount, picks);

    const size_t parked = CGameObject::GetGarbageCount(TYPE_GOODS);
    parse(MsgBytes(11, 11).append(std::string("{\"uuid\":\"b\"}") + '\0'));
    EXPECT_EQ(p->GetGoodsCount(), 1u);
    // The object it took from the pool (or made) went back to it.
    EXPECT_EQ(CGameObject::GetGarbageCount(TYPE_GOODS), parked == 0 ? 1u : parked);
}

// ---- Scene requests ----

TEST_F(SceneMsgTest, SceneRequestThrottle)
{
    mainPlayer();
    // The clock is set by hand so the waiting time can be tested without waiting. The second
    // request comes 3000 ms after the first and is dropped; the third, at 11000 ms, goes through,
    // so the limit lies between the two.
    const uint32_t t0 = vx::time::GetCurTime() + 1000;
    vx::time::SetCurTime(t0);
    m_pManager->RequestEnterScene(1000, 0, 0, 1);
    vx::time::SetCurTime(t0 + 3000);
    m_pManager->RequestEnterScene(1000, 0, 0, 1);
    EXPECT_EQ(QueuedOf(63).size(), 1u);
    vx::time::SetCurTime(t0 + 11000);
    m_pManager->RequestEnterScene(1000, 0, 0, 1);
    EXPECT_EQ(QueuedOf(63).size(), 2u);
    EXPECT_TRUE(g_sendRequestEnterSceneMsg);
    EXPECT_TRUE(m_pManager->m_bEnterSceneRequested);
}

// A scene request refused while the connection is down goes out once the
// reconnection is accepted; one the connection took is the server's to answer
// again, so it is not repeated.
TEST_F(SceneMsgTest, SceneRequestRefusedByALostConnectionGoesOutAfterTheReconnection)
{
    mainPlayer();
    const auto accepted = [] {
        return MsgBytes(248, 731).i32(10, 1).u32(86, vx::time::GetCurTime() + 500);
    };
    // The order matters: the request is made while disconnected, so it is refused and remembered.
    // Clearing the queue after connecting, and finding it empty, shows that the connection alone
    // does not send it; the accepted message does.
    m_pManager->GetClientConnect()->Disconnect();
    m_pManager->RequestEnterScene(1000, 0, 0, 1);
    ConnectPlain();
    vx::net::g_curSendSize = 0;
    ASSERT_TRUE(QueuedOf(63).empty());

    parse(accepted());
    std::vector<std::string> sent = QueuedOf(63);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(LE32(sent[0], 10), 1000u) << "the same scene";
    EXPECT_EQ(LE32(sent[0], 6), 1u) << "the same line";
    vx::net::g_curSendSize = 0;
    // The remembered request must be forgotten once it is sent, or each later reconnection would
    // drag the player back to scene 1000.
    parse(accepted());
    EXPECT_TRUE(QueuedOf(63).empty()) << "sent once";

    // Taken by the connection and unanswered: not repeated.
    g_sendRequestEnterSceneMsg = false;
    g_sendRequestEnterSceneTime = 0;
    m_pManager->RequestEnterScene(2001, 0, 0, 1);
    ASSERT_EQ(QueuedOf(63).size(), 1u);
    vx::net::g_curSendSize = 0;
    parse(accepted());
    EXPECT_TRUE(QueuedOf(63).empty());
}

TEST_F(SceneMsgTest, SceneRequestBagCheck)
{
    CPlayer* p = mainPlayer();
    SetString(30633, "bag full");
    // With 256 slots, numbered 0 to 255, 251 goods leave 5 free, which is the number the first
    // case needs.
    for (int i = 0; i < 251; ++i) {
        CGoods* g = new CGoods();
        g->json_decode(GoodsJson("sword_01", "s" + std::to_string(i), 1).c_str());
        p->AddGoods(g, false);
    }
    struct Case {
        int scene;
        int freeSlots;
        bool sent;
    } cases[] = {{2001, 5, true}, {2001, 4, false}, {998, 0, true}};
    // The rows must run with falling numbers of free slots, because the loop below can add goods
    // but not remove them. The dungeon needs 5 free slots and is refused with 4, while 998 is
    // entered even with a full bag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene * 10 + c.freeSlots);
        while (p->GetFreePosCountInBags() > c.freeSlots) {
            CGoods* g = new CGoods();
            // The free count goes into the uuid and drops with every item added, so each item gets
            // a different uuid, across the rows too.
            g->json_decode(GoodsJson("sword_01", "f" + std::to_string(p->GetFreePosCountInBags()), 1).c_str());
            p->AddGoods(g, false);
        }
        g_sendRequestEnterSceneMsg = false;
        vx::net::g_curSendSize = 0;
        m_pManager->RequestEnterScene(c.scene, 0, 0, 1);
        EXPECT_EQ(QueuedOf(63).size(), c.sent ? 1u : 0u);
    }
    bool bShown = false;
    for (const auto& prompt : m_pInterface->GetPromptPage()->m_listPrompt) {
        bShown = bShown || prompt.strText.find("bag full") != std::string::npos;
    }
    EXPECT_TRUE(bShown);
}

TEST_F(SceneMsgTest, EffectModelVariantsAndCannotBeAttacked)
{
    CScene* s = scene(1000);
    // Adds model 500 to a cell. The variant decides about the extras: with 0 the number 7 is
    // ignored, with 1 it is shown and the overlay model becomes a second effect on the same cell.
    auto add = [&](int cell, uint32_t variant, uint32_t overlay, int number) {
        parse(MsgBytes::Ext(30, 54).u32(10, cell).u32(14, variant).u32(22, 500).u32(26, overlay).u32(30, 2).u32(34, number)
                  .f32(42, 90.0f).f32(46, 4.0f).f32(50, -2.0f));
    };
    add(1, 0, 0, 7);
    ASSERT_NE(s->GetEffectByCellIndex(1), nullptr);
    EXPECT_EQ(s->GetEffectByCellIndex(1)->GetDisplayNumber(), 0);
    // The message gives the direction in degrees and the effect keeps it in radians, so 90 becomes
    // half of pi.
    EXPECT_NEAR(s->GetEffectByCellIndex(1)->GetDir(), 3.1415925f / 2, 1e-5);
    add(2, 1, 600, 7);
    int onCell2 = 0;
    int number = -1;
    // GetEffectByCellIndex returns a single effect, so the test walks the children to find both on
    // cell 2 and to check that the number sits on the base model and not on the overlay.
    for (CGameObject* c : s->GetChildList()) {
        if (c->GetType() == TYPE_EFFECT && static_cast<CEffect*>(c)->m_nCellIndex == 2) {
            ++onCell2;
            if (static_cast<CEffect*>(c)->GetModelID() == 500) number = static_cast<CEffect*>(c)->GetDisplayNumber();
        }
    }
    EXPECT_EQ(onCell2, 2);
    EXPECT_EQ(number, 7);
    parse(MsgBytes::Ext(29, 14).u32(10, 2));
    EXPECT_EQ(s->GetEffectByCellIndex(2), nullptr);

    CPlayer* other = peer(8);
    // The value at 18 has to be the current scene. 4321 changes nothing, while 1000 with the flag
    // at 22 being 0 makes the peer unable to be attacked.
    parse(MsgBytes::Ext(115, 23).u32(10, 1).u32(18, 4321).u8(22, 0));
    EXPECT_TRUE(other->CanBeAttack());
    parse(MsgBytes::Ext(115, 23).u32(10, 1).u32(18, 1000).u8(22, 0));
    EXPECT_FALSE(other->CanBeAttack());
}

// ---- Actors and peers ----

TEST_F(SceneMsgTest, ShapeAddSendsOwnBuffersAndMovesFollowSpeed)
{
    CScene* s = scene(1000);
    CPlayer* me = m_pManager->GetMainPlayer();
    // The buffers must be on the main player before the peer appears, since its arrival is what
    // makes the client tell it about them.
    me->AddBufferEx(1, 0.5f, 1, 2, 3, 4, 5, 0);
    me->AddBufferEx(2, 1.0f, 8000, 0, 0, 0, 9, 0);
    auto shapeAdd = [&](uint32_t sceneID, uint32_t id) {
        parse(MsgBytes(21, 90).u32(6, sceneID).u32(10, 1).u32(14, 1).u32(18, id).text(22, "Peer").f32(54, 5.0f).f32(58, -2.0f));
    };
    // A shape for scene 999 is dropped, as the current scene is 1000. The same message with the
    // right scene then creates the player.
    shapeAdd(999, 8);
    EXPECT_EQ(s->GetPlayerByID(8), nullptr);
    shapeAdd(1000, 8);
    CPlayer* other = s->GetPlayerByID(8);
    ASSERT_NE(other, nullptr);
    EXPECT_FLOAT_EQ(other->GetPosX(), 5.0f);
    // One message goes out per own buffer, addressed to the newcomer at 10 with the main player as
    // sender at 18. The second describes buffer 2 with its time of 8000.
    const auto sent = QueuedOf(126);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 50u);
    EXPECT_EQ(LE32(sent[0], 10), 8u);
    EXPECT_EQ(LE32(sent[0], 18), me->GetID());
    EXPECT_EQ(LE32(sent[1], 22), 2u);
    EXPECT_EQ(LE32(sent[1], 30), 8000u);

    // The move carries the starting point, the target and the speed. At 0.5 the peer is put at x 1
    // and still has to walk to 9; at 0.0005 the speed counts as standing, so it has arrived at
    // once.
    auto move = [&](float speed) {
        parse(MsgBytes(20, 34).u32(6, 1).u32(10, 8).f32(14, 1.0f).f32(18, -2.0f).f32(22, 9.0f).f32(26, -2.0f).f32(30, speed));
    };
    move(0.5f);
    EXPECT_FALSE(other->IsArrive());
    EXPECT_FLOAT_EQ(other->GetPosX(), 1.0f);
    move(0.0005f);
    EXPECT_TRUE(other->IsArrive());

    // Hero-fight damage: HP - 1 leaves 1, the rest kills.
    other->SetMaxHP(500);
    other->SetHP(500);
    parse(MsgBytes(122, 18).u32(6, 1).u32(10, 8).i32(14, 499));
    EXPECT_EQ(other->GetHP(), 1u);
    parse(MsgBytes(122, 18).u32(6, 1).u32(10, 8).i32(14, 1));
    EXPECT_EQ(other->GetHP(), 0u);
    EXPECT_EQ(other->GetActionQueue().front().strActionName, "d000");
    EXPECT_EQ(other->GetActionQueue().back().strActionName, "c000");
}

// 1/21 with its actor JSON (length at 86, text from 90).
MsgBytes ShapeAddMsg(uint32_t dwScene, uint32_t dwValue, uint32_t dwKind, uint32_t dwID, float x, const std::string& json)
{
    MsgBytes m(21, 90);
    m.u32(6, dwScene).u32(10, dwValue).u32(14, dwKind).u32(18, dwID).text(22, "Actor").f32(54, x).f32(58, -2.0f);
    m.u32(86, static_cast<uint32_t>(json.size()));
    return m.append(json);
}

TEST_F(SceneMsgTest, ShapeAddDecodesMonsterJson)
{
    scene(2001);
    // The JSON contradicts the message on purpose, to show which side wins: index 102 beats 101,
    // but x 7 from the message beats 1.5. The HP of 99999 is cut to 1200 while that is still the
    // maximum; raising the maximum to 5000 afterwards does not fill it up.
    parse(ShapeAddMsg(2001, 101, 2, 5, 7.0f,
                      R"({"index":102,"hp":99999,"maxhp":5000,"monsterid":5,"xpos":1.5,"ypos":2,"etype":1,"eID":7001,)"
                      R"("ignoreonstage":1,"extrarray":[1,2,3,4,5,6],"mineid":3,"mineindex":2})"));
    CMonster* m = m_pManager->GetCurrentScene()->GetMonsterByID(5);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMonsterID(), 102) << "the table id comes from the JSON";
    EXPECT_EQ(m->GetHP(), 1200u) << "limited by the table's maximum before maxhp";
    EXPECT_EQ(m->GetMaxHP(), 5000u);
    EXPECT_FLOAT_EQ(m->GetPosX(), 7.0f) << "placed at the message's position after the JSON";
    // Six values are sent and five are kept, so index 5 reads 0 instead of the sixth value.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m->GetExtraValue(i), i + 1);
    EXPECT_EQ(m->GetExtraValue(5), 0);
    EXPECT_TRUE(m->IsMine());
    EXPECT_EQ(m->GetMineIndex(), 2);
    EXPECT_EQ(m->GetIgnoreOnStage(), 1);
    EXPECT_EQ(m->GetFirstEnemyKind(), 1);
    EXPECT_EQ(m->GetFirstEnemyID(), 7001u);
    EXPECT_TRUE(m->IsActive());

    // "mineid" below 1 clears the mine flag; absent keys read 0.
    parse(ShapeAddMsg(2001, 101, 2, 6, 3.0f, R"({"index":101,"monsterid":6,"mineid":0,"mineindex":4})"));
    CMonster* plain = m_pManager->GetCurrentScene()->GetMonsterByID(6);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetMonsterID(), 101);
    EXPECT_FALSE(plain->IsMine());
    // Without a valid mine the index is not taken over either: the JSON says 4 and the monster
    // reports 0.
    EXPECT_EQ(plain->GetMineIndex(), 0);
    EXPECT_EQ(plain->GetHP(), 0u);
}

// Step 9: the spirit follows the player; "ismining" starts mining facing the mine.
TEST_F(SceneMsgTest, ShapeAddMovesSpiritAndStartsMining)
{
    CScene* s = scene(2001);
    auto role = [](uint32_t id) {
        return R"("rolebase":{"roleid":)" + std::to_string(id) + R"(,"rname":"Peer","accid":1})";
    };
    const std::string mine = R"("ismining":1,"mineposx":10,)";
    struct Case {
        const char* name;
        uint32_t id;
        float x;
        std::string json;
        bool mining;
        float dir;
    } cases[] = {
        {"left of the mine faces right", 8, 5.0f, "{" + mine + role(8) + "}", true, 90.0f},
        {"on the mine faces right", 9, 10.0f, "{" + mine + role(9) + "}", true, 90.0f},
        {"right of the mine faces left", 10, 12.0f, "{" + mine + role(10) + "}", true, -90.0f},
        {"not mining", 11, 4.0f, "{" + role(11) + "}", false, 0.0f},
        {"mining 0", 12, 4.0f, R"({"ismining":0,"mineposx":10,)" + role(12) + "}", false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer* p = peer(c.id);
        // The spirit has to exist before the message arrives, because the test checks that it is
        // moved along with its player.
        p->NewSprit();
        // The leftover buffer makes the rows without mining meaningful: they must remove it, not
        // just avoid adding one.
        p->AddBuffer(6, 0, 0);  // a mining buffer left from before
        const int preloads = p->m_nSkillPreloads;
        parse(ShapeAddMsg(2001, 1, 1, c.id, c.x, c.json));
        ASSERT_EQ(s->GetPlayerByID(c.id), p) << "the scene's player is reused";
        EXPECT_FLOAT_EQ(p->GetSpirit()->GetPosX(), c.x);
        EXPECT_FLOAT_EQ(p->GetSpirit()->GetPosY(), -2.0f);
        EXPECT_EQ(p->GetIsMining(), c.mining);
        EXPECT_EQ(p->FindChildObject(TYPE_BUFFER, 6) != nullptr, c.mining);
        // The direction is checked for miners alone. Up to and including the mine's x the player
        // faces right (90), beyond it left (-90): 5 and 10 against a mine at 10 give 90, and 12
        // gives -90.
        if (c.mining) {
            EXPECT_FLOAT_EQ(p->GetDir(), c.dir);
        }
        EXPECT_EQ(p->m_nSkillPreloads, preloads + 1) << "2001 is a fight map";
    }
}

// A JSON that does not decode, a monster JSON naming another object and
// lengths past the bytes received: a console line, nothing added.
TEST_F(SceneMsgTest, ShapeAddWithDamagedJsonChangesNothing)
{
    CScene* s = scene(2001);
    struct Case {
        const char* name;
        uint32_t kind;
        std::string json;
        uint32_t length;  // 0: the text's own
    } cases[] = {
        {"monster text no JSON", 2, "{\"index\":101,", 0},
        {"monster JSON array", 2, "[1,2]", 0},
        {"monster JSON for another id", 2, R"({"index":101,"monsterid":77})", 0},
        {"monster JSON without monsterid", 2, R"({"index":101})", 0},
        {"player text no JSON", 1, "not json", 0},
        {"player JSON number", 1, "5", 0},
        {"length past the bytes", 2, R"({"index":101,"monsterid":40})", 200},
        {"length at the u32 limit", 1, "{}", 0xFFFFFFFFu},
        {"length one short cuts the text", 2, R"({"index":101,"monsterid":40})", 27},
    };
    // Counting the children catches what the two lookups by id 40 cannot, such as a monster added
    // under another id.
    const size_t children = s->GetChildNumber();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBytes m = ShapeAddMsg(2001, 101, c.kind, 40, 3.0f, c.json);
        // The overwritten lengths hit different edges. 200 is simply too long. 0xFFFFFFFF added to
        // the 90-byte header wraps to 89 in 32 bits, so a plain sum would look small enough. 27
        // fits the buffer but cuts the closing brace from the 28 characters.
        if (c.length) m.u32(86, c.length);
        const std::string out = CaptureConsole([&] { parse(m); });
        EXPECT_NE(out.find("MSG_CG_SHAPEADD:"), std::string::npos) << out;
        EXPECT_EQ(s->GetMonsterByID(40), nullptr);
        EXPECT_EQ(s->GetPlayerByID(40), nullptr);
        EXPECT_EQ(static_cast<size_t>(s->GetChildNumber()), children);
    }
}

// ---- Fight synchronisation ----

TEST_F(SceneMsgTest, LostHpByBloodKind)
{
    scene(2001);
    struct Case {
        const char* name;
        int kind;
        uint8_t dodge;
        uint32_t sourceHP;
        bool floating;
        uint32_t targetHP;
        uint32_t expectTargetHP;
        uint32_t expectSourceHP;
        bool death;
        float pushY;
    } cases[] = {
        {"dodge", 7, 1, 500, false, 300, 300, 500, false, 0.0f},
        {"rebound to 0 dies in LostHP", 12, 0, 500, false, 100, 0, 500, true, 0.0f},
        {"hit to 0 floating", 7, 0, 500, true, 100, 0, 500, true, -20.0f},
        {"hit to 0 standing", 7, 0, 500, false, 100, 0, 500, true, 0.0f},
        {"life steal on a dead source", 14, 0, 0, false, 300, 300, 0, false, 0.0f},
        {"life steal", 14, 0, 400, false, 300, 300, 500, false, 0.0f},
    };
    // Objects of earlier rows stay in the scene, so each row needs new ids. The first row uses
    // monster 21 and peer 122, the second 23 and 124; the extra 100 keeps the two kinds apart.
    uint32_t id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMonster* target = monster(++id, 101, c.targetHP);
        // Decides which way a killing hit goes: a floating target is pushed with -20, a standing
        // one with 0.
        target->SetFloating(c.floating);
        CPlayer* src = peer(++id + 100);
        src->SetHP(c.sourceHP);
        parse(MsgBytes(53, 32).i32(6, 2).u32(10, target->GetID()).i32(14, 1).u32(18, src->GetID()).i32(22, c.kind)
                  .i32(26, 100).u8(30, c.dodge));
        // The amount is 100 in all rows. A hit or a rebound takes 100 - 100 = 0, a dodge leaves
        // 300. Life steal leaves the target alone and gives the source 400 + 100 = 500, but a
        // source at 0 stays dead.
        EXPECT_EQ(target->GetHP(), c.expectTargetHP);
        EXPECT_EQ(src->GetHP(), c.expectSourceHP);
        EXPECT_EQ(target->IsInHardStraight(), c.death) << "the dead stay hard-straight";
        if (c.death) {
            EXPECT_FLOAT_EQ(target->GetCurMoveOffsetAccY(), c.pushY);
        }
        if (c.dodge) {
            ASSERT_EQ(target->GetBusyBloodSlots(), 1);
            // The dodge is shown as kind 1, whatever kind the message carried; here it was 7.
            EXPECT_EQ(target->GetBloodSlot(0).nKind, 1);
        }
        // The number of a life steal appears over the source, not the target, and also when the
        // source is dead and gains nothing.
        if (c.kind == 14) {
            EXPECT_EQ(src->GetBloodSlot(src->GetBusyBloodSlots() - 1).nKind, 14);
        }
    }
}

TEST_F(SceneMsgTest, HpChangeDeathsAndTheSlowMotionKill)
{
    CScene* s = scene(2001);
    CPlayer* me = m_pManager->GetMainPlayer();
    CPlayer* other = peer(9);
    // A value of -1 means no change, so HP becomes 42 and MP stays at 100.
    parse(MsgBytes(52, 22).i32(6, 1).u32(10, 9).i32(14, 42).i32(18, -1));
    EXPECT_EQ(other->GetHP(), 42u);
    EXPECT_EQ(other->GetMP(), 100u);
    parse(MsgBytes(52, 22).i32(6, 1).u32(10, 9).i32(14, 0).i32(18, 5));
    EXPECT_EQ(other->GetHP(), 0u);
    // The page belongs to the main player's death; a peer dying does not open it.
    EXPECT_FALSE(m_pInterface->GetFailPage()->IsVisible());

    // Row 600 is only marked deleted, yet the slow motion starts.
    CMonster* decoy = monster(600, 101);
    // The original id, not the template 101, makes this monster special: it is removed without
    // joining the dead. The flag at 66 is handled all the same and slows time to a tenth for 2000
    // ms.
    decoy->SetOrigID(600);
    parse(MsgBytes(28, 70).u32(10, 600).i32(14, 2).i32(66, 1));
    EXPECT_TRUE(decoy->IsDelete());
    EXPECT_FLOAT_EQ(m_pManager->m_fTimeRadio, 0.1f);
    EXPECT_EQ(g_dwTimeRadioAliveTime, 2000u);
    EXPECT_TRUE(s->m_bSlowMotion);
    EXPECT_TRUE(s->GetDeadMonsters().empty());

    CMonster* m = monster(3, 101);
    parse(MsgBytes(28, 70).u32(10, 3).i32(14, 2));
    EXPECT_EQ(m->GetHP(), 0u);
    EXPECT_EQ(m->GetActionQueue().front().strActionName, "d000");
    EXPECT_EQ(s->GetDeadMonsters().count(3), 1u);

    // The main player's death opens the fail page, except in scene 1112.
    parse(MsgBytes(52, 22).i32(6, 1).u32(10, me->GetID()).i32(14, 0).i32(18, -1));
    EXPECT_TRUE(m_pInterface->GetFailPage()->IsVisible());
    EXPECT_FALSE(m_pInterface->GetFailPage()->m_bTimeOut);
    // Closes the page by hand, so that the check in scene 1112 sees whether the second death opens
    // it again.
    m_pInterface->GetFailPage()->ShowWindow(false);
    CScene* arena = scene(1112);
    (void)arena;
    // The death above left the player at 0 HP. Without new HP there would be no living player for
    // the next message to kill.
    me->SetHP(10);
    parse(MsgBytes(28, 70).u32(10, me->GetID()).i32(14, 1));
    EXPECT_EQ(me->GetHP(), 0u);
    EXPECT_FALSE(m_pInterface->GetFailPage()->IsVisible());
}

TEST_F(SceneMsgTest, RevivalSetsHpMpAndReportsRecovery)
{
    scene(2001, 55);
    CPlayer* me = m_pManager->GetMainPlayer();
    me->SaveVarInt("PLAYER_HPRECOVER", 7);
    me->SaveVarInt("PLAYER_MPRECOVER", 3);
    // Recalculates the final property after the recovery variables have changed, so that the 7 and
    // 3 expected in the report are in it.
    me->UpdatePlayerFinalProperty();
    // Zero means full. HP 0 refills both values and ignores the MP of 5; HP 100 with MP 0 refills
    // MP alone. The report gives 0 or 1 for whether HP was named, and what is missing: 1000 - 100
    // = 900.
    struct Case {
        int hp, mp;
        uint32_t expectHP, expectMP;
        int32_t hasHP, missing;
    } cases[] = {{0, 5, 1000, 200, 0, 0}, {100, 0, 100, 200, 1, 900}, {100, 50, 100, 50, 1, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp * 1000 + c.mp);
        // Each row expects exactly one report, so the one from the row before has to go.
        vx::net::g_curSendSize = 0;
        me->SetHP(0);
        me->SetMP(0);
        parse(MsgBytes(103, 30).u32(6, me->GetID()).u32(10, 55).i32(14, c.hp).i32(18, c.mp).f32(22, 6.0f).f32(26, -2.0f));
        EXPECT_EQ(me->GetHP(), c.expectHP);
        EXPECT_EQ(me->GetMP(), c.expectMP);
        EXPECT_EQ(me->GetNq(), 100);
        EXPECT_EQ(me->GetActionQueue().front().strActionName, "fs000");
        const auto sent = QueuedOf(247, 95);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].size(), 46u);
        EXPECT_EQ(static_cast<int32_t>(LE32(sent[0], 10)), c.hasHP);
        EXPECT_EQ(LE32(sent[0], 14), 1000u);
        EXPECT_EQ(LE32(sent[0], 18), 200u);
        EXPECT_EQ(LE32(sent[0], 30), 7u);
        EXPECT_EQ(LE32(sent[0], 34), 3u);
        EXPECT_EQ(static_cast<int32_t>(LE32(sent[0], 38)), c.missing);
    }
    me->SetHP(0);
    // Names instance 56 while the scene is 55, so the revival is for another scene and the player
    // stays at 0.
    parse(MsgBytes(103, 30).u32(6, me->GetID()).u32(10, 56).i32(14, 0));
    EXPECT_EQ(me->GetHP(), 0u);
}

TEST_F(SceneMsgTest, StiffnessAgainstPingAndTheMoveLimit)
{
    scene(2001);
    CMonster* m = monster(4);
    // The stiffness is shortened by the ping: 300 - 300 leaves nothing, so the monster is moved
    // but not stiffened, while 500 - 300 leaves 200.
    m_pManager->m_dwPingRoundTrip = 300;
    parse(MsgBytes(224, 26).i32(6, 2).u32(10, 4).i32(14, 300).f32(18, 7.0f).f32(22, -1.0f));
    EXPECT_FLOAT_EQ(m->GetPosX(), 7.0f);
    EXPECT_FALSE(m->IsInHardStraight());
    parse(MsgBytes(224, 26).i32(6, 2).u32(10, 4).i32(14, 500));
    EXPECT_EQ(m->GetBeginHardStraightTime(), 200u);
    EXPECT_EQ(m->GetActionQueue().front().strActionName, "h000");

    // A limit as small as 0.01 counts as none and is stored as -1; 0.5 is taken over as it is.
    parse(MsgBytes(225, 42).i32(6, 2).u32(10, 4).f32(22, 2.0f).f32(30, 0.01f));
    EXPECT_FLOAT_EQ(m->GetPushLimit(), -1.0f);
    parse(MsgBytes(225, 42).i32(6, 2).u32(10, 4).f32(22, 2.0f).f32(30, 0.5f));
    EXPECT_FLOAT_EQ(m->GetPushLimit(), 0.5f);
}

TEST_F(SceneMsgTest, EnterSceneBufferLooksUpKindAndIdOfTheSender)
{
    CScene* s = scene(2001);
    CPlayer* me = m_pManager->GetMainPlayer();
    CPlayer* other = peer(12);
    (void)s;
    // The message is addressed to the main player at 10, but the buffer goes to the sender named
    // by kind and id at 14 and 18. The scale of 1.25 is not in the message; it belongs to buffer 2
    // in the table.
    parse(MsgBytes(126, 50).u32(10, me->GetID()).u32(14, 1).u32(18, 12).u32(22, 2).u32(30, 11));
    ASSERT_EQ(other->GetBuffers().size(), 1u);
    EXPECT_FLOAT_EQ(other->GetBuffers()[0]->GetHurtScale(), 1.25f);
    EXPECT_EQ(other->GetBuffers()[0]->GetBufferLastTime(), 11u);
    // Addressed to player 999, who is not the main player, so it is ignored although the sender
    // exists.
    parse(MsgBytes(126, 50).u32(10, 999).u32(14, 1).u32(18, 12).u32(22, 1));
    EXPECT_EQ(other->GetBuffers().size(), 1u);
}

// 1/226: a buffer synchronised with a scale that is not a number is refused;
// one so large that attack x scale leaves 32 bits saturates the hurt.
TEST_F(SceneMsgTest, BufferSyncRefusesNonFiniteScalesAndSaturatesTheHurt)
{
    scene(2001);
    CMonster* wolf = monster(31);
    auto sync = [&](int nBuffer, float fScale) {
        // The fields are packed: the single byte at 14 pushes the buffer id to 15 and the scale to
        // 19.
        MsgBytes m(226, 43);
        m.i32(6, TYPE_MONSTER).u32(10, 31).u8(14, 1).i32(15, nBuffer).f32(19, fScale).u32(23, 5000);
        parse(m);
    };
    // With an attack of 0 the product with 1e30 would be 0, and the saturation check below would
    // prove nothing.
    ASSERT_GT(wolf->GetFinalAttack(), 0u);
    sync(2, std::nanf(""));
    ASSERT_EQ(1u, wolf->GetBuffers().size());
    EXPECT_FLOAT_EQ(1.25f, wolf->GetBuffers()[0]->GetHurtScale()) << "the table's scale stays";
    sync(1, 1e30f);
    ASSERT_EQ(2u, wolf->GetBuffers().size());
    EXPECT_EQ(0xFFFFFFFFu, wolf->GetBuffers()[1]->GetBufferHurtOneTime());
    // An infinite scale is refused like one that is not a number, so the buffer keeps the 1e30
    // from the sync before.
    sync(1, -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(1e30f, wolf->GetBuffers()[1]->GetHurtScale());
}

// 1/146: another player's union badge; a training union's name is made from
// its two values; the main player's own record is not replaced.
TEST_F(SceneMsgTest, UnionBadgeOfAnotherPlayer)
{
    scene(2001);
    CPlayer* me = m_pManager->GetMainPlayer();
    CPlayer* other = peer(12);
    SetString(100181, "Camp %d-%d");
    struct {
        uint32_t dwID;
        int32_t nKind, nClass, nDegree;
        const char* pszName;
    } cases[] = {
        {12, 0, 3, 4, "Wolves"}, {12, 1, 3, 4, "Camp 4-3"}, {12, 1, 0, 0, "Wolves"}, {12, 1, 1, 0, "Camp 0-1"},
    };
    // For kind 1 the pattern takes the degree first and the class second: class 3 and degree 4
    // give "Camp 4-3". The plain name stays when both are 0; with class 1 and degree 0 it is
    // already replaced, as "Camp 0-1".
    for (const auto& c : cases) {
        MsgBytes m(146, 162);
        m.u32(6, c.dwID).i32(10, 77).text(14, "Wolves").i32(146, 2).i32(150, c.nClass).i32(154, c.nDegree).i32(158, c.nKind);
        parse(m);
        EXPECT_EQ(other->GetUnionID(), 77);
        EXPECT_STREQ(other->GetUnionName(), c.pszName) << c.nKind << " " << c.nClass << " " << c.nDegree;
        EXPECT_EQ(other->GetUnionInfo().nPosition, 2);
    }
    parse(MsgBytes(146, 162).u32(6, me->GetID()).i32(10, 5).text(14, "Mine"));
    EXPECT_EQ(me->GetUnionID(), 0);
    // 100 bytes would cover the player and the union id, yet the message is refused as a whole, so
    // 9 does not replace 77.
    parse(MsgBytes(146, 100).u32(6, 12).i32(10, 9));  // short: refused
    EXPECT_EQ(other->GetUnionID(), 77);
}

// ---- Fight scene flow ----

TEST_F(SceneMsgTest, AdmissionEntersAndReports)
{
    CPlayer* me = mainPlayer();
    me->SetLineId(4);
    m_pManager->m_bEnterSceneRequested = true;
    g_sendRequestEnterSceneMsg = true;
    // An object number of 0 refuses the admission. The request flags are cleared all the same, so
    // that the player can ask again, and no scene is made.
    parse(MsgBytes(63, 67).i32(10, 2001).u32(18, 0).u8(66, 1));
    EXPECT_FALSE(m_pManager->m_bEnterSceneRequested);
    EXPECT_FALSE(g_sendRequestEnterSceneMsg);
    EXPECT_EQ(m_pManager->GetCurrentScene(), nullptr);

    parse(MsgBytes(63, 67).i32(10, 2001).u32(18, 77).i32(62, 0).u8(66, 1));
    CScene* s = m_pManager->GetCurrentScene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetSceneID(), 2001);
    EXPECT_EQ(s->GetSceneObjectID(), 77u);
    EXPECT_EQ(me->GetLineId(), 4);
    EXPECT_EQ(m_pManager->GetGameState(), E_WAITINGENTERSCENE);
    // The report goes back to the server at once, with the object number and the player's current
    // HP and MP, while the client is still waiting to enter.
    const auto report = QueuedOf(64);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].size(), 22u);
    EXPECT_EQ(LE32(report[0], 6), 77u);
    EXPECT_EQ(LE32(report[0], 14), 1000u);
    EXPECT_EQ(LE32(report[0], 18), 200u);
}

TEST_F(SceneMsgTest, ResultCardsStagesAndDrops)
{
    CScene* s = scene(2001, 55);
    CPlayer* me = m_pManager->GetMainPlayer();
    CSorcePage* page = m_pInterface->GetScorePage();
    // Twelve cards of 145 bytes follow a header of 1457. The page has room for 8, so the last four
    // have to be dropped, even though the count at 123 and the bytes agree.
    MsgBytes result(66, 1457 + 12 * 145);
    // The grade is the low byte of the value at 35: 0x103 gives 3.
    result.i32(35, 0x103).i32(15, 11).i32(7, 33).i32(123, 12);
    // Goods won: each counts once; the same key twice grows one entry.
    result.u8(127, 1).text(127 + 5, "sword_01").text(127 + 133 + 5, "gem_02").u8(127 + 266, 0);
    // The second sword has flag 0 and the first has 1. Merged, they count 2 and keep the flag of
    // the first.
    result.text(127 + 266 + 5, "sword_01");
    for (int i = 0; i < 12; ++i) {
        result.u8(1457 + i * 145, 1).i32(1457 + i * 145 + 1, i).i32(1457 + i * 145 + 5, 300 + i).i32(1457 + i * 145 + 9, 900 + i);
    }
    parse(result);
    EXPECT_EQ(page->m_nCardsSet, 8);
    // The last card that fits has index 7, so its fields are 7, 300 + 7 and 900 + 7. Three
    // different ranges would show up any two fields that were swapped.
    EXPECT_EQ(page->m_cards[7].nPrice, 7);
    EXPECT_EQ(page->m_cards[7].nAmount, 907);
    EXPECT_EQ(page->m_cards[7].nCurrency, 307);
    EXPECT_EQ(page->m_cGrade, 3);
    ASSERT_EQ(page->m_vValues.size(), 22u);
    // The page does not follow the order of the message: the value at 15 comes first and the one
    // at 7 third.
    EXPECT_EQ(page->m_vValues[0], 11);
    EXPECT_EQ(page->m_vValues[2], 33);
    // The experience first (money and essence of 0 are not listed), then the goods.
    ASSERT_EQ(page->m_vReward.size(), 3u);
    EXPECT_EQ(page->m_vReward[0].strName, "exp");
    EXPECT_EQ(page->m_vReward[0].nAmount, 11);
    EXPECT_EQ(page->m_vReward[1].strName, "sword_01");
    EXPECT_EQ(page->m_vReward[1].byValue, 1);
    EXPECT_EQ(page->m_vReward[1].nAmount, 2);
    EXPECT_EQ(page->m_vReward[2].strName, "gem_02");
    EXPECT_EQ(page->m_vReward[2].byValue, 0);
    EXPECT_EQ(page->m_vReward[2].nAmount, 1);
    EXPECT_TRUE(me->m_bBattleWin);

    // -1 freezes without a page; 0 opens the time-out fail page.
    me->BeginCannotMove(0);
    page->m_nCardsSet = 0;
    parse(MsgBytes(66, 1457).i32(35, -1));
    EXPECT_TRUE(me->IsInCannotMove());
    EXPECT_EQ(page->m_nCardsSet, 0);
    parse(MsgBytes(66, 1457).i32(35, 0));
    EXPECT_TRUE(m_pInterface->GetFailPage()->m_bTimeOut);

    // Next stage: scene type 4 moves only the right bound.
    s->SetNextMinPosX(-1.0f);
    s->SceneType = 4;
    parse(MsgBytes(68, 14).f32(6, 20.0f).f32(10, 35.0f));
    EXPECT_FLOAT_EQ(s->GetMaxPosX(), 35.0f);
    EXPECT_FLOAT_EQ(s->GetNextMinPosX(), -1.0f);
    s->SceneType = 0;
    parse(MsgBytes(68, 14).f32(6, 20.0f).f32(10, 36.0f));
    EXPECT_FLOAT_EQ(s->GetNextMinPosX(), 20.0f);

    // Drops: y below -3.5 is raised; another instance is ignored.
    auto drop = [&](uint32_t inst, float y) {
        return MsgBytes(70, 22).u32(6, inst).f32(10, 5.0f).f32(14, y).append(GoodsJson("potion_hp", "", 1) + '\0');
    };
    // Drops are added at the end of the child list, so the old size is the index of the first new
    // one. Three messages give two children, as the one for instance 56 is ignored.
    const size_t before = s->GetChildList().size();
    parse(drop(55, -5.0f));
    parse(drop(55, -3.0f));
    parse(drop(56, -3.0f));
    ASSERT_EQ(s->GetChildList().size(), before + 2);
    EXPECT_FLOAT_EQ((*std::next(s->GetChildList().begin(), static_cast<long>(before)))->GetPosY(), -3.5f);
    EXPECT_FLOAT_EQ((*std::next(s->GetChildList().begin(), static_cast<long>(before + 1)))->GetPosY(), -3.0f);
}

TEST_F(SceneMsgTest, MoveToPositionRefusesABlockedCell)
{
    scene(1000);
    CPlayer* me = m_pManager->GetMainPlayer();
    PathAStar::Init();
    // Empties the grid so the cell at (5, -2) is the one blocked place. The grid is static, so it
    // is emptied again at the end, or later tests would find the block.
    PathAStar::Clear();
    PathAStar::EnableBlock(5.0f, -2.0f, true);
    me->SetPosXY(1.0f, -1.0f);
    parse(MsgBytes::Ext(34, 26).u32(10, 1).u32(14, me->GetID()).f32(18, 5.0f).f32(22, -2.0f));
    EXPECT_FLOAT_EQ(me->GetPosX(), 1.0f);
    parse(MsgBytes::Ext(34, 26).u32(10, 1).u32(14, me->GetID()).f32(18, 7.0f).f32(22, -2.0f));
    EXPECT_FLOAT_EQ(me->GetPosX(), 7.0f);
    // Moving the main player takes the view along at once.
    EXPECT_FLOAT_EQ(m_pManager->m_vViewPos.x, 7.0f);
    PathAStar::Clear();
}

TEST_F(SceneMsgTest, CountdownAndSummonedBossCall)
{
    scene(2001);
    CEssentialInformation* overlay = m_pInterface->GetEssentialInformation();
    // Preset values make an untouched field recognisable: the text id stays -1 until a message
    // really sets it.
    overlay->m_dwClockLength = 0;
    overlay->m_nOutputTextID = -1;
    parse(MsgBytes(203, 18).i32(6, 90));
    // The message counts in seconds and the clock in milliseconds: 90 becomes 90000.
    EXPECT_EQ(overlay->m_dwClockLength, 90000u);
    EXPECT_EQ(overlay->m_nOutputTextID, -1) << "target and maximum 0 only start the timer";
    parse(MsgBytes(203, 18).i32(6, 0).i32(10, 50).i32(14, 20));
    EXPECT_EQ(overlay->m_dwClockLength, 90000u) << "a scene time of 0 is ignored";
    EXPECT_EQ(overlay->m_nOutputTextID, 20);
    parse(MsgBytes(204, 18).i32(6, 3).i32(10, 50).u32(14, 7));
    EXPECT_EQ(overlay->m_nOutputTextID, 7);

    // The value at 14 decides whether the client answers: 0 queues nothing, 5 queues one message
    // 3.
    parse(MsgBytes::Ext(289, 22).i32(14, 0).u32(18, 1));
    EXPECT_TRUE(QueuedOf(3).empty());
    parse(MsgBytes::Ext(289, 22).i32(14, 5).u32(18, 0));
    EXPECT_EQ(QueuedOf(3).size(), 1u);
}

TEST_F(SceneMsgTest, TreasureHuntExerciseAndTeamRefusal)
{
    scene(1000);
    // The code is a signed byte, so it must arrive as -2 and not as 254. The question number
    // follows right behind it at the unaligned offset 11.
    parse(MsgBytes::Ext(53, 20).u8(10, static_cast<uint8_t>(-2)).u32(11, 44).u32(16, 9));
    CXunbaoDialogPage* dialog = m_pInterface->GetXunbaoDialogPage();
    EXPECT_EQ(dialog->m_nEventType, 0);
    EXPECT_EQ(dialog->m_nQuestion, 44);
    EXPECT_EQ(dialog->m_nCode, -2);
    EXPECT_EQ(dialog->m_nExtra, 9);
    dialog->ShowWindow(false);

    CPlayer* me = m_pManager->GetMainPlayer();
    auto exercise = [&](uint32_t result, const std::string& json) {
        parse(MsgBytes::Ext(42, 18).u32(10, result).append(json + std::string(1, '\0')));
    };
    // Neither a result of 3 nor a text that is no JSON may touch the player, so the -1 stands for
    // both.
    exercise(3, "{\"result\":7}");
    EXPECT_EQ(me->m_nExerciseWin, -1);
    exercise(2, "not json");
    EXPECT_EQ(me->m_nExerciseWin, -1);
    // The second value is the score table's answer: 1 once it holds a row.
    exercise(2, "{\"result\":7,\"tipid\":31}");
    EXPECT_EQ(me->m_nExerciseWin, 0);
    EXPECT_EQ(me->m_nExerciseResult, 0);
    // Result 1 is the win. The row names the main player, so the score table now holds one, and
    // the second value changes from 0 to 1.
    exercise(1, "{\"huntbeast\":[{\"playerid\":" + std::to_string(me->GetID()) + ",\"killnum\":2,\"dps\":9}]}");
    EXPECT_EQ(me->m_nExerciseWin, 1);
    EXPECT_EQ(me->m_nExerciseResult, 1) << "the main player's row";
    exercise(2, "{\"result\":7,\"tipid\":31}");
    EXPECT_EQ(m_pInterface->GetExerciseFailPage()->m_nTipID, 31);

    // In a team whose scene is another one: the leave-team question, no request.
    me->m_bInTeam = true;
    // Gives enough stamina, so that the team is what stops the request and not the stamina check.
    me->SaveVarInt("VIT_POINT", 50);
    HoldTeam(m_pInterface->GetMyTeamPage(), true, 1000, 0);
    EnterScene(2001, 0);
    EXPECT_EQ(m_pInterface->GetMyTeamMiniPage()->m_nAskedSceneID, 2001);
    EXPECT_TRUE(QueuedOf(63).empty());
    // Undoes the team on the page, which would otherwise answer for the next test too.
    HoldTeam(m_pInterface->GetMyTeamPage(), false);
}

// ---- Scene monsters and single-scene results ----

TEST_F(SceneMsgTest, ServerMonstersPlacedMovedAndReplaced)
{
    CScene* s = scene(2001, 55);
    auto entry = [](uint32_t inst, uint32_t tmpl, uint32_t id, float x, bool setHP) {
        // An entry has no message header, so the two bytes the constructor fills are set back to 0
        // and the fields count from the entry's own start. Each is 29 bytes long.
        MsgBytes e(0, 29);
        e.b[0] = 0;
        e.b[1] = 0;
        return e.u32(0, inst).u32(4, tmpl).u32(8, id).f32(12, x).f32(16, -2.0f).u32(20, 50).u32(24, 80).u8(28, setHP).b;
    };
    MsgBytes m = MsgBytes::Ext(96, 14);
    // The same id twice tests creating and then moving: the second entry puts the monster at 9.
    // Its flag is off, so the HP of 50 and the maximum of 80 from the first entry stay. The third
    // belongs to instance 56 and is ignored.
    m.u32(10, 3).append(entry(55, 101, 1, 8.0f, true) + entry(55, 101, 1, 9.0f, false) + entry(56, 102, 2, 1.0f, false));
    parse(m);
    CMonster* first = s->GetMonsterByID(1);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->GetPosX(), 9.0f);
    EXPECT_EQ(first->GetHP(), 50u);
    EXPECT_EQ(first->GetMaxHP(), 80u);
    EXPECT_TRUE(first->m_bServerPlaced);
    EXPECT_EQ(s->GetMonsterByID(2), nullptr);

    // A known id with another template is not moved but made anew. The flag is off again, so the
    // maximum is the table's 1200, neither the old nor the sent 80.
    parse(MsgBytes::Ext(96, 14).u32(10, 1).append(entry(55, 102, 1, 3.0f, false)));
    CMonster* replaced = s->GetMonsterByID(1);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetMonsterID(), 102);
    EXPECT_EQ(replaced->GetMaxHP(), 1200u);

    // A count beyond the bytes received changes nothing.
    parse(MsgBytes::Ext(96, 14).u32(10, 2).append(entry(55, 101, 9, 3.0f, false)));
    EXPECT_EQ(s->GetMonsterByID(9), nullptr);
}

TEST_F(SceneMsgTest, SingleSceneResultGroupsByKey)
{
    CScene* s = scene(2001);
    s->SceneType = 0;
    MsgBytes m = MsgBytes::Ext(94, 26 + 3 * 68);
    // Out of order and with one key twice: the result has two groups, and group 5 keeps its rows
    // in the order of arrival, so "t2" is last.
    const uint32_t keys[] = {5, 3, 5};
    for (int i = 0; i < 3; ++i) {
        m.u32(26 + i * 68, keys[i]).i32(26 + i * 68 + 4, 10 + i).text(26 + i * 68 + 8, "t" + std::to_string(i));
    }
    m.u32(18, 3);
    parse(m);
    ASSERT_EQ(s->GetSingleSceneData().size(), 2u);
    EXPECT_EQ(s->GetSingleSceneData()[3].size(), 1u);
    ASSERT_EQ(s->GetSingleSceneData()[5].size(), 2u);
    EXPECT_EQ(s->GetSingleSceneData()[5].back().strName, "t2");
}

// ---- Monster commanders ----

TEST_F(SceneMsgTest, CommandersDecideWhoMovesMonsters)
{
    CScene* s = scene(2001);
    CMonster* m = monster(7);
    // The value 1 at 22 gives this client all monsters, so no AI messages have to be synchronised.
    // The value 2 used below names one monster and its commander.
    parse(MsgBytes::Ext(36, 26).u32(22, 1));
    EXPECT_TRUE(m->IsCommander());
    EXPECT_FALSE(s->GetNeedSyncAIMessage());

    auto move = [&]() {
        parse(MsgBytes::Ext(37, 34).u32(10, 2).u32(14, 7).f32(18, 3.0f).f32(22, -1.0f).f32(26, 6.0f).f32(30, -1.0f));
    };
    parse(MsgBytes::Ext(36, 26).u32(10, 2).u32(14, 7).u32(18, 4242).u32(22, 2));
    EXPECT_FALSE(m->IsCommander());
    EXPECT_TRUE(s->GetNeedSyncAIMessage());
    move();
    EXPECT_FLOAT_EQ(m->GetPosX(), 3.0f);
    parse(MsgBytes::Ext(36, 26).u32(10, 2).u32(14, 7).u32(18, m_pManager->GetMainPlayer()->GetID()).u32(22, 2));
    // Moves the monster away first. As its own commander the client must ignore the server's move,
    // so the position stays at 0 instead of going to 3.
    m->SetPosX(0.0f);
    move();
    EXPECT_FLOAT_EQ(m->GetPosX(), 0.0f);

    // For a dead monster the message must leave no number above it.
    m->SetHP(0);
    parse(MsgBytes::Ext(41, 22).u32(10, 2).u32(14, 7));
    EXPECT_EQ(m->GetBusyBloodSlots(), 0);
}

// ---- Scene entering and resource loading ----

TEST_F(SceneMsgTest, EnteringScenesRageReturnSceneAndPosition)
{
    CPlayer* me = mainPlayer();
    scene(1000);
    // Going from the town into the dungeon stores the town as the place to return to. Entering 994
    // afterwards does not overwrite it, and leaves the player with a rage of 50.
    CScene* dungeon = scene(2001);
    (void)dungeon;
    EXPECT_EQ(me->GetReturnScene(), 1000);
    EXPECT_EQ(me->GetParent(), m_pManager->GetCurrentScene());
    scene(994);
    EXPECT_EQ(me->GetReturnScene(), 1000);
    EXPECT_EQ(me->GetNq(), 50);
    me->SetNq(10);
    scene(1000);
    EXPECT_EQ(me->GetNq(), 10);

    me->SetPosXY(9.0f, -1.0f);
    // Entering 961 keeps the player where it stands, while the town places it at its starting
    // point (2, -2).
    m_pManager->PreEnterScene(961, 0);
    EXPECT_FLOAT_EQ(me->GetPosX(), 9.0f);
    m_pManager->PreEnterScene(1000, 0);
    EXPECT_FLOAT_EQ(me->GetPosX(), 2.0f);
    EXPECT_FLOAT_EQ(me->GetPosY(), -2.0f);
}

TEST_F(SceneMsgTest, FreeEnterSceneFallsBackToADefinedDifficulty)
{
    CPlayer* me = mainPlayer();
    me->SaveVarInt("VIT_POINT", 50);
    me->SetLevel(10);
    EnterScene(2005, 2);  // no dream level: the first defined of easy and hard
    const auto req = QueuedOf(63);
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(LE32(req[0], 10), 2005u);
    EXPECT_EQ(LE32(req[0], 14), 0u);

    // Too little stamina opens the box with the scene and difficulty.
    g_sendRequestEnterSceneMsg = false;
    vx::net::g_curSendSize = 0;
    me->SaveVarInt("VIT_POINT", 1);
    EnterScene(2001, 0);
    EXPECT_TRUE(QueuedOf(63).empty());
    EXPECT_EQ(m_pInterface->GetMsgBoxPage()->m_pfnYes, &TiLi_BuZu_GouMai);
    EXPECT_EQ(m_pInterface->GetMsgBoxPage()->m_pfnNo, &TiLi_BuZu_Return);
    // The callback takes a writable text, so the parameter is an array and not a literal. It holds
    // the scene and the difficulty, split by a colon.
    char param[128] = "2001:0";
    TiLi_BuZu_GouMai(param);
    EXPECT_EQ(m_pInterface->GetPhysicalBuying()->m_nSceneID, 2001);
    m_pInterface->GetPhysicalBuying()->ShowWindow(false);
    m_pInterface->GetMsgBoxPage()->ShowWindow(false);
}

TEST_F(SceneMsgTest, SecondResourceLoadReplacesScriptsWithoutGrowingPools)
{
    m_pManager->initResource();
    // Counted after the first load, so the second can be compared with it. If each load filled the
    // pools anew, both numbers would grow.
    const size_t effects = CGameObject::GetGarbageCount(TYPE_EFFECT);
    const size_t goods = CGameObject::GetGarbageCount(TYPE_GOODS);
    EXPECT_GE(effects, 100u);
    CToLuaScript* first = m_pManager->GetGlobalScript(0);
    ASSERT_NE(first, nullptr);
    // Page callbacks reach the common page script, not the monster AI.
    CToLuaScript* page = m_pManager->GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsLuaFunction("OnWaitOver"));
    CToLuaScript* ai = m_pManager->GetGlobalScript(gm::GLOBAL_SCRIPT_AI);
    ASSERT_NE(ai, nullptr);
    EXPECT_FALSE(ai->IsLuaFunction("OnWaitOver"));
    EXPECT_NE(m_pManager->GetPageScene(0), nullptr);
    EXPECT_FALSE(m_pManager->m_mapGoodsSimpInfo.empty());
    m_pManager->initResource();
    EXPECT_EQ(CGameObject::GetGarbageCount(TYPE_EFFECT), effects);
    EXPECT_EQ(CGameObject::GetGarbageCount(TYPE_GOODS), goods);
    EXPECT_NE(m_pManager->GetGlobalScript(0), nullptr);
}

// The loading page: nothing on its first two frames, the scene started on
// the third, then one model and one monster entry a frame until both lists
// are through.
TEST_F(SceneMsgTest, LoadingPageStartsTheSceneAndLoadsOneEntryAFrame)
{
    mainPlayer();
    // Calls EnterScene alone and not the scene() helper, because starting the scene is the loading
    // page's own task here.
    m_pManager->EnterScene(2001, 0);
    CWaitingEnterScenePage* page = m_pInterface->GetWaitingEnterScenePage();
    ASSERT_TRUE(page->IsVisible());
    CScene* s = m_pManager->GetCurrentScene();
    ASSERT_NE(s, nullptr);
    page->Render();
    page->Render();
    EXPECT_TRUE(s->GetPreLoadMonsters().empty()) << "not started before the third frame";
    page->Render();
    ASSERT_EQ(s->GetPreLoadMonsters().size(), 9u);
    const int models = static_cast<int>(s->GetPreLoadModelIDs().size());
    const int total = models + 9;
    int frames = 0;
    // The limit of 100 frames ends the test with a failure if the page never finishes, instead of
    // hanging.
    while (!page->m_bLoadingDone && frames < 100) {
        page->Render();
        ++frames;
    }
    // Done on the first frame that finds the model list through and the progress at 1.
    EXPECT_EQ(frames, std::max(models, (total + 1) / 2) + 1);
    CMonster* third = s->GetMonsterByID(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetMonsterID(), 101);
    EXPECT_FALSE(third->IsVisible());
    EXPECT_TRUE(third->IsSleep());
    EXPECT_FLOAT_EQ(third->GetPosZ(), 3.0f * -1.8f);
    // The page only marks itself as done; the manager's next tick changes the state and hides it.
    Tick(16);
    EXPECT_EQ(m_pManager->GetGameState(), E_FIGHTLOOP);
    EXPECT_FALSE(page->IsVisible());
}

// ---- Damaged messages ----

// Every handler of these messages with commands cut short and counts that
// promise more than was received: none may read past the bytes or change
// the player.
TEST_F(SceneMsgTest, DamagedMessagesChangeNothing)
{
    scene(2001, 55);
    monster(1);
    peer(8);
    CPlayer* me = m_pManager->GetMainPlayer();
    const uint32_t hp = me->GetHP();
    const uint8_t plain[] = {5,  6,  9,  24, 26, 11, 12, 13, 14, 15,  21,  22,  20,  36,  37,  38,  51, 145, 122, 52, 53,
                             54, 246, 226, 126, 128, 67, 225, 224, 222, 89, 93, 28, 103, 23, 96, 63, 65, 68, 72, 75, 66, 140, 70, 71,
                             203, 204};
    const uint32_t ext[] = {28, 35, 29, 30, 258, 110, 115, 62, 96, 253, 94, 271, 34, 36, 37, 38,
                            40, 41, 44, 289, 27, 32, 53, 42, 276, 311};
    // The lengths run from the two type bytes alone to 135, so the messages end before, inside and
    // after many different fields.
    const size_t lengths[] = {2, 6, 7, 9, 10, 13, 14, 17, 21, 25, 29, 45, 66, 89, 135};
    for (size_t len : lengths) {
        for (uint8_t p : plain) {
            MsgBytes m(p, len);
            // Filled with 0x7F, a 32-bit count reads 2139062143, positive and far beyond the bytes
            // that follow. The first two bytes are left alone, as they choose the handler.
            for (size_t i = 2; i < len; ++i) m.b[i] = static_cast<char>(0x7F);
            parse(m);
        }
        for (uint32_t sub : ext) {
            MsgBytes m(247, len);
            for (size_t i = 2; i < len; ++i) m.b[i] = static_cast<char>(0x7F);
            // The sub-number takes bytes 6 to 9, so it fits from a length of 10 on. Shorter
            // messages test the case where it is not complete.
            if (len >= 10) m.u32(6, sub);
            parse(m);
        }
    }
    // The pointer is compared before it is used: a handler that replaced the player would leave me
    // pointing at an old object.
    ASSERT_EQ(m_pManager->GetMainPlayer(), me);
    EXPECT_EQ(me->GetHP(), hp);
}

}  // namespace

// In a shared scene the server's go message shows the fight page's GO sign,
// the auto-fight brain with nobody to fight walks on to the right while it
// shows, and the next-stage message opens the bounds and hides the sign.
TEST_F(SceneMsgTest, ShowGoReachesTheFightPageAndAutoFightWalksOn)
{
    CScene* s = scene(1000);
    ASSERT_NE(0, s->GetSceneType()) << "the town is shared";
    CPlayer* me = m_pManager->GetMainPlayer();
    me->SetPosXY(2.0f, -2.0f);
    CMainScenePage* fight = m_pInterface->GetMainScenePage();
    ASSERT_NE(nullptr, fight);
    // Hides the sign first, so that it can only be showing because of the message.
    fight->ShowGo(0);

    parse(MsgBytes(65, 10).i32(6, 100000));
    EXPECT_EQ(1, fight->InShowGoState());
    me->StartAAI(88);
    float fStart = me->GetPosX();
    // The brain moves the player a little in each round, so both the tick and the AI call are
    // repeated. The walk ends after 1.0 to the right or, if the player does not move, after 200
    // rounds of 50 ms.
    for (int i = 0; i < 200 && me->GetPosX() < fStart + 1.0f; ++i) {
        Tick(50);
        me->AI(m_pManager->GetMainCamera(), nullptr);
    }
    EXPECT_GT(me->GetPosX(), fStart + 1.0f) << "walked on towards the next stage";
    // Stops the auto-fight before the next message, so the bounds are checked with the player at
    // rest.
    me->StopAAI();

    parse(MsgBytes(68, 14).f32(6, 20.0f).f32(10, 40.0f));
    EXPECT_EQ(0, fight->InShowGoState());
    EXPECT_FLOAT_EQ(40.0f, s->GetMaxPosX());
    EXPECT_FLOAT_EQ(20.0f, s->GetNextMinPosX());
}
