// Role requests: the player script's "s_" functions get their arguments as
// values of the types the request names, and the direct commands leave the
// client byte for byte as listed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "ConsoleCapture.h"
#include "GameTestSupport.h"
#include "LuaEval.h"
#include "LuaInterface/ToLuaScript.h"
#include "SceneMsgSupport.h"
#include "interface/framework/Interface.h"
#include "net/Command.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "interface/arena/HighLadderChallengeRewardPage.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/generals/MercenaryPage2.h"
#include "interface/results/SorcePage.h"

namespace {

// Puts a level 20 player with id 4242 on a plain connection and offers two ways to observe him:
// Calls reads what reached his script, and the queue helpers read what would go to the server.
// Tests that expect script calls have to run RecordingScript first.
class RoleRequestTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_pManager->m_eGameState = E_SELECTROLE;
        m_player = new CPlayer();
        m_player->SetID(4242);
        m_player->GetPlayerProperty().occ = 1;
        m_player->SetLevel(20);
        m_pManager->SetMainPlayer(m_player);
        ConnectPlain();
        vx::net::g_curSendSize = 0;
    }
    void TearDown() override
    {
        // The fight scene state belongs to the manager and not to the player, so a value set by
        // one test would otherwise decide how results are sent in the next.
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        vx::net::g_curSendSize = 0;
        vx::net::bIsEncypt = true;
        GameTest::TearDown();
        // The garbage lists are emptied after the base class is torn down, so objects put there
        // during that step are cleared as well.
        CleanObjGarbage(true);
        CleanScriptObjGarbage();
    }

    // A player script that records each request's arguments with their Lua types.
    void RecordingScript()
    {
        // The fixture owns the script and the player gets only the plain pointer. A failed ASSERT
        // here leaves just this helper, not the calling test.
        m_script.reset(new CToLuaScript(false));
        m_player->SetLuaScript(m_script.get());
        ASSERT_TRUE(RecordScriptCalls(m_script->GetLuaState()));
    }
    // Reading also clears the record, so each result holds only the calls made since the last
    // reading.
    std::string Calls() { return TakeScriptCalls(m_script->GetLuaState()); }

    // Property 202 is the level that UseGoods compares with the role's. The goods are already in
    // the player's bags when the pointer is returned.
    CGoods* Goods(const char* uuid, int level, int kind = 0)
    {
        CGoods* g = new CGoods();
        const std::string json = std::string("{\"origname\":\"potion\",\"uuid\":\"") + uuid +
                                 "\",\"propertyarray\":[{\"pid\":202,\"pvalue\":" + std::to_string(level) +
                                 "},{\"pid\":102,\"pvalue\":" + std::to_string(kind) + "}]}";
        EXPECT_TRUE(g->json_decode(json.c_str()));
        m_player->AddGoods(g, false);
        return g;
    }

    CPlayer* m_player = nullptr;
    std::unique_ptr<CToLuaScript> m_script;
};

TEST_F(RoleRequestTest, ScriptRequestsPushTheirArgumentsAsValues)
{
    RecordingScript();
    // The quote, bracket and comma would end a string if arguments were pasted into Lua source
    // text. The id must arrive unchanged, which shows that it is pushed as a value.
    const std::string uuid = "a\"),os.exit(";
    m_player->UpgradeGoods(uuid.c_str(), 1, 2, 3);
    m_player->InlayGem("u1", "g\"1", 4);
    m_player->StudyNewSkill(5, 6);
    m_player->GetOnlineBox(7);
    m_player->RiseMoney(8);
    m_player->Relive(1, 2, 3);
    m_player->BuyArena();
    m_player->InheritPage("x", "y");
    // The types matter as much as the values: the skill numbers and the money amount arrive as
    // strings, the other numbers as numbers. Changing one of these is a change for the scripts
    // that receive them.
    EXPECT_EQ("s_upgradegoods(string:" + uuid + " number:1 number:2 number:3);"
              "s_inlaygem(string:u1 string:g\"1 number:4);"
              "s_addskill(string:5 string:6);"
              "s_getonlinereward(number:7);"
              "s_addmoney(string:8);"
              "s_reliveEx(number:1 number:2 number:3);"
              "s_buyarenafight(number:0 number:0 number:0);"
              "s_inherit(string:x string:y)",
              Calls());

    // Tower floors 1, 6, 11... start; others return 0 without a call.
    EXPECT_EQ(1, m_player->StartTower(6));
    // A start floor satisfies (floor - 1) % 5 = 0. Floor 6 gives 0 and is accepted, floor 5 gives
    // 4 and is refused.
    EXPECT_EQ(0, m_player->StartTower(5));
    EXPECT_EQ(0, m_player->StartTower(0));
    EXPECT_EQ(1, m_player->StartTower(1));
    EXPECT_EQ("s_starttower(number:6 number:0 number:0);s_starttower(number:1 number:0 number:0)", Calls());
    EXPECT_EQ(0, m_player->InheritPage(nullptr, "y"));
    EXPECT_EQ(0, m_player->GeneralUplevelGoods(0, 3));

    // Without a script: nothing, and 0 where the request says so.
    m_player->SetLuaScript(nullptr);
    EXPECT_EQ(0, m_player->BuyVIT(1, 2));
    EXPECT_EQ(0, m_player->StudyNewSkill(1, 2));
    // BuyArena returns 1 even without a script, so its result does not tell whether a request was
    // made.
    EXPECT_EQ(1, m_player->BuyArena());
}

TEST_F(RoleRequestTest, UseGoodsChecksLevelAndField)
{
    // The role is level 20, so goods of level 30 are refused and goods of level 10 pass.
    Goods("high", 30);
    Goods("ok", 10);
    const std::string out = CaptureConsole([&] { EXPECT_EQ(0, m_player->UseGoods("high", 1)); });
    EXPECT_TRUE(QueuedCommands().empty());
    EXPECT_EQ(0, m_player->UseGoods("ok", 0));
    EXPECT_EQ(0, m_player->UseGoods("missing", 1));
    // The id field runs from offset 6 to 69, which is 64 bytes. With the terminator the longest id
    // that fits has 63 characters, so 64 is the first length to be refused.
    const std::string longID(64, 'u');
    Goods(longID.c_str(), 1);
    EXPECT_EQ(0, m_player->UseGoods(longID.c_str(), 1)) << "no room for the terminator";
    EXPECT_TRUE(QueuedCommands().empty());

    ASSERT_EQ(1, m_player->UseGoods("ok", 3));
    const auto sent = QueuedOf(16);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(MsgBytes(16, 74).text(6, "ok").u32(70, 3).b.substr(6), sent[0].substr(6));
}

TEST_F(RoleRequestTest, DirectCommandsByteForByte)
{
    CInterface* pages = m_pInterface;
    pages->GetYanWuChangPage()->m_nCurValue = 17;
    // The drill result needs a current scene.
    EXPECT_EQ(0, m_player->YanWuClearing(250));
    EXPECT_TRUE(QueuedOf(247, 403).empty());
    m_pManager->SetCurrentScene(new CScene());
    // The message carries the page's value 17 at offset 10 and the argument at 14, where 250 is
    // limited to 100.
    m_player->YanWuClearing(250);
    m_pManager->SetCurrentScene(nullptr);
    // The next floor is asked only by a player with a script.
    RecordingScript();
    m_player->NextFloor(false);
    m_player->SetLuaScript(nullptr);
    // The arguments 1, 2, 3 are not sent in that order: the message holds 3, 1, 2 at offsets 10,
    // 14 and 18.
    m_player->huntbeast_sceneover(1, 2, 3);
    m_player->SendMsgRequireMyLadderRank();
    m_player->SendMsgRequireMyLadderRecord();
    m_player->TestUpgradeZF();
    m_player->TestMountGeneral(4, 5);
    m_player->ReQuestGetBuffer(77, 6);
    struct Case {
        uint32_t sub;
        std::string want;
    } cases[] = {
        {403, MsgBytes::Ext(403, 22).u32(10, 17).u32(14, 100).b},
        {284, MsgBytes::Ext(284, 10).b},
        {276, MsgBytes::Ext(276, 22).u32(10, 3).u32(14, 1).u32(18, 2).b},
        {297, MsgBytes::Ext(297, 158).u32(58, 1).u32(132, 1).b},
        {295, MsgBytes::Ext(295, 18).b},
        {342, MsgBytes::Ext(342, 14).b},
        {340, MsgBytes::Ext(340, 22).u32(10, 4).u32(14, 5).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        const auto got = QueuedOf(247, c.sub);
        // Exactly one message of each kind may be queued, so a command that is sent twice fails
        // here before its bytes are compared.
        ASSERT_EQ(1u, got.size());
        EXPECT_EQ(c.want.substr(6), got[0].substr(6));
        EXPECT_EQ(c.want.size(), got[0].size());
    }
    const auto buffer = QueuedOf(246);
    ASSERT_EQ(1u, buffer.size());
    // The role's own id 4242 is sent between the two arguments, although the caller does not pass
    // it.
    EXPECT_EQ(MsgBytes(246, 18).u32(6, 77).u32(10, 4242).u32(14, 6).b.substr(6), buffer[0].substr(6));

    // The relay carries the command after its length.
    const std::string inner = MsgBytes(85, 10).b;
    Cmd::t_NullCmd* pInner = reinterpret_cast<Cmd::t_NullCmd*>(const_cast<char*>(inner.data()));
    // A null command is refused with 0 and queues nothing, which is why the count below is still
    // one.
    EXPECT_EQ(0, m_player->SendCmdToMe(nullptr, 10));
    m_player->SendCmdToMe(pInner, 10);
    const auto relay = QueuedOf(50);
    ASSERT_EQ(1u, relay.size());
    // The length 10 is at offset 10 and the inner command starts at 14, so the whole message has
    // 14 + 10 = 24 bytes.
    EXPECT_EQ(MsgBytes(50, 24).u32(10, 10).text(14, inner).b.substr(6), relay[0].substr(6));
}

TEST_F(RoleRequestTest, FightResultsByFightSceneState)
{
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_LADDER);
    m_player->OnFight(1, 900, 12, 5, "abc");
    EXPECT_EQ("abc", m_pInterface->GetHighLadderChallengeRewardPage()->m_strOpponent);
    EXPECT_EQ(5, m_pInterface->GetHighLadderChallengeRewardPage()->m_nOpponentOcc);
    // A name of 40 characters is longer than the 32-byte field at offset 107. It is cut to 31 so
    // that the last byte can stay zero.
    m_player->OnFight(0, 901, 13, 5, std::string(40, 'n').c_str());
    const auto ladder = QueuedOf(247, 293);
    ASSERT_EQ(2u, ladder.size());
    EXPECT_EQ(MsgBytes::Ext(293, 143).u32(10, 900).u32(14, 12).u32(18, 1).text(107, "abc").b.substr(6),
              ladder[0].substr(6));
    EXPECT_EQ(std::string(31, 'n') + '\0', ladder[1].substr(107, 32)) << "the name keeps its terminator";

    m_pManager->SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
    // The offline fight has no name in its message, so the null opponent must be accepted in this
    // state.
    m_player->OnFight(1, 800, 3, 0, nullptr);
    const auto offline = QueuedOf(57);
    ASSERT_EQ(1u, offline.size());
    EXPECT_EQ(MsgBytes(57, 18).u32(6, 800).u32(10, 3).u32(14, 1).b.substr(6), offline[0].substr(6));
    EXPECT_EQ(1, m_player->m_nOfflineFight);

    // A star fight counts only when the mercenary page started it.
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_STAR);
    // The same result is reported twice, first without and then with the pending flag, so the one
    // queued message can only come from the second call.
    m_player->OnFight(0, 55, 0, 0, nullptr);
    EXPECT_TRUE(QueuedOf(115).empty());
    m_pInterface->GetMercenaryPage2()->challengePending = true;
    m_player->OnFight(0, 55, 0, 0, nullptr);
    m_pInterface->GetMercenaryPage2()->challengePending = false;
    const auto star = QueuedOf(115);
    ASSERT_EQ(1u, star.size());
    EXPECT_EQ(MsgBytes(115, 14).u32(6, 55).u32(10, 4242).b.substr(6), star[0].substr(6));
}

TEST_F(RoleRequestTest, ZzdResultOnlyInItsSceneType)
{
    CScene* scene = CScene::CreateScene(1000);
    m_pManager->SetCurrentScene(scene);
    EXPECT_EQ(0, m_player->zzd_sceneover());
    scene->SetSceneType(9);
    scene->AddScriptValue("EXP_ZZD", 12);
    // The reward list is emptied so that the first message shows the bare form of 30 bytes, to
    // compare with the second that has one reward.
    m_pInterface->GetScorePage()->m_vReward.clear();
    m_player->zzd_sceneover();
    CSorcePage::tagReward r;
    // The flag and the amount get different values, 1 and 9, so a message that sends the wrong one
    // can be recognised.
    r.byValue = 1;
    r.strName = "gem";
    r.nAmount = 9;
    m_pInterface->GetScorePage()->m_vReward.push_back(r);
    m_player->zzd_sceneover();
    m_pInterface->GetScorePage()->m_vReward.clear();
    const auto sent = QueuedOf(247, 251);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(30u, sent[0].size());
    EXPECT_EQ(12u, LE32(sent[0], 10));
    // One reward adds 36 bytes to the 30: the amount at offset 30 and a name field of 32 bytes
    // from 34. The size is asserted first because the lines below read at fixed offsets.
    ASSERT_EQ(66u, sent[1].size());
    EXPECT_EQ(1u, LE32(sent[1], 22));
    EXPECT_EQ(9u, LE32(sent[1], 30)) << "the amount, not the flag";
    EXPECT_EQ(std::string("gem\0", 4), sent[1].substr(34, 4));
}

// A scene of the objectives' table row 3102: its recovery-count objective fails at the third.
class RecoveryScene : public CScene {
public:
    explicit RecoveryScene(int nFightMap)
    {
        // The configuration id and both objective types are set before SceneSecondDataBegin starts
        // the first objective.
        m_nSceneConfigID = 3102;
        isfightmap = nFightMap;
        SetSceneSecondType(1, 3);
        SetSceneSecondType(2, 1);
        SceneSecondDataBegin(1);
    }
};

TEST_F(RoleRequestTest, BoughtRecoveriesCountAgainstTheRecoveryObjective)
{
    LoadSampleDataOnce();
    RecordingScript();
    // Each row after the first changes a single condition: the map, the buyer or the script. Only
    // a main player with a script on a fight map loses the objective, so all three conditions are
    // needed for a recovery to count.
    struct Case {
        const char* what;
        int nFightMap;
        bool bMain;
        bool bScript;
        int nFinishedAfterThree;
    };
    const Case cases[] = {
        {"fight map, main player", 1, true, true, 0},
        {"town", 0, true, true, 1},
        {"another player", 1, false, true, 1},
        {"no player script", 1, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryScene& scene = *new RecoveryScene(c.nFightMap);
        m_pManager->SetCurrentScene(&scene);  // the game manager owns it
        CPlayer other;
        CPlayer* buyer = c.bMain ? m_player : &other;
        buyer->SetLuaScript(c.bScript ? m_script.get() : nullptr);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(c.bScript ? 1 : 0, buyer->BuyRecover());
        }
        // This holds in every row: with two recoveries the objective is still kept even where they
        // count, so the third is the one that decides.
        EXPECT_EQ(1, scene.SceneSecondIsFinish(1)) << "two recoveries keep it";
        buyer->BuyRecover();
        EXPECT_EQ(c.nFinishedAfterThree, scene.SceneSecondIsFinish(1));
        // The record is read from the fixture's script even when the buyer has none, and must then
        // be empty. Reading it also clears it for the next row.
        EXPECT_EQ(c.bScript ? "s_recover(string:);s_recover(string:);s_recover(string:)" : "", Calls());
        // The script is shared by all rows and belongs to the fixture, so it is detached before
        // the local player goes out of scope.
        buyer->SetLuaScript(nullptr);
        m_pManager->SetCurrentScene(nullptr);
    }
}

}  // namespace
