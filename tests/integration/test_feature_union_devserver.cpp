// The headless client in the town against devserver: the union list, the
// members and the union events reach their pages, and the player's own union
// record (1/159) is announced to a second connection in the town as 1/146;
// the generals' formation, horcrux and acupoints and a new general arrive.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <map>
#include <set>
#include <string>

#include "DevServerProcess.h"
#include "SecondClient.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "game/PageFunctions.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/generals/MilitaryOfficerMainPage.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/login/VersionUpdatePage.h"
#include "interface/social/CreateGameUnionPage.h"
#include "interface/social/GameUnionListPage.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "scene/Player.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"

namespace {

class integration_feature_union : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        // The union event formats are language texts.
        vx::language::Init("EngineConfig");
    }
};

TEST_F(integration_feature_union, own_union_reaches_a_second_connection_as_1_146)
{
    DevServerProcess server({"--world", "--union", "--var", "UNION_TYPE=2"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    ASSERT_TRUE(FramesUntil([&] { return self->GetUnionInfo().nUnionID == 5; })) << server.log();
    EXPECT_STREQ(self->GetUnionInfo().szUnionName, "Oakshield");

    // The pages of the union: the list by rank, the members
    // with the role's own position, the events as dated lines.
    CGameUnionListPage* list = m_pInterface->GetGameUnionListPage();
    ASSERT_EQ(list->m_mapUnion.size(), 3u);
    EXPECT_EQ(list->m_mapUnion.begin()->second.name, "Oakshield");
    EXPECT_EQ(std::next(list->m_mapUnion.begin())->second.name, "Stormcrow");
    EXPECT_EQ(list->m_dwSelectUnion, 5u);
    CMyGameUnionInfoPage* mine = m_pInterface->GetMyGameUnionInfoPage();
    ASSERT_EQ(mine->m_vMemberList.size(), 3u);
    EXPECT_EQ(mine->m_vMemberList.back().strName, "Cira") << "offline members last";
    EXPECT_EQ(self->GetUnionInfo().nPosition, 4);
    // The role's own row is the role: its level and fight power, not a copy's.
    const auto own = std::find_if(mine->m_vMemberList.begin(), mine->m_vMemberList.end(),
                                  [](const CMyGameUnionInfoPage::tagUnionMemberInfo& m) { return m.strName == "Aster"; });
    ASSERT_NE(own, mine->m_vMemberList.end());
    EXPECT_EQ(own->nLevel, self->GetLevel());
    EXPECT_EQ(own->nPower, self->GetFightPowerValue());
    ASSERT_EQ(mine->m_vRecord.size(), 2u);
    EXPECT_NE(mine->m_vRecord[0].strText.find("Cira"), std::string::npos);
    EXPECT_NE(mine->m_vRecord[1].strText.find(vx::language::GetStringByID(100157)), std::string::npos);

    // A second player arrives in the town: the client announces its union to it.
    SecondClient other(server.gamePort());
    ASSERT_TRUE(other.LogIn(versionupdate::GetLogicServerInfo().strToken));
    ASSERT_FALSE(other.WaitFor(7).empty()) << server.log();
    ASSERT_TRUE(other.Send(WireHead(128) + WireU32(1000) + WireU32(1) + WireU32(99) + WireF32(1.0f) + WireF32(-2.0f)));
    ASSERT_TRUE(other.Send(WireHead(23) + WireU32(1000) + WireU32(15) + WireU32(99) + WireField("Bryn", 32)));
    std::string sync;
    ASSERT_TRUE(FramesUntil([&] {
        sync = other.WaitFor(146, 10);
        return !sync.empty();
    })) << server.log();
    ASSERT_GE(sync.size(), 162u);
    EXPECT_EQ(WireLE32(sync, 6), self->GetGameObjectProperty()->dwID);
    EXPECT_EQ(WireLE32(sync, 10), 5u);
    EXPECT_EQ(sync.substr(14, 10), std::string("Oakshield") + '\0');
    EXPECT_FALSE(server.grep("devserver: scene union-sync").empty()) << server.log();
}

// With --union and --training the training info answers only the training
// page's own asks: its server-time ask and info ask, sent in one frame. An
// info ask of the own union page after another page's server-time ask (the
// friend page's, frames before) gets the own union; a member ask lists the
// members of the union the last info ask answered.
TEST_F(integration_feature_union, training_info_only_for_a_time_ask_of_the_same_frame)
{
    DevServerProcess server({"--world", "--union", "--training"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    auto send = [&](uint8_t byParam, size_t nLen) {
        unsigned char buf[556] = {1, byParam};
        m_pManager->SendMsgToServer(reinterpret_cast<Cmd::t_NullCmd*>(buf), static_cast<int>(nLen));
    };
    // The member ask after each lists the members of the union the info named.
    struct Case {
        const char* what;
        bool bSameFrame;
        const char* answer;
        const char* members;
    } cases[] = {
        {"a time ask frames before", false, " (union info)", "(union members)"},
        {"the training page's asks", true, "(training union info)", "(training members)"},
        {"the info ask alone again", false, " (union info)", "(union members)"},
    };
    for (const Case& c : cases) {
        const size_t nAnswers = server.grep(c.answer).size();
        const size_t nTimes = server.grep("recv game 1/117 ").size();
        send(117, 10);
        if (!c.bSameFrame) {
            ASSERT_TRUE(FramesUntil([&] { return server.grep("recv game 1/117 ").size() == nTimes + 1; }))
                << c.what << server.log();
        }
        send(149, 556);
        EXPECT_TRUE(FramesUntil([&] { return server.grep(c.answer).size() == nAnswers + 1; })) << c.what << server.log();
        const size_t nMembers = server.grep(c.members).size();
        send(156, 18);
        EXPECT_TRUE(FramesUntil([&] { return server.grep(c.members).size() == nMembers + 1; })) << c.what << server.log();
    }
}

// A role in no union: the bar's union entry lists the unions; 创建 with the
// role's means opens the founding page, whose back lists them again; a
// union picked, 加入 and the box's yes ask to join, and the union waiting for
// the role (--union-on-join) takes it in: the same entry then opens its page.
TEST_F(integration_feature_union, a_role_in_no_union_lists_the_unions_and_joins_one)
{
    DevServerProcess server({"--world", "--union", "--union-on-join", "--unions", "9", "--var", "mainbar_hicon_2=1"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    ASSERT_EQ(self->GetUnionID(), 0);
    // A list an earlier case left is emptied: each answer below fills it anew.
    CGameUnionListPage* list = m_pInterface->GetGameUnionListPage();
    list->Close();
    OpenGuildPage();
    ASSERT_TRUE(FramesUntil([&] { return list->IsVisible() && !list->m_mapUnion.empty(); })) << server.log();

    TapPage(91, 7001);
    ASSERT_TRUE(FramesUntil([&] { return m_pInterface->GetCreateGameUnionPage()->IsVisible(); }));
    TapPage(92, 1000);
    ASSERT_TRUE(FramesUntil([&] { return list->IsVisible() && !list->m_mapUnion.empty(); })) << server.log();
    EXPECT_EQ(server.grep("devserver: union list of 9 sent").size(), 2u) << "asked again";

    TapPage(91, 4201);
    EXPECT_EQ(list->m_dwSelectUnion, 21u) << "the second row: Stormcrow";
    TapPage(91, 7000);
    ASSERT_TRUE(FramesUntil([&] { return m_pInterface->GetMsgBoxPage()->IsVisible(); }));
    TapPage(10, 1002);
    ASSERT_TRUE(FramesUntil([&] { return self->GetUnionID() == 5; })) << server.log();
    EXPECT_EQ(server.grep("devserver: union join of 21 accepted into union 5").size(), 1u) << server.log();
    EXPECT_EQ(server.grep("devserver: union sent").size(), 1u) << "the town gave no union before the join";

    CMyGameUnionInfoPage* mine = m_pInterface->GetMyGameUnionInfoPage();
    OpenGuildPage();
    EXPECT_TRUE(FramesUntil([&] { return mine->IsVisible() && !list->IsVisible(); })) << server.log();
}

// A trainee (--training) waiting for its first join wears its role data's
// union as a training union: the bar's union entry opens the training union's
// page, whose 5902 lists the unions to join.
TEST_F(integration_feature_union, a_trainee_opens_its_training_union_and_lists_the_unions_from_it)
{
    DevServerProcess server(
        {"--world", "--union", "--union-on-join", "--training", "--unions", "9", "--var", "mainbar_hicon_2=1"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    EXPECT_GT(self->GetUnionID(), 0) << "the role data's union";
    CMyTrainUnionInfoPage* training = m_pInterface->GetMyTrainUnionInfoPage();
    CGameUnionListPage* list = m_pInterface->GetGameUnionListPage();
    list->Close();
    OpenGuildPage();
    ASSERT_TRUE(FramesUntil([&] { return training->IsVisible(); })) << server.log();
    EXPECT_EQ(self->GetVarInt("UNION_TYPE"), 1);
    TapPage(112, 5902);
    EXPECT_TRUE(FramesUntil([&] { return list->IsVisible() && !list->m_mapUnion.empty(); })) << server.log();
    EXPECT_FALSE(training->IsVisible());
}

TEST_F(integration_feature_union, generals_growth_systems_reach_the_player_and_pages)
{
    DevServerProcess server({"--world", "--generals", "--role-updates"});
    ASSERT_TRUE(server.ok());
    // The meridian page keeps the acupoints of its table (read at creation).
    m_pInterface->GetMeridianSystemPage()->ReadMeridianData();
    ASSERT_TRUE(EnterTheTown(server.loginPort())) << server.log();
    CPlayer* self = m_pManager->GetMainPlayer();
    CMeridianSystemPage* meridian = m_pInterface->GetMeridianSystemPage();
    ASSERT_TRUE(FramesUntil([&] { return meridian->IsVisible() && self->GetGeneralByID(3) != nullptr; }))
        << server.log();
    EXPECT_EQ(self->GetZhenfa(), (std::map<int, int>{{1, 2}, {2, 1}, {3, 4}}));
    EXPECT_EQ(self->GetZhenFaLevel(), 2);
    EXPECT_EQ(self->GetZhenFaAdd().size(), 2u);
    EXPECT_EQ(self->GetWingInfo().wingSet, (std::set<int32_t>{1, 2}));
    ASSERT_EQ(meridian->m_mapAcupoint.size(), 8u) << "the acupoint table's rows";
    EXPECT_EQ(meridian->m_mapAcupoint.at(1).nExpTotal, 25);
    // The new general (3) is announced; the raised one (2) is not.
    // General 3's sample row: colour 3 (text 40642), name 195020.
    char szLine[256];
    vx::format::Format(szLine, sizeof(szLine), vx::language::GetStringByID(40641), vx::language::GetStringByID(40642),
                       vx::language::GetStringByID(195020));
    size_t lines = 0;
    for (const CPromptPage::PROMPT1& prompt : m_pInterface->GetPromptPage()->m_listPrompt) {
        lines += prompt.strText == std::string("#00ccff") + szLine ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);
}

}  // namespace
