// The headless client in the town against devserver: the mall's data comes
// back as a client call, a gold buy goes out through the player script and
// comes back as new gold, and a top-up request is recorded, answered with an
// order (its id holding a quote) and confirmed into the platform bridge.

#include <gtest/gtest.h>

#include <jansson.h>

#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "WorldScenario.h"
#include "game/PageFunctions.h"
#include "interface/framework/InputNumOrTextPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/Player.h"
#include "support/user_default/CCUserDefault.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

// Each test starts devserver, points the account service at its HTTP port, enters the town and
// opens the mall page, on tab 1 to buy with gold or tab 0 to top up. Buttons are pressed at points
// worked out from the page's own rectangles. Frames then run until the page, the player or
// devserver's log shows the result, since answers arrive some frames after a tap. A confirmed
// order leaves through a channel handler set for the whole process, so teardown has to remove it.
class integration_feature_mall : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
    }
    void TearDown() override
    {
        // The handler holds a reference to a vector local to the test, which is gone by now.
        // Clearing it here also covers a test ended early by a failed assertion.
        cc::SetChannelHandler(nullptr);
        WorldScenario::TearDown();
    }
    void TapBuy(CShoppingMallPage* mall, int i)
    {
        const RECTF rc = mall->BuyRect(i, 22.5f);
        PressAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
        Tick(16);
        ReleaseAt((rc.left + rc.right) / 2.0f, (rc.top + rc.bottom) / 2.0f);
        Tick(16);
    }
    // The notify address devserver gives is on its HTTP side.
    void UseDevServerHost(const DevServerProcess& server)
    {
        // The port is known only once the server runs, so this comes after the ok() check.
        cc::CCUserDefault::sharedUserDefault()->setStringForKey(
            "account_service", "http://127.0.0.1:" + std::to_string(server.httpPort()));
    }
};

TEST_F(integration_feature_mall, gold_buy_and_top_up_order)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    UseDevServerHost(server);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CShoppingMallPage* mall = m_pInterface->GetShoppingMallPage();
    OpenCShoppingMallPage(1, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return mall->IsVisible(); })) << server.log();
    EXPECT_EQ(server.grep("mall data sent").size(), 1u);
    ASSERT_EQ(mall->m_nShopType, 1);
    ASSERT_EQ(mall->ShownCount(1), 10);
    EXPECT_EQ(mall->ShownCount(0), 7);

    // Two potions at 40 gold.
    CPlayer* self = m_pManager->GetMainPlayer();
    const uint32_t gold = self->GetGold();
    TapBuy(mall, 0);
    CInputNumOrTextPage* input = m_pInterface->GetInputNumOrTextPage();
    ASSERT_TRUE(input->IsVisible());
    // Between them the two taps enter a count of 2 and confirm it, as the log line awaited next
    // shows.
    TapPage(102, 2002);
    TapPage(102, 1000);
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("mall buy s_buygoodscostsgold index 1 count 2").empty(); }))
        << server.log();
    // Only a change of balance is checked here; the count is proved by the server's log.
    EXPECT_TRUE(FramesUntil([&] { return self->GetGold() != gold; }));

    // The top-up tab: the request, the answer, yes.
    std::vector<std::string> paid;
    cc::SetChannelHandler([&](int id, const char* text) {
        // Messages with other ids are dropped. The text is copied into a string, so the pointer
        // need not outlive the call.
        if (id == 6) paid.push_back(text);
    });
    TapPage(83, 2000);
    ASSERT_EQ(mall->m_nShopType, 0);
    TapBuy(mall, 1);
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("scene top-up-request").empty(); })) << server.log();
    const std::string line = server.grep("scene top-up-request")[0];
    // Two hex digits make one byte, so the first 20 digits are bytes 0 to 9 and the index starts
    // at byte 10: 02000000, little-endian 2. Button 1 counts from zero, the request from one.
    EXPECT_NE(line.find("01f7000000006100000002000000"), std::string::npos) << "index 2 at 10: " << line;
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(FramesUntil([&] { return box->IsVisible(); })) << server.log();
    // The current popup is ended and the box begun as the popup, so that the next tap goes to the
    // box.
    vx::ui::Manager::GetInstance()->EndPopup();
    box->BeginPopup();
    TapPage(10, 1002);
    // No frames are awaited here: the handler must have run by the time the tap returns.
    ASSERT_EQ(paid.size(), 1u);
    json_error_t error;
    // The order id contains quotes, so this parses only if the bridge escaped them; a bare quote
    // would give null and fail the next check.
    json_t* order = json_loads(paid[0].c_str(), 0, &error);
    ASSERT_TRUE(json_is_object(order)) << paid[0];
    EXPECT_EQ(std::string(json_string_value(json_object_get(order, "order"))), "dev\"order\"-1");
    EXPECT_EQ(std::string(json_string_value(json_object_get(order, "url"))),
              "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/Pay");
    EXPECT_EQ(std::string(json_string_value(json_object_get(order, "amount"))), "60");
    EXPECT_EQ(std::string(json_string_value(json_object_get(order, "singlePrice"))), "6.00");
    // Only the root is owned here. The members and their strings are borrowed from it, so it is
    // released after the last read.
    json_decref(order);
}

TEST_F(integration_feature_mall, a_refused_top_up_shows_no_box)
{
    DevServerProcess server({"--world", "--refuse-topup"});
    ASSERT_TRUE(server.ok());
    UseDevServerHost(server);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CShoppingMallPage* mall = m_pInterface->GetShoppingMallPage();
    OpenCShoppingMallPage(0, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return mall->IsVisible(); })) << server.log();
    TapBuy(mall, 0);
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("top-up request refused").empty(); })) << server.log();
    // A box that never comes can't be waited for, so thirty frames give a late one time to show.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(m_pInterface->GetMsgBoxPage()->IsVisible());
    // Button 0 is index 1, and the refusal leaves its pending mark set.
    EXPECT_TRUE(mall->IsTopUpPending(1)) << "still waiting";
}

}  // namespace
