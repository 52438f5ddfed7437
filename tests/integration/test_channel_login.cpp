// The store channel's stand-in against a loopback account service: the login
// window's token verified by "/Login", the codes of every outcome, the shell's
// bridge calls and the payment results.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChannelShell.h"
#include "GameTestSupport.h"
#include "HttpTestServer.h"
#include "QLSDK.h"
#include "interface/framework/Interface.h"
#include "interface/login/MoorLandPage.h"
#include "platform/linux/PlatformBridge.h"

namespace {

// Drives the one shared QLSDK instance through login, payment and logout, with an HttpTestServer
// supplying each reply. Results come back through callbacks while frames run, so a test starts a
// call, then pumps frames until a code or state changes. The first two tests call the SDK
// directly, while the last goes through the landing page's button and reads the outcome from the
// page's fields. Token, callback and login state live in the shared instance, so they have to be
// put back between logins and between tests.
class ChannelTest : public GameTest {
protected:
    void TearDown() override
    {
        // The shared instance outlives the fixture: a token or callback left here would carry over
        // into the next test.
        QLSDK::sharedInstance()->setChannelToken("");
        QLSDK::sharedInstance()->setLoginCallbackBlock(nullptr, nullptr);
        GameTest::TearDown();
    }

    // Logs in through the window and answers the login code.
    int LoginCode(HttpTestServer& server, const std::string& token, QLSDK::Info* info = nullptr)
    {
        QLSDK* sdk = QLSDK::sharedInstance();
        // 0 means no answer yet. If the frames run out first, 0 is returned and matches none of
        // the expected codes.
        int code = 0;
        sdk->setAccountService(server.url(""));
        sdk->setChannelToken(token);
        sdk->setLoginCallbackBlock(
            [&](int c, const QLSDK::Info& i) {
                code = c;
                if (info) *info = i;
            },
            nullptr);
        sdk->loginWithExtendInfo();
        FramesUntil([&] { return code != 0; });
        // The callback holds references to this call's locals, so it is removed before they go out
        // of scope. The logout then lets the next call start from a logged-out state.
        sdk->setLoginCallbackBlock(nullptr, nullptr);
        sdk->logoutWithExtendInfo();
        return code;
    }
};

TEST_F(ChannelTest, LoginCodesFollowTheAccountServiceAnswer)
{
    HttpTestServer ok, empty, refused;
    ok.route("/Login", {200, R"({"token":"svc-token","channelUserId":"u42"})", "", 0, true});
    empty.route("/Login", {200, R"({"token":"","channelUserId":"u42"})", "", 0, true});
    refused.route("/Login", {403, R"({"token":"svc-token"})", "", 0, true});
    ASSERT_TRUE(ok.start() && empty.start() && refused.start());

    QLSDK::sharedInstance()->initWithProductCode("e4b17c09d2a65f83c1e0b7d94a2f16", {}, nullptr);
    QLSDK::Info info;
    EXPECT_EQ(LoginCode(ok, "window-token", &info), 1);
    EXPECT_EQ(info["token"], "svc-token");
    EXPECT_EQ(info["channelUserId"], "u42");
    EXPECT_EQ(info["channel"], "cp_ios_88qx");
    ASSERT_EQ(ok.requests().size(), 1u);
    EXPECT_EQ(ok.requests()[0].method, "POST");
    EXPECT_EQ(ok.requests()[0].body,
              "channel=cp_ios_88qx&productCode=e4b17c09d2a65f83c1e0b7d94a2f16&token=window-token");
    EXPECT_EQ(LoginCode(empty, "window-token"), 2) << "status 200 with an empty token";
    // The 403 body carries a usable token, yet the status decides: 4, not 1.
    EXPECT_EQ(LoginCode(refused, "window-token"), 4);
    EXPECT_EQ(LoginCode(ok, ""), 3) << "no channel token: the window is closed while logged out";
}

TEST_F(ChannelTest, PayResultsMapToPayCodes)
{
    HttpTestServer server;
    server.route("/Pay", {200, R"({"orderId":"o-1"})", "", 0, true});
    ASSERT_TRUE(server.start());
    QLSDK* sdk = QLSDK::sharedInstance();
    sdk->initWithProductCode("e4b17c09d2a65f83c1e0b7d94a2f16", {}, nullptr);
    sdk->setAccountService(server.url(""));
    int code = 0;
    sdk->payWithBuyInfo({{"productPrice", "6"}}, [&](int c, const QLSDK::Info&) { code = c; });
    EXPECT_TRUE(server.requests().empty()) << "not logged in: no order";

    // Each pair is the payment result set on the SDK and the code its callback must report, so 12
    // has to arrive as 7.
    const struct {
        int result, code;
    } cases[] = {{0, 5}, {12, 7}, {88, 9}, {13, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        sdk->setChannelToken("t");
        sdk->loginWithExtendInfo();
        // Only "/Pay" is routed here, so the wait is on the login state rather than on a login
        // code.
        ASSERT_TRUE(FramesUntil([&] { return sdk->isLogined(); }));
        sdk->setPayResult(c.result);
        // Without this reset the previous case's code would end the wait at once: the second case
        // would compare the first one's 5 with 7.
        code = 0;
        sdk->payWithBuyInfo({{"productPrice", "6"}, {"callbackInfo", "a b"}, {"callbackUrl", "http://x/"}},
                            [&](int got, const QLSDK::Info&) { code = got; });
        ASSERT_TRUE(FramesUntil([&] { return code != 0; }));
        EXPECT_EQ(code, c.code);
        sdk->logoutWithExtendInfo();
    }
    // The last request is the order: its fields are sorted by name, the values percent-encoded,
    // and productPrice is sent as price.
    EXPECT_EQ(server.requests().back().body,
              "callbackInfo=a%20b&callbackUrl=http%3A%2F%2Fx%2F&channel=cp_ios_88qx&price=6&"
              "productCode=e4b17c09d2a65f83c1e0b7d94a2f16");
}

TEST_F(ChannelTest, LandingLoginButtonReachesTheTokenLogin)
{
    HttpTestServer server;
    server.route("/Login", {200, R"({"token":"svc-token","channelUserId":"u42"})", "", 0, true});
    ASSERT_TRUE(server.start());
    GetStartupOverrides().strAccountService = server.url("");
    GetStartupOverrides().strChannelToken = "window-token";
    InitChannelShell();
    CMoorLandPage* landing = m_pInterface->GetMoorLandPage();
    // Cleared first because the wait below takes any nonzero login type as the finished login.
    landing->m_nLoginType = 0;
    landing->ShowWindow(true);
    TapPage(129, 1000);
    EXPECT_TRUE(landing->IsWaiting());
    ASSERT_TRUE(FramesUntil([&] { return landing->m_nLoginType != 0; }));
    EXPECT_EQ(landing->m_strToken, "svc-token");
    EXPECT_EQ(landing->m_strUserID, "u42");
    // The overrides and the channel handler are global, so both are cleared for the tests that
    // follow.
    GetStartupOverrides() = StartupOverrides();
    cc::SetChannelHandler(nullptr);
}

}  // namespace
