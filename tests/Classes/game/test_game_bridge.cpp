// The platform bridge both ways, and the purchase receipt check.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "ConsoleCapture.h"
#include "GameTestSupport.h"
#include "game/IOSiAP.h"
#include "game/JavaCallNativeFun.h"
#include "interface/framework/Interface.h"
#include "interface/login/MoorLandPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "platform/linux/SdlPlatform.h"
#include "platform/linux/LinuxPaths.h"
#include "platform/linux/PlatformBridge.h"
#include "scene/Player.h"
#include "vxConsole.h"
#include "interface/framework/MsgBoxPage.h"

namespace {

// The platform's answers enter through JavaCallNativeFun::CallNativeFunction as a number and a
// text. Their effect is read from the landing page's login fields, the queued prompts and the
// state of the start-up page. Requests of the game go the other way through cc::CallJavaFunction.
// The token guard is a static shared by both login and status answers, so SetUp clears it.
class BridgeTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Each text differs, so a prompt identifies the branch that produced it.
        SetString(46, "login failed");
        SetString(180457, "logged out");
        SetString(180458, "status two");
        SetString(180459, "status three");
        SetString(180460, "status four");
        JavaCallNativeFun::g_bRetToken = false;
        Landing()->m_nLoginType = 0;
        Landing()->m_strToken.clear();
    }

    CMoorLandPage* Landing() { return m_pInterface->GetMoorLandPage(); }
    // Takes the prompts out of the page as it reads them, so a call returns just the ones added
    // since the last call and the rows of a table do not see each other's.
    std::vector<std::string> Prompts()
    {
        CPromptPage* page = m_pInterface->GetPromptPage();
        std::vector<std::string> lines;
        for (const CPromptPage::PROMPT1& prompt : page->m_listPrompt) lines.push_back(prompt.strText);
        page->m_listPrompt.clear();
        return lines;
    }
    // Marks a log-out: BackLogin puts the start-up page in its login state.
    void ArmLogoutProbe() { versionupdate::CVersionUpdatePage::GetInstance()->SetState(1); }
    // State 7 counts as a log-out only after ArmLogoutProbe has set 1; otherwise a 7 from an
    // earlier row would be taken for a new one.
    bool LoggedOut() { return versionupdate::CVersionUpdatePage::GetInstance()->GetState() == 7; }
};

TEST_F(BridgeTest, GameToPlatformAnswers)
{
    EXPECT_EQ(cc::CallJavaFunction(13, ""), "0");
    // Known and unknown numbers get the same empty answer. 2 and 12 are left out because they act:
    // 2 ends the main loop and 12 removes files, and both have their own tests.
    for (int id : {0, 1, 3, 4, 5, 6, 9, 10, 11, 14, 17, 19, 20, 99, -1}) {
        EXPECT_EQ(cc::CallJavaFunction(id, "{\"item\":\"x\"}"), "") << id;
    }
    EXPECT_EQ(cc::CallJavaFunction(8, nullptr), "");
    EXPECT_FALSE(g_hasAccountCenter);
}

TEST_F(BridgeTest, RemovalOnlyBelowTheWritableFolder)
{
    ASSERT_TRUE(m_writable.write("glend/a/b.txt", "x"));
    TempDir outside("bridge-outside");
    ASSERT_TRUE(outside.write("keep.txt", "x"));
    // The link lies inside the writable folder but points out of it, so comparing the start of the
    // path is not enough to refuse what is reached through it.
    ASSERT_EQ(symlink(outside.path().c_str(), m_writable.file("link").c_str()), 0);

    struct Case {
        const char* name;
        std::string path;
        bool removed;
    };
    // In the second row glend/.. leads back to the writable folder and the next .. to its parent.
    // The substr(5) drops as many characters as "/tmp/" has, which leaves the outside folder's
    // name to append. That path goes through glend, so the row that removes glend comes last.
    const Case cases[] = {
        {"outside", outside.file("keep.txt"), false},
        {"climbing out with ..", m_writable.file("glend/../../") + outside.path().substr(5) + "/keep.txt", false},
        {"through a link that leaves", m_writable.file("link/keep.txt"), false},
        {"the writable folder itself", m_writable.folder(), false},
        {"relative", "glend", false},
        {"a folder inside", m_writable.file("glend/"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = CaptureConsole([&] { cc::CallJavaFunction(12, c.path.c_str()); });
        // The message is required for refusals only; the successful removal is checked through the
        // folder itself after the loop.
        if (!c.removed) {
            EXPECT_NE(out.find("nothing removed"), std::string::npos) << out;
        }
    }
    EXPECT_TRUE(outside.exists("keep.txt"));
    // The link itself must survive as well as the file behind it.
    EXPECT_TRUE(m_writable.exists("link"));
    EXPECT_FALSE(m_writable.exists("glend"));
}

TEST_F(BridgeTest, LoginResults)
{
    struct Case {
        const char* name;
        const char* text;
        int loginType;       // 0: the landing page got nothing
        bool loggedOut;
        std::vector<std::string> prompts;
    };
    // Three outcomes are told apart. Code 1 with a string token logs in. Another code, or none,
    // prompts and logs out, even when a token is present. Text that is not a JSON object, or code
    // 1 without a usable token, does nothing.
    const Case cases[] = {
        {"token login", R"({"code":1,"platform":"p","token":"t","productCode":"pc","userid":"u"})", 1, false, {}},
        {"code 1 without a token", R"({"code":1})", 0, false, {}},
        {"token not a string", R"({"code":1,"token":5})", 0, false, {}},
        {"code 0", R"({"code":0,"token":"t"})", 0, true, {"login failed"}},
        {"code 2", R"({"code":2})", 0, true, {"login failed"}},
        {"missing code counts as 0", R"({"token":"t"})", 0, true, {"login failed"}},
        {"not JSON", "code=1", 0, false, {}},
        {"a JSON array", "[1,2]", 0, false, {}},
        {"empty", "", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful row leaves 1 here, which would hide that a later row stored nothing.
        Landing()->m_nLoginType = 0;
        ArmLogoutProbe();
        JavaCallNativeFun::CallNativeFunction(0, c.text);
        EXPECT_EQ(Landing()->m_nLoginType, c.loginType);
        EXPECT_EQ(LoggedOut(), c.loggedOut);
        EXPECT_EQ(Prompts(), c.prompts);
    }
    // Sent again after the loop to look at the single fields, and to show that a good answer still
    // works after the refused ones.
    JavaCallNativeFun::CallNativeFunction(0, R"({"code":1,"platform":"p","token":"t","productCode":"pc","userid":"u"})");
    EXPECT_EQ(Landing()->m_strPlatform, "p");
    EXPECT_EQ(Landing()->m_strToken, "t");
    EXPECT_EQ(Landing()->m_strUserID, "u");
    EXPECT_EQ(Landing()->m_strProductCode, "pc");
    EXPECT_TRUE(JavaCallNativeFun::g_bRetToken);
}

TEST_F(BridgeTest, StatusCodes)
{
    struct Case {
        const char* text;
        bool loggedOut;
        std::vector<std::string> prompts;
    };
    // Only "1" logs out, and "2" to "4" just show their text. "5" is missing because its effect
    // depends on the token guard, which the next test covers.
    const Case cases[] = {
        {"1", true, {"logged out"}}, {"2", false, {"status two"}}, {"3", false, {"status three"}},
        {"4", false, {"status four"}}, {"6", false, {}},        {"abc", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ArmLogoutProbe();
        JavaCallNativeFun::CallNativeFunction(1, c.text);
        EXPECT_EQ(LoggedOut(), c.loggedOut);
        EXPECT_EQ(Prompts(), c.prompts);
    }
}

TEST_F(BridgeTest, StatusFiveGuard)
{
    // After a token the first "5" is swallowed and clears the guard; the second logs out.
    JavaCallNativeFun::CallNativeFunction(0, R"({"code":1,"token":"t"})");
    // Armed once for both calls: the first "5" has to leave the state at 1, and the second has to
    // bring it to 7.
    ArmLogoutProbe();
    JavaCallNativeFun::CallNativeFunction(1, "5");
    EXPECT_FALSE(LoggedOut());
    EXPECT_FALSE(JavaCallNativeFun::g_bRetToken);
    JavaCallNativeFun::CallNativeFunction(1, "5");
    EXPECT_TRUE(LoggedOut());

    // Outside start-up nothing happens and the guard stays.
    JavaCallNativeFun::g_bRetToken = true;
    // The guard was set by hand above, so if it is still true afterwards, the "5" was ignored
    // before the guard was even used up.
    m_pManager->m_eGameState = E_MAINLOOP;
    ArmLogoutProbe();
    JavaCallNativeFun::CallNativeFunction(1, "5");
    EXPECT_FALSE(LoggedOut());
    EXPECT_TRUE(JavaCallNativeFun::g_bRetToken);
}

TEST_F(BridgeTest, ExternalLoginsNoticesAndExit)
{
    // Number 4 stores login type 2 and prompts the received text as it is, whether or not it can
    // be read as a login.
    JavaCallNativeFun::CallNativeFunction(4, R"({"code":1,"token":"fb"})");
    EXPECT_EQ(Landing()->m_nLoginType, 2);
    EXPECT_EQ(Landing()->m_strToken, "fb");
    EXPECT_EQ(Prompts(), std::vector<std::string>{R"({"code":1,"token":"fb"})"});
    Landing()->m_nLoginType = 0;
    // The % signs must come out unchanged, which shows that the text is displayed and not used as
    // a format.
    JavaCallNativeFun::CallNativeFunction(4, "not json %s %n");
    EXPECT_EQ(Landing()->m_nLoginType, 0);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"not json %s %n"});

    // Number 5 works like 4 but stores type 3, and again only for code 1: the same token with code
    // 2 is ignored.
    JavaCallNativeFun::CallNativeFunction(5, R"({"code":1,"token":"gg"})");
    EXPECT_EQ(Landing()->m_nLoginType, 3);
    Landing()->m_nLoginType = 0;
    JavaCallNativeFun::CallNativeFunction(5, R"({"code":2,"token":"gg"})");
    EXPECT_EQ(Landing()->m_nLoginType, 0);

    CPublicNotifyPage* notices = m_pInterface->GetPublicNotifyPage();
    notices->m_listNotify.clear();
    JavaCallNativeFun::CallNativeFunction(7, "server restarts at noon");
    ASSERT_EQ(notices->m_listNotify.size(), 1u);
    EXPECT_EQ(notices->m_listNotify[0].strText, "server restarts at noon");

    JavaCallNativeFun::CallNativeFunction(8, "");
    EXPECT_TRUE(m_pInterface->GetMsgBoxPage()->IsVisible());
    // A number without a meaning must simply return; there is no effect to check.
    JavaCallNativeFun::CallNativeFunction(99, "anything");
}

// ---- Purchase receipts ----

TEST_F(BridgeTest, PurchasedTransactionSendsOneReceiptCheck)
{
    CPlayer* player = new CPlayer();
    player->GetGameObjectProperty()->dwID = 31;
    m_pManager->SetMainPlayer(player);
    ConnectPlain();
    vx::net::g_curSendSize = 0;

    std::vector<tagIAPTransaction> list(2);
    // A purchase still in progress must be neither sent nor finished. Its place in front shows
    // that the observer goes on to the next entry.
    list[0].eState = tagIAPTransaction::PURCHASING;
    list[1].eState = tagIAPTransaction::PURCHASED;
    list[1].strProductID = "gem.pack.60";
    // The length is given because the receipt is binary data and not a zero-terminated text.
    list[1].strReceipt = std::string("\x01\x02\x03\x04", 4);
    const std::string out = CaptureConsole([&] { IOSiAP::GetInstance()->GetObserver()->updatedTransactions(list); });

    EXPECT_FALSE(list[0].bFinished);
    EXPECT_TRUE(list[1].bFinished);
    // Four bytes precede the command in the buffer. The command has 82 fixed bytes, the encoded
    // receipt and a closing zero: 4 + 83 + 8 = 95.
    ASSERT_EQ(vx::net::g_curSendSize, 4 + 83 + 8);
    const unsigned char* cmd = vx::net::g_sendBuffer + 4;
    EXPECT_EQ(cmd[0], 1);
    EXPECT_EQ(cmd[1], 243);
    uint32_t id, type, length;
    std::memcpy(&id, cmd + 6, 4);
    std::memcpy(&type, cmd + 10, 4);
    // Read with memcpy because the offset 78 is not aligned for a 32-bit value.
    std::memcpy(&length, cmd + 78, 4);
    EXPECT_EQ(id, 31u);
    EXPECT_EQ(type, 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(cmd + 14), "gem.pack.60");
    // The four receipt bytes become 8 Base64 characters, and the length on the wire counts the
    // closing zero too. That zero is at 82 + 8 = 90.
    EXPECT_EQ(length, 9u);
    const std::string receipt(reinterpret_cast<const char*>(cmd + 82), 8);
    EXPECT_EQ(receipt, "AQIDBA==");
    EXPECT_EQ(cmd[90], 0);
    // Only the length is logged.
    EXPECT_NE(out.find("receiptlen:8"), std::string::npos) << out;
    EXPECT_EQ(out.find("AQIDBA"), std::string::npos) << out;
}

TEST_F(BridgeTest, ReceiptMustFitItsCommand)
{
    ConnectPlain();
    vx::net::g_curSendSize = 0;
    // 83 bytes are fixed, counting the closing zero, so this receipt brings the command to exactly
    // 60000 bytes. The longer one below has one character more and must leave the send buffer
    // untouched.
    const std::string fits(60000 - 83, 'A');
    EXPECT_TRUE(SendCheckReceiptMsgToServer(fits.c_str(), "p"));
    EXPECT_EQ(vx::net::g_curSendSize, 4 + 60000);
    vx::net::g_curSendSize = 0;
    const std::string tooLong(60000 - 82, 'A');
    const std::string out = CaptureConsole([&] { EXPECT_FALSE(SendCheckReceiptMsgToServer(tooLong.c_str(), "p")); });
    EXPECT_EQ(vx::net::g_curSendSize, 0);
    EXPECT_NE(out.find("refused"), std::string::npos);
}

// Ends the main loop through the call, lets the director purge itself (the
// game layer exits and releases everything) and reports whether the window went.
template <class F>
void EndTheMainLoop(F end)
{
    end();
    cc::CCDirector::sharedDirector()->mainLoop();
    // 7 stands for a window that is gone. It differs from 0 and 1, so neither an ordinary exit nor
    // a surviving window can be taken for success.
    std::exit(cc::sdl::HasSurface() ? 1 : 7);
}

TEST_F(BridgeTest, ExitEndsTheMainLoop)
{
    // The exit takes place in a child process, so the purge leaves the objects of the running
    // tests alone. The threadsafe style starts the test program anew for it instead of going on
    // from a forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndTheMainLoop([] { cc::CallJavaFunction(2, ""); }), ::testing::ExitedWithCode(7), "");
}

TEST_F(BridgeTest, ExitConfirmedByThePlatformEndsTheMainLoop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EndTheMainLoop([] { JavaCallNativeFun::CallNativeFunction(3, ""); }), ::testing::ExitedWithCode(7),
                "");
}

}  // namespace
