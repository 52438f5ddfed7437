// The overlay's overlord panel: one frame of a full kill feed (three lines
// with their sparkles, the kill counters and the invite button greyed by its
// cooldown with the seconds left) under the pinned clock: µs and operator new
// calls per frame once warm (0 expected).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/EssentialInformation.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxTime.h"

namespace {

void BM_ResultPages_OverlordFeed(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-overlord/");
    if (!pManager) return;
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 30);
    CInterface* pInterface = pManager->GetInterface();
    pManager->GetCurrentScene()->SetID(1101);
    pManager->m_eGameState = E_FIGHTLOOP;
    // The benchmark's game reads no tables at start: the activity table it needs.
    zConfigDB::GetInstance()->loadtable("activityinfo", "data/activityinfo.csv");
    pInterface->GetExercisBrowsePage()->m_mapActivityScene.clear();
    pInterface->GetExercisBrowsePage()->m_bActivitySceneBuilt = false;
    CEssentialInformation* pInfo = pInterface->GetEssentialInformation();
    pInfo->Open();
    if (!pInterface->GetExercisBrowsePage()->IsMeInActivityScene(2, 1101)) {
        state.SkipWithError("scene 1101 is not in activity 2");
        return;
    }
    pInfo->AddPlayerKillInfo(17, 240);
    pInfo->AddOtherInfo("Aster entered the arena");
    pInfo->AddScoresInfo(2, 240);
    pInfo->AddOtherInfo("Rival fell to Aster");
    pInfo->m_dwInviteCooldownEnd = vx::time::GetCurTime() + 18000;
    const auto frame = [&] { pInfo->Render(); };
    for (int i = 0; i < 30; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    state.counters["feed_lines"] = static_cast<double>(pInfo->m_listFeed.size());
}
BENCHMARK(BM_ResultPages_OverlordFeed)->Unit(benchmark::kMicrosecond);

}  // namespace
