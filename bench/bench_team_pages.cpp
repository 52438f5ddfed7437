// The team pages, one town frame (GameManager::visit) each, in µs per frame and
// operator new calls per frame once warm (0 expected): the team page of three
// members (the main player, a member whose details arrived and one shown by
// its occupation's model) with chat bubbles over slots 2 and 3, above the
// town's team panel.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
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

}  // namespace
