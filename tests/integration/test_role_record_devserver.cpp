// The role's record on both sides after a change the server makes: the client
// in the town buys goods (devserver adds them to its bag and sends them), then
// devserver's own record ("GET /role" on its HTTP side, decoded by roletool
// --record with the client's role code) equals the record the client writes
// of its own role. This is the final check of the soak run.

#include <gtest/gtest.h>

#include <string>

#include "DevServerProcess.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "VeilPaths.h"
#include "WorldScenario.h"
#include "scene/Player.h"
#include "scene/RoleRecord.h"

namespace {

class integration_role_record : public WorldScenario {};

// devserver's record decoded by roletool; "" when it cannot be had.
std::string ServerRecord(const DevServerProcess& server, const TempDir& dir)
{
    const std::string doc = dir.file("role.json");
    int status = 0;
    RunToolCommand("curl -fsS -o " + doc + " http://127.0.0.1:" + std::to_string(server.httpPort()) + "/role",
                   &status);
    if (status != 0) return "";
    return RunToolCommand(std::string(ROLETOOL_EXE) + " --assets " + VEIL_SOURCE_DIR + "/assets --record " + doc,
                          &status);
}

TEST_F(integration_role_record, devservers_record_equals_the_clients_after_a_purchase)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    TempDir dir("rolerecord");
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    const std::string before = RoleRecordText(*me);
    ASSERT_NE(before.find("money 15000\n"), std::string::npos) << before;
    EXPECT_EQ(ServerRecord(server, dir), before);

    // Two sweep tickets and a batch of attack gems, paid in gold.
    const int tickets = me->GetGoodsAmountInBags("saodangjuan");
    me->BuyGoodsMore("saodangjuan:2@gem_gj_1:1", 1);
    ASSERT_TRUE(FramesUntil([&] {
        return me->GetGoodsAmountInBags("saodangjuan") == tickets + 2 && me->GetGoodsAmountInBags("gem_gj_1") >= 1;
    })) << server.log();
    const std::string after = RoleRecordText(*me);
    EXPECT_NE(after, before);
    EXPECT_EQ(ServerRecord(server, dir), after) << server.log();
}

}  // namespace
