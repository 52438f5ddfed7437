// The player as the shared script reaches it, against devserver's sample
// world: in town, publicfunction.lua's TownRewards adds money and a task
// through the main player, asks for the nearest drop (1/71) and sends the
// held titles to the players around (1/145 inside 1/35); the script's record
// of its steps and devserver's log tell the same story.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "DevServerProcess.h"
#include "LuaEval.h"
#include "LuaInterface/ToLuaScript.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

using integration_player_bindings = WorldScenario;

}  // namespace

TEST_F(integration_player_bindings, town_rewards_through_the_main_player)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    CScene* town = m_pManager->GetCurrentScene();
    ASSERT_NE(town, nullptr);
    CToLuaScript* script = me->GetLuaScript();
    ASSERT_NE(script, nullptr);

    // A drop out of the player's pick-up reach.
    CGoods* drop = CGoods::CreateGoods("potion_hp");
    ASSERT_NE(drop, nullptr);
    drop->SetPosXY(me->GetPosX() + 4.0f, me->GetPosY());
    drop->SetID(town->AssignID());
    drop->UpdateAddTime();
    town->AddObject(drop);

    const uint32_t money = me->GetMoney();
    EXPECT_EQ("1", EvalLua(script->GetLuaState(), "TownRewards(100, 2001)"));
    EXPECT_EQ(money + 100, me->GetMoney());
    EXPECT_EQ(1, me->GetTaskState(2001));
    EXPECT_EQ("money " + std::to_string(money + 100) + ";task 2001 state 1;pick up a drop;titles Wanderer",
              EvalLua(script->GetLuaState(), "table.concat(townrewards, ';')"));

    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("scene title-sync", 10); })) << server.log();
    // devserver logs the pick-up before its record line: wait for the record.
    EXPECT_TRUE(FramesUntil([&] {
        return server.recorded("pick-up", WireHead(71) + std::string(64, '\0') + WireField("potion_hp", 64) + WireU32(0));
    })) << server.log();
    // The title in state 2 of the sample role, 136 bytes after the player id and the count.
    stUseTitle title;
    std::memcpy(&title, me->GetTitle("Wanderer"), sizeof(title));
    const std::string record(reinterpret_cast<const char*>(&title), sizeof(title));
    EXPECT_TRUE(server.recorded("title-sync", WireHead(145) + WireU32(me->GetID()) + WireU32(1) + record))
        << server.log();
    EXPECT_EQ(1u, server.grep("scene title-sync").size());

    // Requests of the player's own script, byte for byte as devserver records them.
    EXPECT_EQ("ok", EvalLua(script->GetLuaState(),
                            "(function() local p = GetMainPlayer(); p:TestMountGeneral(4, 5); p:TestUpgradeZF(); "
                            "p:ReQuestGetBuffer(77, 6); p:SendMsgRequireMyLadderRecord(); p:huntbeast_sceneover(1, 2, 3); "
                            "return 'ok' end)()"));
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("scene huntbeast-over", 10); })) << server.log();
    const auto ext = [](uint32_t sub, size_t len) {
        std::string b = WireHead(247) + WireU32(sub);
        return b + std::string(len - b.size(), '\0');
    };
    std::string mount = ext(340, 22);
    WirePut32(mount, 10, 4);
    WirePut32(mount, 14, 5);
    EXPECT_TRUE(server.recorded("mount-general-test", mount)) << server.log();
    EXPECT_TRUE(server.recorded("zhenfa-upgrade-test", ext(342, 14))) << server.log();
    EXPECT_TRUE(server.recorded("get-buffer", WireHead(246) + WireU32(77) + WireU32(me->GetID()) + WireU32(6)))
        << server.log();
    EXPECT_TRUE(server.recorded("ladder-record", ext(295, 18))) << server.log();
    std::string hunt = ext(276, 22);
    WirePut32(hunt, 10, 3);
    WirePut32(hunt, 14, 1);
    WirePut32(hunt, 18, 2);
    EXPECT_TRUE(server.recorded("huntbeast-over", hunt)) << server.log();
}
