// The rankings against devserver: opening sends its six requests, the
// server's replies fill and show the page, rows arrive out of order and are
// shown by rank, a list longer than the view scrolls, robots of the ladder
// ask no details, and the union list is asked at most every two seconds.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DevServerProcess.h"
#include "PageTap.h"
#include "WireBytes.h"
#include "WorldScenario.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/framework/Interface.h"
#include "interface/growth/PlayersinfoPage.h"
#include "interface/hud/HudDraw.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

class integration_rankings : public WorldScenario {
protected:
    void SetUp() override
    {
        WorldScenario::SetUp();
        vx::language::Init("EngineConfig");
        m_charts = m_pInterface->GetTheChartsPage();
        m_charts->Close();
    }
    void TearDown() override
    {
        m_charts->Close();
        // A ladder page left open would keep its opponents for the next suite.
        CHighLadderChallengePage* ladder = m_pInterface->GetHighLadderChallengePage();
        if (ladder->IsVisible()) ladder->Close();
        WorldScenario::TearDown();
    }
    // Opens on the power list and waits for the replies to show the page.
    ::testing::AssertionResult OpenCharts(DevServerProcess& server)
    {
        if (!EnterTheTown(server.loginPort())) return ::testing::AssertionFailure() << "town";
        m_charts->Open(2);
        // The online-time list is the last reply.
        auto lastRows = [&] {
            return std::count_if(m_charts->m_vecRows.begin(), m_charts->m_vecRows.end(),
                                 [](const CTheChartsPage::_CHARTS_& r) { return r.nList == 4; });
        };
        if (!FramesUntil([&] { return m_charts->IsVisible() && m_charts->m_vecShow.size() == 12 && lastRows() == 12; }))
            return ::testing::AssertionFailure() << "the power list never showed: " << server.log();
        return ::testing::AssertionSuccess();
    }
    void Tap(float x, float y)
    {
        PressAt(x, y);
        Tick(16);
        ReleaseAt(x, y);
        Tick(16);
    }
    void TapRow(int i)
    {
        const RECTF band = m_charts->RowBand(i);
        Tap((band.left + band.right) / 2.0f, (band.top + band.bottom) / 2.0f);
    }
    CTheChartsPage::_CHARTS_ LadderRow(int rank, int32_t id, const char* name)
    {
        CTheChartsPage::_CHARTS_ r;
        r.nRank = rank;
        r.nRoleID = id;
        r.strName = name;
        r.nLevel = 30;
        r.nList = 10;
        return r;
    }

    CTheChartsPage* m_charts = nullptr;
};

TEST_F(integration_rankings, open_sends_six_requests_and_rows_show_by_rank)
{
    DevServerProcess server({"--world", "--unions", "3"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(OpenCharts(server));
    struct Sent {
        const char* what;
        std::string bytes;
    } sent[] = {
        {"arena-ranking", WireHead(200) + WireU32(1)},
        {"arena-ranking", WireHead(200) + WireU32(3)},
        {"tower ranking", WireHead(59) + WireU32(0xffffffffu)},
    };
    for (const Sent& s : sent) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(server.recorded(s.what, s.bytes)) << server.log();
    }
    const std::string log = server.log();
    EXPECT_NE(log.find("1/149"), std::string::npos) << "the union information query";
    EXPECT_NE(log.find("294"), std::string::npos) << "the ladder list";
    EXPECT_EQ(m_charts->m_nOpenTab, 2);
    EXPECT_EQ(m_charts->GetPageOpen(), 1);
    // The arena lists came as ranks 3, 1, 2.
    m_charts->m_nOpenTab = 5;
    m_charts->GetData();
    std::vector<int> ranks;
    std::vector<std::string> names;
    for (const auto& r : m_charts->m_vecShow) {
        ranks.push_back(r.nRank);
        names.push_back(r.strName);
    }
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(names, (std::vector<std::string>{"Bram", "Cira", "Dorn"}));
    // The role's own place is its record's, the arena page's current rank.
    EXPECT_EQ(m_charts->m_ownRow[5].nRank, 35);
}

// The role stands in a players' list by its own value, as a server ranks it:
// in the power list between the players above and below its power, drawn
// with its own rank; in the money list, below all twelve, not ranked.
TEST_F(integration_rankings, the_role_is_ranked_by_its_own_value)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(OpenCharts(server));
    CPlayer* me = m_pManager->GetMainPlayer();
    ASSERT_NE(me, nullptr);
    const int power = me->GetFightPowerValue();
    ASSERT_GT(power, 3000) << "the sample role stands among the players";
    std::vector<int> ranks;
    std::vector<int> powers;
    int mine = 0;
    for (const auto& r : m_charts->m_vecShow) {
        ranks.push_back(r.nRank);
        powers.push_back(r.nKind3);
        if (r.strName == me->GetName()) mine = r.nRank;
    }
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(std::is_sorted(powers.rbegin(), powers.rend())) << "by power, the highest first";
    ASSERT_GT(mine, 0) << "the role's own row";
    EXPECT_EQ(m_charts->m_vecShow[static_cast<size_t>(mine - 1)].nKind3, power);
    EXPECT_EQ(m_charts->m_ownRow[2].nRank, mine);
    EXPECT_NE(std::string(m_charts->GetControl(1008)->GetWindowText()), vx::language::GetStringByID(10102))
        << "not \"not ranked\"";
    // Money: the role's is below the twelfth's.
    EXPECT_EQ(m_charts->m_ownRow[1].nRank, 0);
    for (const auto& r : m_charts->m_vecRows) {
        if (r.nList == 2) EXPECT_NE(r.strName, me->GetName());
    }
}

// A tapped row asks for that player, and the information page shows the
// record of the player asked for: its name and role id.
TEST_F(integration_rankings, a_tapped_row_shows_that_players_record)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(OpenCharts(server));
    CPlayersinfoPage* info = m_pInterface->GetPlayersinfoPage();
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        ASSERT_LT(static_cast<size_t>(row), m_charts->m_vecShow.size());
        const std::string name = m_charts->m_vecShow[static_cast<size_t>(row)].strName;
        const int32_t id = m_charts->m_vecShow[static_cast<size_t>(row)].nRoleID;
        for (int i = 0; i < 130; ++i) Tick(16);  // past the two-second tap guard
        TapRow(row);
        ASSERT_TRUE(FramesUntil([&] { return info->IsVisible() && info->GetPlayer(); })) << server.log();
        EXPECT_NE(server.log().find("player information " + std::to_string(id) + " " + name), std::string::npos)
            << server.log();
        EXPECT_EQ(std::string(info->GetPlayer()->GetName()), name);
        EXPECT_EQ(info->GetPlayer()->GetID(), static_cast<uint32_t>(id));
        // One record per player: his page shows the level and power his ranking rows show.
        int listed = 0;
        for (const auto& r : m_charts->m_vecRows) {
            if (r.strName != name) continue;
            if (r.nList == 1) {
                EXPECT_EQ(info->GetPlayer()->GetLevel(), r.nLevel) << name;
                ++listed;
            } else if (r.nList == 3) {
                EXPECT_EQ(info->GetPlayer()->GetVarInt("PLAYER_POWER"), r.nKind3) << name;
                ++listed;
            }
        }
        EXPECT_EQ(listed, 2) << name << " in the level and the power lists";
        info->Close();
        vx::ui::Manager::GetInstance()->BeginPopup(m_charts);
    }
}

// One record per player: the ladder's opponents and its rank list show each
// at the level and power of the rankings' level and power lists.
TEST_F(integration_rankings, ladder_shows_players_at_their_ranking_level_and_power)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(OpenCharts(server));
    struct Listed {
        int32_t level = -1;
        int32_t power = -1;
        int32_t ladderLevel = -1;
        int32_t ladderPower = -1;
    };
    std::map<std::string, Listed> listed;
    for (const auto& r : m_charts->m_vecRows) {
        if (r.nList == 1) listed[r.strName].level = r.nLevel;
        if (r.nList == 3) listed[r.strName].power = r.nKind3;
        if (r.nList == 10) {
            listed[r.strName].ladderLevel = r.nLevel;
            listed[r.strName].ladderPower = r.nLadderValue;
        }
    }
    m_charts->Close();
    CHighLadderChallengePage* ladder = m_pInterface->GetHighLadderChallengePage();
    ladder->Open();
    ASSERT_TRUE(FramesUntil([&] { return ladder->GetPlayers().size() == 5u; })) << server.log();
    for (CPlayer* p : ladder->GetPlayers()) {
        const std::string name = p->GetName();
        SCOPED_TRACE(name);
        ASSERT_EQ(listed.count(name), 1u) << "in the rankings";
        const Listed& l = listed[name];
        EXPECT_EQ(p->GetLevel(), l.level);
        EXPECT_EQ(p->GetVarInt("PLAYER_POWER"), l.power);
        EXPECT_EQ(l.ladderLevel, l.level) << "the rankings' ladder list";
        EXPECT_EQ(l.ladderPower, l.power) << "the rankings' ladder list";
    }
    EXPECT_EQ(listed["Bram"].level, 40);
}

TEST_F(integration_rankings, long_lists_scroll_and_robots_ask_nothing)
{
    DevServerProcess server({"--world"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(OpenCharts(server));
    struct Case {
        int rows;
        float maxScroll;
        bool bar;
    } cases[] = {{9, 0.0f, false}, {10, 41.0f, true}, {12, 123.0f, true}};
    m_charts->m_nOpenTab = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        m_charts->m_vecRows.clear();
        for (int i = 0; i < c.rows; ++i) {
            m_charts->AllPlayerRefresh(LadderRow(i + 1, 1000 + i, "Row"));
        }
        m_charts->GetData();
        EXPECT_EQ(m_charts->MaxScroll(), c.maxScroll);
        EXPECT_EQ(m_charts->GetControl(1009)->IsVisible(), c.bar);
        EXPECT_EQ(m_charts->GetControl(1011)->IsVisible(), !c.bar);
    }
    // A flick down the list coasts to its end and stops there.
    const RECTF area = hud::Rect(m_charts, 3005);
    const float x = (area.left + area.right) / 2.0f;
    PressAt(x, area.top + 20.0f);
    Tick(16);
    for (int i = 1; i <= 6; ++i) {
        DragTo(x, area.top + 20.0f + 20.0f * static_cast<float>(i));
        Tick(16);
    }
    ReleaseAt(x, area.top + 140.0f);
    for (int i = 0; i < 100; ++i) Tick(16);
    EXPECT_EQ(m_charts->m_fScroll, 123.0f);
    m_charts->m_fScroll = 0.0f;

    struct Robot {
        int32_t id;
        bool asks;
    } robots[] = {{1999999999, true}, {2000000000, false}, {2000001000, false}, {2000001001, true}};
    for (const Robot& r : robots) {
        SCOPED_TRACE(r.id);
        m_charts->m_vecRows.clear();
        m_charts->m_vecRows.shrink_to_fit();
        m_charts->AllPlayerRefresh(LadderRow(1, r.id, "Robo"));
        m_charts->GetData();
        const size_t before = server.recordedHex("player information").size();
        for (int i = 0; i < 130; ++i) Tick(16);  // past the two-second tap guard
        TapRow(0);
        const std::string want = WireHead(101) + WireU32(0) + WireU32(static_cast<uint32_t>(r.id)) +
                                 std::string(8, '\0') + "Robo" + std::string(28, '\0') + WireU32(0);
        if (r.asks) {
            EXPECT_TRUE(FramesUntil([&] { return server.recorded("player information", want); }))
                << server.log();
            // The found player's page answers; while it shows, taps ask nothing.
            vx::ui::Dialog* info = m_pInterface->GetPage(65);
            ASSERT_TRUE(FramesUntil([&] { return info->IsVisible(); }));
            const size_t asked = server.recordedHex("player information").size();
            for (int i = 0; i < 130; ++i) Tick(16);
            TapRow(0);
            for (int i = 0; i < 20; ++i) Tick(16);
            EXPECT_EQ(server.recordedHex("player information").size(), asked);
            info->Close();
            vx::ui::Manager::GetInstance()->BeginPopup(m_charts);
        } else {
            for (int i = 0; i < 20; ++i) Tick(16);
            EXPECT_EQ(server.recordedHex("player information").size(), before);
        }
    }
}

TEST_F(integration_rankings, union_list_asked_at_most_every_two_seconds)
{
    DevServerProcess server({"--world", "--unions", "25"});
    ASSERT_TRUE(server.ok());
    ASSERT_TRUE(OpenCharts(server));
    m_charts->m_nOpenTab = 8;
    m_charts->FreShCurSelChapter();
    ASSERT_TRUE(FramesUntil([&] { return m_charts->m_vecUnionShow.size() == 20; })) << server.log();
    EXPECT_EQ(server.recordedHex("union-list").size(), 1u);
    int32_t last = 0;
    for (const auto& u : m_charts->m_vecUnionShow) {
        EXPECT_GE(u.nRank, last) << "rank order";
        last = u.nRank;
    }
    // Asked again 400 ms later: nothing; after two seconds: asked.
    for (int i = 0; i < 25; ++i) Tick(16);
    m_charts->FreShCurSelChapter();
    for (int i = 0; i < 10; ++i) Tick(16);
    EXPECT_EQ(server.recordedHex("union-list").size(), 1u);
    for (int i = 0; i < 100; ++i) Tick(16);
    m_charts->FreShCurSelChapter();
    EXPECT_TRUE(FramesUntil([&] { return server.recordedHex("union-list").size() == 2u; })) << server.log();
}

}  // namespace
