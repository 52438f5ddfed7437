// The team pages as a player meets them: the member list through the game
// core's handler, the team page's slots, bubbles and buttons, the mini panel
// and the leave-team question, the team list and the create-team page.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SampleTablesOverride.h"
#include "SceneMsgSupport.h"
#include "TeamSupport.h"
#include "interface/items/ShopPageTest.h"
#include "game/GameServices.h"
#include "interface/social/CreateTeamPage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "vxTime.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/TeamInvitationListPage.h"
#include "interface/social/TeamListPage.h"
#include "scene/SceneConfigMgr.h"
#include "vxUI/vxEditBox.h"
#include "vxUI/vxTextEx.h"


namespace {

// A 57-byte member record.
std::string TeamMember(const std::string& name, uint32_t id, int32_t leader, int32_t level = 30, int32_t occ = 1)
{
    // A nonzero value at 48 marks the leader. The level at 52 ends at 56, and the record's last
    // byte is left unset.
    return MsgBytes(0, 57).text(0, name).i32(32, occ).u32(44, id).i32(48, leader).i32(52, level).b;
}

// Feeds team messages through the parser and checks the pages' state, their drawn pixels and the
// commands they send. The player is "Hero" with id 4242 in the fed lists. The pages belong to the
// interface, so TearDown clears the team and closes them by hand.
class TeamPageTest : public ShopPageTest {
protected:
    void SetUp() override
    {
        ShopPageTest::SetUp();
        // Read only when scene 1001 is missing, as the manager is a singleton and keeps what an
        // earlier test loaded. FeedTeam aims at 1001 by default, and a team whose target has no
        // configuration is not kept.
        if (!SceneConfigMgr::GetInstance()->getSceneConfig(1001, ESCENELEVEL_EASY)) {
            ReadSceneConfig();
        }
        m_team = m_pInterface->GetMyTeamPage();
        m_mini = m_pInterface->GetMyTeamMiniPage();
        m_main->m_bTeamLeader = false;
        m_main->SetName("Hero");
        m_main->SaveVarInt("VIT_POINT", 100);
    }
    void TearDown() override
    {
        // An empty team info takes the place of the fed one, so the next test does not start as a
        // member.
        m_team->FreshMyTeam(CMyTeamPage::tagMyTeamInfo());
        m_team->Close(true);
        m_mini->Close();
        m_main->m_bTeamLeader = false;
        m_main->m_bInTeam = false;
        m_pInterface->GetTeamListPage()->Close();
        m_pInterface->GetCreateTeamPage()->Close();
        m_pInterface->GetTeamInvitationListPage()->ShowWindow(false);
        // A scene request sent here must not hold back the next test's.
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
        ShopPageTest::TearDown();
    }
    void Feed(const MsgBytes& m)
    {
        std::string bytes = m.b;
        m_pManager->msgParse(reinterpret_cast<Cmd::t_NullCmd*>(&bytes[0]), static_cast<int>(bytes.size()));
    }
    // The member list (1/86) of a team with a target.
    void FeedTeam(const std::vector<std::string>& members, int32_t scene = 1001, int32_t level = 0)
    {
        // The 54-byte head holds the team id 77, the target scene and level, the member count and
        // the name; 57-byte records follow. Three members make 54 + 171 = 225 bytes.
        MsgBytes m(86, 54);
        m.i32(6, 77).i32(10, scene).i32(14, level).u32(18, static_cast<uint32_t>(members.size())).text(22, "Wolves");
        for (const std::string& r : members) m.b += r;
        Feed(m);
    }
    // Inner commands of the relayed 1/50 with this byParam.
    std::vector<std::string> Inner(uint8_t byParam)
    {
        std::vector<std::string> out;
        for (const std::string& c : SentOf(50)) {
            // The 14-byte wrapper is kept here, so an inner field at 6 is read at 20. Nothing is
            // forgotten either: a test calls ForgetSent before the action whose commands it
            // counts.
            if (c.size() > 15 && static_cast<uint8_t>(c[15]) == byParam) out.push_back(c);
        }
        return out;
    }

    CMyTeamPage* m_team = nullptr;
    CMyTeamMiniPage* m_mini = nullptr;
};

TEST_F(TeamPageTest, MemberListPutsTheLeaderFirstAndAsksForTheOthersDetails)
{
    // The leader comes second in the message, so slot 1 can only be right if the page reorders.
    // The others keep their order behind the leader.
    FeedTeam({TeamMember("Aster", 7001, 0), TeamMember("Bram", 7002, 1), TeamMember("Hero", 4242, 0)});
    ASSERT_TRUE(m_team->IsVisible()) << "a member list opens the hidden team page";
    Tick(16);
    EXPECT_EQ(7002u, m_team->SlotRoleID(1)) << "the leader in slot 1";
    EXPECT_EQ(7001u, m_team->SlotRoleID(2));
    EXPECT_EQ(4242u, m_team->SlotRoleID(3));
    // Id 0 asks whether there is a team at all; other ids ask for that member.
    for (uint32_t id : {0u, 4242u, 7001u, 7002u}) EXPECT_EQ(1, m_team->IsMeInTeam(id)) << id;
    EXPECT_EQ(0, m_team->IsMeInTeam(9999));
    const std::vector<std::string> lookUps = SentOf(101);
    ASSERT_EQ(2u, lookUps.size()) << "details of the two others";
    for (const std::string& c : lookUps) {
        EXPECT_EQ(58u, c.size());
        EXPECT_EQ(2u, LE32(c, 14)) << "purpose: team member data";
    }
    // The look-ups follow the order of the message, not of the slots, and the player's own id is
    // left out.
    EXPECT_EQ(7001u, LE32(lookUps[0], 10));
    EXPECT_EQ(7002u, LE32(lookUps[1], 10));
    EXPECT_EQ(1, m_team->IsTeamScene(1001, 0));
    EXPECT_EQ(0, m_team->IsTeamScene(1001, 1));

    m_mini->Open();
    Tick(16);
    auto* count = dynamic_cast<vx::ui::TextEx*>(m_mini->GetControl(20000));
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(L"3/3", count->GetText());
}

TEST_F(TeamPageTest, ATeamWithoutATargetIsKeptAndMatchesEveryScene)
{
    // Scene 0 stands for no target, and such a team matches even scene 2001 at level 2.
    FeedTeam({TeamMember("Hero", 4242, 1), TeamMember("Aster", 7001, 0)}, 0, 0);
    EXPECT_EQ(1, m_team->IsMeInTeam(0)) << "no target is still a team";
    EXPECT_EQ(30363, m_team->m_team.nLabelTextID);
    EXPECT_EQ(1, m_team->IsTeamScene(2001, 2));
    // A target without a scene configuration is not kept.
    FeedTeam({TeamMember("Hero", 4242, 1)}, 424242, 0);
    // The refused list does not leave the earlier team in place either: the player is now in none.
    EXPECT_EQ(0, m_team->IsMeInTeam(0));
}

TEST_F(TeamPageTest, EnteringAnotherSceneAsksToLeaveAndEntersOnceLeft)
{
    SetString(150000, "leave the team?");
    FeedTeam({TeamMember("Bram", 7002, 1), TeamMember("Hero", 4242, 0)});
    m_team->Close(false);
    ForgetSent();
    // The team's target is 1001, so entering 2001 opens the question, and no scene request (63)
    // goes out until the team is left.
    EnterScene(2001, 0);
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_NE(std::string::npos, m_box->m_strText.find("leave the team?"));
    EXPECT_TRUE(SentOf(63).empty());
    m_box->m_pfnYes(nullptr);
    const std::vector<std::string> leave = Inner(85);
    ASSERT_EQ(1u, leave.size());
    // The 14-byte wrapper and a 10-byte leave command.
    EXPECT_EQ(24u, leave[0].size());
    // The server's word that the team is left. Yes only sends the leave command; this reply
    // releases the remembered scene.
    Feed(MsgBytes(85, 6));
    const std::vector<std::string> enter = SentOf(63);
    ASSERT_EQ(1u, enter.size()) << "the remembered scene is entered once the team is left";
    EXPECT_EQ(0, m_team->IsMeInTeam(0));
    // Back to -1, so leaving a later team does not enter this scene again.
    EXPECT_EQ(-1, m_mini->m_nAskedSceneID);
}

// The town's team panel: a full team's sparkle steps once a frame (not once a
// member), and a left team (1/85) empties the panel, which closes on its next frame.
TEST_F(TeamPageTest, TheTeamPanelStepsOnceAFrameAndForgetsALeftTeam)
{
    FeedTeam({TeamMember("Aster", 7001, 0), TeamMember("Bram", 7002, 1), TeamMember("Hero", 4242, 0)});
    m_team->Close(true);
    m_mini->Open();
    Tick(16);
    ASSERT_TRUE(m_mini->IsVisible());
    ASSERT_EQ(3u, m_mini->m_team.members.size());
    const uint32_t before = m_mini->m_fullAnim.dwCurTime;
    Tick(16);
    // One step equals one frame's elapsed time. Stepping once for each of the three members would
    // add three times as much.
    EXPECT_EQ(static_cast<uint32_t>(vx::time::GetTimeElapse()), m_mini->m_fullAnim.dwCurTime - before);
    // Rules out a frame of no elapsed time, where the check above would hold with nothing moving.
    EXPECT_GT(m_mini->m_fullAnim.dwCurTime, before);
    Feed(MsgBytes(85, 6));
    EXPECT_TRUE(m_mini->m_team.members.empty());
    Tick(16);
    EXPECT_FALSE(m_mini->IsVisible());
}

TEST_F(TeamPageTest, ReadyLineOnceThenTheButtonWaitsFiveSeconds)
{
    FeedTeam({TeamMember("Bram", 7002, 1), TeamMember("Hero", 4242, 0)});
    Tick(16);
    ForgetSent();
    // The player is a plain member here, so the button sends the ready line; for a leader the same
    // button tries to enter the scene.
    TapPage(53, 9002);
    const std::vector<std::string> lines = SentOf(247, 91);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(18u, lines[0].size());
    EXPECT_EQ(30701u, LE32(lines[0], 10));
    EXPECT_FALSE(m_team->GetControl(9002)->IsEnable());
    TapPage(53, 9002);
    EXPECT_EQ(1u, SentOf(247, 91).size()) << "a disabled button sends nothing";
    // The two waits lie on either side of five seconds: 4900 falls short, and 200 more makes 5100.
    Tick(4900);
    EXPECT_FALSE(m_team->GetControl(9002)->IsEnable());
    Tick(200);
    EXPECT_TRUE(m_team->GetControl(9002)->IsEnable());
}

TEST_F(TeamPageTest, LeaderEnteringWithAMemberBelowTheLevelNamesTheMember)
{
    SampleTablesOverride tables(std::vector<std::pair<std::string, std::string>>{
        {"basicexercise.csv", "basic exercise\nID,OPENLEVEL,STAGELEVEL\n1001,30,0\n"}});
    m_main->m_bTeamLeader = true;
    // The table opens scene 1001 at level 30. Hero meets it exactly and Aster misses it by one, so
    // the box has to name Aster.
    FeedTeam({TeamMember("Hero", 4242, 1, 30), TeamMember("Aster", 7001, 0, 29)}, 1001, 0);
    Tick(16);
    ForgetSent();
    TapPage(53, 9002);
    ASSERT_TRUE(m_box->IsVisible());
    EXPECT_NE(std::string::npos, m_box->m_strText.find("Aster")) << m_box->m_strText;
    EXPECT_TRUE(SentOf(63).empty());
}

TEST_F(TeamPageTest, LeaderKicksASelectedMemberAndBubblesLastFiveSeconds)
{
    m_main->m_bTeamLeader = true;
    FeedTeam({TeamMember("Hero", 4242, 1), TeamMember("Aster", 7001, 0), TeamMember("Cira", 7003, 0)});
    Tick(16);
    m_team->AddTalkContent(7001, 30701);
    m_team->AddTalkContent(9999, 30701);
    EXPECT_EQ(1u, m_team->m_mapTalk.size()) << "a stranger's line adds nothing";
    const RECTF slot2 = hud::Rect(m_team, 5100);
    // Design y runs up and the rectangle's bottom is its larger y, so this point lies 36 units in
    // from the slot's upper right corner on the screen.
    const float kx = slot2.right - 36.0f, ky = slot2.bottom - 36.0f;
    ForgetSent();
    // The first touch selects, the second on the kick square kicks.
    PressAt(kx, ky);
    Tick(16);
    ReleaseAt(kx, ky);
    Tick(16);
    EXPECT_EQ(2, m_team->m_nSelected);
    EXPECT_TRUE(Inner(84).empty());
    PressAt(kx, ky);
    Tick(16);
    ReleaseAt(kx, ky);
    Tick(16);
    const std::vector<std::string> kick = Inner(84);
    ASSERT_EQ(1u, kick.size());
    // The inner command is 42 bytes: the member's id at 6 and the name at 10, read here at 20 and
    // 24 behind the wrapper.
    EXPECT_EQ(14u + 42u, kick[0].size());
    EXPECT_EQ(7001u, LE32(kick[0], 20));
    EXPECT_EQ(std::string("Aster"), std::string(kick[0].c_str() + 24));
    EXPECT_EQ(-1, m_team->m_nSelected);

    Tick(16);
    ASSERT_EQ(1u, m_team->m_mapTalk.size());
    // The five 16 ms frames above make 80, so this reaches 4980, still short of five seconds; 200
    // more passes them.
    Tick(4900);
    EXPECT_EQ(1u, m_team->m_mapTalk.size());
    Tick(200);
    EXPECT_TRUE(m_team->m_mapTalk.empty()) << "erased on the first frame at its end";
}

TEST_F(TeamPageTest, TeamListPagesItsTeamsInIdOrderAndJoinsTheSelected)
{
    CTeamListPage* list = m_pInterface->GetTeamListPage();
    list->Close();
    list->SetTargetScene(1001, 0);
    // The ids are shuffled so that the ascending rows must come from the list's own order, and 0
    // is put in to be dropped.
    for (int id : {9, 3, 8, 1, 7, 2, 6, 5, 4, 0}) {
        CTeamListPage::tagTeamInfo t;
        t.nTeamID = id;
        t.nSceneID = 1001;
        t.strTeamName = "team" + std::to_string(id);
        t.nMemberCount = 2;
        list->AddOneTeam(t);
    }
    EXPECT_EQ(9u, list->m_mapTeam.size()) << "id 0 is not listed";
    // The test sets only the number 2; adding the team writes the text against a maximum of three.
    EXPECT_EQ("2/3", list->m_mapTeam[4].strMemberCount);
    list->Open();
    ASSERT_TRUE(list->IsVisible());
    Tick(16);
    // Eight rows a page, controls 7000 to 7007, so nine teams need two pages.
    EXPECT_STREQ("1/2", list->GetControl(8001)->GetWindowText()) << "the count follows the list";
    EXPECT_STREQ("1", list->GetControl(7000)->GetWindowText()) << "ascending ids";
    EXPECT_STREQ("8", list->GetControl(7007)->GetWindowText());
    TapPage(52, 8002);
    EXPECT_STREQ("9", list->GetControl(7000)->GetWindowText()) << "page 2 shows only the ninth";
    EXPECT_STREQ("", list->GetControl(7001)->GetWindowText());
    TapPage(52, 7000);
    // The selection holds the team's id, not its row: row 0 of page 2 is team 9.
    EXPECT_EQ(9, list->m_nSelectedTeam);
    ForgetSent();
    TapPage(52, 9001);
    const std::vector<std::string> join = Inner(81);
    ASSERT_EQ(1u, join.size());
    EXPECT_EQ(14u + 18u, join[0].size());
    EXPECT_EQ(9u, LE32(join[0], 20));
    EXPECT_FALSE(list->IsVisible());
}

TEST_F(TeamPageTest, CreateTeamChecksTheNamesGbkLengthAndSendsNoTargetAsZero)
{
    CCreateTeamPage* create = m_pInterface->GetCreateTeamPage();
    create->ShowWindow(true);
    auto* name = dynamic_cast<vx::ui::EditBox*>(create->GetControl(6001));
    ASSERT_NE(nullptr, name);
    struct Case {
        const char* what;
        std::string text;
        bool sent;
    } cases[] = {
        // 队 is two bytes in GBK.
        {"ten two-byte characters", "队队队队队队队队队队", true},
        {"eleven", "队队队队队队队队队队队", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        ForgetSent();
        ForgetPrompts();
        // InsertText adds to what the box holds, so the last case's name has to go first.
        name->Clear();
        name->InsertText(c.text.c_str());
        create->m_nTargetScene = -1;
        create->Confirm();
        const std::vector<std::string> sent = Inner(80);
        ASSERT_EQ(c.sent ? 1u : 0u, sent.size()) << c.what;
        EXPECT_EQ(!c.sent, Prompted(30386)) << c.what;
        if (c.sent) {
            EXPECT_EQ(14u + 50u, sent[0].size());
            EXPECT_EQ(0u, LE32(sent[0], 20)) << "nothing chosen sends no target, never -1";
            // The name goes out as the UTF-8 that was typed; GBK serves only to measure it.
            EXPECT_EQ(c.text, std::string(sent[0].c_str() + 32));
        }
    }
    // The no-target option refills the name with the player's.
    TapPage(51, 9100);
    EXPECT_NE(std::string::npos, std::string(name->GetEditTextUTF8()).find("Hero"));
    // Choosing no target stores 0, unlike the -1 of nothing chosen, though both are sent as 0.
    EXPECT_EQ(0, create->m_nTargetScene);
    EXPECT_EQ(3, create->m_nDifficultyCount);
}

}  // namespace

namespace {

// Pixels of a design rectangle (y up) that pass the test.
template <class Test>
int TeamPixels(float left, float bottom, float right, float top, Test test)
{
    int n = 0;
    for (const Rgba& p : ReadDesignRect(left, bottom, right, top)) n += test(p) ? 1 : 0;
    return n;
}
bool TeamLight(const Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
// The channel differences are summed. Against 0x1c, 0x16, 0x26 (28, 22, 38) with tolerance 40, the
// pixel (40, 30, 50) is 32 away and passes, while (42, 36, 52) is 42 away and fails.
bool TeamNear(const Rgba& p, int r, int g, int b, int tolerance)
{
    return std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b) <= tolerance;
}

TEST_F(TeamPageTest, TeamListAndCreatePagesDrawReadably)
{
    CTeamListPage* list = m_pInterface->GetTeamListPage();
    list->Close();
    list->SetTargetScene(1001, 0);
    for (int id : {11, 12, 13}) {
        CTeamListPage::tagTeamInfo t;
        t.nTeamID = id;
        t.nSceneID = 1001;
        t.strTeamName = "Wolves";
        t.nMemberCount = 2;
        t.nNumber = 7;
        list->AddOneTeam(t);
    }
    list->Open();
    // The second team is selected, so the first row, whose text colour is sampled below, is not
    // the selected one.
    list->m_nSelectedTeam = 12;
    Tick(16);
    // teamlistpage.xml: the dark backdrop (icon 189) under the rows (126-156), the row
    // texts of the first team (y 440-478) in 0xd8cab4, the captioned create and
    // join buttons (180-330 and 630-780 x 65-115).
    EXPECT_GT(TeamPixels(400, 126, 600, 156, [](const Rgba& p) { return TeamNear(p, 0x1c, 0x16, 0x26, 40); }), 3000);
    EXPECT_GT(TeamPixels(180, 440, 780, 478, [](const Rgba& p) { return TeamNear(p, 0xd8, 0xca, 0xb4, 40); }), 60);
    // The areas sampled lie two units inside the buttons, which keeps their outer edges out of the
    // count.
    EXPECT_GT(TeamPixels(182, 67, 328, 113, TeamLight), 60) << "create";
    EXPECT_GT(TeamPixels(632, 67, 778, 113, TeamLight), 60) << "join";
    list->Close();

    CCreateTeamPage* create = m_pInterface->GetCreateTeamPage();
    create->ShowWindow(true);
    // The page's state is set directly, so the pixels below do not depend on what an earlier test
    // chose.
    create->m_nSelectedMap = -1;
    create->m_nTargetScene = 0;
    create->m_nDifficultyCount = 3;
    create->m_nDifficulty = 1;
    create->SetTeamName(0);
    Tick(16);
    // createteampage.xml: the three difficulty buttons' signs (360-610 x 200-260),
    // the no-target sign's red text (660-780 x 200-260), the confirm caption
    // (520-670 x 75-125) and the name field's text (460-760 x 140-180).
    EXPECT_GT(TeamPixels(362, 202, 428, 258, [](const Rgba& p) { return TeamNear(p, 0x3c, 0x7a, 0x3c, 40); }), 1000);
    EXPECT_GT(TeamPixels(540, 202, 608, 258, [](const Rgba& p) { return TeamNear(p, 0x8c, 0x1e, 0x1e, 40); }), 1000);
    EXPECT_GT(TeamPixels(660, 200, 780, 260, [](const Rgba& p) { return p.r > 200 && p.g < 60 && p.b < 60; }), 20);
    EXPECT_GT(TeamPixels(522, 77, 668, 123, TeamLight), 60) << "confirm";
    EXPECT_GT(TeamPixels(462, 142, 758, 178, TeamLight), 40) << "the team name";
    create->Close();
}

}  // namespace
