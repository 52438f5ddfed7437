// The headless client in the town against devserver --world, with the friend
// Briar logged in on a second connection and the stranger Dorn standing in
// the town: a tap on a player opens the action pop-up beside the tap, kept on
// the screen, offering add friend to the stranger only; its buttons ask for a
// player's information, send a friend request, and challenge Briar, whose
// connection receives the challenge under the challenger's logged-in name and
// then its withdrawal. A stranger devserver stands in the town is a target of
// the reach walk.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "GalleryCheck.h"
#include "PageTap.h"
#include "PageWalk.h"
#include "SecondClient.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/HudDraw.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/social/PopUp2Page.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

constexpr uint32_t kBriar = 7002;
constexpr uint32_t kDorn = 7105;

uint32_t PopUpLE32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    if (b.size() >= at + 4) std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Whether devserver got a command of that byCmd/byParam and length (its log
// gives the length of the frame, padded with the length field to whole
// cipher blocks).
bool PopUpReceived(const DevServerProcess& server, const std::string& what, size_t nLen)
{
    const size_t nFrame = ((nLen + 4 + 7) & ~size_t(7)) - 4;
    for (const std::string& line : server.grep("recv game " + what + " ")) {
        if (line.find(" len " + std::to_string(nFrame)) != std::string::npos) return true;
    }
    return false;
}

class integration_player_popup : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
    }
    void TearDown() override
    {
        if (m_popup) m_popup->ShowWindow(false);
        WorldScenario::TearDown();
    }

    // In town, Briar on line and standing in the scene.
    ::testing::AssertionResult EnterWithBriar(const DevServerProcess& server)
    {
        if (!EnterTheTown(server.loginPort())) return ::testing::AssertionFailure() << server.log();
        m_other.reset(new SecondClient(server.gamePort()));
        if (!m_other->LogIn(versionupdate::GetLogicServerInfo().strToken) || m_other->WaitFor(7).empty())
            return ::testing::AssertionFailure() << "second login\n" << server.log();
        if (!m_other->Send(WireHead(8) + WireU32(kBriar)) || !server.waitFor("enter game role 7002"))
            return ::testing::AssertionFailure() << server.log();
        m_pInterface->HideAll();
        vx::ui::Manager::GetInstance()->EndPopup();
        CScene* town = m_pManager->GetCurrentScene();
        if (!town) return ::testing::AssertionFailure() << "no scene";
        const float x = m_pManager->GetMainPlayer()->GetPosX(), y = m_pManager->GetMainPlayer()->GetPosY();
        m_briar = new CPlayer();
        m_briar->SetID(kBriar);
        m_briar->SetName("Briar");
        m_briar->SetPosXY(x + 3.0f, y);
        town->AddObject(m_briar);
        m_dorn = new CPlayer();
        m_dorn->SetID(kDorn);
        m_dorn->SetName("Dorn");
        m_dorn->SetPosXY(x - 3.0f, y);
        town->AddObject(m_dorn);
        m_popup = m_pInterface->GetPopUp2Page();
        Tick(16);
        return ::testing::AssertionSuccess();
    }
    // Taps the player at the screen point: the pop-up, placed beside it.
    void TapAt(CPlayer* pWho, float x, float y)
    {
        pWho->MainPlayerOnClickedPlayer(POINTF{x, y});
        Tick(16);
    }
    void TapBriarAt(float x, float y) { TapAt(m_briar, x, y); }
    void Press(unsigned int nID)
    {
        TapPage(76, nID);
        Tick(16);
    }
    // The next command of that byParam Briar receives, while the client's frames run.
    std::string BriarGets(int byParam)
    {
        std::string got;
        FramesUntil([&] { return !(got = m_other->WaitFor(byParam, 5)).empty(); }, 300);
        return got;
    }
    bool Shown(unsigned int nID) { return m_popup->GetControl(nID) && m_popup->GetControl(nID)->IsVisible(); }

    std::unique_ptr<SecondClient> m_other;
    CPlayer* m_briar = nullptr;
    CPlayer* m_dorn = nullptr;
    CPopUp2Page* m_popup = nullptr;
};

TEST_F(integration_player_popup, the_menu_sits_beside_the_tap_and_closes_on_a_touch_outside)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterWithBriar(server));

    // A friend: no add-friend button, a menu one button shorter.
    TapBriarAt(400.0f, 300.0f);
    ASSERT_TRUE(m_popup->IsVisible());
    EXPECT_EQ("Briar", m_popup->m_strPlayerName);
    EXPECT_EQ(kBriar, m_popup->m_dwPlayerID);
    for (unsigned int id : {2000u, 3000u, 4000u}) EXPECT_TRUE(Shown(id)) << id;
    EXPECT_FALSE(Shown(5000));
    EXPECT_FALSE(Shown(5001));
    const float friendMenu = m_popup->GetRect()->bottom - m_popup->GetRect()->top;
    m_popup->Close();

    TapAt(m_dorn, 400.0f, 300.0f);
    ASSERT_TRUE(m_popup->IsVisible());
    EXPECT_STREQ("Dorn", m_popup->GetControl(1000)->GetWindowText());
    for (unsigned int id : {2000u, 3000u, 4000u, 5000u}) EXPECT_TRUE(Shown(id)) << id;
    EXPECT_STREQ("切磋", m_popup->GetControl(4000)->GetWindowText());
    // Four buttons of 40 and the name of 30, each with an 11-unit gap, and 35 more.
    const RECTF rc = *m_popup->GetRect();
    EXPECT_FLOAT_EQ(4 * 51.0f + 30.0f + 11.0f + 35.0f, rc.bottom - rc.top);
    EXPECT_FLOAT_EQ(51.0f, rc.bottom - rc.top - friendMenu);
    EXPECT_FLOAT_EQ(420.0f, rc.left) << "20 units right of the tap";
    EXPECT_FLOAT_EQ(300.0f, (rc.top + rc.bottom) / 2.0f) << "centred on the tap";
    // The buttons stack from the lower edge: add friend lowest, information highest.
    const RECTF friendRc = hud::Rect(m_popup, 5000), infoRc = hud::Rect(m_popup, 2000);
    EXPECT_FLOAT_EQ(rc.top + 25.0f, friendRc.top);
    EXPECT_LT(friendRc.top, hud::Rect(m_popup, 4000).top);
    EXPECT_LT(hud::Rect(m_popup, 3000).top, infoRc.top);
    EXPECT_FLOAT_EQ(friendRc.top - 7.0f, hud::Rect(m_popup, 5001).top) << "the sign beside its button";
    // Readable as the page gallery checks a page: captions, signs, contrast.
    GalleryCheck check;
    testing::internal::CaptureStdout();
    check.Start(m_popup, 76, m_writable.file("page76.png"));
    for (int i = 0; i < 10 && check.IsBusy(); ++i) {
        Tick(16);
        EXPECT_TRUE(check.AfterFrame());
    }
    const std::string found = testing::internal::GetCapturedStdout();
    EXPECT_NE(found.find("gallery 76 "), std::string::npos) << found;
    EXPECT_EQ(found.find("finding "), std::string::npos) << found;

    struct Case {
        const char* what;
        float x, y;
        float left, top;  // expected, -1 when not checked
    } cases[] = {
        {"near the right edge: flush against it", 950.0f, 300.0f, 960.0f - (rc.right - rc.left), -1.0f},
        {"near the lower edge: moved up", 100.0f, 20.0f, 120.0f, 0.0f},
        {"near the upper edge: moved down", 100.0f, 630.0f, 120.0f, 640.0f - (rc.bottom - rc.top)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_popup->Close();
        TapAt(m_dorn, c.x, c.y);
        ASSERT_TRUE(m_popup->IsVisible());
        EXPECT_FLOAT_EQ(c.left, m_popup->GetRect()->left);
        if (c.top >= 0.0f) {
            EXPECT_FLOAT_EQ(c.top, m_popup->GetRect()->top);
        }
    }

    // A touch outside the menu closes it.
    const RECTF at = *m_popup->GetRect();
    PressAt(at.right + 40.0f, at.top + 10.0f);
    Tick(16);
    ReleaseAt(at.right + 40.0f, at.top + 10.0f);
    Tick(16);
    EXPECT_FALSE(m_popup->IsVisible());

    // A player not in the scene opens nothing.
    m_popup->m_dwPlayerID = 9999;
    m_popup->Open();
    Tick(16);
    EXPECT_FALSE(m_popup->IsVisible());
}

TEST_F(integration_player_popup, information_and_friend_request_reach_the_server)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterWithBriar(server));

    // The friend request first (to the stranger): the information's answer
    // opens a page of its own.
    TapAt(m_dorn, 400.0f, 300.0f);
    Press(5000);
    EXPECT_FALSE(m_popup->IsVisible());
    EXPECT_TRUE(FramesUntil([&] { return PopUpReceived(server, "1/31", 86); }, 300)) << server.log();

    TapBriarAt(400.0f, 300.0f);
    Press(2000);
    EXPECT_FALSE(m_popup->IsVisible());
    EXPECT_TRUE(FramesUntil([&] { return PopUpReceived(server, "1/101", 58); }, 300)) << server.log();
    EXPECT_TRUE(server.waitFor("player information 7002 Briar")) << server.log();
}

TEST_F(integration_player_popup, a_challenge_reaches_the_target_under_the_senders_name_and_is_withdrawn)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterWithBriar(server));
    CPlayer* self = m_pManager->GetMainPlayer();
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();

    // In a team: the leave-team question, nothing sent.
    self->m_bInTeam = true;
    TapBriarAt(400.0f, 300.0f);
    Press(4000);
    EXPECT_TRUE(box->IsVisible()) << "asks to leave the team first";
    box->Close();
    self->m_bInTeam = false;
    // Briar mining: the notice, nothing sent.
    m_briar->SetIsMining(true);
    TapBriarAt(400.0f, 300.0f);
    Press(4000);
    EXPECT_FALSE(m_popup->IsVisible());
    EXPECT_FALSE(box->IsVisible());
    m_briar->SetIsMining(false);
    EXPECT_TRUE(server.grep("scene duel-challenge").empty()) << server.log();

    // The challenge: Briar's connection gets it under the logged-in name and id.
    for (const char* how : {"the box's button", "the box's close"}) {
        SCOPED_TRACE(how);
        TapBriarAt(400.0f, 300.0f);
        Press(4000);
        ASSERT_TRUE(box->IsVisible()) << "the wait box";
        const std::string challenge = BriarGets(247);
        ASSERT_GE(challenge.size(), 54u) << server.log();
        EXPECT_EQ(50u, PopUpLE32(challenge, 6));
        EXPECT_EQ(std::string("Aster"), std::string(challenge.c_str() + 10));
        EXPECT_EQ(self->GetID(), PopUpLE32(challenge, 42));
        EXPECT_EQ(kBriar, PopUpLE32(challenge, 46));
        // Either way out of the wait box withdraws it.
        TapPage(10, std::strcmp(how, "the box's button") == 0 ? 1001 : 4001);
        Tick(16);
        EXPECT_FALSE(box->IsVisible());
        const std::string withdrawal = BriarGets(247);
        ASSERT_GE(withdrawal.size(), 10u) << server.log();
        EXPECT_EQ(80u, PopUpLE32(withdrawal, 6));
    }
}

// The challenged player's answer reaches the challenger: a refusal (sub-id
// 80) or a busy answer (sub-id 51, result 2) comes back as 51 with result 1
// or 2, which closes the wait box with its notice.
TEST_F(integration_player_popup, the_challenged_players_refusal_reaches_the_challenger)
{
    struct Case {
        const char* what;
        std::string answer;
        uint32_t result;
        int notice;
    } cases[] = {
        {"refused", WireHead(247) + WireU32(80), 1, 100195},
        {"busy", WireHead(247) + WireU32(51) + WireU32(2) + WireU32(7001) + WireU32(kBriar), 2, 100232},
    };
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterWithBriar(server));
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    CPromptPage* prompts = m_pInterface->GetPromptPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->m_listPrompt.clear();
        TapBriarAt(400.0f, 300.0f);
        Press(4000);
        ASSERT_TRUE(box->IsVisible()) << "the wait box";
        ASSERT_GE(BriarGets(247).size(), 54u) << server.log();
        ASSERT_TRUE(m_other->Send(c.answer));
        ASSERT_TRUE(FramesUntil([&] { return !box->IsVisible(); }, 600)) << server.log();
        const std::string text = vx::language::GetStringByID(c.notice);
        bool shown = false;
        for (const CPromptPage::PROMPT1& p : prompts->m_listPrompt) shown = shown || p.strText.find(text) != std::string::npos;
        EXPECT_TRUE(shown) << text;
        EXPECT_EQ(server.grep("duel answer " + std::to_string(c.result) + " of 7002 told to 7001").size(), 1u)
            << server.log();
    }
}

// The stranger devserver stands in the town (--town-stranger) is a target of
// the reach walk, located on his figure: a tap there, as a player makes it,
// opens the pop-up for him.
TEST_F(integration_player_popup, a_stranger_in_the_town_is_a_walk_target_whose_tap_opens_the_menu)
{
    DevServerProcess server({"--world", "--town-stranger"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CScene* town = m_pManager->GetCurrentScene();
    ASSERT_TRUE(town);
    ASSERT_TRUE(FramesUntil([&] { return town->GetPlayerByID(kDorn) != nullptr; })) << server.log();
    // The box a tap finds him in (his figure's, which this test draws no model for).
    town->GetPlayerByID(kDorn)->SetShapeRect(RECTF{-0.5f, 0.5f, -2.0f, 0.0f});
    m_pInterface->HideAll();
    vx::ui::Manager::GetInstance()->EndPopup();
    m_popup = m_pInterface->GetPopUp2Page();
    Tick(16);
    PageWalk walk;
    const std::vector<PageWalk::Target> targets = walk.Targets(PageWalk::Current());
    const auto dorn = std::find_if(targets.begin(), targets.end(), [](const PageWalk::Target& t) {
        return t.eKind == PageWalk::Target::kPlayer && t.nID == kDorn;
    });
    ASSERT_NE(dorn, targets.end()) << "the stranger is offered";
    EXPECT_EQ(dorn->Label(), "player:7105");
    EXPECT_EQ(std::count_if(targets.begin(), targets.end(),
                            [&](const PageWalk::Target& t) {
                                return t.eKind == PageWalk::Target::kPlayer &&
                                       t.nID == static_cast<unsigned int>(m_pManager->GetMainPlayer()->GetID());
                            }),
              0)
        << "not the player himself";
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(PageWalk::Locate(*dorn, &x, &y));
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x, y);
    ASSERT_TRUE(FramesUntil([&] { return m_popup->IsVisible(); }));
    EXPECT_EQ(kDorn, m_popup->m_dwPlayerID);
    EXPECT_EQ("Dorn", m_popup->m_strPlayerName);
}

}  // namespace
