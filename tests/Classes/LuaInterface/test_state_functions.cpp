// Game state, scene, table, tower and road-map functions, the server requests
// and the text, time and voice helpers as scripts call them: real Lua hosts of
// the full package, the sample tables, the pinned game clock, commands read
// back from the plain connection's send buffer.

#include "ScriptTestSupport.h"

#include <GLES2/gl2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <jansson.h>

#include "CCDirector.h"
#include "GLTestContext.h"
#include "platform/linux/CCEGLView.h"
#include "LuaEval.h"
#include "SceneMsgSupport.h"
#include "data/RoadMapManager.h"
#include "data/VoiceRecord.h"
#include "data/zConfigDB.h"
#include "game/GameStateFunctions.h"
#include "game/ScriptUtils.h"
#include "interface/activities/LuckyDrawPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/PromptPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/hud/MainScenePage.h"
#include "interface/hud/NameBarPage.h"
#include "scene/CGeneral.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxTime.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxUIManager.h"

namespace {

// One host with the full function package runs the script side of every test. World() adds a scene
// and a main player only where a test needs them, so tests without it also cover the answers given
// when there is no scene or player.
class StateFunctionsTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        LoadSampleDataOnce();
        m_host = std::make_unique<CToLuaScript>(true);
        // The armed QTE target sits in globals that outlive a test, so it is cleared both before
        // and after each one.
        DisableQTESkill();
    }
    void TearDown() override
    {
        m_host.reset();
        DisableQTESkill();
        m_pManager->m_vPunish.clear();
        // The player holds a plain pointer to a script that `m_playerScript` owns, so it gives it
        // up before the base TearDown. Without World() there is no player and nothing to undo.
        if (m_pPlayer) {
            m_pPlayer->SetLuaScript(nullptr);
        }
        ScriptTest::TearDown();
    }

    // The value of a Lua expression in the full-package host, as text.
    std::string Eval(const std::string& expr) { return EvalLua(m_host->GetLuaState(), expr); }
    // ASSERT_EQ returns from Do() only. A failing chunk marks the test as failed, but the lines
    // after the call still run.
    void Do(const std::string& text) { ASSERT_EQ(0, luaL_dostring(m_host->GetLuaState(), text.c_str())) << text; }

    // A scene of that id with a main player (and its script) in it.
    void World(int nSceneID)
    {
        // The scene is current before the player is made the main one. The player's script writes
        // every call it gets into `calls`, arguments included, so tests can check both what was
        // called and in what order.
        m_pScene = CScene::CreateScene(nSceneID);
        m_pScene->SetConnect(false);
        m_pManager->SetCurrentScene(m_pScene);
        m_pPlayer = new CPlayer();
        m_pManager->SetMainPlayer(m_pPlayer);
        Put("player.lua",
            "calls = ''\n"
            "function s_takeupequip(u) calls = calls .. 'takeup:' .. u .. ';' end\n"
            "function s_requestenterworldboss() calls = calls .. 'worldboss;' end\n"
            "function s_prayreward(a, b, c) calls = calls .. 'pray:' .. a .. ',' .. b .. ',' .. c .. ';' end\n");
        m_playerScript = std::make_unique<CToLuaScript>(false);
        m_playerScript->ExecuteScriptFile("player.lua");
        // Only the plain pointer is handed over; `m_playerScript` stays the owner and has to live
        // as long as the player uses it.
        m_pPlayer->SetLuaScript(m_playerScript.get());
    }

    std::vector<std::string> Prompts() const
    {
        std::vector<std::string> out;
        for (const CPromptPage::PROMPT1& p : m_pInterface->GetPromptPage()->m_listPrompt) out.push_back(p.strText);
        return out;
    }
    // A prompt counts when it contains the text anywhere, so added words around it do not matter.
    bool Prompted(const std::string& text) const
    {
        for (const std::string& p : Prompts()) {
            if (p.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::unique_ptr<CToLuaScript> m_host;
    std::unique_ptr<CToLuaScript> m_playerScript;
    // Both pointers stay null until World() runs. A test that swaps the scene must renew
    // `m_pScene` itself.
    CScene* m_pScene = nullptr;
    CPlayer* m_pPlayer = nullptr;
};

// ---- Game state, scene and data ----

TEST_F(StateFunctionsTest, QteTargetIsTakenOncePerThreeSeconds)
{
    // The fight HUD's QTE button shows when a target is armed, only then.
    CMainScenePage* pHud = m_pInterface->GetMainScenePage();
    ASSERT_NE(nullptr, pHud);
    vx::ui::Window* pQte = pHud->GetControl(8006);
    ASSERT_NE(nullptr, pQte);
    // The button is hidden first, so finding it visible later proves that arming the target showed
    // it.
    pQte->ShowWindow(false);
    vx::time::SetCurTime(100000);
    Do("EnableQTESkill(2, 7)");
    EXPECT_TRUE(pQte->IsVisible());
    // Hidden once more, so the refused calls below would be caught if they brought it back.
    pQte->ShowWindow(false);
    EXPECT_EQ("true", Eval("IsQTEIsEnable()"));
    EXPECT_EQ(2, g_qteDestType);
    EXPECT_EQ(7u, g_qteDestID);
    EXPECT_EQ(100000u, g_lastQteTime);

    struct Step {
        uint32_t at;
        int kind;
        uint32_t id;
        uint32_t stampAfter;
    };
    // Another target within 3,000 ms changes nothing, not even the stamp; at
    // 3,001 ms the armed target stays and only the stamp is renewed.
    for (const Step& s : {Step{103000, 2, 8, 100000}, Step{103001, 2, 9, 103001}}) {
        SCOPED_TRACE(s.at);
        vx::time::SetCurTime(s.at);
        Do("EnableQTESkill(" + std::to_string(s.kind) + ", " + std::to_string(s.id) + ")");
        EXPECT_EQ(7u, g_qteDestID);
        EXPECT_EQ(s.stampAfter, g_lastQteTime);
        EXPECT_FALSE(pQte->IsVisible()) << "the armed target keeps the button as it is";
    }
    // The finish stamps 104000. The next attempt at the same moment is refused, and the one at
    // 107001 is 3,001 ms later and arms target 10.
    vx::time::SetCurTime(104000);
    Do("FinishQTESkill()");
    EXPECT_EQ("false", Eval("IsQTEIsEnable()"));
    EXPECT_EQ(kNoQteTarget, g_qteDestType);
    EXPECT_EQ(104000u, g_lastQteTime);
    Do("EnableQTESkill(2, 10)");
    EXPECT_EQ("false", Eval("IsQTEIsEnable()")) << "a finish also starts the three seconds";
    EXPECT_FALSE(pQte->IsVisible());
    vx::time::SetCurTime(107001);
    Do("EnableQTESkill(2, 10)");
    EXPECT_EQ(10u, g_qteDestID);
    EXPECT_TRUE(pQte->IsVisible()) << "armed again after the three seconds";
    EXPECT_EQ("nil", Eval("GetQTEDestShape()")) << "no current scene";
}

TEST_F(StateFunctionsTest, TowerFloorsAndRoadMapsAnswerZeroOutsideTheirLists)
{
    // The road maps must be loaded before any of the road queries below can find scene 301.
    ASSERT_EQ(1, CRoadMapManager::GetInstance()->Init());
    // Stages are counted from 1, but monsters, NPCs, roads and places from 0. Stage 1 has 3
    // monsters, so index 2 is the last and index 3 answers 0; a road of 5 cells ends at place 4.
    // Cell size is the one query whose fallback is not 0: a scene without a road map gives 2.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GetFloorSatgeSize(1)", "2"},
        {"GetFloorSatgeType(1, 2)", "4"},
        {"GetFloorSatgeValue(1, 2)", "3"},
        {"GetFloorSatgeMonsterNumber(1, 1)", "3"},
        {"GetFloorSatgeMonsterObjectID(1, 1, 2)", "3"},
        {"GetFloorSatgeMonsterObjectID(1, 1, 3)", "0"},  // index at the count
        {"GetFloorSatgeMonsterObjectID(1, 1, -1)", "0"},
        {"GetFloorSatgeMonsterObjectID(1, 9, 0)", "0"},  // stage not configured
        {"GetFloorSatgeNpcNumber(1)", "1"},
        {"GetFloorSatgeNpcObjectID(1, 0)", "100"},
        {"GetFloorSatgeNpcObjectID(1, 1)", "0"},
        {"GetFloorSatgeSize(77)", "0"},
        {"GetRoadCellNum(301, 1)", "5"},
        {"GetRoadCellIndex(301, 1, 4)", "135"},
        {"GetRoadCellIndex(301, 1, 5)", "0"},  // place at the count
        {"GetRoadCellIndex(301, 3, 0)", "0"},  // road at the count
        {"GetRoadCellIndex(301, -1, 0)", "0"},
        {"GetHuntSceneOffsetX(301)", "120"},
        {"GetHuntSceneOffsetY(301)", "80"},
        {"GetHuntSceneCellSize(301)", "64"},
        {"GetHuntSceneCellSize(1000)", "2"},  // no road map
        {"GetHuntSceneOffsetX(1000)", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, Eval(c.first)) << c.first;
    }
}

TEST_F(StateFunctionsTest, TablesFlagsAndOneLiners)
{
    World(1000);
    // The state set here is what the script reads back as "3" in the list below.
    m_pManager->SetGameState(E_MAINLOOP);
    Do("SetFightSceneState(3); EnableCameraFollowPlayer(false); SetGetSignIn(true); "
       "SetPlayerAppearCoordType(6); SetHuntBeastNum(4, 9); SetPlayerWingID(12)");
    EXPECT_EQ(FIGHTSCENESTATE_OUTLINE, m_pManager->GetFightSceneState());
    EXPECT_FALSE(m_pManager->m_bCameraFollowPlayer);
    EXPECT_TRUE(m_pManager->IsGetSignIn());
    EXPECT_EQ(4, m_pManager->m_nHuntBeastNum);
    EXPECT_EQ(9, m_pManager->m_nHuntBeastNeedNum);
    EXPECT_EQ("6", Eval("GetPlayerAppearCoordType()"));
    Do("GameManager:GetInstance():ResetPlayerAppearCoordTyper()");
    EXPECT_EQ("0", Eval("GetPlayerAppearCoordType()"));
    // The script switched this off above and this fixture's TearDown does not touch it, so it is
    // turned back on here.
    m_pManager->EnableCameraFollowPlayer(true);

    // Each expected text is what Eval prints for the expression. Missing data has a different
    // answer per function: -1 for a missing relive row, an empty text for an unknown table, nil
    // for an unknown monster and scene 1000 for an unknown fight. A row key may be given as a
    // number or as a string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GetGameState()", "3"},
        {"IsGetSignIn()", "true"},
        {"GetVersionID()", "2"},
        {"GetCurShowTaskState() + GetCurMinimapTaskId() + GetCurMinimapTaskState()", "0"},
        {"GetReliveInfo(2001, 'secondnum1')", "600"},
        {"GetReliveInfo(2002, 'secondnum1')", "-1"},  // no such row
        {"QueryPropertyValue('customspassinformation', 3101, 'secondnum2')", "0.5"},
        {"QueryPropertyValue('customspassinformation', '3104', 'secondnum1')", "301:2"},
        {"QueryPropertyValue('nosuchtable', 1, 'x')", ""},
        {"GetYaoPinRecover(0)", "1"},
        {"CheckRectIntersection(RECTF(0, 0, 10, 10), RECTF(5, 5, 20, 20))", "true"},
        {"CheckRectIntersection(RECTF(0, 0, 10, 10), RECTF(11, 11, 20, 20))", "false"},
        {"GetHaveUn()", "false"},
        {"GetFightBeginScene(999999)", "1000"},
        {"GetMonsterByID(4242)", "nil"},
        {"GameManager:GetInstance():IsNeedDrawGoodsQuality(4)", "false"},
        {"GameManager:GetInstance():IsNeedDrawGoodsQuality(13)", "true"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, Eval(c.first)) << c.first;
    }
    // Every quality 0-15 against the mask 0x1E77.
    for (unsigned int q = 0; q <= 15; ++q) {
        // Quality q is looked up at bit q - 1. Quality 4 means bit 3, which 0x1E77 leaves clear,
        // and quality 13 means bit 12, which is set. Quality 0 has no bit of its own and must give
        // false.
        const bool bWant = q == 1 || q == 2 || q == 3 || q == 5 || q == 6 || q == 7 || (q >= 10 && q <= 13);
        EXPECT_EQ(bWant, m_pManager->IsNeedDrawGoodsQuality(q)) << q;
    }
    // AutoDir reduces a direction to one of two: anything above 0, here 0.3, becomes half pi, and
    // the rest becomes minus half pi.
    EXPECT_FLOAT_EQ(1.5707963f, [&] {
        CShape actor;
        actor.SetDir(0.3f);
        AutoDir(&actor);
        return actor.GetDir();
    }());
    CShape left;
    left.SetDir(0.0f);
    AutoDir(&left);
    EXPECT_FLOAT_EQ(-1.5707963f, left.GetDir()) << "a direction of 0 is not above 0";
}

TEST_F(StateFunctionsTest, AMercenaryIsRevivedOnlyWhenDeadWithItsTempersScript)
{
    World(1000);
    SetString(30432, "still alive");
    CPlayer* pMercenary = new CPlayer();
    // This id is the one the script passes, so ReLiveMercenary(55) finds this object in the scene
    // and 56 finds none.
    pMercenary->GetGameObjectProperty()->dwID = 55;
    pMercenary->m_dwMaxHP = 500;
    // 20 of 500 points means alive. The first call must leave the 20 as it is, which tells a
    // refusal from a refill.
    pMercenary->SetHP(20);
    m_pScene->AddObject(pMercenary);
    // The fighting general (state 1): sample general 1, of character 2.
    json_t* j = json_pack("{s:i, s:i}", "index", 1, "state", 1);
    CGeneral* pGeneral = new CGeneral();
    pGeneral->GeneralJsonDecode(j, m_pPlayer);
    // json_pack returned a new reference, so it is released here, after the general has been
    // decoded from it.
    json_decref(j);
    m_pPlayer->AddGeneral(pGeneral);
    // The temper comes from the generals page's record (character 2).
    m_pInterface->GetMilitaryOfficerMainPage()->GetGeneralList();

    Do("ReLiveMercenary(55)");
    EXPECT_TRUE(Prompted("still alive"));
    EXPECT_EQ(20u, pMercenary->GetHP()) << "a living mercenary only shows the notice";
    EXPECT_EQ(nullptr, pMercenary->GetLuaScript());

    // With 0 points the same call now fills the mercenary up to its maximum of 500 and gives it a
    // script.
    pMercenary->SetHP(0);
    Do("ReLiveMercenary(55)");
    EXPECT_EQ(500u, pMercenary->GetHP());
    ASSERT_NE(nullptr, pMercenary->GetLuaScript());
    // The general's record has temper 2, which the table further down maps to this file.
    EXPECT_EQ("monster_lua/general_ai_strong.lua", pMercenary->GetLuaScript()->GetFileName());
    EXPECT_EQ("strong", EvalLua(pMercenary->GetLuaScript()->GetLuaState(), "temper"));
    EXPECT_EQ("1", EvalLua(pMercenary->GetLuaScript()->GetLuaState(), "generalcalls.Start")) << "started";
    EXPECT_EQ(55, m_pInterface->GetNameBarPage()->m_nReviveEffectID);
    Do("ReLiveMercenary(56)");  // no such monster: nothing

    // Tempers 1 to 4 have a script each; 5 and 0 both fall back to the offline player's script.
    const std::vector<std::pair<int, const char*>> tempers = {
        {1, "monster_lua/general_ai_calm.lua"},       {2, "monster_lua/general_ai_strong.lua"},
        {3, "monster_lua/general_ai_primarycare.lua"}, {4, "monster_lua/general_ai_reckless.lua"},
        {5, "monster_lua/offlineplayer.lua"},          {0, "monster_lua/offlineplayer.lua"},
    };
    for (const auto& t : tempers) {
        EXPECT_STREQ(t.second, GeneralAIScript(t.first)) << t.first;
    }
    pMercenary->StartScript(nullptr, false);
}

// ---- Server requests ----

class RequestsTest : public StateFunctionsTest {
protected:
    // The plain connection lets the tests read commands from the send buffer byte by byte. The
    // buffer is emptied after connecting, so whatever is found later was queued by the test
    // itself.
    void SetUp() override
    {
        StateFunctionsTest::SetUp();
        ConnectPlain();
        vx::net::g_curSendSize = 0;
    }
};

TEST_F(RequestsTest, CommandRecordsHaveTheirLayouts)
{
    // The scene id matters here: 1001 must turn up in the scene end command below.
    World(1001);
    Do("HireNow(4711)");
    Do("RequestPlayerInfoByIdAndType(99, 'somebody', 3)");
    Do("Enter5V1PVPScene()");
    Do("RequestEnterHuntScene()");
    Do("SendGeneralSceneEnd(-2)");
    Do("PlayInheritSuccEffect(true, 'uuid-0001')");

    // `fields` pairs a byte offset in the record with the 32-bit little-endian number expected
    // there. Offset 6 is the first byte after the command header.
    struct Want {
        uint8_t byParam;
        uint32_t dwSub;
        size_t size;
        std::vector<std::pair<size_t, uint32_t>> fields;
    };
    // The -2 given to SendGeneralSceneEnd travels as 0xFFFFFFFE. The last entry has no number
    // fields, as its content is text that is checked separately below.
    const std::vector<Want> wants = {
        {97, 0, 18, {{6, 4711}, {10, 0}, {14, 0}}},
        {101, 0, 58, {{6, 0}, {10, 99}, {14, 3}, {18, 0}, {54, 0}}},
        {206, 0, 10, {{6, 0}}},
        {247, 35, 22, {{10, 0}, {14, 0}, {18, 0}}},
        {247, 336, 22, {{10, 1001}, {14, 0xFFFFFFFEu}, {18, 0}}},
        {17, 0, 70, {}},
    };
    for (const Want& w : wants) {
        // The trace number joins both ids, so 247 with 336 shows up as 247336.
        SCOPED_TRACE(static_cast<int>(w.byParam) * 1000 + static_cast<int>(w.dwSub));
        const std::vector<std::string> sent = QueuedOf(w.byParam, w.dwSub);
        // Exactly one record per command: a second copy would fail as surely as none, and the
        // reads from sent[0] need this to hold.
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(w.size, sent[0].size());
        for (const auto& f : w.fields) EXPECT_EQ(f.second, LE32(sent[0], f.first)) << f.first;
    }
    // The name starts at 22 and the next field lies at 54, which leaves it 32 bytes.
    EXPECT_EQ("somebody", std::string(QueuedOf(101)[0].c_str() + 22));
    const std::string mount = QueuedOf(17)[0];
    EXPECT_EQ("uuid-0001", std::string(mount.c_str() + 6));
    // The text takes 9 bytes from offset 6, so the other 55 of its 64 must be zero; leftover
    // memory must not go out with the record.
    EXPECT_EQ(std::string(70 - 6 - 9, '\0'), mount.substr(15));
    // Besides sending the record, a success calls the player script's function with the same id.
    EXPECT_EQ("takeup:uuid-0001;", EvalLua(m_playerScript->GetLuaState(), "calls"));
}

TEST_F(RequestsTest, RefusedRequestsSendNothing)
{
    // Without a scene the general scene's end has no id to send.
    Do("SendGeneralSceneEnd(1)");
    // From here on a scene and a player exist, so the refusals below come from the arguments and
    // not from a missing scene.
    World(1000);
    Do("PlayInheritSuccEffect(false, 'uuid-0002')");
    Do("PlayInheritSuccEffect(true, '" + std::string(64, 'u') + "')");  // would be cut to another item
    // Either a scene id of 0 or a time of 0 is enough to refuse a punishment.
    Do("SetPunish(0, 30); SetPunish(1000, 0)");
    EXPECT_TRUE(QueuedOf(17).empty());
    EXPECT_TRUE(QueuedOf(247, 336).empty());
    EXPECT_EQ("", EvalLua(m_playerScript->GetLuaState(), "calls")) << "no script call either";
    EXPECT_TRUE(m_pManager->m_vPunish.empty());
    // 63 characters and the closing zero fill the 64-byte field exactly; the 64 above would have
    // lost their last one.
    Do("PlayInheritSuccEffect(true, '" + std::string(63, 'u') + "')");
    EXPECT_EQ(1u, QueuedOf(17).size()) << "63 characters fit";
    Do("SetPunish(1000, 30)");
    ASSERT_EQ(1u, m_pManager->m_vPunish.size());
    EXPECT_EQ(1000, m_pManager->m_vPunish[0].id);
    EXPECT_FLOAT_EQ(30.0f, m_pManager->m_vPunish[0].fSecondsLeft);
}

TEST_F(RequestsTest, IdleFightChecksHookTimeThenStamina)
{
    World(1000);
    SetString(120330, "hook time used");
    SetString(120331, "no stamina");
    // `prompt` is empty where the request goes out, and then no prompt at all may appear.
    struct Case {
        int hook;
        int vit;
        const char* prompt;
        size_t sent;
    };
    // In the first case both the hook time and the stamina are used up, yet only the hook time is
    // reported, which fixes the order of the two checks. The second case passes the first check
    // and fails at 0 stamina, and the third passes both.
    for (const Case& c : {Case{28800, 0, "hook time used", 0}, Case{100, 0, "no stamina", 0}, Case{100, 5, "", 1}}) {
        SCOPED_TRACE(c.hook * 100 + c.vit);
        // Prompts and the send buffer both live on between cases, so each is emptied; otherwise
        // the third case would still see the earlier notices.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        vx::net::g_curSendSize = 0;
        m_pPlayer->SaveVarInt("VIT_ON_HOOK_TIME", c.hook);
        m_pPlayer->SaveVarInt("VIT_POINT", c.vit);
        Do("RequestGuaJi(7)");
        if (*c.prompt) EXPECT_TRUE(Prompted(c.prompt));
        else EXPECT_TRUE(Prompts().empty());
        const std::vector<std::string> sent = QueuedOf(247, 277);
        ASSERT_EQ(c.sent, sent.size());
        if (c.sent) {
            // 30 bytes are 14 up to the end of the number at offset 10, followed by 16 bytes that
            // must all be zero.
            EXPECT_EQ(30u, sent[0].size());
            EXPECT_EQ(1u, LE32(sent[0], 10));
            EXPECT_EQ(std::string(16, '\0'), sent[0].substr(14));
        }
    }
}

TEST_F(RequestsTest, NotifiesAndPlayerScriptRequests)
{
    World(1001);
    // This first check must send nothing. The proof comes at the end, where no record may name
    // scene 1001.
    Do("CheckPunish()");  // "escapepunishtime" 0 in scene 1001
    Do("RequestMonsterData(); OpenFightBossPage(); RequestEnterWorldBoss(); PrayReward(4, 5)");
    // The old scene is deleted before the new one is made, and `m_pScene` is set again because it
    // would otherwise point to the deleted scene.
    m_pManager->DeleteCurrentScene();
    m_pScene = CScene::CreateScene(1000);
    m_pScene->SetConnect(false);
    m_pManager->SetCurrentScene(m_pScene);
    Do("CheckPunish()");
    std::vector<std::string> notifies;
    for (const std::string& c : QueuedOf(3)) {
        notifies.push_back(c);
    }
    // The records hold zero bytes, but std::string::find searches by length and runs past them, so
    // one joined text is enough for all the searches.
    std::string all;
    for (const std::string& n : notifies) all += n + "|";
    EXPECT_NE(std::string::npos, all.find("daoshimonsterdata"));
    EXPECT_NE(std::string::npos, all.find("notify_BossState"));
    EXPECT_NE(std::string::npos, all.find("notifyCheckPunish"));
    EXPECT_NE(std::string::npos, all.find("{\"sceneid\":1000}"));
    EXPECT_EQ(std::string::npos, all.find("{\"sceneid\":1001}"));
    // Three records in all: one for the monster data, one for the boss state and one for the
    // punishment check in scene 1000. The other two requests go to the player's script instead.
    EXPECT_EQ(3u, notifies.size());
    // PrayReward was given two arguments; the script function gets 0 as its third.
    EXPECT_EQ("worldboss;pray:4,5,0;", EvalLua(m_playerScript->GetLuaState(), "calls"));
    EXPECT_TRUE(m_pInterface->GetLuckyDrawPage()->m_bCooling);
}

TEST_F(RequestsTest, RelayRefusesCommandsWithoutAHeaderOrBeyondAFrame)
{
    static uint8_t big[vx::net::kMaxCommandSize];
    std::memset(big, 0, sizeof(big));
    big[0] = 1;
    // These two bytes make the inner command 1, 36. The relay itself is queued under 35, so the
    // count below cannot mistake the inner command for it.
    big[1] = 36;
    struct Case {
        int len;
        int result;
    };
    // Accepted lengths run from 6, a bare header, to the limit less 10, which leaves ten bytes of
    // the largest command free for the relay. One byte outside either end is refused, and so is a
    // negative length.
    for (const Case& c : {Case{5, 0}, Case{6, 1}, Case{vx::net::kMaxCommandSize - 10, 1},
                          Case{vx::net::kMaxCommandSize - 9, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.len);
        vx::net::g_curSendSize = 0;
        // The console output is caught because a refusal must also be reported there.
        std::string out = Console([&] {
            EXPECT_EQ(c.result, m_pManager->sendMsgAround(reinterpret_cast<Cmd::t_NullCmd*>(big), c.len));
        });
        EXPECT_EQ(static_cast<size_t>(c.result), QueuedOf(35).size());
        // The message must appear for a refusal and must not appear for a success; comparing the
        // two conditions checks both directions at once.
        EXPECT_EQ(c.result == 0, out.find("sendMsgAround: command of") != std::string::npos) << out;
    }
}

// ---- Text, time and numbers ----

TEST_F(StateFunctionsTest, TimeTextsAndDigitIcons)
{
    // 3725 s is 1 * 3600 + 2 * 60 + 5, hence 01:02:05. With the flag off the hours are dropped,
    // not turned into minutes, so 3600 s reads 00:00.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"SetTimetoStr(3725, '', true)", "01:02:05"},
        {"SetTimetoStr(3725, '', false)", "02:05"},
        {"SetTimetoStr(40000, '', true)", "11:06:40"},
        {"SetTimetoStr(3600, '', false)", "00:00"},
        {"SetTimetoStr(0, '', true)", "00:00:00"},
    };
    for (const auto& t : texts) {
        // The added parentheses cut the call down to its first result, which is the one compared.
        EXPECT_EQ(t.second, Eval("(" + t.first + ")")) << t.first;
    }
    struct Icons {
        int s;
        bool hours;
        bool minutes;
        std::vector<int> want;
    };
    // A digit d is icon 50 + d and 49 is the separator, so 65 s as 01:05 gives 50, 51, 49, 50, 55.
    // Asking for hours brings the minutes along, as 3725 shows. Without hours the minutes run on
    // past 59: 700 s is 11:40. Without both, 123 s is simply three digits, and a negative time
    // gives a single zero.
    const std::vector<Icons> icons = {
        {65, false, true, {50, 51, 49, 50, 55}},
        {7, false, false, {50, 57}},
        {123, false, false, {51, 52, 53}},
        {3725, true, false, {50, 51, 49, 50, 52, 49, 50, 55}},
        {40000, true, true, {51, 51, 49, 50, 56, 49, 54, 50}},
        {700, false, true, {51, 51, 49, 54, 50}},  // total minutes
        {-5, false, false, {50}},
    };
    for (const Icons& c : icons) {
        SCOPED_TRACE(c.s);
        // The 99 must be gone afterwards: the call replaces the list and does not add to it.
        std::vector<int> out{99};
        m_pManager->TurnSecondToTimeIcon(c.s, out, c.hours, c.minutes);
        EXPECT_EQ(c.want, out);
    }
}

TEST_F(StateFunctionsTest, StandardTimeIsLocalTimeInTheZone)
{
    const char* old = std::getenv("TZ");
    // The value is copied because the pointer from getenv may no longer hold it once setenv has
    // changed the variable.
    const std::string saved = old ? old : "";
    struct Zone {
        const char* tz;
        unsigned int want;
    };
    // POSIX zone texts count westwards, so "CST-8" is eight hours ahead of UTC. The same local
    // time there is 28,800 s earlier in UTC, which gives 1699971200.
    for (const Zone& z : {Zone{"UTC0", 1700000000u}, Zone{"CST-8", 1700000000u - 8 * 3600}}) {
        SCOPED_TRACE(z.tz);
        setenv("TZ", z.tz, 1);
        // The C library takes up the new zone here; the change of the variable has to come first.
        tzset();
        // 2023-11-14 22:13:20 local time.
        EXPECT_EQ(z.want, m_pManager->Time2StandardTime(2023, 11, 14, 22, 13, 20));
        EXPECT_EQ(z.want + 86400, m_pManager->Time2StandardTime(2023, 11, 15, 22, 13, 20));
        // Second 60 of 22:13 is 22:14:00, which is 40 s after 22:13:20.
        EXPECT_EQ(z.want + 40, m_pManager->Time2StandardTime(2023, 11, 14, 22, 13, 60)) << "normalised";
    }
    // A variable that was not set is removed again, because an empty TZ is not the same as none:
    // it means UTC.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(StateFunctionsTest, MarkupSplittingAndTaskLookups)
{
    using V = std::vector<std::string>;
    // Empty pieces are dropped, whether between two separators or at the ends of the text.
    EXPECT_EQ((V{"a", "b"}), split_only("a,,b", ","));
    EXPECT_EQ((V{"a,b"}), split_only("a,b", "")) << "an empty separator gives one piece";
    EXPECT_EQ((V{}), split_only("", ","));
    EXPECT_EQ((V{"x"}), split_only("</FONT>x</FONT>", "</FONT>"));

    const char* white = "#ffffff";
    struct Case {
        std::string text;
        V want;
    };
    // Every output line opens with the default colour, even an empty one, so a colour never
    // carries over a line break. The closing tag turns into the default colour too, which puts "
    // second" back to white.
    const std::vector<Case> cases = {
        {"<FONT color=#ff0000>red</FONT> second<BR>third",
         {"#ffffff#ff0000red#ffffff second", "#ffffffthird"}},
        {"plain", {"#ffffffplain"}},
        {"<BR>", {"#ffffff", "#ffffff"}},
        // A tag without a "#" and ">" after it stays as it stands.
        {"<FONT color=#ff0000>x<FONT color=blue", {"#ffffff#ff0000x<FONT color=blue"}},
        {"<FONT color=#ff0000 no end", {"#ffffff<FONT color=#ff0000 no end"}},
        // Codes next to each other: the search resumes after the inserted code.
        {"<FONT color=#111111><FONT color=#222222>x", {"#ffffff#111111#222222x"}},
    };
    for (const Case& c : cases) {
        // The old entry must not survive, as the call starts its list afresh.
        V out{"stale"};
        StrChangeToStr(c.text, out, white);
        EXPECT_EQ(c.want, out) << c.text;
    }
    // A long line is cut at 2,047 bytes, not inside a UTF-8 character.
    std::string longText = std::string(2038, 'a') + "\xe4\xb8\xad" + "tail";
    V out;
    StrChangeToStr(longText, out, white);
    ASSERT_EQ(1u, out.size());
    // The colour code and the letters take 7 + 2038 = 2045 bytes. The next character needs 3,
    // which would make 2048, so it is left out whole and the tail after it goes too.
    EXPECT_EQ(7u + 2038u, out[0].size());
    StrChangeToStr(std::string(2038, 'a') + "bb\xe4\xb8\xad", out, white);
    // Two more letters fill the line to 2,047 exactly, and the character after them is dropped.
    EXPECT_EQ(2047u, out[0].size());

    const std::string mark = "\xb5\xbc\xca\xa6";
    const std::string warrior = "N_\xd5\xbd\xca\xbf\xb5\xbc\xca\xa6";
    // Lua reads \181 as a decimal byte value, the same byte as 0xb5 in C++, so the chunk itself
    // stays plain ASCII.
    Do("mark = '" + std::string("N_\\181\\188\\202\\166") + "'; warrior = 'N_\\213\\189\\202\\191\\181\\188\\202\\166'");
    // Occupation 1 makes the warrior's name equal to the mark's, while 4 and 7 do not. Equal names
    // match for occupation 7 as well.
    const std::vector<std::pair<std::string, std::string>> npcs = {
        // A boolean, as a script's "if" reads it.
        {"IsSameTaskNpc(warrior, mark, 1) and 'same' or 'other'", "same"},
        {"IsSameTaskNpc(mark, mark, 7) and 'same' or 'other'", "same"},
        {"IsSameTaskNpc(warrior, mark, 4) and 'same' or 'other'", "other"},
        {"IsSameTaskNpc(warrior, mark, 7) and 'same' or 'other'", "other"},  // other occupations compare unchanged
        {"IsMainPlayerCanUseSkill(101) and 'usable' or 'not'", "not"},        // no main player
        {"GetTaskIDByVal('')", "1001"},           // the first row whose cell is empty
        {"GetTaskIDByVal('guide_quest_1000')", "-1"},  // row 1000 is below the range
        {"GetTaskIDByVal('no such guide')", "-1"},
    };
    for (const auto& c : npcs) {
        EXPECT_EQ(c.second, Eval(c.first)) << c.first;
    }

    // A task table of its own: the lowest row in range holding the name, whatever the key order.
    const std::string tasks =
        "tasks\nID,TTYPE,ACCEPTSUCCESSGUIDE\n1000,1,g\n10000,1,g\n2001,1,g\n1500,1,h\n1002,1,\n6019,1,last\n"
        "6020,1,over\n0999,1,h\n";
    // The rows are out of order on purpose. "g" stands in 1000, 10000 and 2001, and only 2001 is
    // in range; a search in text order would meet "10000" before "2001".
    zConfigDB::GetInstance()->loadtableFromMemory("tasktest", tasks.data(), tasks.size());
    const zConfigTable* pTasks = zConfigDB::GetInstance()->gettable("tasktest");
    ASSERT_NE(nullptr, pTasks);
    // The range runs from 1001 to 6019: "last" in 6019 is found and "over" in 6020 is not. The
    // empty name gives 1001 although the table has no such row, since an absent cell counts as
    // empty.
    const std::vector<std::pair<const char*, int>> finds = {
        {"g", 2001}, {"h", 1500}, {"last", 6019}, {"over", -1}, {"", 1001}, {"none", -1},
    };
    for (const auto& f : finds) {
        EXPECT_EQ(f.second, FindTaskIDByGuide(pTasks, f.first)) << f.first;
    }
    EXPECT_EQ(-1, FindTaskIDByGuide(nullptr, "g"));
    // Even without a table the empty name gives the first id of the range, while any other name
    // gives -1.
    EXPECT_EQ(1001, FindTaskIDByGuide(nullptr, ""));
}

TEST_F(StateFunctionsTest, PublicNoticeRunsItsPassesThenClearsShowing)
{
    PublicNoticeState& st = GetPublicNoticeState();
    // The notice keeps its progress in a state shared by all calls, so an earlier run has to be
    // ended before this one.
    st.bStarted = false;
    const RECTF strip{100.0f, 300.0f, 100.0f, 130.0f};  // left, right, top, bottom
    bool bShowing = true;
    std::vector<int> passes;
    int frames = 0;
    // The script's constructor takes left, top, right, bottom, while the C++ struct above lists
    // left, right, top, bottom. Both describe the same strip, 200 px wide.
    Do("strip = RECTF(100, 100, 300, 130)");
    // The frame limit turns a notice that never ends into a failed check instead of an endless
    // loop.
    while (bShowing && frames < 400) {
        Tick(100);
        PlayPublicNotice(strip, "notice", 2, bShowing);
        // Only changes are noted. The two passes give 1 and 2, and the closing 1 is the state
        // being reset after the last pass.
        if (passes.empty() || passes.back() != st.nPass) passes.push_back(st.nPass);
        ++frames;
    }
    EXPECT_FALSE(bShowing);
    EXPECT_EQ((std::vector<int>{1, 2, 1}), passes);
    EXPECT_EQ(200, st.nPos) << "back at the strip's width";
    // The text crosses 200 px in 10 s: 2 px per 100 ms frame.
    Tick(100);
    // The script call moves on the same state as the C++ calls: from 200 to 198 in one frame of
    // 100 ms.
    Do("showing = select(1, PlayPublicNotice(strip, 'notice', 2, true))");
    EXPECT_EQ(198, st.nPos);
    EXPECT_EQ(1, st.nPass) << "a later call starts a new first pass";
}

// The rightmost and leftmost non-white design x along the row y, from x0 to x1.
std::pair<int, int> LitExtent(float y, int x0, int x1)
{
    cc::CCEGLView* pView = cc::CCDirector::sharedDirector()->getOpenGLView();
    const cc::CCRect& vp = pView->getViewPortRect();
    // Both stay -1 when the row is entirely white, which callers use to tell that nothing was
    // drawn.
    int lo = -1, hi = -1;
    for (int x = x0; x <= x1; ++x) {
        // Design coordinates are scaled and moved by the viewport's origin to reach the real
        // pixel, so the scan works for any window size.
        const int px = static_cast<int>(vp.origin.x + x * pView->getScaleX());
        const int py = static_cast<int>(vp.origin.y + y * pView->getScaleY());
        const Rgba c = GLTestContext::readPixels(px, py, 1, 1)[0];
        // One channel below 200 is enough to count as drawn; the faintest edges of a smoothed
        // glyph count as background.
        if (c.r < 200 || c.g < 200 || c.b < 200) {
            if (lo < 0) lo = x;
            hi = x;
        }
    }
    return {lo, hi};
}

TEST_F(StateFunctionsTest, RecommendedPowerDrawsItsDigitsAfterTheText)
{
    SetString(40079, "Power");
    vx::ui::ImageSet* pSet = vx::ui::Manager::GetInstance()->GetImageSet(5);
    ASSERT_NE(nullptr, pSet);
    RECTF icon{0, 0, 0, 0};
    pSet->GetIconRect(50, &icon);
    // Icon 50 is the digit 0, and its width times 1.3 is the width of a digit as drawn.
    const float digitW = (icon.right - icon.left) * 1.3f;
    ASSERT_GT(digitW, 2.0f);
    const float textW = vx::ui::Manager::GetInstance()->GetTypeFont(0)->GetWidthFromString("Power");
    const RECTF rc{100.0f, 500.0f, 300.0f, 360.0f};  // left, right, top, bottom
    const float midY = (rc.top + rc.bottom) / 2.0f;
    // Each power is drawn alone on a cleared white target, and the scan begins where the text
    // ends, so the letters of "Power" are not taken for digits. It reaches to 900, beyond the
    // rectangle's right edge at 500, because a long number may run past it.
    auto extent = [&](unsigned int power) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_pManager->Begin2DRender();
        m_pManager->RenderRecommendedPower(rc, power);
        m_pManager->End2DRender();
        return LitExtent(midY, static_cast<int>(rc.left + textW), 900);
    };
    const std::pair<int, int> one = extent(8);
    // Eight equal digits against one: with the same glyph last in both, the right edges differ by
    // exactly seven steps.
    const std::pair<int, int> three = extent(88888888);
    // As a signed number 0x80000000 is below zero, and it has to end where the single digit 8
    // ends.
    const std::pair<int, int> negative = extent(0x80000000u);  // read as signed: one digit
    ASSERT_GE(one.first, 0) << "a digit is drawn right of the text";
    EXPECT_NEAR(one.first, three.first, 2) << "the first digit starts at the same place";
    // Each further digit steps (digit width - 2) to the right.
    EXPECT_NEAR(7.0f * (digitW - 2.0f), static_cast<float>(three.second - one.second), 2.0f);
    EXPECT_NEAR(one.second, negative.second, 2);
}

// ---- Voice records ----

// Calls with the arguments scripts may leave out or give as other kinds than
// numbers: each runs without a script error.
TEST_F(StateFunctionsTest, CallsTakeTheirDefaultsAndKinds)
{
    for (const char* call : {
             "BgeinScreenChangeRed()", "RequestInstallNewVersion()", "SetReward('abc')", "SetData()", "ActiveHint()",
             "SetBlessGoods('a', 1)", "MyTest()", "MyTest(1)", "PlayQiangHuaEffect()", "ShowJingJiChangHpPage()",
             "NoticeUseNewSkill()", "CBuyWin()", "OpenLiBaoPage()", "SetTeamCopyRoomNoticeRoom()",
             "TouchSpiritPageFeedPage()", "OpenYonghengshouweiscorepage()", "OpenTestPlacePage()", "CloseDaoshu()",
             "GetMoreSkill(); ReMoveSkill()", "PlayFightPowerChangeEffect()", "OpenLittleMap()", "EndPopup(nil)",
             "SpecialSceneIconNotify(1, 2)", "SetTongTianTaTimeDaoShu(false)", "OpenTally(1)",
             "ok = PushGoodIntoQuickChangeEquipPage()", "r = GetGoodsByName('none'); assert(r.right == 0)",
         }) {
        SCOPED_TRACE(call);
        EXPECT_EQ(0, luaL_dostring(m_host->GetLuaState(), call)) << lua_tostring(m_host->GetLuaState(), -1);
        // Whatever a chunk leaves on the stack, such as an error text, is removed before the next
        // one runs.
        lua_settop(m_host->GetLuaState(), 0);
    }
    // `ok` was set by the call without arguments in the list above; it answers false and does not
    // raise an error.
    EXPECT_EQ("false", Eval("ok"));
}

class VoiceFilesTest : public StateFunctionsTest {
protected:
    std::string Read(const std::string& path)
    {
        // Binary mode keeps every byte as stored, which the record with a zero inside relies on.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream os;
        os << in.rdbuf();
        return os.str();
    }
    bool Has(const std::string& relative)
    {
        // stat follows symbolic links, so this answers for a link's target and not for the link.
        struct stat st;
        return ::stat(m_writable.file(relative).c_str(), &st) == 0;
    }
};

TEST_F(VoiceFilesTest, SavingLookupAndCleanUp)
{
    // The path is an output that may change only on success; a known text in it shows whether a
    // refused call has written to it.
    std::string path = "untouched";
    EXPECT_FALSE(m_pManager->SaveVoiceRecord("v-1", "abc", 0, path));
    EXPECT_EQ("untouched", path);
    EXPECT_FALSE(Has("v-1.spx")) << "length 0 creates no file";

    ASSERT_TRUE(m_pManager->SaveVoiceRecord("v-1", "first data", 10, path));
    // The second data is shorter than the first on purpose: a file that was not emptied would read
    // "2ndst data".
    ASSERT_TRUE(m_pManager->SaveVoiceRecord("v-1", "2nd", 3, path));
    EXPECT_EQ(m_writable.file("v-1.spx"), path);
    EXPECT_EQ("2nd", Read(path)) << "the second save replaces the first";
    EXPECT_EQ(path, m_pManager->GetVoiceRecordPathByUuid("v-1"));
    EXPECT_EQ("", m_pManager->GetVoiceRecordPathByUuid("v-2"));

    // From a script: bytes with a zero inside, the length given.
    Do("ok, p = GameManager:GetInstance():SaveVoiceRecord('Abc-9', 'x\\0y', 3, '')");
    EXPECT_EQ("true", Eval("ok"));
    // The length 3 is given explicitly because a string built from the literal alone would stop at
    // the zero byte.
    EXPECT_EQ(std::string("x\0y", 3), Read(m_writable.file("Abc-9.spx")));
    // A length beyond the data writes the data only; a nil data nothing.
    for (const char* call : {"SaveVoiceRecord('Abc-8', 'abc', 4096, '')", "SaveVoiceRecord('Abc-8', 12, 3000, '')"}) {
        SCOPED_TRACE(call);
        Do(std::string("ok, p = GameManager:GetInstance():") + call);
        EXPECT_EQ("true", Eval("ok"));
    }
    // The second call gave the number 12, which is written as its two characters and replaces the
    // "abc" from the first.
    EXPECT_EQ("12", Read(m_writable.file("Abc-8.spx")));
    // The fourth argument comes back as the second result, so a refusal hands the caller's own
    // path back unchanged.
    Do("ok, p = GameManager:GetInstance():SaveVoiceRecord('Abc-7', nil, 10, 'kept')");
    EXPECT_EQ("false kept", Eval("tostring(ok) .. ' ' .. p"));

    // Ids outside [0-9A-Za-z_-]{1,63} (what the 64-byte id field holds) are refused and the disk is unchanged.
    for (const std::string& id : {std::string("../x"), std::string("a/b"), std::string("a.b"), std::string(""),
                                 std::string(64, 'a')}) {
        SCOPED_TRACE(id);
        std::string out = "untouched";
        EXPECT_FALSE(m_pManager->SaveVoiceRecord(id.c_str(), "zz", 2, out));
        EXPECT_EQ("untouched", out);
        // The lookup applies the same rule to ids as the save and answers with an empty path.
        EXPECT_EQ("", m_pManager->GetVoiceRecordPathByUuid(id.c_str()));
    }
    EXPECT_FALSE(Has("../x.spx"));
    EXPECT_TRUE(m_pManager->SaveVoiceRecord(std::string(63, 'a').c_str(), "zz", 2, path)) << "63 characters fit";

    // The clean-up: regular "*.spx" files of the folder only.
    ::mkdir(m_writable.file("sub").c_str(), 0700);
    ::mkdir(m_writable.file("dir.spx").c_str(), 0700);
    // The folder has to exist before a file can be put in it, so both folders are made first.
    std::ofstream(m_writable.file("sub/c.spx")) << "c";
    std::ofstream(m_writable.file("a.spx.txt")) << "keep";
    // An empty id is no record's name; here it asks for all of them to be removed.
    m_pManager->DeleteVoiceRecordByUuid("");
    EXPECT_EQ("", m_pManager->GetVoiceRecordPathByUuid("v-1"));
    EXPECT_FALSE(Has("Abc-9.spx"));
    EXPECT_TRUE(Has("a.spx.txt")) << "\".spx\" inside a name is kept";
    EXPECT_TRUE(Has("sub/c.spx")) << "sub-folders are untouched";
    EXPECT_TRUE(Has("dir.spx")) << "only regular files";
}

TEST_F(VoiceFilesTest, AShortWriteRemovesTheFile)
{
    // A device that is full: writes fail after the open.
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    // The record's name is a link to /dev/full: opening it works and every write reports a full
    // disk, which is the failure wanted here.
    ASSERT_EQ(0, ::symlink("/dev/full", m_writable.file("full.spx").c_str()));
    std::string out = "untouched";
    // 65,536 bytes are more than a usual stream buffer holds, so the failure already shows while
    // writing and not just at the close.
    const std::string big(1 << 16, 'x');
    EXPECT_FALSE(m_pManager->SaveVoiceRecord("full", big.data(), static_cast<int>(big.size()), out));
    EXPECT_EQ("untouched", out);
    struct stat st;
    // lstat looks at the link itself. It must be gone, while the device it pointed to of course
    // remains.
    EXPECT_NE(0, ::lstat(m_writable.file("full.spx").c_str(), &st)) << "the record is removed";
}

}  // namespace
