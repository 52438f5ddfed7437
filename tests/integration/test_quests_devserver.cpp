// Quests and role requests against devserver: the client enters the town,
// the quest automation asks the player script to accept task 1000 and the
// server's new-quest answer makes it the running main task; the direct
// requests arrive byte for byte; a delayed scene change holds a delayed notify.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "GameTestSupport.h"
#include "WireBytes.h"
#include "data/zConfigDB.h"
#include "LuaInterface/ToLuaScript.h"
#include "interface/framework/Interface.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/results/SorcePage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "scene/CGoods.h"
#include "scene/PathAStar.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "scene/SceneConfigMgr.h"
#include "vxModel/vxModelManager.h"
#include "interface/arena/YanWuChangPage.h"

namespace {

// Shared ground for the tests below. Each starts its own DevServerProcess, calls EnterTown, drives
// the player or scene directly, and then compares what the server recorded with bytes built by
// hand. State outside the fixture object is set in SetUp and put back in TearDown, so the tests do
// not depend on their order.
class QuestWorld : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // A global outlives the fixture, so it is cleared before each test logs in.
        vx::net::g_waitReconnectReponseState = false;
        ASSERT_EQ(1, ReadSceneConfig());
        ReadAllData();
    }
    void TearDown() override
    {
        // The override, the scene configuration and the path data are reached without the
        // fixture's own objects, so they would carry over into the next test.
        versionupdate::SetLoginServerOverride("", 0);
        SceneConfigMgr::GetInstance()->Destroy();
        PathAStar::Clear();
        // The direct-requests test leaves an offline fight state behind. It is reset through
        // m_pManager, hence before the base teardown.
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        GameTest::TearDown();
        CleanObjGarbage(true);
        CleanScriptObjGarbage();
    }

    // Login, the role's entry and the town loaded (E_MAINLOOP).
    void EnterTown(DevServerProcess& server)
    {
        // A failed ASSERT here returns only from this helper, not from the test that called it.
        // That is why callers still check the main player for null before using it.
        ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log();
        ASSERT_TRUE(FramesUntil([] { return vx::net::bIsConnect; }));
        ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; })) << server.log();
        const auto& roles = m_pInterface->GetNewCreateRolePage()->GetRoleInfo();
        ASSERT_EQ(1u, roles.size());
        // The entry request is head 8 followed by the id of the only role listed.
        const std::string enter = WireHead(8) + WireU32(roles[0].dwRoleID);
        ASSERT_EQ(1, m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(const_cast<char*>(enter.data())),
                                                 static_cast<int>(enter.size())));
        ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_MAINLOOP; })) << server.log();
    }

    // The server is a separate process, so a request shows up some time after the call that sent
    // it. This keeps running frames until the exact bytes appear under that label, with 300 as the
    // limit.
    bool Recorded(DevServerProcess& server, const std::string& what, const std::string& bytes)
    {
        return FramesUntil([&] { return server.recorded(what, bytes); }, 300);
    }
};

using integration_quests = QuestWorld;

TEST_F(integration_quests, the_town_automation_accepts_the_first_task)
{
    DevServerProcess server({"--world", "--new-role-tasks"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(1, vx::model::Manager::GetInstance()->Create());
    EnterTown(server);
    CPlayer* player = m_pManager->GetMainPlayer();
    ASSERT_NE(nullptr, player);
    ASSERT_NE(nullptr, player->GetLuaScript()) << "the player runs the public-function script";
    // Nothing in this test sends the accept; running frames is enough for the script to ask and
    // the answer to arrive.
    ASSERT_TRUE(FramesUntil([&] { return player->GetCurMainTaskId() == 1000; })) << server.log();
    EXPECT_EQ(ETASK_RUNNING, player->GetTaskState(1000));
    // Exactly one line: the automation must not ask again while the answer is on its way.
    EXPECT_EQ(1u, server.grep("devserver: quest accept 1000").size()) << server.log();
    EXPECT_EQ("running:1000", player->QueryNowHaveTaskState());

    // Progress reported by the player script comes back as 1/94.
    player->ExcuteScriptFunction("updatequestmysel", 1000);
    // The count is read after a round trip to the server, so it cannot be checked straight after
    // the script call.
    ASSERT_TRUE(FramesUntil([&] { return player->GetTaskPross(1000) == 1; })) << server.log();
}

TEST_F(integration_quests, direct_requests_arrive_byte_for_byte)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    EnterTown(server);
    CPlayer* player = m_pManager->GetMainPlayer();
    ASSERT_NE(nullptr, player);

    // This 3 is expected as the second value of the drill result. The 250 passed below does not
    // appear there: the message holds 100 in its place.
    m_pInterface->GetYanWuChangPage()->m_nCurValue = 3;
    player->YanWuClearing(250);
    std::string drill = WireHead(247) + WireU32(403) + WireU32(3) + WireU32(100) + WireU32(0);
    EXPECT_TRUE(Recorded(server, "drill-result", drill)) << server.log();

    player->NextFloor(false);
    EXPECT_TRUE(Recorded(server, "next-floor", WireHead(247) + WireU32(284))) << server.log();

    // The fight state decides which report OnFight sends: head 247 with 293 for the ladder, head
    // 57 for the offline fight further down.
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_LADDER);
    player->OnFight(1, 900, 12, 5, "abc");
    std::string ladder = WireHead(247) + WireU32(293) + WireU32(900) + WireU32(12) + WireU32(1);
    // Zeros fill the message up to byte 107, head included. The 32-byte name starts there and a
    // last zero word follows, 143 bytes in all.
    ladder.resize(107, '\0');
    ladder += WireField("abc", 32) + WireU32(0);
    EXPECT_TRUE(Recorded(server, "ladder-result", ladder)) << server.log();

    m_pManager->SetFightSceneState(FIGHTSCENESTATE_OUTLINE);
    player->OnFight(0, 800, 4, 0, nullptr);
    EXPECT_TRUE(Recorded(server, "offline-fight", WireHead(57) + WireU32(800) + WireU32(4) + WireU32(0)))
        << server.log();

    player->SendMsgRequireMyLadderRecord();
    EXPECT_TRUE(Recorded(server, "ladder-record", WireHead(247) + WireU32(295) + std::string(8, '\0')))
        << server.log();
    std::string rank = WireHead(247) + WireU32(297);
    rank.resize(158, '\0');
    // Apart from the head and the 297, only the words at offsets 58 and 132 are set; the rest of
    // the 158 bytes stays zero.
    WirePut32(rank, 58, 1);
    WirePut32(rank, 132, 1);
    player->SendMsgRequireMyLadderRank();
    EXPECT_TRUE(Recorded(server, "ladder-rank", rank)) << server.log();

    player->ReQuestGetBuffer(31, 6);
    EXPECT_TRUE(Recorded(server, "get-buffer", WireHead(246) + WireU32(31) + WireU32(player->GetID()) + WireU32(6)))
        << server.log();

    // A level-30 item is refused to this role; a level-1 item is used.
    CGoods* high = new CGoods();
    // Apart from their uuids the two items differ only in property 202: with 300 UseGoods returns
    // 0, with 1 it returns 1.
    ASSERT_TRUE(high->json_decode(R"({"origname":"x","uuid":"hi","propertyarray":[{"pid":202,"pvalue":300}]})"));
    player->AddGoods(high, false);
    EXPECT_EQ(0, player->UseGoods("hi", 1));
    CGoods* low = new CGoods();
    ASSERT_TRUE(low->json_decode(R"({"origname":"x","uuid":"lo","propertyarray":[{"pid":202,"pvalue":1}]})"));
    player->AddGoods(low, false);
    EXPECT_EQ(1, player->UseGoods("lo", 2));
    EXPECT_TRUE(Recorded(server, "use-goods", WireHead(16) + WireField("lo", 64) + WireU32(2))) << server.log();
    // Counted once the second item's request has been recorded, so a request for the first, sent
    // earlier, would be in the log as well.
    EXPECT_EQ(1u, server.grep("scene use-goods").size()) << "the refused item sent nothing";

    // The relay to oneself carries the leave-team command.
    std::string leave = WireHead(85) + WireU32(0);
    player->SendCmdToMe(reinterpret_cast<Cmd::t_NullCmd*>(&leave[0]), static_cast<int>(leave.size()));
    EXPECT_TRUE(Recorded(server, "leave-team", leave)) << server.log();
}

TEST_F(integration_quests, scene_end_reports_carry_the_reward_amounts)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    EnterTown(server);
    CPlayer* player = m_pManager->GetMainPlayer();
    CScene* scene = m_pManager->GetCurrentScene();
    ASSERT_NE(nullptr, player);
    ASSERT_NE(nullptr, scene);
    CSorcePage* score = m_pInterface->GetScorePage();
    score->m_vReward.clear();

    // Picked up in a fight map: 3 + 4 of one key, 2 of another.
    scene->isfightmap = 1;
    // Amounts are summed by name, so three pickups become two entries: potion_hp with 7 and
    // gold_bag with 2.
    const char* picked[][2] = {{"potion_hp", "3"}, {"potion_hp", "4"}, {"gold_bag", "2"}};
    for (const auto& p : picked) {
        // Each item is gone at the end of its turn, yet its amount must still reach both reports
        // below.
        CGoods goods;
        ASSERT_TRUE(goods.json_decode(std::string("{\"origname\":\"") + p[0] +
                                      "\",\"uuid\":\"u\",\"propertyarray\":[{\"pid\":101,\"pvalue\":" + p[1] +
                                      "}]}"));
        player->ReQuest2PickUpGoods(&goods);
    }
    // The name's width differs by report: 128 bytes in the scene-over one, 32 in the spider-cave
    // one.
    auto item = [](uint32_t amount, const char* name, size_t width) { return WireU32(amount) + WireField(name, width); };

    // The scene-over report: time, result, count, then reserved, amount and name per item.
    scene->SetTotalTime(61000.0f);
    // Setting the state is the last step before the report is expected, so the total time has to
    // be in place first. The 61000 set there arrives as 61.
    scene->SetMsgState(2);
    const std::string over = WireU32(94) + WireU32(61) + WireU32(2) + WireU32(2) + WireU32(0) + WireU32(0) +
                             item(7, "potion_hp", 128) + WireU32(0) + item(2, "gold_bag", 128);
    EXPECT_TRUE(Recorded(server, "scene-over", over)) << server.log();

    // The spider-cave result: experience, 0, record, count, 0, then amount and name per item.
    scene->SetSceneType(9);
    scene->AddScriptValue("EXP_ZZD", 12);
    // The record's key ends in the current scene's config id, so it is built at run time.
    scene->AddScriptValue(("ZZD_RECORD_" + std::to_string(scene->GetSceneConfigID())).c_str(), 5);
    player->zzd_sceneover();
    // Put back before Recorded runs more frames, so that they do not run with the changed scene
    // type.
    scene->SetSceneType(0);
    scene->isfightmap = 0;
    const std::string zzd = WireU32(251) + WireU32(12) + WireU32(0) + WireU32(5) + WireU32(2) + WireU32(0) +
                            item(7, "potion_hp", 32) + item(2, "gold_bag", 32);
    EXPECT_TRUE(Recorded(server, "zzd-over", zzd)) << server.log();
    score->m_vReward.clear();
}

TEST_F(integration_quests, a_delayed_scene_change_holds_the_delayed_notify)
{
    DevServerProcess server({"--world", "--quest-delays"});
    ASSERT_TRUE(server.ok());
    EnterTown(server);
    // The player is fetched anew on each check and may still be null.
    ASSERT_TRUE(FramesUntil([&] {
        CPlayer* p = m_pManager->GetMainPlayer();
        return p && p->GetAutoCommandCount() == 2;
    })) << server.log();
    CPlayer* player = m_pManager->GetMainPlayer();
    // The scene change, kind 0, stands ahead of the notify, kind 4.
    EXPECT_EQ(0, player->GetAutoCommands()[0]->m_nKind);
    EXPECT_EQ(4, player->GetAutoCommands()[1]->m_nKind);
    // Neither leaves the queue before the change is due.
    for (int i = 0; i < 60; ++i) Tick(16);
    // Sixty ticks of 16 come to 960 ms, and both commands must still be waiting.
    EXPECT_EQ(2u, player->GetAutoCommandCount());
    ASSERT_TRUE(FramesUntil([&] { return player->GetAutoCommandCount() == 0; }, 400)) << server.log();
}

}  // namespace
