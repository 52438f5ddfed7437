// The headless client against devserver: the mail list and a chat line
// arrive in the town; in the overlord scene the fight phase
// refills the role and devserver records its vital-value report byte for
// byte; the escort lists reach the escort and plunder pages; the escort's
// offer, start and the mentor trial's request go over the socket and come back;
// an escort start runs and is paid, or is refused before anything is taken;
// the plunder page's cart list, rob and robbery purchase go over the socket,
// the purchase answered or refused; the drill ground's refresh is answered
// with a new deal or refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "FightScenario.h"
#include "WireBytes.h"
#include "game/PageFunctions.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "PageTap.h"
#include "interface/hud/HudDraw.h"
#include "ChatRoomLines.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MailListPage.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "scene/Scene.h"
#include "vxLanguage/vxLanguage.h"
#include "vxModel/vxModelManager.h"

namespace {

// The escort's start (1/247 sub-id 103: avoid war at 10, the star at 14, no
// text) in the plain world: carried out, the run counted and its stamina (the
// activity list's 5) and avoid-war gold (the level band's "mianzhan", 20 at
// level 12) taken as the role is taken into the escort scene; or refused and
// told before anything is taken, short of stamina, gold or runs.
struct EscortStart {
    std::vector<std::string> server;
    uint32_t avoidWar;
    const char* told;  // devserver's line of the refusal; null: started
    int stamina, gold;  // taken
};

const EscortStart kEscortStarts[] = {
    {{}, 0, nullptr, 5, 0},
    {{}, 1, nullptr, 5, 20},
    {{"--var", "VIT_POINT=4"}, 0, "escort start refused: stamina 4, costs 5", 0, 0},
    {{"--gold", "19"}, 1, "escort start refused: 1 gold short", 0, 0},
    {{"--var", "zp_day_use_protect_count=2"}, 0, "escort start refused, no runs left", 0, 0},
};

class integration_feature_msgs : public MonsterFightScenario {
public:
    // The escort started from the town (1/247 sub-id 103) runs or is refused.
    void StartEscort(const EscortStart& c);
};

}  // namespace

TEST_F(integration_feature_msgs, mail_chat_and_escort_lists_reach_the_town)
{
    DevServerProcess server({"--world", "--social", "--escort"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();

    CMailListPage* mail = m_pInterface->GetMailListPage();
    ASSERT_TRUE(FramesUntil([&] { return mail->m_mapMail.size() == 3u; })) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->GetMails().size(), 3u);
    EXPECT_EQ(m_pManager->GetPromptGuide()->GetMailListNoReadNumber(), 2u);
    EXPECT_EQ(mail->m_mapMail.at(11).strTitle, "欢迎来信");
    // One send date: the list's and the content header's agree.
    EXPECT_EQ(mail->m_mapMail.at(11).strSendDate, mail->m_mapMail.at(11).strSecondDate);
    // A letter without goods is dated as any other, not at the clock's start.
    EXPECT_EQ(mail->m_mapMail.at(12).strSendDate.rfind("2023-", 0), 0u) << mail->m_mapMail.at(12).strSendDate;

    CChatRoomPage* chat = m_pInterface->GetChatRoomPage();
    ASSERT_TRUE(FramesUntil([&] { return !chat->m_vAllMsg.empty(); })) << server.log();
    EXPECT_EQ(ChatRoomText(chat->m_vAllMsg.back()), "hello from the square");

    CSuppliesPlunderedPage* plunder = m_pInterface->GetSuppliesPlunderedPage();
    ASSERT_TRUE(FramesUntil([&] { return plunder->m_vTraffic.size() == 2u; })) << server.log();
    EXPECT_EQ(plunder->m_vTraffic[1].strName, "Cira");
    EXPECT_EQ(plunder->m_nRobNumber, 5);
    EXPECT_TRUE(plunder->IsVisible());
    // The plunder list came after the offer: it closed the escort page, which dropped its vehicles.
    EXPECT_FALSE(m_pInterface->GetSuppliesToEscortPage()->IsVisible());
    EXPECT_TRUE(m_pInterface->GetSuppliesToEscortPage()->m_vVehicles.empty());
}

TEST_F(integration_feature_msgs, escort_start_and_the_mentor_request_go_over_the_socket)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    ASSERT_LT(me->GetLevel(), 25) << "below 25 the start asks no network question";
    vx::language::Init("EngineConfig");  // the start command carries text 40053

    // The offer: five vehicles, the day's two runs; the two-star one starts without avoiding war.
    CSuppliesToEscortPage* escort = m_pInterface->GetSuppliesToEscortPage();
    OpenYundartPage();
    ASSERT_TRUE(FramesUntil([&] { return escort->IsVisible(); })) << server.log();
    EXPECT_EQ(escort->m_vVehicles.size(), 5u);
    EXPECT_EQ(escort->m_nRunsLeft, 2);
    EXPECT_TRUE(server.recorded("escort offer", WireHead(247) + WireU32(100))) << server.log();
    TapPage(119, 3005);
    TapPage(119, 4001);
    CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
    ASSERT_TRUE(FramesUntil([&] { return box->IsVisible(); }));
    TapPage(10, 1001);
    ASSERT_TRUE(FramesUntil([&] { return !server.grep("escort start star 2 avoid war 0").empty(); })) << server.log();
    EXPECT_EQ(server.grep("escort start star 2 avoid war 0 text \"" + std::string(me->GetName())).size(), 1u)
        << server.log();
    EXPECT_FALSE(escort->IsVisible());
    // The run takes the player into the escort scene; he leaves it for the town.
    ASSERT_TRUE(FramesUntil([&] {
        return m_pManager->GetCurrentScene() && m_pManager->GetCurrentScene()->GetSceneID() == 2007 &&
               m_pManager->GetGameState() == E_FIGHTLOOP;
    })) << server.log();
    ReturnToMainLoopGame();
    ASSERT_TRUE(FramesUntil([&] {
        return m_pManager->GetCurrentScene() && m_pManager->GetCurrentScene()->GetSceneID() == 1000 &&
               m_pManager->GetGameState() == E_MAINLOOP;
    })) << server.log();

    // The mentor trial at its last stage: slots 1-4 are drawn, so the start asks for the mentor.
    ASSERT_TRUE(FramesUntil([&] { return me->GetVarInt("DAOSHI_SHILIAN_STAGE") == 5; })) << server.log();
    CMasterTestPage* master = m_pInterface->GetMasterTestPage();
    master->m_nMasterHP = 0;
    OpenMasterTestPage();
    ASSERT_TRUE(FramesUntil([&] { return master->IsVisible(); }));
    TapPage(121, 1009);
    ASSERT_TRUE(FramesUntil([&] { return master->m_nMasterHP > 0; })) << server.log();
    EXPECT_EQ(server.grep("scene daoshimonsterdata").size(), 1u) << server.log();
    EXPECT_FALSE(master->IsVisible());
}

void integration_feature_msgs::StartEscort(const EscortStart& c)
{
    std::vector<std::string> args = {"--world"};
    args.insert(args.end(), c.server.begin(), c.server.end());
    DevServerProcess server(args);
    ASSERT_TRUE(server.ok());
    ASSERT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    const int stamina = me->GetVarInt("VIT_POINT");
    const uint32_t gold = me->GetGold();
    const int used = me->GetVarInt("zp_day_use_protect_count");
    std::string start = WireHead(247) + WireU32(103) + WireU32(c.avoidWar) + WireU32(1) + WireU32(0);
    m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(&start[0]), static_cast<int>(start.size()));
    const char* outcome = c.told ? c.told : "escort run scene 2007";
    ASSERT_TRUE(FramesUntil([&] { return !server.grep(outcome).empty(); })) << server.log();
    for (int i = 0; i < 30; ++i) Tick(16);
    EXPECT_EQ(me->GetVarInt("VIT_POINT"), stamina - c.stamina);
    EXPECT_EQ(me->GetGold(), gold - static_cast<uint32_t>(c.gold));
    EXPECT_EQ(me->GetVarInt("zp_day_use_protect_count"), used + (c.told ? 0 : 1));
    EXPECT_EQ(server.grep("escort run scene 2007").size(), c.told ? 0u : 1u) << server.log();
    EXPECT_EQ(server.grep("(escort refused)").size() + server.grep("(stamina short)").size(), c.told ? 1u : 0u)
        << server.log();
}

TEST_F(integration_feature_msgs, an_escort_start_runs_taking_its_stamina) { StartEscort(kEscortStarts[0]); }
TEST_F(integration_feature_msgs, an_escort_start_avoiding_war_also_takes_its_gold) { StartEscort(kEscortStarts[1]); }
TEST_F(integration_feature_msgs, an_escort_start_short_of_stamina_is_refused) { StartEscort(kEscortStarts[2]); }
TEST_F(integration_feature_msgs, an_escort_start_short_of_the_avoid_war_gold_is_refused) { StartEscort(kEscortStarts[3]); }
TEST_F(integration_feature_msgs, an_escort_start_without_runs_is_refused) { StartEscort(kEscortStarts[4]); }

TEST_F(integration_feature_msgs, overlord_fight_reports_the_refilled_role)
{
    DevServerProcess server({"--world", "--overlord"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterLoadedScene(server, 2004));
    ASSERT_TRUE(FramesUntil([&] { return server.waitFor("overlord fight sent", 10); })) << server.log();
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return me->IsBaWang(); })) << server.log();
    EXPECT_TRUE(m_pManager->m_bBaWangRunning);
    EXPECT_EQ(me->GetCamp(), 3);
    EXPECT_NE(me->FindBuffer(7), nullptr);
    EXPECT_EQ(me->GetHP(), me->GetMaxHP());

    const std::string report = WireHead(247) + WireU32(95) + WireU32(0) + WireU32(me->GetMaxHP()) +
                               WireU32(me->GetMaxMP()) + std::string(8, '\0') +
                               WireU32(me->GetFinalHPRecover() + me->GetBufferHPRecoverAdd()) +
                               WireU32(me->GetFinalMPRecover() + me->GetBufferMPRecoverAdd()) + WireU32(0) +
                               std::string(4, '\0');
    ASSERT_EQ(report.size(), 46u);
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("overlord-recovery", report); }, 200)) << server.log();
    for (int i = 0; i < 30; ++i) Tick(16);
    EXPECT_EQ(server.grep("scene overlord-recovery ").size(), 1u) << server.log();
}

namespace {

// The town of a devserver entered by a VIP-2 role with 1,000 gold and none of
// the day's purchases of the named counter made; null (and a failure) when
// the server or the town did not come up.
class integration_side_socket : public MonsterFightScenario {
protected:
    CPlayer* EnterWithGold(const DevServerProcess& server, const char* pszDayCounter)
    {
        EXPECT_TRUE(server.ok());
        EXPECT_EQ(vx::model::Manager::GetInstance()->Create(), 1);
        const bool bIn = server.ok() && EnterTheTown(server.loginPort());
        EXPECT_TRUE(bIn) << server.log();
        CPlayer* me = bIn ? m_pManager->GetMainPlayer() : nullptr;
        EXPECT_NE(me, nullptr);
        if (me) {
            me->GetPlayerProperty().viplevel = 2;
            me->GetPlayerProperty().gold = 1000;
            me->SaveVarInt(pszDayCounter, 0);
        }
        return me;
    }
};

// The plunder page against devserver with three carts: the list request, a
// rob of the third cart and the purchase of one robbery, which devserver
// answers (the count becomes 3) or refuses (it stays 2).
class integration_plunder_socket : public integration_side_socket {
protected:
    void RobAndBuy(bool bRefuse)
    {
        std::vector<std::string> switches = {"--world", "--carts", "3"};
        if (bRefuse) switches.push_back("--refuse-rob-buy");
        DevServerProcess server(switches);
        ASSERT_NE(EnterWithGold(server, "zp_day_buy_rob_count"), nullptr);

        CSuppliesPlunderedPage* plunder = m_pInterface->GetSuppliesPlunderedPage();
        OpenPlunderdartPage();
        ASSERT_TRUE(FramesUntil([&] { return plunder->IsVisible(); })) << server.log();
        EXPECT_TRUE(server.recorded("plunder list", WireHead(247) + WireU32(104))) << server.log();
        ASSERT_EQ(plunder->m_vShown.size(), 3u);
        EXPECT_EQ(plunder->m_nRobNumber, 5);

        const CSuppliesPlunderedPage::_MATERIAL_ cart = plunder->m_vShown[2];
        TapPage(118, 2015);
        EXPECT_TRUE(FramesUntil([&] {
            return server.recorded("plunder rob",
                                   WireHead(247) + WireU32(107) + WireU32(cart.dwStar) + WireU32(cart.dwValue));
        })) << server.log();

        // The buy button's question, yes: one robbery (1,247)/109.
        const RECTF rc = hud::Rect(plunder, 2003);
        const float x = (rc.left + rc.right) / 2.0f, y = (rc.top + rc.bottom) / 2.0f;
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
        CMsgBoxPage* box = m_pInterface->GetMsgBoxPage();
        ASSERT_TRUE(box->IsVisible());
        ASSERT_EQ(box->m_pfnYes, &BuyPlunderNumber);
        box->m_pfnYes(nullptr);
        box->Close();
        EXPECT_TRUE(FramesUntil([&] {
            return server.recorded("plunder buy", WireHead(247) + WireU32(109) + WireU32(1));
        })) << server.log();
        if (!bRefuse) {
            EXPECT_TRUE(FramesUntil([&] { return plunder->m_nRobNumber == 6; })) << server.log();
        } else {
            EXPECT_TRUE(FramesUntil([&] { return !server.grep("devserver: plunder purchase refused").empty(); }))
                << server.log();
            for (int i = 0; i < 10; ++i) Tick(16);
            EXPECT_EQ(plunder->m_nRobNumber, 5);
        }
        plunder->Close();
    }
};

}  // namespace

TEST_F(integration_plunder_socket, purchase_answered)
{
    RobAndBuy(false);
}

TEST_F(integration_plunder_socket, purchase_refused)
{
    RobAndBuy(true);
}

namespace {

// The drill ground's refresh against devserver: the town deals three tasks
// (card difficulties 1, 2, 3); a refresh is a 14-byte 1/247 sub-id 400 that
// devserver answers with the next deal (2, 3, 1) or, refused, leaves
// unanswered: the cards keep the first deal.
class integration_drill_socket : public integration_side_socket {
protected:
    void Refresh(bool bRefuse)
    {
        std::vector<std::string> switches = {"--world", "--var", "function_huodong=1"};
        if (bRefuse) switches.push_back("--refuse-drill-refresh");
        DevServerProcess server(switches);
        ASSERT_NE(EnterWithGold(server, "FM_GOLD_YANWU_COUNT"), nullptr);

        CYanWuChangPage* drill = m_pInterface->GetYanWuChangPage();
        OpenYanWuChangPage();
        ASSERT_TRUE(FramesUntil([&] { return drill->IsVisible() && drill->m_cards[2].nChallengeID == 3; }))
            << server.log();
        const int first[3] = {drill->m_cards[0].nDifficulty, drill->m_cards[1].nDifficulty,
                              drill->m_cards[2].nDifficulty};
        EXPECT_EQ(first[0], 1);
        ASSERT_GT(drill->m_nRefreshesAllowed, 0);

        TapPage(196, 1021);
        EXPECT_TRUE(FramesUntil([&] {
            return server.recorded("drill-refresh", WireHead(247) + WireU32(400) + WireU32(1));
        })) << server.log();
        if (!bRefuse) {
            EXPECT_TRUE(FramesUntil([&] { return drill->m_cards[0].nDifficulty == 2; })) << server.log();
            EXPECT_EQ(drill->m_cards[2].nDifficulty, 1);
        } else {
            EXPECT_TRUE(FramesUntil([&] { return !server.grep("devserver: drill refresh refused").empty(); }))
                << server.log();
            for (int i = 0; i < 10; ++i) Tick(16);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(drill->m_cards[i].nDifficulty, first[i]) << "card " << i;
                EXPECT_EQ(drill->m_cards[i].nChallengeID, i + 1) << "card " << i;
            }
            EXPECT_TRUE(drill->IsVisible());
        }
        drill->Close();
    }
};

}  // namespace

TEST_F(integration_drill_socket, refresh_answered_with_a_new_deal)
{
    Refresh(false);
}

TEST_F(integration_drill_socket, refresh_refused_keeps_the_cards)
{
    Refresh(true);
}
