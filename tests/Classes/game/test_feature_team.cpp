// Team messages through the real dispatch: the invitation rule (union
// activity levels, the scenes the role may enter, previous scenes) with the
// 86-byte refusal sent back, join answers, team created and left, the member
// list, visible teams, nearby players, team lines, and damaged messages that
// change nothing.

#include <string>
#include <vector>

#include "FeatureMsgSupport.h"
#include "FileFolders.h"
#include "TempDir.h"
#include "interface/dungeons/BasicExercisePage.h"
#include "interface/dungeons/NewSceneSelectPage.h"
#include "interface/hud/SimpleInfoPage.h"
#include "interface/social/AddfriendPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/MyTeamPage.h"
#include "interface/social/TeamInvitationListPage.h"
#include "interface/social/TeamListPage.h"
#include "scene/SceneConfigMgr.h"
#include "VeilPaths.h"

namespace {

// Scene 3401 (hard only) comes before 3403; 3405 before 3404; all on map 34.
const char kScenes[] =
    "<SceneConfig>"
    "<Scene id=\"3401\" mapid=\"34\"><Hard><Stages/></Hard></Scene>"
    "<Scene id=\"3402\" mapid=\"34\"><Easy><Stages/></Easy></Scene>"
    "<Scene id=\"3403\" mapid=\"34\"><Easy><Stages/></Easy></Scene>"
    "<Scene id=\"3404\" mapid=\"34\"><Easy><Stages/></Easy></Scene>"
    "<Scene id=\"3405\" mapid=\"34\"><Easy><Stages/></Easy></Scene>"
    "<Scene id=\"3406\" mapid=\"34\"><Easy><Stages/></Easy></Scene>"
    "</SceneConfig>";
// One activity on map 3301 with a minimum level per difficulty: 1 for normal, 40 for hard, 60 for
// dream. A hard invitation is therefore refused at level 30 and queued at level 40.
const char kUnionActivities[] = "u\nID,mapid,normal_level,hard_level,dream_level\n1,3301,1,40,60\n";
// Each row names the scene that must be scored first: 3401 before 3403, and 3405 before 3404.
// Scenes 3402 and 3406 have no row, so only their own score can admit the role.
const char kCustomsPass[] = "c\nID,PRESCENEID\n3403,3401\n3404,3405\n";

// Builds message 82. The key at 18 comes back in a refusal, while the value at 22 is kept with a
// queued invitation, so tests can tell the two apart.
std::string Invitation(uint32_t inviter, int32_t map, int32_t difficulty, int32_t key, int32_t value)
{
    MsgBytes m(82, 60);
    m.u32(6, inviter).i32(10, map).i32(14, difficulty).i32(18, key).i32(22, value).text(26, "Bram");
    return m.b;
}

// A 57-byte member record.
std::string Member(const std::string& name, uint32_t id, int32_t leader)
{
    // Records start at offset 0 because they are appended behind a message's own fields. The name
    // fills the first 32 bytes, and the numbers follow from 32 on.
    return MsgBytes(0, 57).text(0, name).i32(32, 11).u32(44, id).i32(48, leader).i32(52, 22).b;
}

// Returns the builder rather than the bytes, so the damaged cases can overwrite the count at 18
// afterwards. By default the count matches the records, which start at byte 54.
MsgBytes MemberList(int32_t team, const std::vector<std::string>& members, int32_t scene = 1001, int32_t level = 0)
{
    MsgBytes m(86, 54);
    m.i32(6, team).i32(10, scene).i32(14, level).u32(18, static_cast<uint32_t>(members.size())).text(22, "Wolves");
    for (const std::string& r : members) m.append(r);
    return m;
}

// A 52-byte visible team record.
std::string Team(const std::string& name, int32_t scene, int32_t difficulty, int32_t id, int32_t members, int32_t shown)
{
    MsgBytes r(0, 52);
    r.text(0, name).i32(32, scene).i32(36, difficulty).i32(40, id).i32(44, members).i32(48, shown);
    return r.b;
}

// A 44-byte nearby player record.
std::string Nearby(uint32_t id, int32_t level, int32_t occupation, const std::string& name)
{
    return MsgBytes(0, 44).u32(0, id).i32(4, level).i32(8, occupation).text(12, name).b;
}

// Fixture that feeds raw messages and then reads the pages, the player and the queued commands.
// The pages come from the interface, not from the fixture, so SetUp clears what a test may find
// there and TearDown hides the windows again.
class TeamMsgTest : public FeatureMsgTest {
protected:
    void SetUp() override
    {
        // The base must run first, because the next line already uses the interface it provides.
        FeatureMsgTest::SetUp();
        m_pBar = m_pInterface->GetSimpleInfoPage();
        m_pBar->m_vInvite.clear();
        m_pMyTeam = m_pInterface->GetMyTeamPage();
        // A default team info empties the page. It must also start hidden, since the tests check
        // that messages open it.
        m_pMyTeam->FreshMyTeam(CMyTeamPage::tagMyTeamInfo());
        m_pMyTeam->ShowWindow(false);
        m_pInterface->GetTeamListPage()->m_mapTeam.clear();
        m_pInterface->GetTeamListPage()->ShowWindow(false);
        m_pInterface->GetTeamInvitationListPage()->clearplayer();
        m_pInterface->GetAddfriendPage()->clearplayer();
        m_pInterface->GetChatRoomPage()->ClearMsg();
    }
    void TearDown() override
    {
        // Only a test that called UseOwnTables has to go back to the real assets. This happens
        // here, while the temporary folders still exist, because fixture members are destroyed
        // after TearDown.
        if (m_bOwnTables) {
            UseFileFolders(VEIL_SOURCE_DIR + "/assets/", m_writable.folder());
            ReadAllData();
        }
        m_pMyTeam->ShowWindow(false);
        m_pInterface->GetTeamListPage()->ShowWindow(false);
        m_pInterface->GetNewSceneSelectPage()->ShowWindow(false);
        m_pInterface->GetBasicExercisePage()->ShowWindow(false);
        // Runs for each test, as kScenes may have replaced the scene configuration.
        ReadSceneConfig();
        FeatureMsgTest::TearDown();
    }

    // The commands of the player's own path (inside the relay 1/50) of one byParam.
    std::vector<std::string> Relayed(uint8_t byParam)
    {
        std::vector<std::string> out;
        for (const std::string& c : QueuedOf(50)) {
            // Byte 15 of the relay is byte 1 of the inner command, which starts at 14. The size
            // test keeps the index in range. After the cut, offsets count from the inner command:
            // its field at 10 stood at 24 in the relay.
            if (c.size() > 15 && static_cast<uint8_t>(c[15]) == byParam) out.push_back(c.substr(14));
        }
        return out;
    }

    // The game reads only these two tables until the test ends.
    void UseOwnTables()
    {
        // A failed ASSERT returns from this helper, which is why it is void. Both files are
        // written before the flag and the folders change, so a failed write leaves TearDown
        // nothing to undo.
        ASSERT_TRUE(m_data.write("data/gonghuihuodong.csv", kUnionActivities));
        ASSERT_TRUE(m_data.write("data/customspassinformation.csv", kCustomsPass));
        m_bOwnTables = true;
        UseFileFolders(m_data.folder(), m_writable.folder());
        ReadAllData();
    }

    // Borrowed from the interface in SetUp; the fixture does not delete them.
    CSimpleInfoPage* m_pBar = nullptr;
    CMyTeamPage* m_pMyTeam = nullptr;
    TempDir m_data{"teamtables"};
    TempDir m_writable{"teamwritable"};
    bool m_bOwnTables = false;
};

}  // namespace

// ---- Invitations ----

TEST_F(TeamMsgTest, InvitationIsQueuedOrRefusedByTheScenesTheRoleMayEnter)
{
    ASSERT_EQ(SceneConfigMgr::GetInstance()->loadtext(kScenes), 1);
    UseOwnTables();
    // The last argument is the score. 3402 has 0, which is enough to enter 3402 itself. 3401 has
    // 1, which opens 3403. 3405 has 0, which is not enough to open 3404.
    m_pPlayer->SaveMapScore(34, 3402, 0);
    m_pPlayer->SaveMapScore(34, 3401, 1);
    m_pPlayer->SaveMapScore(34, 3405, 0);
    ConnectPlain();

    // Level refusals carry 30628 and scene refusals 30623. The mainbar value decides whether
    // scenes are unlocked at all: 3402 is refused with 0 and queued with 1. The union activity
    // ignores it, as the row with difficulty 5 is queued with mainbar 0. That difficulty has no
    // level column, so level 1 will do.
    struct Case {
        const char* name;
        int32_t map;
        int32_t difficulty;
        int level;
        int mainbar;
        int32_t refusal;  // 0: queued on the info bar
    } cases[] = {
        {"union activity, hard, level 30 of 40", 3301, 1, 30, 1, 30628},
        {"union activity, hard, level 40 of 40", 3301, 1, 40, 1, 0},
        {"union activity, difficulty 5 needs no level", 3301, 5, 1, 0, 0},
        {"scenes not unlocked yet", 3402, 0, 40, 0, 30623},
        {"a best score of 0 counts", 3402, 0, 40, 1, 0},
        {"no configuration at the difficulty", 3402, 1, 40, 1, 30623},
        {"the previous scene scored at the hard difficulty only", 3403, 0, 40, 1, 0},
        {"the previous scene scored 0", 3404, 0, 40, 1, 30623},
        {"no score and no previous scene", 3406, 0, 40, 1, 30623},
    };
    // Raised before each message, so the first case uses 8001 and a refusal can be matched to its
    // own invitation.
    uint32_t inviter = 8000;
    for (const Case& c : cases) {
        m_pBar->m_vInvite.clear();
        m_pPlayer->SetLevel(c.level);
        m_pPlayer->SaveVarInt("mainbar_hicon_0", c.mainbar);
        // Earlier refusals stay in the queue, so each case compares with the count taken just
        // before its message.
        const size_t before = Relayed(83).size();
        ++inviter;
        Feed(Invitation(inviter, c.map, c.difficulty, 4242, 3));
        const std::vector<std::string> refusals = Relayed(83);
        if (c.refusal == 0) {
            EXPECT_EQ(m_pBar->m_vInvite.size(), 1u) << c.name;
            EXPECT_EQ(refusals.size(), before) << c.name;
            continue;
        }
        EXPECT_TRUE(m_pBar->m_vInvite.empty()) << c.name;
        // Must stop the test on failure, because back() on an empty vector is undefined.
        ASSERT_EQ(refusals.size(), before + 1) << c.name;
        const std::string& r = refusals.back();
        ASSERT_EQ(r.size(), 86u) << c.name;
        // The refusal's fields are zero at 6, the inviter at 10, the invitation's key at 14 and
        // the reason at 18. The 64 zero bytes from 22 complete the 86.
        EXPECT_EQ(LE32(r, 6), 0u) << c.name;
        EXPECT_EQ(LE32(r, 10), inviter) << c.name;
        EXPECT_EQ(LE32(r, 14), 4242u) << c.name;
        EXPECT_EQ(static_cast<int32_t>(LE32(r, 18)), c.refusal) << c.name;
        EXPECT_EQ(r.substr(22), std::string(64, '\0')) << c.name;
    }
    // The queued invitation keeps the whole message and the value at 22.
    ASSERT_EQ(m_pBar->m_vInvite.size(), 0u);
    // The check above relies on the last row of the table being a refusal, so a row that queues
    // must not be placed last. Level 40 is well over the 1 that difficulty 0 asks for.
    m_pPlayer->SetLevel(40);
    Feed(Invitation(9001, 3301, 0, 1, 77));
    ASSERT_EQ(m_pBar->m_vInvite.size(), 1u);
    EXPECT_EQ(m_pBar->m_vInvite[0].nValue, 77);
    // The stored message is raw bytes. Copying 10 of them is just enough to read the inviter at 6
    // to 9.
    EXPECT_EQ(LE32(std::string(m_pBar->m_vInvite[0].data, 10), 6), 9001u);
}

TEST_F(TeamMsgTest, JoinAnswerNotices)
{
    // The text id at 18 counts only with result 100056: 30623 replaces the default notice there,
    // but with -8 it is ignored and 100056 is shown. Results -4 and -3 share one notice, while 0
    // and 100057 show none.
    struct Case {
        int32_t result;
        int32_t text;
        int notice;  // 0: none
    } cases[] = {
        {100056, 0, 100056}, {100056, 30623, 30623}, {-8, 30623, 100056}, {-7, 0, 100055}, {-6, 0, 100054},
        {-5, 0, 100049},     {-4, 0, 100053},        {-3, 0, 100053},     {-2, 0, 100052}, {-1, 0, 100051},
        {0, 0, 0},           {100057, 0, 0},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a single prompt can only come from this answer.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        Feed(MsgBytes(83, 22).i32(6, c.result).i32(18, c.text));
        if (c.notice == 0) {
            EXPECT_TRUE(Prompts().empty()) << c.result;
        } else {
            ASSERT_EQ(Prompts().size(), 1u) << c.result;
            // Searches for the text inside the prompt, which may hold more than the bare string.
            EXPECT_NE(Prompts()[0].find(vx::language::GetStringByID(c.notice)), std::string::npos) << c.result;
        }
    }
}

TEST_F(TeamMsgTest, CreateTeamOpensTheTeamPageOrShowsTheRefusal)
{
    // Only result 1 opens the page. Results -3 and -1 have a notice, and -2 neither opens the page
    // nor prompts.
    struct Case {
        int32_t result;
        bool opens;
        int notice;
    } cases[] = {{1, true, 0}, {-3, false, 100046}, {-1, false, 100047}, {-2, false, 0}};
    for (const Case& c : cases) {
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        // Hidden again first, or the page opened by result 1 would still be visible in the refusal
        // cases.
        m_pMyTeam->ShowWindow(false);
        Feed(MsgBytes(80, 18).i32(14, c.result));
        EXPECT_EQ(m_pMyTeam->IsVisible(), c.opens) << c.result;
        EXPECT_EQ(Prompts().empty(), c.notice == 0) << c.result;
        if (c.notice != 0) { EXPECT_TRUE(Prompted(vx::language::GetStringByID(c.notice))) << c.result; }
        // Ends a popup left by this case, so the next one starts without it.
        vx::ui::Manager::GetInstance()->EndPopup();
    }
}

// ---- Members ----

TEST_F(TeamMsgTest, MemberListKeepsTheTeamAndQuittingEmptiesIt)
{
    // Aster, 7001, is the main player and stands second, so the player must be found by searching
    // the records, not by taking the first.
    Feed(MemberList(31, {Member("Bram", 7002, 1), Member("Aster", 7001, 0), Member("Cira", 7003, 0)}));
    EXPECT_EQ(m_pPlayer->m_nTeamID, 31);
    EXPECT_TRUE(m_pPlayer->IsMeInTeam());
    EXPECT_TRUE(m_pMyTeam->IsVisible()) << "a hidden team page opens";
    const CMyTeamPage::tagMyTeamInfo& team = m_pMyTeam->m_team;
    EXPECT_EQ(team.dwTeamID, 31u);
    EXPECT_EQ(team.strTeamName, "Wolves");
    EXPECT_EQ(team.nTargetScene, 1001);
    EXPECT_EQ(team.nTargetLevel, 0);
    // The message has no leader field of its own; the id comes from the record whose leader value
    // is 1, here Bram's.
    EXPECT_EQ(team.dwLeaderID, 7002u);
    ASSERT_EQ(team.members.size(), 3u);
    // Members keep the order of the message: Aster stays second although her id is the lowest.
    EXPECT_EQ(team.members[1].strName, "Aster");
    EXPECT_EQ(team.members[0].nOccupation, 11);
    EXPECT_EQ(team.members[0].nLevel, 22);
    EXPECT_EQ(team.members[0].nLeader, 1);
    EXPECT_EQ(team.members[2].nLeader, 0);
    EXPECT_EQ(m_pInterface->GetMyTeamMiniPage()->m_team.members.size(), 3u);

    // A list without the main player leaves its team id alone.
    Feed(MemberList(32, {Member("Bram", 7002, 1)}));
    EXPECT_EQ(m_pPlayer->m_nTeamID, 31);

    CMyTeamMiniPage* mini = m_pInterface->GetMyTeamMiniPage();
    mini->MsgBox(-1);
    // Message 85 is sent as six bytes without any fields. It must clear the player's team id and
    // both pages' copies of the team.
    Feed(MsgBytes(85, 6));
    EXPECT_EQ(m_pPlayer->m_nTeamID, 0);
    EXPECT_FALSE(m_pPlayer->IsMeInTeam());
    EXPECT_EQ(m_pMyTeam->m_team.dwTeamID, 0u);
    EXPECT_TRUE(m_pMyTeam->m_team.members.empty());
    EXPECT_TRUE(mini->m_team.members.empty()) << "leaving refreshes the panel";
    EXPECT_EQ(mini->m_nAskedSceneID, -1);
}

TEST_F(TeamMsgTest, VisibleTeamsReplaceTheListAndLeaveTheAskingPage)
{
    CTeamListPage* list = m_pInterface->GetTeamListPage();
    CNewSceneSelectPage* stage = m_pInterface->GetNewSceneSelectPage();
    CBasicExercisePage* exercise = m_pInterface->GetBasicExercisePage();
    // The count at 10 includes every row passed in, even one with team id 0, so it always agrees
    // with the records that follow from byte 14.
    auto teams = [](const std::vector<std::string>& rows) {
        MsgBytes m(88, 14);
        m.u32(10, static_cast<uint32_t>(rows.size()));
        for (const std::string& r : rows) m.append(r);
        return m;
    };
    struct Case {
        const char* name;
        bool stageShown;
        bool exerciseShown;
    } cases[] = {{"from the stage detail", true, false}, {"from the exercise", false, true}, {"neither", false, false}};
    for (const Case& c : cases) {
        // A stale entry that must vanish. One old entry and three records leave two teams, because
        // 99 is dropped and Ghost has id 0.
        list->m_mapTeam[99] = CTeamListPage::tagTeamInfo();
        list->ShowWindow(false);
        stage->ShowWindow(c.stageShown);
        exercise->ShowWindow(c.exerciseShown);
        Feed(teams(
            {Team("Wolves", 2001, 1, 31, 2, 7), Team("Ghost", 2001, 0, 0, 1, 1), Team("Owls", 975, 0, 32, 3, 9)}));
        ASSERT_EQ(list->m_mapTeam.size(), 2u) << c.name << ": emptied, and team id 0 ignored";
        // The map is keyed by team id. A missing key would insert an empty entry, so the checks
        // below would fail instead of crashing.
        const CTeamListPage::tagTeamInfo& wolves = list->m_mapTeam[31];
        EXPECT_EQ(wolves.strTeamName, "Wolves");
        EXPECT_EQ(wolves.nSceneID, 2001);
        EXPECT_EQ(wolves.nDifficulty, 1);
        // The record's 2 members are shown out of 3 places, and its last value, 7, becomes the
        // separate number text.
        EXPECT_EQ(wolves.strMemberCount, "2/3");
        EXPECT_EQ(wolves.strNumber, "7");
        // The list opens only when one of the two asking pages was visible, and both of those are
        // hidden afterwards in each case.
        EXPECT_EQ(list->IsVisible(), c.stageShown || c.exerciseShown) << c.name;
        EXPECT_FALSE(stage->IsVisible()) << c.name;
        EXPECT_FALSE(exercise->IsVisible()) << c.name;
        vx::ui::Manager::GetInstance()->EndPopup();
    }
}

TEST_F(TeamMsgTest, NearbyPlayersFillTheInvitationAndFriendLists)
{
    // Makes Dara a friend, so she may appear in the invitation list but not in the list for adding
    // friends.
    m_pPlayer->AddFriend(true, 20, 7004, 1, 1, "Dara", 100);
    MsgBytes m(90, 10);
    m.u32(6, 4);
    m.append(Nearby(7002, 12, 2, "Bram")).append(Nearby(7001, 5, 1, "Aster"));
    m.append(Nearby(7004, 20, 1, "Dara")).append(Nearby(7002, 12, 2, "Bram"));
    // Planted to prove that the message empties the list before filling it.
    m_pInterface->GetTeamInvitationListPage()->addplayer(3, "Old", 1, 7009);
    Feed(m);
    const std::vector<tagAddFriendPagePlayerInfo>& invite = m_pInterface->GetTeamInvitationListPage()->Players();
    // Four records lose Aster, the main player, and the second Bram, which leaves Bram and Dara.
    ASSERT_EQ(invite.size(), 2u) << "emptied first; neither the main player nor a repeat";
    EXPECT_EQ(invite[0].name, "Bram");
    EXPECT_EQ(invite[0].level, 12);
    EXPECT_EQ(invite[0].occupation, 2);
    EXPECT_EQ(invite[1].roleId, 7004u);
    const std::vector<tagAddFriendPagePlayerInfo>& add = m_pInterface->GetAddfriendPage()->Players();
    ASSERT_EQ(add.size(), 1u) << "no friend either";
    EXPECT_EQ(add[0].roleId, 7002u);
}

TEST_F(TeamMsgTest, TeamLineGoesToTheChatRoom)
{
    // Team id at 6, scene and level at 10 and 14, the leader's name from 18.
    MsgBytes line(137, 18);
    // The name has no fixed field: it is appended behind the 18 bytes and ends at the zero byte,
    // with a stray x after it.
    line.i32(6, 5).i32(10, 2001).i32(14, 0).append("Wolf").append(std::string(1, '\0')).append("x");
    Feed(line);
    Feed(MsgBytes(137, 18).i32(6, 4).i32(10, -2).append("no such scene"));
    const auto& lines = m_pInterface->GetChatRoomPage()->m_vTeamMsg;
    ASSERT_EQ(lines.size(), 1u) << "a scene without configuration adds nothing";
    ASSERT_FALSE(lines[0].vContent.empty());
    // rfind with position 0 can match only at the start, so this checks that the line begins with
    // the leader's name.
    EXPECT_EQ(lines[0].vContent.front().strText.rfind("Wolf", 0), 0u);
    // The last piece of the line carries the team id from offset 6.
    EXPECT_EQ(lines[0].vContent.back().nTeamID, 5);
}

// ---- Damaged messages ----

TEST_F(TeamMsgTest, DamagedMessagesChangeNothing)
{
    ConnectPlain();
    m_pPlayer->SaveVarInt("mainbar_hicon_0", 0);
    // Most counts promise more than was sent. Two members need 54 + 2 * 57 = 168 bytes, but 111
    // arrive; one team needs 52 bytes, but 51 follow. The huge counts test the arithmetic:
    // 0xFFFFFFFF * 57 wraps to -57 in 32 bits, which would make a too short message look long
    // enough. The other rows cut off a field itself, such as the create result, which needs bytes
    // 14 to 17 of a 16-byte message.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"invitation without its fields", MsgBytes(82, 20).u32(6, 5).b},
        {"member count past the records", MemberList(31, {Member("Aster", 7001, 1)}).u32(18, 2).b},
        {"member count 2^31", MemberList(31, {Member("Aster", 7001, 1)}).u32(18, 0x80000000u).b},
        {"member count 0xFFFFFFFF", MemberList(31, {}).u32(18, 0xFFFFFFFFu).b},
        {"team count past the records", MsgBytes(88, 14).u32(10, 1).append(std::string(51, 'x')).b},
        {"team count 2^32-1", MsgBytes(88, 14).u32(10, 0xFFFFFFFFu).b},
        {"nearby count past the records", MsgBytes(90, 10).u32(6, 2).append(Nearby(7002, 1, 1, "Bram")).b},
        {"nearby count without records", MsgBytes(90, 8).b},
        {"team line without its values", MsgBytes(137, 14).b},
        {"create result cut", MsgBytes(80, 16).b},
        {"join answer cut", MsgBytes(83, 8).b},
    };
    for (const Case& c : cases) {
        // Nothing is reset between rows, so one accepted message can make later rows fail as well;
        // the first failure names the cause.
        Feed(c.bytes);
        EXPECT_TRUE(m_pBar->m_vInvite.empty()) << c.name;
        // An invitation could end in the queue or as a refusal, so both must stay empty.
        EXPECT_TRUE(Relayed(83).empty()) << c.name;
        EXPECT_EQ(m_pPlayer->m_nTeamID, 0) << c.name;
        EXPECT_FALSE(m_pMyTeam->IsVisible()) << c.name;
        EXPECT_TRUE(m_pInterface->GetTeamListPage()->m_mapTeam.empty()) << c.name;
        EXPECT_TRUE(m_pInterface->GetTeamInvitationListPage()->Players().empty()) << c.name;
        EXPECT_TRUE(m_pInterface->GetChatRoomPage()->m_vAllMsg.empty()) << c.name;
        EXPECT_TRUE(Prompts().empty()) << c.name;
    }
}
