// The headless client in the town against devserver --training
// --enforce-rights: the training page opens on the server's training info
// with its nine members; the server checks kicks and appointments against the
// rights table and donations against their VIP level, cost and the day's
// donation, whatever the client sends.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DevServerProcess.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "scene/Player.h"

namespace {

class integration_union_training : public WorldScenario {
protected:
    // Builds the request by hand and sends it without going through the page. Byte 0 is 1, byte 1
    // the parameter, a sits at 6 and b at 10; the rest stays zero. nLen must not exceed the 18
    // bytes of buf.
    void Send(uint8_t byParam, size_t nLen, uint32_t a, uint32_t b = 0)
    {
        unsigned char buf[18] = {1, byParam};
        std::memcpy(buf + 6, &a, 4);
        std::memcpy(buf + 10, &b, 4);
        m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(nLen));
    }
};

TEST_F(integration_union_training, the_server_rechecks_rights_costs_and_the_days_donation)
{
    // VIP level 0 is what makes the donation of kind 3 fail on its level below.
    DevServerProcess server({"--world", "--training", "--enforce-rights", "--vip", "0"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CMyTrainUnionInfoPage* page = m_pInterface->GetMyTrainUnionInfoPage();
    page->Open();
    ASSERT_TRUE(FramesUntil([&] { return page->IsVisible() && page->m_vMemberList.size() == 9; })) << server.log();
    // Position 4, the vice leader, is what the kick and appointment cases rest on.
    EXPECT_EQ(m_pManager->GetMainPlayer()->GetUnionInfo().nPosition, 4);
    EXPECT_EQ(page->m_vMemberList.front().strName, "Bram") << "online, position 5 first";
    EXPECT_EQ(m_pManager->GetMainPlayer()->GetVarInt("UNION_TYPE"), 1);

    // The order matters, as the server keeps its state between cases: the accepted donation of
    // kind 1 is why the last one is refused. For 154 a is the member; for 155 a is the position
    // and b the member; for 162 b is the kind.
    struct Case {
        const char* what;
        uint8_t param;
        uint32_t a, b;
        const char* log;
    } cases[] = {
        {"a vice leader cannot kick the leader", 154, 7201, 0, "union kick of 7201 refused"},
        {"a vice leader kicks a member", 154, 7204, 0, "union kick of 7204 accepted"},
        {"to elder", 155, 3, 7205, "union appointment of 7205 accepted"},
        {"never to leader", 155, 5, 7205, "union appointment of 7205 refused"},
        {"the member's own position", 155, 1, 7205, "union appointment of 7205 refused"},
        {"below the kind's VIP level", 162, 1, 3, "union donation of kind 3 refused (VIP level too low)"},
        {"gold short", 162, 1, 2, "union donation of kind 2 refused (cost not covered)"},
        {"the free kind", 162, 1, 1, "union donation of kind 1: contribution 265, funds 5050"},
        {"one a day", 162, 1, 0, "union donation of kind 0 refused (already donated today)"},
    };
    for (const Case& c : cases) {
        // Two cases expect the same refusal of 7205, so each waits for one line more than before:
        // the first from 0 to 1, the second from 1 to 2.
        const size_t before = server.grep(c.log).size();
        Send(c.param, c.param == 162 ? 18 : 14, c.a, c.b);
        EXPECT_TRUE(FramesUntil([&] { return server.grep(c.log).size() == before + 1; })) << c.what << server.log();
    }
    CPlayer* self = m_pManager->GetMainPlayer();
    // The accepted donation alone has counted.
    EXPECT_TRUE(FramesUntil([&] { return self->GetUnionContribute() == 265 && self->GetVarInt("bulid_donate_num") == 1; }))
        << server.log();
}

}  // namespace
