// The team pages and the PvP activity browser, one town frame
// (GameManager::visit) each, in µs per frame and operator new calls per frame
// once warm (0 expected): the team page of three members (the main player, a
// member whose details arrived and one shown by its occupation's model) with
// chat bubbles over slots 2 and 3, above the town's team panel; the browser's
// five cards of the sample activity table (two grey, one closed, the offline
// arena card glowing with its particles) dragged left and right and gliding,
// the arrows pulsing; and the town frame alone for comparison.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/social/MyTeamMiniPage.h"
#include "interface/social/MyTeamPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_TeamPages_TeamOfThreeWithBubbles(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-team/", 30);
    if (!pManager) return;
    CPlayer* pMain = pManager->GetMainPlayer();
    CInterface* pPages = pManager->GetInterface();
    CMyTeamPage* pTeam = pPages->GetMyTeamPage();
    CMyTeamPage::tagMyTeamInfo team;
    team.dwTeamID = 31;
    team.nTargetScene = 0;
    team.dwLeaderID = 7002;
    const uint32_t ids[3] = {pMain->GetID(), 7002, 7003};
    for (uint32_t id : ids) {
        CMyTeamPage::member m;
        m.strName = id == 7002 ? "Bram" : id == 7003 ? "Cira" : "Aster";
        m.dwID = id;
        m.nOccupation = 1;
        m.nLevel = 30;
        m.nLeader = id == 7002 ? 1 : 0;
        team.members.push_back(m);
    }
    pTeam->FreshMyTeam(team);
    CPlayer* pDetails = new CPlayer();
    pDetails->SetID(7002);
    pTeam->AddTeamMemberInfo(pDetails);
    pTeam->Open();
    pTeam->AddTalkContent(7003, 30701);
    pTeam->AddTalkContent(pMain->GetID(), 30701);
    // The bubbles stay for the whole run.
    for (auto& talk : pTeam->m_mapTalk) talk.second.dwEndTime = 0xFFFFFFF0u;
    CMyTeamMiniPage* pMini = pPages->GetMyTeamMiniPage();
    pMini->FreshMember(team);
    pMini->Open();
    if (!pTeam->IsVisible() || pTeam->m_mapTalk.size() != 2) {
        state.SkipWithError("the team page did not open with its bubbles");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["members"] = static_cast<double>(pTeam->m_team.members.size());
    pTeam->Close(true);
    pTeam->FreshMyTeam(CMyTeamPage::tagMyTeamInfo());
    pMini->Close();
}
BENCHMARK(BM_TeamPages_TeamOfThreeWithBubbles)->Unit(benchmark::kMicrosecond);

void BM_TeamPages_BrowserFiveCardsDragging(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-team/", 12);
    if (!pManager) return;
    pManager->GetMainPlayer()->SaveVarInt("ARENA_CHANCE", 3);
    CExerciseBrowsePage* pBrowser = pManager->GetInterface()->GetExercisBrowsePage();
    pBrowser->Open(false);
    if (!pBrowser->IsVisible() || pBrowser->m_vActivities.size() != 5) {
        state.SkipWithError("the browser did not open with the five sample cards");
        return;
    }
    const float fY = 300.0f;
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // Each 120 frames: 20 frames of a finger dragging the row one way (10
        // units a frame), then its release gliding for the rest.
        const int nPhase = nFrame % 120;
        const float fDir = (nFrame / 120) % 2 == 0 ? 1.0f : -1.0f;
        if (nPhase == 0) {
            pBrowser->m_scroll.Touch(500.0f, fY, true);
        } else if (nPhase < 20) {
            pBrowser->m_scroll.MoveAcross(500.0f - fDir * 10.0f * static_cast<float>(nPhase), fY);
        } else if (nPhase == 20) {
            pBrowser->m_scroll.Tap(500.0f - fDir * 200.0f, fY, true);
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["cards"] = static_cast<double>(pBrowser->m_vActivities.size());
    pBrowser->Close();
}
BENCHMARK(BM_TeamPages_BrowserFiveCardsDragging)->Unit(benchmark::kMicrosecond);

// The same town frame without the pages, to tell their share.
void BM_TeamPages_TownAlone(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-team/", 12);
    if (!pManager) return;
    pManager->GetInterface()->GetExercisBrowsePage()->Close();
    bench::RunFrames(state, 400, [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    });
}
BENCHMARK(BM_TeamPages_TownAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
