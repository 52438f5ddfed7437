// Escort, mining and overlord messages through the real dispatch: the escort
// and plunder pages' lists, mining start, reward lines, result, state and
// stop, the overlord phases with camps, buffers, refill and the recovery
// report, and damaged messages that change nothing.

#include <cstring>
#include <string>
#include <vector>

#include "FeatureMsgSupport.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/dungeons/MiningPage1.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/hud/EssentialInformation.h"
#include "interface/results/ComResultPage.h"
#include "scene/Monster.h"
#include "vxFormat/vxFormat.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"

namespace {

// A 45-byte plunder target record: star, owner name at 8, value at 41.
std::string Target(uint32_t star, const std::string& owner, uint32_t value)
{
    // The record has no message head of its own: MsgBytes merely serves as a 45-byte buffer, and
    // the star is written over its first bytes. The value at 41 takes the last four bytes.
    MsgBytes r(0, 45);
    r.u32(0, star).text(8, owner).u32(41, value);
    return r.b;
}

// Builds the plunder list: count at 10, plunders left at 14, then the 45-byte targets from 18. Two
// targets make 18 + 90 = 108 bytes. The count is taken from the list, so a mismatch has to be made
// by cutting the result.
std::string Robbers(const std::vector<std::string>& targets, uint32_t remaining)
{
    MsgBytes m = MsgBytes::Ext(105, 18);
    m.u32(10, static_cast<uint32_t>(targets.size())).u32(14, remaining);
    for (const std::string& t : targets) m.append(t);
    return m.b;
}

// 1/136 with the overlord, the player concerned, phase, players gathered and result.
MsgBytes Overlord(uint32_t overlord, uint32_t player, uint32_t phase, uint32_t gathered, int32_t result)
{
    // The result at 38 ends the message at 42 bytes, and it is signed because -1 is a value of its
    // own: that is the one with which the fight case sees everybody refilled.
    MsgBytes m(136, 42);
    m.u32(6, overlord).u32(10, player).u32(14, phase).u32(18, gathered);
    m.f32(22, 0.5f).f32(26, 0.25f).u32(30, 30000).u32(34, 0).i32(38, result);
    return m;
}

// Adds the escort, plunder and mining pages to the shared fixture, together with builders for a
// mine and for the overlord scene. Page lists, the activity scene cache and the manager's overlord
// flags all outlive a case, so they are reset on the way in or out.
class EscortMsgTest : public FeatureMsgTest {
protected:
    void SetUp() override
    {
        // The interface pointer used below belongs to the base fixture, which must be set up
        // first.
        FeatureMsgTest::SetUp();
        m_pPlunder = m_pInterface->GetSuppliesPlunderedPage();
        m_pEscort = m_pInterface->GetSuppliesToEscortPage();
        m_pMining = m_pInterface->GetMiningPage1();
        // The page table outlives a test: its lists start empty.
        m_pPlunder->GameDataInitialization();
        // The lock is cleared on its own so that cases can expect exactly 0 when no lock was set.
        m_pPlunder->m_dwRefreshUnlock = 0;
        m_pEscort->Reset();
        m_pMining->m_listReward.clear();
        m_pInterface->GetComResultPage()->m_listReward.clear();
    }
    void TearDown() override
    {
        // The map and its built flag go together: with the flag still set, the next case would go
        // on using the scenes of the table loaded here.
        m_pInterface->GetExercisBrowsePage()->m_mapActivityScene.clear();
        m_pInterface->GetExercisBrowsePage()->m_bActivitySceneBuilt = false;
        // A case may end while the waiting display or the fight is still on; both flags are held
        // by the manager and would carry over.
        m_pManager->SetIsRenderWaitting(nullptr, false);
        m_pManager->m_bBaWangRunning = false;
        FeatureMsgTest::TearDown();
    }

    // A mine (monster 900) standing at x.
    CMonster* AddMine(float x)
    {
        CMonster* mine = new CMonster();
        // EXPECT is used because ASSERT returns without a value and so doesn't compile in a
        // function that returns a pointer.
        EXPECT_TRUE(mine->CreateByID(101, true, false));
        // 101 chooses the kind of monster, while 900 is the id by which the messages name this
        // one.
        mine->SetID(900);
        mine->SetPosXY(x, -2.0f);
        m_pScene->AddObject(mine);
        return mine;
    }

    // The town scene is the overlord activity's scene, with two more players
    // (7002 "Bram", 7003 "Cira"); everybody hurt, in camp 2.
    void OverlordScene()
    {
        static const char kActivities[] = "activities\nID,sceneid\n2,1000\n";
        // The table text is a title line, the column names and one row that maps activity 2 to
        // scene 1000. Subtracting 1 from the size leaves out the closing zero of the string.
        zConfigDB::GetInstance()->loadtableFromMemory("activityinfo", kActivities, sizeof(kActivities) - 1);
        m_pInterface->GetExercisBrowsePage()->m_mapActivityScene.clear();
        // Cleared after the table is loaded, so the next lookup builds the map from the new rows.
        m_pInterface->GetExercisBrowsePage()->m_bActivitySceneBuilt = false;
        m_pScene->AddObject(NewPlayer(7002, "Bram", 2.0f));
        m_pScene->AddObject(NewPlayer(7003, "Cira", 3.0f));
        for (CPlayer* p : Players()) {
            // Low values and camp 2 differ from every outcome expected later, so both a refill and
            // a player left alone can be told from the numbers.
            p->SetHP(10);
            p->SetMP(5);
            p->SetNq(0);
            p->SetCamp(2);
        }
        ConnectPlain();
    }
    std::vector<CPlayer*> Players()
    {
        // The order 7001, 7002, 7003 is what the camp lists in the phase table follow. The two
        // others are looked up in the scene, so OverlordScene must have added them first.
        return {m_pPlayer, m_pScene->GetPlayerByID(7002), m_pScene->GetPlayerByID(7003)};
    }

    CSuppliesPlunderedPage* m_pPlunder = nullptr;
    CSuppliesToEscortPage* m_pEscort = nullptr;
    CMiningPage1* m_pMining = nullptr;
};

}  // namespace

// ---- Escort ----

TEST_F(EscortMsgTest, VehicleListAndBoughtCounts)
{
    using Vehicle = CSuppliesToEscortPage::_MATERIAL_DETAILED_;
    auto stars = [&] {
        std::vector<std::pair<int, int>> out;
        for (const Vehicle& v : m_pEscort->m_vVehicles) out.emplace_back(v.star, v.mark);
        return out;
    };
    MsgBytes vehicles = MsgBytes::Ext(101, 34);
    // Count 2 at 10 and runs left 3 at 14, then 8-byte pairs of star and mark from 18: (2, 0) and
    // (5, 1). That is 18 + 16 = 34 bytes.
    vehicles.u32(10, 2).u32(14, 3).u32(18, 2).u32(22, 0).u32(26, 5).u32(30, 1);
    Feed(vehicles);
    EXPECT_EQ(stars(), (std::vector<std::pair<int, int>>{{2, 0}, {5, 1}}));
    EXPECT_EQ(m_pEscort->m_nRunsLeft, 3);
    EXPECT_TRUE(m_pEscort->IsVisible()) << "the offer shows the page";
    // A second list replaces the first.
    Feed(MsgBytes::Ext(101, 18).u32(10, 0).u32(14, 1));
    EXPECT_TRUE(m_pEscort->m_vVehicles.empty());

    // The reply to a purchase carries the new total, not an increase: 4 replaces the 1 set by the
    // list before. The plunder reply below works the same way on the other page.
    Feed(MsgBytes::Ext(108, 14).u32(10, 4));
    EXPECT_EQ(m_pEscort->m_nRunsLeft, 4);
    EXPECT_TRUE(Prompted(vx::language::GetStringByID(11265)));
    m_pEscort->Close();
    Feed(MsgBytes::Ext(109, 14).u32(10, 6));
    EXPECT_EQ(m_pPlunder->m_nRobNumber, 6);
    EXPECT_TRUE(Prompted(vx::language::GetStringByID(11266)));
}

TEST_F(EscortMsgTest, PlunderListOpensOrRefreshesThePage)
{
    struct Case {
        const char* name;
        bool bPageShown;
        bool bEscortShown;
        std::vector<std::string> targets;
        bool bToast;
        bool bRefreshLock;
    } cases[] = {
        {"empty while hidden: the page opens with toast 11295", false, false, {}, true, false},
        {"targets while hidden: the page opens, the escort page closes", false, true,
         {Target(4, "Bram", 1200), Target(9, "Cira", 5400)}, false, false},
        {"targets while shown: a 10 s refresh lock", true, false, {Target(4, "Bram", 1200)}, false, true},
    };
    for (const Case& c : cases) {
        // Prompts, lock and both pages are set again for each row, because the message before has
        // changed them.
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        m_pPlunder->m_dwRefreshUnlock = 0;
        m_pPlunder->ShowWindow(c.bPageShown);
        m_pEscort->ShowWindow(c.bEscortShown);
        Feed(Robbers(c.targets, 2));
        EXPECT_TRUE(m_pPlunder->IsVisible()) << c.name;
        EXPECT_FALSE(m_pEscort->IsVisible()) << c.name;
        EXPECT_EQ(m_pPlunder->m_nRobNumber, 2) << c.name;
        EXPECT_EQ(m_pPlunder->m_vTraffic.size(), c.targets.size()) << c.name;
        EXPECT_EQ(Prompted(vx::language::GetStringByID(11295)), c.bToast) << c.name;
        // The clock does not advance between the message and this check, so the end of the lock
        // can be compared exactly. The page has to be shown already for a lock to be set.
        EXPECT_EQ(m_pPlunder->m_dwRefreshUnlock,
                  c.bRefreshLock ? vx::time::GetCurTime() + 10000 : 0u) << c.name;
        vx::ui::Manager::GetInstance()->EndPopup();
    }
    // The row before sent two targets and the last one sent one. A single entry here shows that
    // the displayed list is replaced and not added to.
    ASSERT_EQ(m_pPlunder->m_vShown.size(), 1u);
    EXPECT_EQ(m_pPlunder->m_vShown[0].strName, "Bram");
    EXPECT_EQ(m_pPlunder->m_vShown[0].dwValue, 1200u);
    EXPECT_EQ(m_pPlunder->m_vShown[0].dwStar, 4u);
}

TEST_F(EscortMsgTest, VehicleBackIsInvulnerableForThreeSeconds)
{
    // A mine serves as the vehicle, since the message finds its object by the id 900 alone.
    CMonster* vehicle = AddMine(4.0f);
    Feed(MsgBytes::Ext(114, 18).u32(14, 900));
    EXPECT_TRUE(vehicle->IsInGodTime());
    // The clock is checked at 2900 ms and again at 3100 ms, on both sides of the three seconds, so
    // the case doesn't depend on the exact boundary.
    Tick(2900);
    EXPECT_TRUE(vehicle->IsInGodTime());
    Tick(200);
    EXPECT_FALSE(vehicle->IsInGodTime());
}

// ---- Mining ----

TEST_F(EscortMsgTest, MiningStartRewardLinesAndResult)
{
    AddMine(3.0f);
    // A refused start changes nothing.
    Feed(MsgBytes(127, 18).u32(6, 900).u32(10, 3600).u32(14, 1));
    EXPECT_FALSE(m_pMining->IsVisible());
    // The last field is the result: 1 was refused above and 0 starts the mining. The same mine and
    // seconds are sent both times, so the result alone makes the difference.
    Feed(MsgBytes(127, 18).u32(6, 900).u32(10, 3600).u32(14, 0));
    EXPECT_TRUE(m_pMining->IsVisible());
    EXPECT_EQ(m_pMining->m_dwMineID, 900u);
    EXPECT_EQ(m_pMining->m_dwRemainSeconds, 3600u);
    // -90 means facing left, towards the mine at 3.0. A player on its other side is turned to 90,
    // as the state cases show.
    EXPECT_FLOAT_EQ(m_pPlayer->GetDir(), -90.0f) << "the player stands right of the mine";
    // Buffer 6 comes and goes with mining; it is checked again after the stop at the end.
    EXPECT_NE(m_pPlayer->FindBuffer(6), nullptr);

    // Amounts of 0 add no line; the newest five stay.
    for (int32_t amount : {5, 0, 6, 7, 8, 9, 10}) {
        // Seven messages with one zero amount give six lines, 5 to 10. The limit of five then
        // pushes out the oldest, the 5.
        Feed(MsgBytes(135, 18).u32(6, 3000).u32(10, 1).i32(14, amount));
    }
    std::vector<std::string> lines;
    for (const CMiningPage1::RewardInfo& l : m_pMining->m_listReward) lines.push_back(l.strText);
    std::vector<std::string> want;
    for (int amount : {6, 7, 8, 9, 10}) {
        // The expected lines are built from the same language strings as the page's, so a changed
        // translation doesn't break the case.
        char sz[256];
        vx::format::Format(sz, sizeof(sz), vx::language::GetStringByID(180099), vx::language::GetStringByID(180102),
                           amount);
        want.push_back(sz);
    }
    EXPECT_EQ(lines, want);
    EXPECT_EQ(m_pMining->m_dwRemainSeconds, 3000u);

    // The result: 1 h 1 min 1 s; the kind-0 record is skipped; the page is queued as a pop-up.
    MsgBytes result(138, 22 + 3 * 8);
    // 3661 seconds are 3600 + 60 + 1. The three records from offset 22 are (1, 500), (0, 9) and
    // (1001, 2); the middle one is skipped, which leaves two rewards.
    result.u32(14, 3661).u32(18, 3).u32(22, 1).u32(26, 500).u32(30, 0).u32(34, 9).u32(38, 1001).u32(42, 2);
    Feed(result);
    CComResultPage* page = m_pInterface->GetComResultPage();
    EXPECT_EQ(page->m_strDuration, "采矿时长：1小时1分1秒");
    ASSERT_EQ(page->m_listReward.size(), 2u);
    EXPECT_EQ(page->m_listReward[0].dwAmount, 500u);
    EXPECT_EQ(page->m_listReward[1].nIconID, 72) << "goods 1001's icon";
    EXPECT_EQ(page->m_listReward[1].dwAmount, 2u);
    ASSERT_EQ(m_pManager->m_listPopDialog.size(), 1u);
    EXPECT_EQ(m_pManager->m_listPopDialog.front(), page);

    // Stopped while marked mining: the page closes and the state ends.
    m_pPlayer->SetIsMining(true);
    // The mark set just above is needed: the stop has to find the player mining in order to end
    // that state.
    Feed(MsgBytes(132, 14).u32(10, 0));
    EXPECT_FALSE(m_pPlayer->GetIsMining());
    EXPECT_EQ(m_pPlayer->FindBuffer(6), nullptr);
    EXPECT_FALSE(m_pMining->IsVisible());
}

TEST_F(EscortMsgTest, MiningStateCases)
{
    AddMine(3.0f);
    // Bram stands at 1.0, left of the mine at 3.0, while the main player stands right of it, so
    // the two cover both directions.
    CPlayer* other = NewPlayer(7002, "Bram", 1.0f);
    m_pScene->AddObject(other);
    struct Case {
        const char* name;
        uint32_t dwPlayer;
        uint32_t dwMine;
        int32_t nState;
        bool bMarkedBefore;
        bool bPageOpen;
        bool bMarkedAfter;
        float fDirAfter;
        bool bPageOpenAfter;
    } cases[] = {
        {"state 1 starts mining, facing the mine on the right", 7002, 900, 1, false, false, true, 90.0f, false},
        {"state 1 while mining changes nothing", 7002, 900, 1, true, false, true, 0.0f, false},
        {"state 1 right of the mine faces left", 7001, 900, 1, false, true, true, -90.0f, true},
        {"state 0 for the main player closes the mining page", 7001, 900, 0, true, true, false, 0.0f, false},
        {"state 0 for another player leaves the page", 7002, 900, 0, true, true, false, 0.0f, true},
        {"a mine that is not in the scene: nothing", 7002, 901, 1, false, true, false, 0.0f, true},
    };
    for (const Case& c : cases) {
        CPlayer* p = c.dwPlayer == 7001 ? m_pPlayer : other;
        p->SetIsMining(c.bMarkedBefore);
        // Facing 0 is neither left nor right, so an expected 0 afterwards means that the player
        // was not turned at all.
        p->SetDir(0.0f);
        if (c.bPageOpen) {
            m_pMining->ShowWindow(true);
        } else {
            m_pMining->ShowWindow(false);
        }
        // The mine is at 6, the player at 10 and the state at 14. Both ids are looked up, and an
        // unknown mine such as 901 stops the handler before it marks anyone.
        Feed(MsgBytes(139, 18).u32(6, c.dwMine).u32(10, c.dwPlayer).i32(14, c.nState));
        EXPECT_EQ(p->GetIsMining(), c.bMarkedAfter) << c.name;
        EXPECT_FLOAT_EQ(p->GetDir(), c.fDirAfter) << c.name;
        EXPECT_EQ(m_pMining->IsVisible(), c.bPageOpenAfter) << c.name;
    }
}

// ---- Overlord ----

TEST_F(EscortMsgTest, OverlordFightRefillsEveryPlayerAndReportsOnce)
{
    OverlordScene();
    // Phase 2 with result -1 is the running fight, with Bram as overlord and the main player as
    // the one concerned. The same phase with result 1 or 0 changes camps but refills nobody, as
    // the phase table shows.
    Feed(Overlord(7002, 7001, 2, 6, -1));
    EXPECT_TRUE(m_pManager->m_bBaWangRunning);
    for (CPlayer* p : Players()) {
        // The overlord's buffers raise his maximum; everybody is full.
        EXPECT_EQ(p->GetHP(), p->GetMaxHP()) << p->GetName();
        // The plain maximum of 1000 holds for the two others only; the overlord is compared with
        // his own raised maximum.
        if (p->GetID() != 7002) { EXPECT_EQ(p->GetHP(), 1000u) << p->GetName(); }
        EXPECT_EQ(p->GetMP(), 200u) << p->GetName();
        EXPECT_EQ(p->GetNq(), 50) << p->GetName();
        const bool overlord = p->GetID() == 7002;
        EXPECT_EQ(p->GetCamp(), overlord ? 3 : 1) << p->GetName();
        EXPECT_EQ(p->IsBaWang(), overlord) << p->GetName();
        EXPECT_EQ(p->FindBuffer(7) != nullptr, overlord) << p->GetName();
        EXPECT_EQ(p->FindBuffer(8) != nullptr, overlord) << p->GetName();
    }
    const std::vector<std::string> sent = QueuedOf(247, 95);
    // Three players are refilled but one report is sent, and it carries the main player's values:
    // 1000 at 14 and 200 at 18, up from 10 and 5.
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 46u);
    EXPECT_EQ(LE32(sent[0], 10), 0u);
    EXPECT_EQ(LE32(sent[0], 14), 1000u);
    EXPECT_EQ(LE32(sent[0], 18), 200u);
    EXPECT_EQ(LE32(sent[0], 38), 0u);
    EXPECT_EQ(sent[0].substr(22, 8), std::string(8, '\0'));
    EXPECT_EQ(sent[0].substr(42, 4), std::string(4, '\0'));
    EXPECT_TRUE(Prompted("Bram成为了霸王"));
    const auto& feed = m_pInterface->GetEssentialInformation()->m_listFeed;
    ASSERT_FALSE(feed.empty());
    EXPECT_EQ(feed.back().strText, "当前霸王：Bram");
}

TEST_F(EscortMsgTest, OverlordPhaseTable)
{
    OverlordScene();
    // The 3 is the gathered count sent in the phase 0 row; the 6 is not part of that message.
    const std::string waiting = "等待玩家加入（3/6）";
    struct Case {
        const char* name;
        MsgBytes msg;
        bool bRunningBefore;
        std::vector<int> camps;  // 7001, 7002, 7003 afterwards
        // False in every row: these phases and results leave hit points at 10, in contrast to the
        // fight case before.
        bool bRefilled;
        bool bWaiting;
        std::string waitingText;
        const char* notice;  // a prompt that must be queued, or ""
        bool bRunningAfter;
    } cases[] = {
        {"phase 2 result 1 changes camps only", Overlord(7003, 7001, 2, 6, 1), false, {1, 1, 3}, false, false, "",
         "", true},
        {"phase 3 result 0 for another player does nothing", Overlord(7003, 7002, 3, 6, 0), true, {2, 2, 2}, false,
         false, "", "", false},
        {"phase 0 result 0 waits for players", Overlord(0, 7001, 0, 3, 0), false, {2, 2, 2}, false, true, waiting,
         "", false},
        {"phase 3 result 1 for the main player: won, the end", Overlord(7003, 7001, 3, 6, 1), true, {1, 1, 1},
         false, true, "霸王之战结束，正在结算", "霸王之战胜利", false},
        {"phase 2 result 0 for another player: camp 1", Overlord(7003, 7002, 2, 6, 0), false, {2, 1, 2}, false,
         false, "", "", true},
        {"phase 1 result 4: the notice only", Overlord(0, 7001, 1, 6, 4), true, {2, 2, 2}, false, false, "",
         "霸王之战人数已满", false},
        {"phase 5 is ignored", Overlord(7003, 7001, 5, 6, -1), true, {2, 2, 2}, false, false, "", "", true},
    };
    for (const Case& c : cases) {
        // The rows share one scene, so camps, hit points and the overlord mark are put back before
        // each message.
        for (CPlayer* p : Players()) {
            p->SetHP(10);
            p->SetCamp(2);
            p->SetIsBaWang(false);
        }
        m_pManager->m_bBaWangRunning = c.bRunningBefore;
        m_pManager->SetIsRenderWaitting(nullptr, false);
        m_pInterface->GetPromptPage()->m_listPrompt.clear();
        vx::net::g_curSendSize = 0;
        Feed(c.msg);
        std::vector<int> camps;
        for (CPlayer* p : Players()) camps.push_back(p->GetCamp());
        EXPECT_EQ(camps, c.camps) << c.name;
        EXPECT_EQ(m_pPlayer->GetHP(), c.bRefilled ? 1000u : 10u) << c.name;
        EXPECT_TRUE(QueuedOf(247, 95).empty()) << c.name;
        EXPECT_EQ(m_pManager->m_bRenderWaitting, c.bWaiting) << c.name;
        EXPECT_EQ(m_pManager->m_strWaitting, c.waitingText) << c.name;
        // A row with a notice wants that line among the prompts, and a row without one wants no
        // prompts whatever.
        if (*c.notice) {
            EXPECT_TRUE(Prompted(c.notice)) << c.name;
        } else {
            EXPECT_TRUE(Prompts().empty()) << c.name;
        }
        EXPECT_EQ(m_pManager->m_bBaWangRunning, c.bRunningAfter) << c.name;
    }
}

TEST_F(EscortMsgTest, OverlordStateOutsideTheActivitySceneLeavesPlayersAlone)
{
    // The sample table names scene 2004, not the town.
    m_pInterface->GetExercisBrowsePage()->m_mapActivityScene.clear();
    m_pInterface->GetExercisBrowsePage()->m_bActivitySceneBuilt = false;
    ConnectPlain();
    m_pPlayer->SetHP(10);
    m_pPlayer->SetCamp(2);
    // The main player is named as overlord himself, so nothing but the scene can be the reason
    // that he keeps 10 hit points and camp 2.
    Feed(Overlord(7001, 7001, 2, 6, -1));
    EXPECT_EQ(m_pPlayer->GetHP(), 10u);
    EXPECT_EQ(m_pPlayer->GetCamp(), 2);
    EXPECT_TRUE(QueuedOf(247, 95).empty());
    // This confirms that the scene map was built from the sample table, so the players were left
    // alone because of the scene and not for want of an entry.
    EXPECT_TRUE(m_pInterface->GetExercisBrowsePage()->IsMeInActivityScene(2, 2004));
}

// ---- Damaged messages ----

TEST_F(EscortMsgTest, DamagedMessagesChangeNothing)
{
    // With a real mine in the scene, a shortened start message can't be ignored merely because its
    // mine is missing.
    AddMine(3.0f);
    // One vehicle is planted, so a handler that empties the list before checking the size would
    // leave 0 instead of 1.
    m_pEscort->SetStar(1, 1);
    // Each row breaks one size rule. The cut plunder list has 44 of the 45 bytes its target needs,
    // and the count 0x20000001 times 8 wraps to 8, which is just the room left in a 26-byte
    // message.
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;  // the console line, or "" when a short message is simply ignored
    } cases[] = {
        {"101 short", MsgBytes::Ext(101, 12).b, "MSG_CGEX_DART_VEHICLE_INFO: "},
        {"101 count too big", MsgBytes::Ext(101, 26).u32(10, 2).b, "vehicles do not fit"},
        {"101 count wraps", MsgBytes::Ext(101, 26).u32(10, 0x20000001u).b, "vehicles do not fit"},
        {"105 count too big", Robbers({Target(1, "x", 1)}, 1).substr(0, 18 + 44), "targets do not fit"},
        {"105 count huge", MsgBytes::Ext(105, 18).u32(10, 0xFFFFFFFFu).b, "targets do not fit"},
        {"1/127 short", MsgBytes(127, 12).b, "MSG_CG_BEGINMINENOW: 12 bytes"},
        {"1/139 short", MsgBytes(139, 17).b, "MSG_CG_GETMINING_STATE: 17 bytes"},
        {"114 short", MsgBytes::Ext(114, 16).b, "MSG_CGEX_NOTIFY_VEHICLE_BACK: 16 bytes"},
        {"1/135 short", MsgBytes(135, 16).b, "too short"},
        {"1/138 count too big", MsgBytes(138, 30).u32(18, 2).b, "entries do not fit"},
        {"1/138 short", MsgBytes(138, 20).b, "MSG_CG_GETMINING_REWARD"},
        {"1/136 short", MsgBytes(136, 41).b, "MSG_CG_ONLINE_BAWANG: 41 bytes"},
    };
    for (const Case& c : cases) {
        const std::string log = CaptureConsole([&] { Feed(c.bytes); });
        // The text is searched for within the whole capture, since other output may surround it.
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name << "\n" << log;
        EXPECT_EQ(m_pEscort->m_vVehicles.size(), 1u) << c.name;
        EXPECT_FALSE(m_pPlunder->IsVisible()) << c.name;
        EXPECT_FALSE(m_pMining->IsVisible()) << c.name;
        EXPECT_TRUE(m_pMining->m_listReward.empty()) << c.name;
        EXPECT_TRUE(m_pInterface->GetComResultPage()->m_listReward.empty()) << c.name;
        EXPECT_TRUE(m_pManager->m_listPopDialog.empty()) << c.name;
        // A shortened overlord message must not leave the waiting display on.
        EXPECT_FALSE(m_pManager->m_bRenderWaitting) << c.name;
    }
}
