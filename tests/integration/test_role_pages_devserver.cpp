// The role page and the role-name page against devserver's sample world: an
// account without roles creates a role with a random name the server
// approved and enters the game; a listed role is deleted.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "GameTestSupport.h"
#include "PageTap.h"
#include "data/zConfigDB.h"
#include "interface/framework/Interface.h"
#include "interface/login/VersionUpdatePage.h"
#include "net/ClientConnect.h"
#include "platform/CCRandom.h"
#include "scene/SceneConfigMgr.h"
#include "vxUI/vxEditBox.h"
#include "interface/framework/PromptPage.h"
#include "interface/login/DeleteRolePage.h"
#include "interface/login/GameServerListPage.h"
#include "interface/login/LoginEditBoxPage.h"
#include "interface/login/LoginPage.h"
#include "interface/login/NewCreateRolePage.h"
#include "interface/login/RegisterPage.h"

namespace {

// Fixture for tests that drive the real client pages against a devserver process of their own. A
// test brings the client to a page, taps controls by page and control number, runs frames until
// the answer has taken effect, then checks the client's state and the server's log against each
// other. The manager, the interface, the prompt list and the zone lists are shared state, so SetUp
// and TearDown reset part of it and tests clear what they will read. Waits come before checks
// because answers arrive over a socket while frames run.
class RolePagesScenario : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // A fixed seed gives each test the same random sequence, whatever ran before it in the
        // process.
        cc::random::Seed(3);
        // This flag is a global and the update page below is a singleton, so a value left by an
        // earlier test would carry over into this one.
        vx::net::g_waitReconnectReponseState = false;
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(2);
        ReadAllData();
        ReadSceneConfig();
    }
    void TearDown() override
    {
        // The login server override and the role list outlive a test. They are reset before the
        // base TearDown, while the interface is still there to reach the role page.
        versionupdate::SetLoginServerOverride("", 0);
        m_pInterface->GetNewCreateRolePage()->CleanRoleInfo();
        GameTest::TearDown();
    }
    // A failed ASSERT in a void helper leaves only the helper, not the test. The caller goes on,
    // so it needs a fatal check of its own afterwards, such as the wait for a game state.
    void LogIn(DevServerProcess& server) { ASSERT_TRUE(LogInToGameServer(server.loginPort())) << server.log(); }
    // Logs in until the role page shows in the state (role select or create).
    ::testing::AssertionResult ReachRolePage(DevServerProcess& server, E_GAMESTATE eState)
    {
        // Failures are returned rather than asserted here, so the caller's ASSERT_TRUE ends the
        // test itself and prints which of the three steps failed.
        if (!LogInToGameServer(server.loginPort())) return ::testing::AssertionFailure() << "login\n" << server.log();
        if (!FramesUntil([&] { return m_pManager->GetGameState() == eState; }))
            return ::testing::AssertionFailure() << "state " << m_pManager->GetGameState() << "\n" << server.log();
        // The game state alone does not show that the page is up, and the tests tap its controls
        // right after this returns.
        if (!FramesUntil([&] { return m_pInterface->GetNewCreateRolePage()->IsVisible(); }))
            return ::testing::AssertionFailure() << "role page hidden";
        return ::testing::AssertionSuccess();
    }
};

using integration_role_pages = RolePagesScenario;

}  // namespace

TEST_F(integration_role_pages, random_name_creates_and_enters)
{
    // With no roles on the account the client lands in E_CREATEROLE instead of E_SELECTROLE, which
    // is the state awaited below.
    DevServerProcess server({"--world", "--no-roles"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(ReachRolePage(server, E_CREATEROLE));
    CNewCreateRolePage* rolePage = m_pInterface->GetNewCreateRolePage();
    EXPECT_TRUE(rolePage->GetRoleInfo().empty());

    // Start on an empty card: the name page; a random name, refused once.
    TapPage(178, 1002);
    CLoginEditBoxPage* namePage = m_pInterface->GetLoginEditBoxPage();
    ASSERT_TRUE(namePage->IsVisible());
    EXPECT_TRUE(rolePage->IsDimmed());
    TapPage(179, 3001);
    // One tap covers the whole exchange: the page keeps waiting through the refused name and stops
    // once a name is accepted. That is why both log lines are expected without a second tap.
    ASSERT_TRUE(FramesUntil([&] { return !namePage->IsWaiting(); })) << server.log();
    EXPECT_TRUE(server.waitFor("(name refused)"));
    EXPECT_TRUE(server.waitFor("(name accepted)"));
    vx::ui::EditBox* box = dynamic_cast<vx::ui::EditBox*>(namePage->GetControl(2000));
    const std::string name = box->GetEditTextUTF8();
    EXPECT_FALSE(name.empty());

    // The sample names are Chinese; the test font may lack them, so type a plain one.
    box->Clear();
    // InsertText adds to what the box holds, so the approved random name has to be cleared first
    // or the role would get both names run together.
    box->InsertText("Newbie");
    TapPage(179, 3000);
    EXPECT_FALSE(namePage->IsVisible());
    // Confirming the name is the last input. The client goes from creation into the game by
    // itself, with no tap on the role page.
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_WAITINGENTERSCENE; })) << server.log();
    EXPECT_TRUE(server.waitFor("recv game 1/202"));
    // The space after 1/6, and after 1/8 below, keeps the search from matching longer message
    // numbers that begin the same way, such as 1/61.
    EXPECT_TRUE(server.waitFor("recv game 1/6 "));
    EXPECT_TRUE(server.waitFor("recv game 1/117"));
    EXPECT_TRUE(server.waitFor("recv game 1/8 "));
    ASSERT_EQ(rolePage->GetRoleInfo().size(), 1u);
    EXPECT_STREQ(rolePage->GetRoleInfo()[0].szName, "Newbie");
}

// A new role on the empty card of an account with a role: the name box opens
// empty with the prompt (text 40164) as a hint, so confirming the untouched
// box sends no name and tells the player to enter one; a name a role already
// has is refused by the server (result 1, notice 20080); a free name creates
// the role.
TEST_F(integration_role_pages, the_name_prompt_is_no_name_and_a_taken_name_is_refused)
{
    // Known texts replace the configured ones, so the notices can be recognised by their wording.
    SetString(40164, "EnterName");
    SetString(20080, "name taken");
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(ReachRolePage(server, E_SELECTROLE));
    CNewCreateRolePage* rolePage = m_pInterface->GetNewCreateRolePage();
    ASSERT_EQ(rolePage->GetRoleInfo().size(), 1u);
    ASSERT_EQ(rolePage->GetSelectedCard(), 0) << "Aster's card";
    TapPage(178, 2001);
    // Changing cards takes several frames. Waiting for the selection and for the end of the switch
    // makes sure the next tap meets a page at rest.
    ASSERT_TRUE(FramesUntil([&] { return rolePage->GetSelectedCard() == 1 && !rolePage->IsSwitching(); }));
    CLoginEditBoxPage* namePage = m_pInterface->GetLoginEditBoxPage();
    vx::ui::EditBox* box = dynamic_cast<vx::ui::EditBox*>(namePage->GetControl(2000));
    // A reference to the live list, not a copy: prompts added later are seen through it, and
    // clearing the list each round empties it here too.
    const auto& notices = m_pInterface->GetPromptPage()->m_listPrompt;
    const auto told = [&](const std::string& text) {
        for (const CPromptPage::PROMPT1& p : notices) {
            if (p.strText.find(text) != std::string::npos) return true;
        }
        return false;
    };
    // The order matters: the two failing cases leave the role list at one entry, and the
    // successful one comes last because it adds the second role.
    struct Case {
        const char* typed;    // null: the box left untouched
        const char* notice;   // what the player is told; null: the role is made
        bool sent;            // a create-role request went out
    } cases[] = {
        {nullptr, "EnterName", false},
        {"Aster", "name taken", true},
        {"Newbie", nullptr, true},
    };
    // Running total of create requests over the cases, compared with the whole server log each
    // round: 0 after the untouched box, 1 after "Aster", 2 after "Newbie".
    size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "untouched");
        // Without this, a notice from the round before could satisfy the wait below.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        TapPage(178, 1002);
        ASSERT_TRUE(namePage->IsVisible());
        // Also shows that the name typed in the previous round is gone when the box opens again.
        EXPECT_STREQ(box->GetEditTextUTF8(), "") << "the prompt is no content";
        EXPECT_EQ(box->GetHint(), "EnterName");
        if (c.typed) box->InsertText(c.typed);
        TapPage(179, 3000);
        EXPECT_FALSE(namePage->IsVisible());
        if (c.sent) ++requests;
        if (c.notice) {
            ASSERT_TRUE(FramesUntil([&] { return told(c.notice); })) << server.log();
            // More time passes after the notice, so a late change of the role list or the game
            // state would show up in the checks below.
            Tick(100);
            EXPECT_EQ(rolePage->GetRoleInfo().size(), 1u);
            EXPECT_FALSE(rolePage->IsDimmed()) << "the player can try again";
            EXPECT_EQ(m_pManager->GetGameState(), E_SELECTROLE);
        } else {
            ASSERT_TRUE(FramesUntil([&] { return rolePage->GetRoleInfo().size() == 2u; })) << server.log();
            EXPECT_STREQ(rolePage->GetRoleInfo()[1].szName, "Newbie");
        }
        EXPECT_EQ(server.grep("recv game 1/6 ").size(), requests) << server.log();
    }
    // Only "Aster" reached the server and was turned down. The untouched box was stopped in the
    // client, so it adds no refusal.
    EXPECT_EQ(server.grep("(refused)").size(), 1u) << server.log();
    EXPECT_TRUE(server.grep("EnterName").empty()) << "the prompt was never sent as a name";
}

TEST_F(integration_role_pages, delete_resends_the_list)
{
    // The plate fills in the name and then the level, so Aster at level 12 reads "Aster  Lv.12"
    // with both spaces kept.
    SetString(40162, "%s  Lv.%d");
    SetString(40163, "no role");
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(ReachRolePage(server, E_SELECTROLE));
    CNewCreateRolePage* rolePage = m_pInterface->GetNewCreateRolePage();
    ASSERT_EQ(rolePage->GetRoleInfo().size(), 1u);
    EXPECT_EQ(rolePage->GetSelectedCard(), 0) << "the sample role is of occupation 1";
    // The role's plate on card 0, the empty plate on card 1.
    Tick(16);
    EXPECT_STREQ(rolePage->GetPlateText(0), "Aster  Lv.12");
    EXPECT_STREQ(rolePage->GetPlateText(1), "no role");
    TapPage(178, 4000);
    CDeleteRolePage* del = m_pInterface->GetDeleteRolePage();
    ASSERT_TRUE(del->IsVisible());
    // The box is filled before the confirm button is tapped, as the deletion is asked for with a
    // typed word.
    dynamic_cast<vx::ui::EditBox*>(del->GetControl(2000))->InsertText("Ok");
    TapPage(58, 3000);
    // Short waits on the log alternate with client frames. One long wait would block the client,
    // which has to keep running to send the request.
    EXPECT_TRUE(FramesUntil([&] { return server.waitFor("recv game 1/27", 10); }, 200));
    ASSERT_TRUE(FramesUntil([&] { return rolePage->GetRoleInfo().empty(); })) << server.log();
}

TEST_F(integration_role_pages, refused_create_keeps_the_page_undimmed)
{
    SetString(20080, "name taken");
    SetString(20081, "not created");
    // Each refusal code has its own notice: 1 gives text 20080 and 2 gives text 20081. Each round
    // starts a fresh server with the code fixed on its command line.
    for (int result : {1, 2}) {
        SCOPED_TRACE(result);
        DevServerProcess server({"--world", "--no-roles", "--create-result", std::to_string(result)});
        ASSERT_TRUE(server.ok());
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        ASSERT_TRUE(ReachRolePage(server, E_CREATEROLE));
        CNewCreateRolePage* rolePage = m_pInterface->GetNewCreateRolePage();
        TapPage(178, 1002);
        CLoginEditBoxPage* namePage = m_pInterface->GetLoginEditBoxPage();
        ASSERT_TRUE(namePage->IsVisible());
        vx::ui::EditBox* box = dynamic_cast<vx::ui::EditBox*>(namePage->GetControl(2000));
        box->Clear();
        box->InsertText("Newbie");
        TapPage(179, 3000);
        const std::string expected = result == 1 ? "name taken" : "not created";
        const auto& notices = m_pInterface->GetPromptPage()->m_listPrompt;
        // The newest prompt is compared, and the emptiness test comes first because back() on an
        // empty list is undefined.
        ASSERT_TRUE(FramesUntil([&] {
            return !notices.empty() && notices.back().strText.find(expected) != std::string::npos;
        })) << server.log();
        EXPECT_TRUE(server.waitFor("send game 1/6 len 168 (refused)"));
        EXPECT_TRUE(rolePage->IsVisible());
        EXPECT_FALSE(namePage->IsVisible());
        EXPECT_FALSE(rolePage->IsDimmed());
        EXPECT_TRUE(rolePage->GetRoleInfo().empty());
        EXPECT_EQ(m_pManager->GetGameState(), E_CREATEROLE);
        // A refused role must not lead to the enter-game request, 1/8.
        EXPECT_TRUE(server.grep("recv game 1/8 ").empty());
        // The server ends with this round, so the client drops its connection first and the next
        // round logs in anew.
        m_pManager->GetClientConnect()->Disconnect();
        // Closing the page makes the visibility wait in ReachRolePage depend on the next login,
        // not on a page left open.
        rolePage->Close();
    }
    // A later login to an account with a role shows the role page: the refused
    // create does not enter the game with the listed role.
    DevServerProcess world({"--world"});
    ASSERT_TRUE(world.ok());
    LogIn(world);
    ASSERT_TRUE(FramesUntil([&] { return m_pManager->GetGameState() == E_SELECTROLE; })) << world.log();
    // An enter-game request kept from the refused rounds would be sent now that a role is listed,
    // and would appear in this log.
    EXPECT_TRUE(world.grep("recv game 1/8 ").empty()) << world.log();
}

TEST_F(integration_role_pages, login_page_sends_the_account_login_and_shows_itself_after_refusals)
{
    SetString(180024, "no account");
    SetString(180025, "refused password");
    // The first two cases are refused for their account or password. The third has the server
    // refuse by option 0 and expects the same notice as an unknown account.
    const struct {
        std::vector<std::string> args;
        const char* account;
        const char* password;
        const char* notice;
    } cases[] = {
        {{}, "nobody", "secret123", "no account"},
        {{}, "tester", "wrong-password", "refused password"},
        {{"--refuse-login", "0"}, "tester", "secret123", "no account"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        DevServerProcess server(c.args);
        ASSERT_TRUE(server.ok());
        // The state is set by hand because each round starts again from the version check,
        // whatever the round before left behind.
        m_pManager->m_eGameState = E_GAMESERVERLIST;
        versionupdate::SetLoginServerOverride("localhost", server.loginPort());
        ASSERT_TRUE(m_pManager->CheckVersion());
        ASSERT_TRUE(FramesUntil([] { return versionupdate::CVersionUpdatePage::GetInstance()->GetState() == 6; }));
        // devserver's login notice has 20 lines.
        ASSERT_TRUE(FramesUntil([&] {
            const std::string& text = m_pManager->m_strLoginNotice;
            size_t breaks = 0;
            // Counts line breaks, stepping two characters past each "\r\n" found. Twenty lines
            // have 19 breaks between them, so the wait ends only when the whole notice has
            // arrived.
            for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++breaks;
            return breaks == 19;
        }, 300)) << m_pManager->m_strLoginNotice;
        // The zone list is replaced by a single entry, so the login does not depend on the zones a
        // server sends. Its id equals the stored lastzoneid, and the server's log must name the
        // same zone 2.
        versionupdate::tagGameServerInfo zone;
        zone.dwZoneID = 2;
        zone.strName = "Tianshan";
        zone.dwStatus = 2;
        versionupdate::GetServerListInfo() = {zone};
        setIntegerForKey("lastzoneid", 2);
        CLoginPage* page = m_pInterface->GetLoginPage();
        page->ChooseZone();
        page->BeginPopup();
        Tick(16);
        page->SetName(c.account);
        page->SetPWD(c.password);
        // Prompts raised before the tap are dropped, so the last one read below belongs to this
        // login attempt.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        TapPage(9, 6000);
        ASSERT_TRUE(FramesUntil([&] { return !page->IsWaiting(); }, 1500)) << server.log();
        // The 331-byte command (the log counts the enciphered frame's padding) with the zone.
        EXPECT_TRUE(server.waitFor("recv login 2/3 len 33")) << server.log();
        EXPECT_TRUE(server.waitFor("account login \"" + std::string(c.account) + "\" zone 2"));
        EXPECT_TRUE(server.waitFor("send login 2/3 len 331 (refused)"));
        EXPECT_TRUE(page->GetControl(6000)->IsVisible()) << "shown again";
        const auto& notices = m_pInterface->GetPromptPage()->m_listPrompt;
        ASSERT_FALSE(notices.empty());
        EXPECT_NE(notices.back().strText.find(c.notice), std::string::npos) << notices.back().strText;
        // The page is hidden again so that the next round begins without it.
        page->ShowWindow(false);
    }
    // The list and the stored zone id are global and would otherwise reach later tests.
    versionupdate::GetServerListInfo().clear();
    setIntegerForKey("lastzoneid", 0);
}

TEST_F(integration_role_pages, register_page_adds_an_account_that_logs_in)
{
    DevServerProcess server;
    ASSERT_TRUE(server.ok());
    SetString(180023, "registered");
    SetString(180045, "not registered");
    m_pManager->m_eGameState = E_GAMESERVERLIST;
    versionupdate::SetLoginServerOverride("localhost", server.loginPort());
    CRegisterPage* page = m_pInterface->GetRegisterPage();
    const auto& notices = m_pInterface->GetPromptPage()->m_listPrompt;
    // A new account registers; the same one again is refused.
    for (const char* expected : {"registered", "not registered"}) {
        SCOPED_TRACE(expected);
        versionupdate::CVersionUpdatePage::GetInstance()->SetState(8);
        page->BeginPopup();
        // The second round must send exactly the same account. Text left in the box would turn it
        // into "newplayernewplayer", a different name that is not yet taken.
        page->ClearEditData();
        Tick(16);
        dynamic_cast<vx::ui::EditBox*>(page->GetControl(2000))->InsertText("newplayer");
        dynamic_cast<vx::ui::EditBox*>(page->GetControl(2002))->InsertText("pw12345");
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        TapPage(11, 1001);
        ASSERT_TRUE(FramesUntil([&] { return !notices.empty(); }, 1500)) << server.log();
        EXPECT_NE(notices.back().strText.find(expected), std::string::npos) << notices.back().strText;
    }
    // Two attempts, one registration: the repeated account was not added again.
    EXPECT_EQ(server.grep("(registered)").size(), 1u);
    EXPECT_EQ(m_pManager->m_strAccount, "newplayer");

    m_pManager->FastLogin("newplayer", "pw12345", 1);
    // 2/4 is awaited as the answer to an accepted login, while 2/3 is the one that carries a
    // refusal, as in the login page test.
    EXPECT_TRUE(FramesUntil([&] { return server.waitFor("send login 2/4", 10); }, 300)) << server.log();
    EXPECT_TRUE(server.grep("send login 2/3").empty()) << "accepted: no refusal";

    // devserver's zones: two groups, zone 2 recommended, zone 3 closed.
    ASSERT_TRUE(FramesUntil([] { return versionupdate::GetServerListInfo().size() == 3; }, 300));
    ASSERT_EQ(versionupdate::GetRecommendServerListInfo().size(), 1u);
    EXPECT_EQ(versionupdate::GetRecommendServerListInfo()[0].dwZoneID, 2u);
    EXPECT_EQ(versionupdate::GetServerListInfo()[2].dwStatus, 0u) << "closed";
    // Set to zero before the page opens, so zones remembered from earlier logins do not affect the
    // groups.
    setIntegerForKey("recentZoneNum", 0);
    CGameServerListPage* zones = m_pInterface->GetGameServerListPage();
    zones->Open();
    // The server's two groups follow one that the page puts first, so they are found at indexes 1
    // and 2.
    ASSERT_EQ(zones->GetGroups().size(), 3u);
    EXPECT_EQ(zones->GetGroups()[1].name, "Eastern realms");
    EXPECT_EQ(zones->GetGroups()[1].zones.size(), 2u);
    EXPECT_EQ(zones->GetGroups()[2].name, "Western realms");
    zones->Close();
    m_pManager->GetClientConnect()->Disconnect();
    versionupdate::GetServerListInfo().clear();
    versionupdate::GetRecommendServerListInfo().clear();
}
