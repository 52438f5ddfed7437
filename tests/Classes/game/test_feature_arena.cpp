// Arena, rankings and PvP messages through the real dispatch: ranking rows
// and own rows, the arena's reward states, opponents and searched players
// from role JSON, the hero fight's result, the history, promotions, rooms,
// invitations, the mentor trial and the drill ground, and damaged messages
// that change nothing.

#include "TeamSupport.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <iterator>
#include <string>
#include <vector>

#include "FeatureMsgSupport.h"
#include "data/zConfigDB.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/arena/JingJiChangRewardPage.h"
#include "interface/arena/JingJiChangeEnemyHpPage.h"
#include "interface/arena/JingJiChangeMyHpPage.h"
#include "interface/arena/SiDouRoomPage.h"
#include "interface/arena/TheArenaDirectPage.h"
#include "interface/arena/TheArenaFightPreparePage.h"
#include "interface/arena/TheArenaHelpPage.h"
#include "interface/arena/TheArenaRewardPage.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/arena/YanWuChangPage.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/EndlessTrialRankPage.h"
#include "interface/dungeons/MasterTestPage.h"
#include "interface/growth/PlayersinfoPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "interface/results/CopyActivityTallyPage.h"
#include "interface/social/AddfriendPage.h"
#include "interface/social/ChatRoomPage.h"
#include "interface/social/MyTeamPage.h"
#include "scene/OfflinePlayer.h"
#include "VeilPaths.h"
#include "vxUI/vxScrollbar.h"

namespace {

// A role JSON text of one player.
std::string Role(uint32_t id, const std::string& name, int level = 20, int attack = 0)
{
    // The id also serves as the account id, and the attack travels as a named variable in the
    // list. The name goes in unescaped, so it must not contain quotes or backslashes.
    return "{\"rolebase\":{\"rname\":\"" + name + "\",\"roleid\":" + std::to_string(id) +
           ",\"accid\":" + std::to_string(id) + ",\"level\":" + std::to_string(level) +
           ",\"occ\":2},\"svars\":{\"vars\":[{\"varsname\":\"PLAYER_ATTACK\",\"varvalue\":" +
           std::to_string(attack) + "}]}}";
}

// A JSON array of the texts as JSON strings.
std::string RoleArray(const std::vector<std::string>& roles)
{
    std::string out = "[";
    for (size_t i = 0; i < roles.size(); ++i) {
        out += i ? ",\"" : "\"";
        for (char c : roles[i]) {
            // Each role is JSON text inside a JSON string, so its quotes and backslashes are
            // escaped once more: {"a":1} becomes "{\"a\":1}". An empty role gives an empty string
            // element.
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "]";
}

// 1/201 row: level, name, rank, role id, dan, points, ladder value.
std::string ArenaRow(int level, const std::string& name, int rank, int id, int dan, int points, int value)
{
    // The name's area starts at 8, and the numbers after it start at 40. The tests append these
    // 74-byte rows directly behind the 18-byte head of the message.
    MsgBytes r(0, 74);
    r.i32(0, level).text(8, name).i32(40, rank).i32(44, id).i32(48, dan).i32(52, points).i32(56, value);
    return r.b;
}

// 1/61 record: rank, kind-1 value, extra, value, name, row value, role id.
std::string RankRow(int rank, int v8, int v12, int v16, const std::string& name, int row, uint32_t id)
{
    MsgBytes r(0, 60);
    r.i32(0, rank).i32(8, v8).i32(12, v12).i32(16, v16).text(20, name).i32(52, row).u32(56, id);
    return r.b;
}

MsgBytes RankUpdate(int kind, const std::string& own, const std::vector<std::string>& rows)
{
    // The kind is at 6 and the row count at 10. The role's own 60-byte record follows the head at
    // 14, and the rows come after it, so the first row starts at 74.
    MsgBytes m(61, 14);
    m.i32(6, kind).u32(10, static_cast<uint32_t>(rows.size())).append(own);
    for (const std::string& r : rows) m.append(r);
    return m;
}

// 1/223 with the fields the handler reads.
MsgBytes History(int kingOld, uint32_t danBits, int king, uint8_t kingClaimed, int rank, int rankValue,
                 uint8_t rankClaimed)
{
    // 224 bytes is the least that holds the last field, the claimed mark at 223. danBits has one
    // bit for each of the four dan rewards: 15 marks all as claimed, 2 only the second.
    MsgBytes m(223, 224);
    m.i32(46, kingOld).u32(76, danBits).i32(120, king).u8(148, kingClaimed).i32(194, rank).i32(202, rankValue);
    return m.u8(223, rankClaimed);
}

// The opponent list is a deflated JSON array. The length of the compressed block is at 6 and the
// block starts behind the 14-byte head.
MsgBytes Fighters(const std::string& json)
{
    const std::string z = Deflate(json);
    MsgBytes m(56, 14);
    return m.u32(6, static_cast<uint32_t>(z.size())).append(z);
}

// The role JSON follows the 58-byte head uncompressed and ends with a zero byte. A result of 1
// means found, another value is the id of the text to show; the purpose decides which page
// receives the player.
MsgBytes Search(int result, int purpose, int power, const std::string& json)
{
    MsgBytes m(101, 58);
    m.i32(6, result).i32(14, purpose).i32(18, power).append(json);
    return m.append(std::string(1, '\0'));
}

// Each test feeds messages and reads the pages' members directly. The pages keep their contents
// between tests, so SetUp closes and empties those whose state the tests compare.
class ArenaMsgTest : public FeatureMsgTest {
protected:
    void SetUp() override
    {
        FeatureMsgTest::SetUp();
        m_pCharts = m_pInterface->GetTheChartsPage();
        // The page table outlives a test: its records start empty.
        m_pCharts->m_vecRows.clear();
        m_pCharts->m_bPageOpen = false;
        for (int i = 0; i < CTheChartsPage::kLists; ++i) {
            // List numbers start at 1 and these arrays at 0, so list 7 is entry 6 throughout the
            // tests.
            m_pCharts->m_nShowSize[i] = 0;
            m_pCharts->m_ownRow[i] = CTheChartsPage::_CHARTS_();
        }
        m_pCharts->Close();
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        m_pArena = m_pInterface->GetTheArenaDirectPage();
        m_pArena->Close();
        // 0 is the arena view and 1 the reward view. The history message updates different marks
        // in each, and the reward test switches to 1 itself.
        m_pArena->m_nViewMode = 0;
        m_pReward = m_pInterface->GetTheArenaRewardPage();
        m_pReward->Close();
        m_pPrepare = m_pInterface->GetTheArenaFightPreparePage();
        m_pPrepare->Close();
        m_pPrepare->m_dwVsPlayerID = 0;
        m_pInterface->GetEndlessTrialPage()->Close();
        m_pInterface->GetEndlessTrialRankPage()->m_listData.clear();
        m_pInterface->GetEndlessTrialRankPage()->ShowWindow(false);
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        m_pInterface->GetJingJiChangMyHpPage()->m_dwEnemyID = 0;
        m_pInterface->GetJingJiChangEnemyHpPage()->m_dwEnemyID = 0;
        m_pInterface->GetAddfriendPage()->clearplayer();
        m_pInterface->GetPlayersinfoPage()->Close();
        // A scene request left over from an earlier test would hold back the requests that some
        // tests expect to find in the queue.
        g_sendRequestEnterSceneMsg = false;
        g_sendRequestEnterSceneTime = 0;
        g_changeScene = false;
    }
    void TearDown() override
    {
        // These values outlive the fixture, so they are put back for whatever test runs next.
        g_changeScene = false;
        m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
        FeatureMsgTest::TearDown();
    }

    // The rows of the lists share one vector, so a rank alone is ambiguous and the list number
    // must match too. The pointer refers into that vector and is good only until a message changes
    // the rows; null means no such row.
    const CTheChartsPage::_CHARTS_* Row(int list, int rank) const
    {
        for (const CTheChartsPage::_CHARTS_& r : m_pCharts->m_vecRows) {
            if (r.nList == list && r.nRank == rank) return &r;
        }
        return nullptr;
    }
    // The ids of the players in the scene. Objects marked for deletion can still be in the child
    // map, so they are left out.
    std::vector<uint32_t> ScenePlayers()
    {
        std::vector<uint32_t> ids;
        for (const auto& entry : m_pScene->GetChildMap()) {
            if (entry.second->GetType() == TYPE_PLAYER && !entry.second->IsDelete()) ids.push_back(entry.second->GetID());
        }
        return ids;
    }

    CTheChartsPage* m_pCharts = nullptr;
    CTheArenaDirectPage* m_pArena = nullptr;
    CTheArenaRewardPage* m_pReward = nullptr;
    CTheArenaFightPreparePage* m_pPrepare = nullptr;
};

}  // namespace

// ---- Rankings ----

// The sample advance table: 100 points a dan; dans 1 and 5 have names.
TEST_F(ArenaMsgTest, ArenaRankingClampsDansAndAddsAdvanceSteps)
{
    // The first value is the role's own dan. The message carries no own row, so the 7 expected in
    // it further down comes from here.
    m_pPlayer->SetArenaValues(7, 0, 0);
    MsgBytes m(201, 18);
    // The own rank is at 6, the number of rows at 10 and the list kind at 14. Kind 3 fills list 7,
    // which is entry 6 of the arrays.
    m.i32(6, 42).u32(10, 3).i32(14, 3);
    m.append(ArenaRow(30, "Bram", 1, 7002, 0, 40, 900));
    m.append(ArenaRow(31, "Cira", 2, 7003, 30, 15, 800));
    m.append(ArenaRow(32, "Dorn", 3, 7004, 5, 10, 700));
    Feed(m);
    // The shown points are the row's points and 100 for each dan below the shown one. Dorn at dan
    // 5 has four below it, 10 + 400; Cira is first limited to dan 21, which has twenty below it.
    struct Case {
        int rank;
        const char* name;
        int dan;
        int points;
    } cases[] = {
        {1, "Bram", 1, 40},           // dan 0 shows dan 1, points unchanged
        {2, "Cira", 21, 15 + 2000},   // dan 30 shows 21 with 20 advance steps
        {3, "Dorn", 5, 10 + 400},
    };
    for (const Case& c : cases) {
        const CTheChartsPage::_CHARTS_* row = Row(7, c.rank);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->strName, c.name);
        EXPECT_EQ(row->nLadderDan, c.dan) << c.name;
        EXPECT_EQ(row->nLadderPoints, c.points) << c.name;
        EXPECT_EQ(row->nKind2, 0);
    }
    EXPECT_EQ(m_pCharts->m_nShowSize[6], 3);
    const CTheChartsPage::_CHARTS_& own = m_pCharts->m_ownRow[6];
    EXPECT_EQ(own.nRank, 42);
    // Only the rank is sent for the role itself, so the id stays at its reset value.
    EXPECT_EQ(own.nRoleID, 0);
    EXPECT_EQ(own.nLadderDan, 7);
    // SetUp closed the page, so the message itself has opened it.
    EXPECT_TRUE(m_pCharts->IsVisible());

    // Any other list kind fills list 6.
    Feed(MsgBytes(201, 18).i32(6, 9).u32(10, 1).i32(14, 1).append(ArenaRow(30, "Eli", 1, 7005, 2, 0, 1)));
    ASSERT_NE(Row(6, 1), nullptr);
    EXPECT_EQ(Row(6, 1)->strName, "Eli");
}

TEST_F(ArenaMsgTest, RankUpdateByKindOnAnOpenedPage)
{
    // An opened page is needed here: on a page that was not opened the rows are not stored, as the
    // next test shows.
    m_pCharts->Open(1);
    m_pCharts->TrueOpen();
    // The role's own trial floor is read from this variable. The own record holds 7,199 at that
    // place, so a result of 33 proves the source.
    m_pPlayer->SaveVarInt("T_MAXFLOOR", 33);
    // The kind picks the list (5 goes to list 4 and 6 to list 5) and also which single value is
    // taken. The 61 at offset 8 becomes the level for kind 1 only; the rows of kinds 2, 3, 5 and 6
    // show level 1 and the row of kind 9 shows 0.
    struct Case {
        const char* what;
        int kind;
        int list;
        int v16;
        // Expected row fields.
        int level, kind2, kind3, hours, floor, extra;
        // Expected own-row field (value at 30 is 7,199; level at 22 is 44).
        int ownLevel, ownKind2, ownHours, ownFloor;
    } cases[] = {
        {"kind 1: level from 8", 1, 1, 5, 61, 0, 0, 0, 0, 0, 44, 0, 0, 0},
        {"kind 2: value from 16", 2, 2, 5, 1, 5, 0, 0, 0, 0, 0, 7199, 0, 0},
        {"kind 3: value from 16", 3, 3, 5, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0},
        {"kind 5: 7,199 s are 1 hour", 5, 4, 7199, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0},
        {"kind 6: trial floor and extra", 6, 5, 12, 1, 0, 0, 0, 12, 77, 0, 0, 0, 33},
        {"kind 9 goes to list 1 without values", 9, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pCharts->m_vecRows.clear();
        // The own row keeps fields the current kind does not write, so leftovers of the kind
        // before would spoil the zeros expected below.
        m_pCharts->m_ownRow[c.list - 1] = CTheChartsPage::_CHARTS_();
        MsgBytes own(0, 60);
        // This record starts at byte 14 of the message, so its level at 8 and its value at 16 are
        // bytes 22 and 30.
        own.i32(0, 8).i32(8, 44).i32(16, 7199).text(20, "Aster").u32(56, 7001);
        Feed(RankUpdate(c.kind, own.b,
                        {RankRow(1, 61, 77, c.v16, "Bram", 500, 7002), RankRow(2, 62, 0, 1, "", 0, 7003),
                         RankRow(3, 63, 0, 1, "Nobody", 0, 0)}));
        ASSERT_EQ(m_pCharts->m_vecRows.size(), 1u) << "rows without a name or a role id are skipped";
        const CTheChartsPage::_CHARTS_& row = m_pCharts->m_vecRows[0];
        EXPECT_EQ(row.nList, c.list);
        EXPECT_EQ(row.nRoleID, 7002);
        EXPECT_EQ(row.nRowValue, 500);
        EXPECT_EQ(row.nLevel, c.level);
        EXPECT_EQ(row.nKind2, c.kind2);
        EXPECT_EQ(row.nKind3, c.kind3);
        // Seconds are divided by 3,600 and the rest is dropped, so 7,199 gives 1 although a single
        // second is missing to 2 hours.
        EXPECT_EQ(row.nOnlineHours, c.hours);
        EXPECT_EQ(row.nTrialFloor, c.floor);
        EXPECT_EQ(row.nTrialExtra, c.extra);
        // The size is the count from the message, so the two skipped rows are still part of it.
        EXPECT_EQ(m_pCharts->m_nShowSize[c.list - 1], 3);
        const CTheChartsPage::_CHARTS_& ownRow = m_pCharts->m_ownRow[c.list - 1];
        EXPECT_EQ(ownRow.nRank, 8);
        EXPECT_EQ(ownRow.nRoleID, 0) << "the own row takes rank, name and the list's value only";
        EXPECT_EQ(ownRow.strName, "Aster");
        EXPECT_EQ(ownRow.nLevel, c.ownLevel);
        EXPECT_EQ(ownRow.nKind2, c.ownKind2);
        EXPECT_EQ(ownRow.nOnlineHours, c.ownHours);
        EXPECT_EQ(ownRow.nTrialFloor, c.ownFloor);
    }
    // Only kind 6 passes rows on to the trial ranking, so what it stored is still there after kind
    // 9. The extra value is the 77 at offset 12 of the row.
    const auto& trial = m_pInterface->GetEndlessTrialRankPage()->m_listData;
    ASSERT_EQ(trial.size(), 1u);
    EXPECT_EQ(trial.front().strName, "Bram");
    EXPECT_EQ(trial.front().nFloor, 12);
    EXPECT_EQ(trial.front().nRowValue, 500);
    EXPECT_EQ(trial.front().nExtra, 77);

    // Kind 4 changes nothing on the page.
    m_pCharts->m_vecRows.clear();
    // The sizes and own ranks left by the loop are copied first, because the check is that they
    // stay the same, not that they are zero.
    int sizes[CTheChartsPage::kLists];
    int ranks[CTheChartsPage::kLists];
    for (int i = 0; i < CTheChartsPage::kLists; ++i) {
        sizes[i] = m_pCharts->m_nShowSize[i];
        ranks[i] = m_pCharts->m_ownRow[i].nRank;
    }
    Feed(RankUpdate(4, MsgBytes(0, 60).i32(0, 3).b, {RankRow(1, 61, 0, 5, "Bram", 500, 7002)}));
    EXPECT_TRUE(m_pCharts->m_vecRows.empty());
    for (int i = 0; i < CTheChartsPage::kLists; ++i) {
        EXPECT_EQ(m_pCharts->m_nShowSize[i], sizes[i]);
        EXPECT_EQ(m_pCharts->m_ownRow[i].nRank, ranks[i]);
    }
}

// SetUp marked the rankings page as not opened, so the rows of kind 6 reach only the trial
// ranking. Whether the trial page is shown then decides if that ranking is sorted and displayed.
TEST_F(ArenaMsgTest, RankUpdateOnANeverOpenedPage)
{
    CEndlessTrialRankPage* trialRank = m_pInterface->GetEndlessTrialRankPage();
    for (bool trialShown : {false, true}) {
        SCOPED_TRACE(trialShown ? "endless trial shown" : "endless trial hidden");
        trialRank->m_listData.clear();
        trialRank->ShowWindow(false);
        // Entry 4 is list 5, the one kind 6 belongs to. It is cleared so that the second round
        // does not see the rank stored by the first.
        m_pCharts->m_ownRow[4] = CTheChartsPage::_CHARTS_();
        if (trialShown) {
            m_pInterface->GetEndlessTrialPage()->Open();
        } else {
            m_pInterface->GetEndlessTrialPage()->Close();
        }
        Feed(RankUpdate(6, MsgBytes(0, 60).i32(0, 4).b,
                        {RankRow(2, 0, 9, 30, "Cira", 1, 7003), RankRow(1, 0, 8, 40, "Bram", 1, 7002)}));
        EXPECT_TRUE(m_pCharts->m_vecRows.empty());
        EXPECT_FALSE(m_pCharts->IsVisible());
        ASSERT_EQ(trialRank->m_listData.size(), 2u);
        if (trialShown) {
            // Only the endless-trial ranking is sorted (greater value first) and shown.
            EXPECT_TRUE(trialRank->IsVisible());
            // Bram was sent second but has 40 against Cira's 30, so the sorted list starts with
            // him.
            EXPECT_EQ(trialRank->m_listData.front().strName, "Bram");
            EXPECT_EQ(m_pCharts->m_ownRow[4].nRank, 0);
        } else {
            EXPECT_FALSE(trialRank->IsVisible());
            // With the trial page hidden the own rank is still recorded; in the shown case it is
            // not touched.
            EXPECT_EQ(m_pCharts->m_ownRow[4].nRank, 4);
        }
    }
}

// ---- Arena reward states ----

TEST_F(ArenaMsgTest, RewardStatesInTheRewardView)
{
    // In this view the message fills the states of the reward page: 1 can be claimed, 2 is not
    // reached and 3 is claimed.
    m_pArena->m_nViewMode = 1;
    // Dan 12 reaches two of the four dan rewards, dan 16 three and dan 21 all. A claimed bit beats
    // a reached dan: at dan 16 with bits 2 the states are 1, 3, 1, 2. A king value of 0 gives 2,
    // unless the old king value is set, which gives 3.
    struct Case {
        const char* what;
        int dan;
        MsgBytes msg;
        int rankState;
        int danStates[4];
        int kingState;
    } cases[] = {
        {"dan 21, nothing claimed", 21, History(0, 0, 5, 0, 20, 50, 0), 1, {1, 1, 1, 1}, 1},
        {"dan 21, all claimed", 21, History(0, 15, 5, 1, 20, 50, 1), 3, {3, 3, 3, 3}, 3},
        {"rank 150 counts as claimed", 12, History(0, 0, 0, 0, 150, 50, 0), 3, {1, 1, 2, 2}, 2},
        {"rank 0: not claimable; old king value", 3, History(9, 0, 0, 0, 0, 50, 0), 2, {2, 2, 2, 2}, 3},
        {"rank value below 11", 16, History(0, 2, 0, 0, 5, 10, 0), 3, {1, 3, 1, 2}, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dan is taken from the role and not from the message, so it must be set before the
        // message is fed.
        m_pPlayer->SetArenaValues(c.dan, 0, 0);
        Feed(c.msg);
        EXPECT_EQ(m_pReward->m_nRankState, c.rankState);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m_pReward->m_nDanState[i], c.danStates[i]) << i;
        // The button repeats the state of the first dan reward in all five cases.
        EXPECT_EQ(m_pReward->m_nDanButtonState, c.danStates[0]);
        EXPECT_EQ(m_pReward->m_nKingState, c.kingState);
    }
    // The rank sent by the last case.
    EXPECT_EQ(m_pReward->m_nWeekRank, 5);
    // With the arena shown, the reward page takes its place.
    m_pArena->Open();
    Feed(History(0, 0, 5, 0, 20, 50, 0));
    EXPECT_FALSE(m_pArena->IsVisible());
    EXPECT_TRUE(m_pReward->IsVisible());
    vx::ui::Manager::GetInstance()->EndPopup();
}

TEST_F(ArenaMsgTest, ArenaViewMarksAndAsksForTheArenaScene)
{
    // With a connection the client's requests are queued, and QueuedOf can read them back.
    ConnectPlain();
    m_pPlayer->SetArenaValues(21, 0, 0);
    // All four dan rewards are claimed and rank 150 is too low, which leaves the king reward as
    // the only one to claim.
    Feed(History(0, 15, 5, 0, 150, 50, 0));
    EXPECT_TRUE(m_pArena->m_bRewardState[0]) << "king reward claimable";
    // This flag goes with the king reward here: the second message makes the rank and dan rewards
    // claimable and it is false all the same.
    EXPECT_TRUE(m_pArena->m_bCanAward);
    EXPECT_FALSE(m_pArena->m_bRewardState[1]) << "rank 150";
    EXPECT_FALSE(m_pArena->m_bRewardState[2]) << "summary 2";
    EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_OUTLINE);
    // Message 63 asks for a scene, with the scene id at offset 10 of the request.
    const std::vector<std::string> requests = QueuedOf(63);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(LE32(requests[0], 10), 1110u);

    // The reward page shown: the arena opens in its place, no scene request.
    m_pManager->SetFightSceneState(FIGHTSCENESTATE_NONE);
    m_pReward->Open();
    Feed(History(0, 0, 0, 0, 20, 50, 0));
    EXPECT_TRUE(m_pArena->IsVisible());
    EXPECT_FALSE(m_pReward->IsVisible());
    EXPECT_EQ(m_pReward->m_nCloseReason, 0);
    EXPECT_FALSE(m_pArena->m_bCanAward);
    EXPECT_TRUE(m_pArena->m_bRewardState[1]);
    EXPECT_TRUE(m_pArena->m_bRewardState[2]);
    EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_NONE);
    // Still the one request of the first message: switching from the reward page asks for nothing.
    EXPECT_EQ(QueuedOf(63).size(), 1u);
}

// ---- Opponents ----

TEST_F(ArenaMsgTest, ArenaOpponentsStopAfterTheStringPastTheOpponent)
{
    // The walk passes over the role's own entry, takes Bram as the opponent, still creates a
    // player from the next string and then ends, so Dorn is not read.
    const std::string json =
        RoleArray({Role(7001, "Aster"), Role(7002, "Bram"), Role(7003, "Cira"), Role(7004, "Dorn")});
    const std::string out = CaptureConsole([&] { Feed(Fighters(json)); });
    // The role's own copy is not added: the main player keeps its place.
    EXPECT_EQ(m_pScene->GetPlayerByID(7001), m_pPlayer);
    EXPECT_NE(out.find("own copy"), std::string::npos);
    CPlayer* bram = m_pScene->GetPlayerByID(7002);
    CPlayer* cira = m_pScene->GetPlayerByID(7003);
    ASSERT_NE(bram, nullptr);
    ASSERT_NE(cira, nullptr);
    // Both are in the scene but hidden at this point; the preparation page is what the player
    // sees.
    EXPECT_FALSE(bram->IsVisible());
    EXPECT_FALSE(cira->IsVisible());
    EXPECT_EQ(m_pScene->GetPlayerByID(7004), nullptr);
    EXPECT_EQ(m_pPrepare->m_dwVsPlayerID, 7002u);
    EXPECT_TRUE(m_pPrepare->IsVisible());
    EXPECT_EQ(m_pInterface->GetJingJiChangMyHpPage()->m_dwEnemyID, 7002u);
}

// The fuzz target's seeds of the fight record and the opponent list: byte 0
// picks the message (7: 1/220, 0: 1/56), the rest follows the sequence number.
// Each reaches what the target draws: the hub's history and the VS screen.
TEST_F(ArenaMsgTest, FuzzSeedsReachTheHistoryAndTheVsScreen)
{
    // Turns a corpus file into a message. Its first byte only selects the message and is replaced
    // by the real head: 1, the message number and four bytes of sequence number. A file that
    // cannot be read gives an empty text, which the assertions catch.
    const auto seed = [](const char* name, uint8_t param) {
        std::ifstream in(VEIL_SOURCE_DIR + "/tests/fuzz/corpus/arena_msgs/" + name, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The brace list keeps the zero bytes; a string literal used here would end at the first
        // of them.
        std::string cmd = {1, static_cast<char>(param), 0, 0, 0, 0};
        return data.empty() ? std::string() : cmd + data.substr(1);
    };
    const std::string records = seed("records", 220);
    ASSERT_FALSE(records.empty());
    Feed(records);
    EXPECT_EQ(m_pPlayer->GetArenaRecords().size(), 1u) << "one fight of 188 bytes";
    const std::string fighters = seed("fighters", 56);
    ASSERT_FALSE(fighters.empty());
    Feed(fighters);
    EXPECT_TRUE(m_pPrepare->IsVisible()) << "the opponent list opens the VS screen";
    EXPECT_NE(m_pPrepare->m_dwVsPlayerID, 0u);
}

TEST_F(ArenaMsgTest, ArenaOpponentFailures)
{
    // A zero block length means no opponent and is the only case with a toast. In the last case
    // the first role has no usable data, Eli becomes the opponent, and the broken string after him
    // ends the walk before Fay.
    struct Case {
        const char* what;
        MsgBytes msg;
        bool toast;
        std::vector<uint32_t> added;
    } cases[] = {
        {"no opponent: toast 10873", MsgBytes(56, 14), true, {}},
        {"a block that does not inflate", MsgBytes(56, 14).u32(6, 5).append("xxxxx"), false, {}},
        {"a role that does not decode yields no player",
         Fighters(RoleArray({"{\"rolebase\":{}}", Role(7005, "Eli"), "not json", Role(7006, "Fay")})), false,
         {7005}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the toast of the case before, so that only this message's prompts are searched.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        Feed(c.msg);
        EXPECT_EQ(Prompted(vx::language::GetStringByID(10873)), c.toast);
        for (uint32_t id : c.added) EXPECT_NE(m_pScene->GetPlayerByID(id), nullptr) << id;
    }
    EXPECT_EQ(m_pScene->GetPlayerByID(7006), nullptr) << "the walk ended with the string after Eli";
    // The main player and Eli.
    EXPECT_EQ(ScenePlayers().size(), 2u);
}

// ---- Searched players ----

TEST_F(ArenaMsgTest, SearchedPlayerByPurpose)
{
    // Not found: the result is a text id.
    Feed(Search(40103, 0, 0, ""));
    EXPECT_TRUE(Prompted(vx::language::GetStringByID(40103)));

    // Purpose 0 serves two pages: the player is listed on the add-friend page and shown on the
    // information page, with the power from the message's head stored in the variable read below.
    Feed(Search(1, 0, 3210, Role(7002, "Bram", 27)));
    // A reference, so the check after the next search sees the row added by it.
    const auto& found = m_pInterface->GetAddfriendPage()->Players();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Bram");
    EXPECT_EQ(found[0].level, 27);
    EXPECT_EQ(found[0].occupation, 2);
    EXPECT_EQ(found[0].roleId, 7002u);
    CPlayer* shown = m_pInterface->GetPlayersinfoPage()->GetPlayer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetVarInt("PLAYER_POWER"), 3210);

    // Add-friend search: the page gets the row, nobody keeps the player.
    Feed(Search(1, 1, 10, Role(7003, "Cira")));
    EXPECT_EQ(found.size(), 2u);
    // The information page still shows Bram, so a search for the friend page does not replace its
    // player.
    EXPECT_EQ(m_pInterface->GetPlayersinfoPage()->GetPlayer(), shown);

    // Team member details stay with the team page.
    CMyTeamPage* team = m_pInterface->GetMyTeamPage();
    // 7004 has to be a member before the answer arrives, because details of players outside the
    // team are not kept.
    HoldTeam(team, true, 0, 0, {7004});
    Feed(Search(1, 2, 10, Role(7004, "Dorn")));
    ASSERT_EQ(team->m_mapMemberInfo.size(), 1u);
    // The size is checked first, since indexing would add an empty entry for a missing member.
    EXPECT_EQ(team->m_mapMemberInfo[7004]->GetID(), 7004u);
    Feed(Search(1, 2, 10, Role(7005, "Eld")));
    EXPECT_EQ(team->m_mapMemberInfo.size(), 1u) << "a stranger's details are dropped";
    HoldTeam(team, false);
}

// Purpose 3 sets the role against a copy of itself. It needs scene 1132 and the role's own id in
// the answer, so the first two messages each miss one of these conditions.
TEST_F(ArenaMsgTest, SelfChallengeOnlyInItsScene)
{
    // Outside scene 1132 nothing happens.
    Feed(Search(1, 3, 999, Role(7001, "Aster")));
    EXPECT_EQ(m_pScene->GetPlayerByID(7002), nullptr);
    EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_NONE);

    m_pScene->SetID(1132);
    // Somebody else's role is released.
    Feed(Search(1, 3, 999, Role(7005, "Eli")));
    EXPECT_EQ(m_pScene->GetPlayerByID(7005), nullptr);
    Feed(Search(1, 3, 999, Role(7001, "Aster")));
    // The copy gets the role's id plus one, 7002, so that both can stand in the scene's id map at
    // once.
    CPlayer* copy = m_pScene->GetPlayerByID(7002);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(dynamic_cast<COfflinePlayer*>(copy), nullptr);
    EXPECT_EQ(m_pScene->GetPlayerByID(7001), m_pPlayer);
    EXPECT_EQ(copy->GetVarInt("PLAYER_POWER"), 999);
    // The copy and the role stand in different camps, 3 against 2, and the copy has the role as
    // its enemy.
    EXPECT_EQ(copy->GetCamp(), 3);
    EXPECT_EQ(m_pPlayer->GetCamp(), 2);
    EXPECT_EQ(copy->m_nEnemyID, 7001);
    EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_LADDER);
    EXPECT_EQ(m_pInterface->GetJingJiChangMyHpPage()->m_dwEnemyID, 7002u);
    EXPECT_EQ(m_pInterface->GetJingJiChangEnemyHpPage()->m_dwEnemyID, 7002u);
}

// ---- Hero fight ----

TEST_F(ArenaMsgTest, HeroFightStartAndResultBothWays)
{
    CPlayer* bram = NewPlayer(7002, "Bram", 8.0f);
    m_pScene->AddObject(bram);
    // Low on purpose: the start of the fight must refill the opponent to the full 1,000.
    bram->SetHP(10);
    // The opponent's id is at 6, the role's position at 10 and 14, and the opponent's at 18 and
    // 22.
    Feed(MsgBytes(120, 26).u32(6, 7002).f32(10, 3.0f).f32(14, -1.5f).f32(18, 9.0f).f32(22, -2.5f));
    EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_ONLINE);
    EXPECT_TRUE(m_pScene->GetSharedFight());
    EXPECT_FLOAT_EQ(m_pPlayer->GetPosX(), 3.0f);
    EXPECT_FLOAT_EQ(bram->GetPosX(), 9.0f);
    EXPECT_EQ(bram->GetCamp(), 2);
    EXPECT_EQ(bram->GetHP(), 1000u);
    EXPECT_EQ(m_pInterface->GetJingJiChangEnemyHpPage()->m_dwEnemyID, 7002u);

    CJingJiChangRewardPage* result = m_pInterface->GetJingJiChangRewardPage();
    // The loser dies; the result page then puts the role's HP back to its maximum.
    struct Case {
        // The dead player is named by pointer, since its id and its final HP differ between the
        // two rounds.
        const char* what;
        uint32_t winner, loser;
        bool won;
        CPlayer* dead;
        uint32_t hp;
    } cases[] = {
        {"the role won", 7001, 7002, true, bram, 0},
        {"the role lost", 7002, 7001, false, m_pPlayer, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        result->Close();
        // Both start each round at 500, so neither the 0 nor the 1,000 of the round before can
        // pass for a result.
        bram->SetHP(500);
        m_pPlayer->SetHP(500);
        Feed(MsgBytes(121, 14).u32(6, c.winner).u32(10, c.loser));
        EXPECT_TRUE(result->IsVisible());
        EXPECT_EQ(result->m_bFlag, c.won);
        EXPECT_EQ(c.dead->GetHP(), c.hp);
    }
    // Neither side is the role: nothing.
    result->Close();
    // The role's id 7001 is on neither side, so the result page stays closed.
    Feed(MsgBytes(121, 14).u32(6, 7002).u32(10, 7003));
    EXPECT_FALSE(result->IsVisible());
}

// ---- History, promotion, rooms, invitations ----

TEST_F(ArenaMsgTest, FightRecordsReplaceTheHistory)
{
    // Four old records against two new ones: if the message added to the list, the size would be
    // six.
    m_pPlayer->GetArenaRecords().resize(4);
    MsgBytes m(220, 22);
    m.i32(6, 9).i32(10, 40).i32(14, 321).u32(18, 2);
    MsgBytes r1(0, 188);
    // The areas follow each other without gaps: five numbers, 32 bytes of name at 20, two texts of
    // 64 bytes at 52 and 116, the count at 180 and a last number at 184, 188 bytes in all.
    r1.i32(0, 10).i32(16, 50).text(20, "Bram").text(52, "gold_01").text(116, "gem_02").i32(180, 1).i32(184, 77);
    MsgBytes r2(0, 188);
    // Fills the whole name area and leaves no room for a terminator, so the handler must cut the
    // name to 31 characters.
    r2.text(20, std::string(32, 'x')).i32(180, 0);
    Feed(m.append(r1.b).append(r2.b));
    EXPECT_EQ(m_pPlayer->GetFightLevel(), 9);
    EXPECT_EQ(m_pPlayer->GetArenaLevel(), 40);
    EXPECT_EQ(m_pPlayer->GetArenaRank(), 321);
    const auto& records = m_pPlayer->GetArenaRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].nValue[0], 10);
    EXPECT_EQ(records[0].nValue[4], 50);
    EXPECT_STREQ(records[0].szName, "Bram");
    EXPECT_STREQ(records[0].szText1, "gold_01");
    EXPECT_STREQ(records[0].szText2, "gem_02");
    EXPECT_EQ(records[0].nCount, 1);
    EXPECT_EQ(std::strlen(records[1].szName), 31u) << "an unterminated name stays inside its area";
    // Assignment leaves the last four bytes alone.
    sArenaReocrd copy;
    copy.nReserved = 5;
    // The source record was sent with 77 in these bytes, and the 5 set before has to survive the
    // assignment.
    copy = records[0];
    EXPECT_EQ(copy.nReserved, 5);
    EXPECT_STREQ(copy.szText2, "gem_02");
}

TEST_F(ArenaMsgTest, PromotionAnnouncement)
{
    // Each message adds one notice, even when the name is empty or the dan has no name row. The
    // text is then empty, but the entry is still there.
    CPublicNotifyPage* notices = m_pInterface->GetPublicNotifyPage();
    struct Case {
        const char* what;
        std::string name;
        int dan;
        std::string text;
    } cases[] = {
        {"name and dan name", "Bram", 5, "恭喜Bram晋升为白银斗士"},
        {"a dan without a name row", "Bram", 30, ""},
        {"no name", "", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is emptied for each case, so back() can only be the notice of this message.
        notices->m_listNotify.clear();
        Feed(MsgBytes(221, 42).text(6, c.name).i32(38, c.dan));
        ASSERT_EQ(notices->m_listNotify.size(), 1u);
        EXPECT_EQ(notices->m_listNotify.back().strText, c.text);
        EXPECT_EQ(notices->m_listNotify.back().nValue, 1);
    }
    notices->m_listNotify.clear();
}

TEST_F(ArenaMsgTest, RoomsInvitationsAndRefusal)
{
    CSiDouRoomPage* rooms = m_pInterface->GetSiDouRoomPage();
    rooms->m_vecRoom.clear();
    // Ext builds the messages whose number is above 255 and so does not fit the single number byte
    // of the plain ones. Their fields start further back: the room count is at 14.
    MsgBytes m = MsgBytes::Ext(305, 18);
    m.u32(14, 2);
    for (int i = 0; i < 2; ++i) {
        MsgBytes r(0, 56);
        // The four numbers fill the end of the 56-byte record. The offset by i makes each room's
        // values different, so a wrong record length would show.
        r.i32(40, 10 + i).i32(44, 20 + i).i32(48, 30 + i).i32(52, 40 + i);
        m.append(r.b);
    }
    Feed(m);
    ASSERT_EQ(rooms->m_vecRoom.size(), 2u);
    // The record's first value is the column's second number.
    EXPECT_EQ(rooms->m_vecRoom[1].nValue2, 11);
    EXPECT_EQ(rooms->m_vecRoom[1].nValue1, 21);
    EXPECT_EQ(rooms->m_vecRoom[1].nValue3, 31);
    EXPECT_EQ(rooms->m_vecRoom[1].nState, 41);
    rooms->m_vecRoom.clear();

    CChatRoomPage* chat = m_pInterface->GetChatRoomPage();
    chat->ClearMsg();
    // Kind 0 at 42 is an invitation and becomes a chat line; kind 1, used in the table below, is
    // an answer to one.
    Feed(MsgBytes::Ext(281, 58).text(10, "Bram").i32(42, 0).i32(46, 12).i32(50, 3));
    // The invitation line: the values go back where they came from (46 first, 50 second).
    ASSERT_EQ(chat->m_vAllMsg.size(), 1u);
    EXPECT_EQ(chat->m_vAllMsg[0].strName, "Bram");
    ASSERT_FALSE(chat->m_vAllMsg[0].vContent.empty());
    EXPECT_EQ(chat->m_vAllMsg[0].vContent[0].nBaWangValue1, 3);
    EXPECT_EQ(chat->m_vAllMsg[0].vContent[0].nBaWangValue2, 12);
    chat->ClearMsg();

    // For an answer, 1 shows text 40100, while 2, 3 and -1 show 40103. Answer 4 and kind 2 show
    // nothing, which a text of 0 stands for.
    struct Case {
        int kind, answer, text;
    } answers[] = {{1, 1, 40100}, {1, 2, 40103}, {1, 3, 40103}, {1, -1, 40103}, {1, 4, 0}, {2, 1, 0}};
    for (const Case& c : answers) {
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        Feed(MsgBytes::Ext(281, 58).i32(42, c.kind).i32(54, c.answer));
        if (c.text) {
            EXPECT_TRUE(Prompted(vx::language::GetStringByID(c.text))) << c.kind << " " << c.answer;
        } else {
            EXPECT_TRUE(Prompts().empty()) << c.kind << " " << c.answer;
        }
    }
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    // -1 is the refusal and shows its text; 0 passes without a prompt.
    Feed(MsgBytes(206, 10).i32(6, -1));
    EXPECT_TRUE(Prompted(vx::language::GetStringByID(180170)));
    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    Feed(MsgBytes(206, 10).i32(6, 0));
    EXPECT_TRUE(Prompts().empty());
}

// ---- Mentor trial and drill ground ----

TEST_F(ArenaMsgTest, MentorTrialOpponentTakesTheFirstRole)
{
    // A scene request of an earlier case would hold this one back, and a
    // fight scene is refused with a full bag (one free bag of 16 cells here).
    g_sendRequestEnterSceneMsg = false;
    g_sendRequestEnterSceneTime = 0;
    m_pPlayer->SaveVarInt("BAG_COUNT", 1);
    ConnectPlain();
    CMasterTestPage* page = m_pInterface->GetMasterTestPage();
    page->m_nMasterAtk = 0;
    // An empty string stands before Bram's role and another role after it, so the first role is
    // not the first element of the array.
    const std::string z = Deflate(RoleArray({"", Role(7002, "Bram", 30, 456), Role(7003, "Cira", 30, 999)}));
    Feed(MsgBytes::Ext(275, 18).u32(10, static_cast<uint32_t>(z.size())).append(z));
    // The trial's scene is asked of the server at difficulty 0.
    const std::vector<std::string> requests = QueuedOf(63);
    ASSERT_EQ(requests.size(), 1u);
    // The request holds the scene id at 10 and the difficulty at 14.
    EXPECT_EQ(LE32(requests[0], 10), 1114u);
    EXPECT_EQ(LE32(requests[0], 14), 0u);
    EXPECT_EQ(m_pScene->GetPlayerByID(7002), nullptr) << "the temporary player is released";

    m_pInterface->GetPromptPage()->m_listPrompt.clear();
    // The block length at 10 is left unset, which means no opponent and gives the same toast as an
    // empty arena list.
    Feed(MsgBytes::Ext(275, 18));
    EXPECT_TRUE(Prompted(vx::language::GetStringByID(10873)));
}

TEST_F(ArenaMsgTest, DrillTasksAndDrillEnd)
{
    CYanWuChangPage* drill = m_pInterface->GetYanWuChangPage();
    MsgBytes m = MsgBytes::Ext(401, 14);
    m.u32(10, 2);
    // The records are 13 bytes long without padding: stars at 0, the task id at 4, the state at 8
    // and a one-byte flag at 12.
    m.append(MsgBytes(0, 13).i32(0, 3).i32(4, 12).i32(8, 1).u8(12, 1).b);
    m.append(MsgBytes(0, 13).i32(0, 2).i32(4, 7).i32(8, 0).b);
    Feed(m);
    const auto& tasks = m_pPlayer->GetYanWu();
    ASSERT_EQ(tasks.size(), 2u);
    // The tasks are stored by id, so the lookup uses 12 although that record was sent first.
    EXPECT_EQ(tasks.at(12).star, 3);
    EXPECT_EQ(tasks.at(12).state, 1);
    EXPECT_TRUE(tasks.at(12).flag);
    EXPECT_FALSE(tasks.at(7).flag);
    EXPECT_EQ(drill->m_cards[0].nChallengeID, 7) << "the page's cards follow, by ascending id";
    EXPECT_EQ(drill->m_cards[1].nChallengeID, 12);
    // A card without a task is marked with -1.
    EXPECT_EQ(drill->m_cards[2].nChallengeID, -1);

    CCopyActivityTallyPage* tally = m_pInterface->GetCopyActivityTallyPage();
    // A result of 100 selects kind 2 of the tally page and 0 selects kind 6. The rewards are
    // listed in both cases.
    for (int result : {100, 0}) {
        SCOPED_TRACE(result);
        tally->m_mapReward.clear();
        tally->m_nKind = 0;
        MsgBytes end = MsgBytes::Ext(403, 22);
        end.i32(14, result).u32(18, 1);
        // A reward takes 100 bytes: the name from 0 and the amount at 96.
        end.append(MsgBytes(0, 100).text(0, "sword_01").i32(96, 3).b);
        Feed(end);
        EXPECT_EQ(tally->m_nKind, result == 100 ? 2 : 6);
        EXPECT_EQ(tally->m_mapReward.count("sword_01"), 1u);
    }
}

// ---- Damaged messages ----

TEST_F(ArenaMsgTest, DamagedMessagesChangeNothing)
{
    // The state is prepared so that a message wrongly accepted would leave a trace: the rankings
    // are open, the dan and one fight record are set, and scene 1132 is the one that allows a
    // self-challenge.
    m_pCharts->Open(1);
    m_pCharts->TrueOpen();
    m_pPlayer->SetArenaValues(3, 4, 5);
    m_pPlayer->GetArenaRecords().resize(1);
    m_pScene->SetID(1132);
    // A count of 2^31 makes the size calculation overflow: 2^31 times 74 is 37 times 2^32, which
    // is 0 in 32 bits. A length check done in 32 bits would then accept the message and read far
    // past its end.
    const uint32_t kHuge = 0x80000000u;
    // Apart from the huge counts, most cases are just one byte short, which tests the exact limit:
    // two arena rows need 148 bytes and get 147.
    struct Case {
        const char* what;
        MsgBytes msg;
    } cases[] = {
        {"1/201 one row short", MsgBytes(201, 18).u32(10, 2).append(std::string(74 * 2 - 1, 'a'))},
        {"1/201 count 2^31", MsgBytes(201, 18 + 74).u32(10, kHuge)},
        {"1/61 one row short", MsgBytes(61, 74).u32(10, 1).append(std::string(59, 'a'))},
        {"1/61 no own record", MsgBytes(61, 70).i32(6, 1)},
        {"1/61 count 2^31", MsgBytes(61, 74 + 60).i32(6, 1).u32(10, kHuge)},
        {"1/220 one record short", MsgBytes(220, 22).u32(18, 1).append(std::string(187, 'a'))},
        {"1/220 count 2^31", MsgBytes(220, 22 + 188).u32(18, kHuge)},
        {"1/223 ends before byte 223", MsgBytes(223, 223).i32(194, 1)},
        {"1/56 block past the end", MsgBytes(56, 14).u32(6, 100).append("abc")},
        {"1/56 length 2^31", MsgBytes(56, 20).u32(6, kHuge)},
        {"1/101 short", MsgBytes(101, 57).i32(6, 1).i32(14, 3)},
        {"1/120 short", MsgBytes(120, 25).u32(6, 7001)},
        {"1/121 short", MsgBytes(121, 13).u32(6, 7001)},
        {"1/221 short", MsgBytes(221, 41).text(6, "Bram")},
        {"305 one room short", MsgBytes::Ext(305, 18).u32(14, 1).append(std::string(55, 'a'))},
        {"305 count 2^31", MsgBytes::Ext(305, 18 + 56).u32(14, kHuge)},
        {"281 short", MsgBytes::Ext(281, 57).i32(42, 0)},
        {"275 block past the end", MsgBytes::Ext(275, 18).u32(10, 50).append("abc")},
        {"401 one record short", MsgBytes::Ext(401, 14).u32(10, 1).append(std::string(12, 'a'))},
        {"401 count 2^31", MsgBytes::Ext(401, 14 + 13).u32(10, kHuge)},
        {"403 one reward short", MsgBytes::Ext(403, 22).i32(14, 100).u32(18, 1).append(std::string(99, 'a'))},
        {"403 count 2^31", MsgBytes::Ext(403, 22 + 100).u32(18, kHuge)},
    };
    CCopyActivityTallyPage* tally = m_pInterface->GetCopyActivityTallyPage();
    tally->Close();
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        // Counted again for each message, so the check compares the scene just before and just
        // after it.
        const size_t children = m_pScene->GetChildMap().size();
        Feed(c.msg);
        EXPECT_TRUE(m_pCharts->m_vecRows.empty());
        EXPECT_EQ(m_pCharts->m_nShowSize[0], 0);
        EXPECT_EQ(m_pCharts->m_nShowSize[5], 0);
        // The first of the three values set above; a history or fight record message that got
        // through could change it.
        EXPECT_EQ(m_pPlayer->GetFightLevel(), 3);
        EXPECT_EQ(m_pPlayer->GetArenaRecords().size(), 1u);
        EXPECT_EQ(m_pScene->GetChildMap().size(), children);
        EXPECT_EQ(m_pManager->GetFightSceneState(), FIGHTSCENESTATE_NONE);
        EXPECT_FALSE(tally->IsVisible());
        EXPECT_TRUE(Prompts().empty());
        EXPECT_TRUE(m_pPlayer->GetYanWu().empty());
    }
}

// ---- The activity browser's cards started by index ----

TEST_F(ArenaMsgTest, BrowserCardStartsItsModeByLabel)
{
    ConnectPlain();
    // Rows out of key order; row 4 is closed, row 5 needs level 60, row 6 has no mode.
    // (Label 1 enters the ladder scene itself, which this fixture's scene cannot take.)
    static const char kCards[] =
        "activities\nID,openlevel,nameid,functiondispark,activitylabel\n"
        "3,1,0,1,3\n1,1,0,1,1\n2,1,0,1,2\n4,1,0,0,3\n5,60,0,1,3\n6,1,0,1,9\n0,1,0,1,1\n";
    // The size leaves out the literal's terminating zero, which is not part of the table text.
    zConfigDB::GetInstance()->loadtableFromMemory("activityinfo", kCards, sizeof(kCards) - 1);
    CExerciseBrowsePage* browser = m_pInterface->GetExercisBrowsePage();
    CSiDouRoomPage* room = m_pInterface->GetSiDouRoomPage();
    // Above the open level 1 of most rows and below the 60 of row 5.
    m_pPlayer->SetLevel(30);
    ASSERT_EQ(browser->ReadTableInfo(), 1);
    std::vector<int> ids;
    for (const auto& card : browser->m_vActivities) ids.push_back(card.nID);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "row 0 left out, sorted by id";
    // Entry 4 is the card with id 5, because the sorted list starts with id 1.
    EXPECT_EQ(browser->m_vActivities[4].nOpen, 0) << "below its open level";

    // The index counts from 0 in the sorted cards, so 1 is card 2 with label 2. Card 4 is closed
    // by the table and card 5 by the level, and both give toast 10923. Card 6 and the indexes
    // outside the list do nothing.
    struct Case {
        const char* name;
        int index;
        bool room, arena;
        int toast;
    } cases[] = {
        {"label 2: the five-against-one room", 1, true, false, 0},
        {"label 3: the offline arena", 2, false, true, 0},
        {"closed card", 3, false, false, 10923},
        {"above the role's level", 4, false, false, 10923},
        {"no mode", 5, false, false, 0},
        {"past the list", 6, false, false, 0},
        {"negative index", -1, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pArena->Close();
        room->Close();
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        // The mark serves as a probe. Opening the arena hub clears it, so a mark that is still set
        // proves that the hub was not opened.
        m_pArena->SetRewarState(1, true);
        browser->TouchVsByIndex(c.index, false);
        EXPECT_EQ(room->IsVisible(), c.room);
        // The hub's Open only asks for the history rank (and forgets the reward marks).
        EXPECT_FALSE(m_pArena->IsVisible());
        EXPECT_EQ(!m_pArena->m_bRewardState[1], c.arena);
        // The prompt's text starts with its colour code, so the expected text needs it as well.
        const std::string toast = std::string("#00ccff") + vx::language::GetStringByID(c.toast);
        const auto& prompts = m_pInterface->GetPromptPage()->m_listPrompt;
        EXPECT_EQ(prompts.size(), c.toast ? 1u : 0u);
        if (c.toast && !prompts.empty()) {
            EXPECT_EQ(prompts.front().strText, toast);
        }
    }
    // A reload re-reads the cards: with the sample table index 5 is past them.
    zConfigDB::GetInstance()->loadtable("activityinfo", "data/activityinfo.csv");
    // The second argument asks for the cards to be read again first. The sample table gives five,
    // so index 5 was valid before the reload and is past the end after it.
    browser->TouchVsByIndex(5, true);
    EXPECT_EQ(browser->m_vActivities.size(), 5u);
    EXPECT_FALSE(m_pArena->IsVisible());
}

// ---- List bars ----

namespace {

// Where the bar's thumb is drawn along the list: its lower edge.
float ThumbBottom(const vx::ui::Scrollbar* bar)
{
    // The offset is taken from m_rect.bottom, so the value gets smaller as the thumb goes down the
    // bar, and m_rect.top is the limit at the far end. A bar that is not vertical gives a
    // constant, so it would fail the check for movement.
    return bar->IsVertical() ? bar->m_rect.bottom - bar->m_fThumbOffset : bar->m_rect.bottom;
}

}  // namespace

// The hub's fight list, the help text and the rankings: each bar stands
// upright and its thumb goes down the bar as the list scrolls to its end.
TEST_F(ArenaMsgTest, ListBarsThumbsFollowTheirLists)
{
    CTheArenaHelpPage* help = m_pInterface->GetTheArenaHelpPage();
    // For each page, open fills a list too long for its area and toEnd sets the scroll position
    // far past the end. The functions hold references to this test's locals, so they may run only
    // inside it.
    struct Case {
        const char* what;
        vx::ui::Dialog* page;
        unsigned int bar;
        std::function<void()> open, toEnd;
    } cases[] = {
        {"hub fight list", m_pArena, 1015,
         [&] {
             m_pPlayer->GetArenaRecords().assign(20, sArenaReocrd());
             for (size_t i = 0; i < 20; ++i) std::snprintf(m_pPlayer->GetArenaRecords()[i].szName, 32, "Bram%zu", i);
             m_pArena->TrueOpen();
         },
         [&] { m_pArena->m_scroll.fOffset = 1.0e6f; }},
        {"help text", help, 1004,
         [&] {
             std::string rules;
             for (int i = 0; i < 6; ++i) rules += "The arena opens at noon and every fight counts toward the ranking. ";
             // The second text is a list of text ids separated by "@", so the help page shows the
             // same long paragraph eight times.
             SetString(199994, rules);
             SetString(14200, "199994@199994@199994@199994@199994@199994@199994@199994");
             help->Open();
         },
         [&] { help->m_fOffset = 1.0e6f; }},
        {"rankings", m_pCharts,  1009,
         [&] {
             // The arena tab's list (6), which the ranking of kind 14 fills.
             m_pCharts->m_nOpenTab = 5;
             m_pCharts->m_bArenaToggle = true;
             MsgBytes m(201, 18);
             m.i32(6, 42).u32(10, 14).i32(14, 14);
             for (int i = 1; i <= 14; ++i) m.append(ArenaRow(30, "R" + std::to_string(i), i, 7100 + i, 2, 10, 100));
             Feed(m);
         },
         [&] { m_pCharts->m_fScroll = 1.0e6f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(c.page->IsVisible());
        auto* bar = dynamic_cast<vx::ui::Scrollbar*>(c.page->GetControl(c.bar));
        ASSERT_NE(bar, nullptr);
        // The first drawing settles whether the bar is needed and where its thumb stands, so the
        // bar is read only after it.
        c.page->Render();
        ASSERT_TRUE(bar->IsVisible()) << "the list overflows";
        EXPECT_TRUE(bar->IsVertical());
        const float top = ThumbBottom(bar);
        c.toEnd();
        c.page->Render();
        // The scroll position of a million is far beyond each list, so the second drawing has to
        // limit it; the thumb must move by more than 20 units and still end on the bar.
        EXPECT_LT(ThumbBottom(bar), top - 20.0f) << "the thumb moved down the bar";
        EXPECT_GE(ThumbBottom(bar) - bar->m_fThumbSize, bar->m_rect.top - 0.5f) << "and stays on it";
        // Hidden before the next case, so that each page is drawn and measured alone.
        c.page->ShowWindow(false);
        vx::ui::Manager::GetInstance()->EndPopup();
    }
    m_pPlayer->GetArenaRecords().clear();
}

// A change of INT_MIN from the server is shown by its size, not taken apart.
TEST_F(ArenaMsgTest, TheLeastChangeOfAFightShowsItsSize)
{
    sArenaReocrd r;
    // The least 32-bit number has no positive counterpart in 32 bits: its size, 2147483648, is one
    // more than the greatest int32_t. Negating it in that type would overflow.
    r.nValue[0] = std::numeric_limits<int32_t>::min();
    std::snprintf(r.szName, sizeof(r.szName), "Bram");
    m_pPlayer->GetArenaRecords().assign(1, r);
    // Opening builds the text lines from the records, so the record has to be in place before this
    // call.
    m_pArena->TrueOpen();
    ASSERT_TRUE(m_pArena->IsVisible());
    std::string all;
    // The lines are joined so that the checks do not depend on which line holds the number or the
    // name.
    for (const std::string& line : m_pArena->m_vecLines) all += line;
    // The loss's text carries the minus ("...-%d"): the size follows it once.
    EXPECT_NE(all.find("-2147483648"), std::string::npos) << all;
    EXPECT_EQ(all.find("--"), std::string::npos) << "its size, not the signed value: " << all;
    EXPECT_NE(all.find("Bram"), std::string::npos) << all;
    m_pArena->Close();
    m_pPlayer->GetArenaRecords().clear();
}
