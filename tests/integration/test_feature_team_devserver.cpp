// The headless client in the town against devserver: an invitation to a
// union activity the role is too low for is refused on the spot with the
// 86-byte answer devserver logs; a hire for the scene brings a mercenary
// fighting beside the player under AI 99; the hireable list fills its page;
// a team copy's team challenge brings the team list, where a team is formed
// and folded into the town's team panel.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "DevServerProcess.h"
#include "WireBytes.h"
#include "PageTap.h"
#include "WorldScenario.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/hud/MercenaryNameBarPage.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/TeamInvitationListPage.h"
#include "interface/social/TeamListPage.h"
#include "scene/AI.h"
#include "scene/OfflinePlayer.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

using integration_feature_team = WorldScenario;

TEST_F(integration_feature_team, invitation_the_role_may_not_accept_is_refused)
{
    DevServerProcess server({"--world", "--team-invite-hard"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    // Role level 12 below the map's hard level 40: text 30628 back to inviter 7003, team key 4242.
    const std::string refusal = WireHead(83) + WireU32(0) + WireU32(7003) + WireU32(4242) + WireU32(30628) +
                                std::string(64, '\0');
    ASSERT_EQ(refusal.size(), 86u);
    EXPECT_TRUE(FramesUntil([&] { return server.recorded("invitation-refusal", refusal); })) << server.log();
    EXPECT_EQ(server.grep("devserver: invitation refused: inviter 7003 team key 4242 text 30628 (86 bytes)").size(), 1u)
        << server.log();
    EXPECT_TRUE(m_pInterface->GetSimpleInfoPage()->m_vInvite.empty()) << "nothing queued on the info bar";
}

TEST_F(integration_feature_team, hired_mercenary_fights_under_ai_99)
{
    DevServerProcess server({"--world", "--hire-list"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CMercenaryListPage* list = m_pInterface->GetMercenaryListPage();
    ASSERT_TRUE(FramesUntil([&] { return list->listReceived; })) << server.log();
    // Kept by power, the strongest first.
    for (const auto& e : list->m_entry) ASSERT_NE(e.player, nullptr);
    EXPECT_EQ(list->m_entry[0].player->GetID(), 7614u);
    EXPECT_EQ(list->m_entry[4].player->GetVarInt("PLAYER_POWER"), 3000);
    EXPECT_EQ(list->m_entry[2].moneyPrice, 102);
    EXPECT_EQ(list->m_entry[2].goldPrice, 202);

    // Hire for the scene: object id, money 300, gold 0; the answer is 1/98 in mode 1.
    const std::string hire = WireHead(97) + WireU32(0) + WireU32(300) + WireU32(0);
    ASSERT_EQ(1, m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(const_cast<char*>(hire.data())),
                                             static_cast<int>(hire.size())));
    CScene* town = m_pManager->GetCurrentScene();
    ASSERT_NE(town, nullptr);
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_TRUE(FramesUntil([&] { return town->GetPlayerByID(7002) != nullptr; })) << server.log();
    CPlayer* hired = town->GetPlayerByID(7002);
    EXPECT_EQ(hired->IsHiredShape(), 1);
    EXPECT_EQ(hired->GetAAI().GetAIID(), COfflinePlayer::kAIID);
    EXPECT_EQ(me->m_dwHiredMercenaryID, 7002u);
    EXPECT_EQ(m_pInterface->GetMercenaryNameBarPage()->GetMercenaryID(0), 7002u);
    EXPECT_GT(hired->GetHP(), 0u);
    EXPECT_EQ(hired->GetHP(), hired->GetMaxHP());
    // It keeps living in the scene frame after frame.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(town->GetPlayerByID(7002), hired);
}

TEST_F(integration_feature_team, team_challenge_brings_the_team_list_where_a_team_is_formed)
{
    // The stage page of a team copy waits for the challenge's answer, the
    // visible teams, which open the team list and close it; the list's create
    // button forms a team the role leads, whose page invites players.
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CNewSceneSelectPage* stage = m_pInterface->GetNewSceneSelectPage();
    CTeamListPage* list = m_pInterface->GetTeamListPage();
    stage->Open(1301, 0, 1, 0, CNewSceneSelectPage::PAGEOPENFROM_TEAMCOPY);
    ASSERT_TRUE(stage->IsVisible());
    TapPage(181, 4006);
    ASSERT_TRUE(FramesUntil([&] { return list->IsVisible() && !stage->IsVisible(); })) << server.log();
    EXPECT_EQ(list->m_mapTeam.size(), 2u);
    EXPECT_EQ(server.grep("devserver: team challenge scene 1301 level 1").size(), 1u) << server.log();

    CMyTeamPage* team = m_pInterface->GetMyTeamPage();
    TapPage(52, 9000);
    ASSERT_TRUE(FramesUntil([&] { return team->IsVisible() && team->IsMeInTeam(0) == 1; })) << server.log();
    // Its back folds it into the town's team panel, whose tap opens it again
    // (the town's activity bar above the panel takes no tap of the panel's).
    CLuaActivityPage* bar = m_pInterface->GetLuaActivityPage();
    ASSERT_TRUE(bar->IsVisible());
    CMyTeamMiniPage* mini = m_pInterface->GetMyTeamMiniPage();
    TapPage(53, 9000);
    ASSERT_TRUE(FramesUntil([&] { return mini->IsVisible() && !team->IsVisible(); }));
    // A tap on the bar's frame (its lower left corner, no icon) puts it in front.
    const float x = bar->m_rect.left + 2.0f, y = std::min(bar->m_rect.top, bar->m_rect.bottom) + 2.0f;
    PressAt(x, y);
    Tick(16);
    ReleaseAt(x, y);
    Tick(16);
    TapPage(142, 10000);
    ASSERT_TRUE(FramesUntil([&] { return team->IsVisible() && !mini->IsVisible(); }));
    TapPage(53, 9001);
    EXPECT_TRUE(FramesUntil([&] { return m_pInterface->GetTeamInvitationListPage()->IsVisible(); })) << server.log();
}

}  // namespace
