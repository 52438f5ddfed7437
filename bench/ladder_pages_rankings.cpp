// The rankings page over the town, one town frame (GameManager::visit) each,
// in µs per frame and operator new calls per frame once warm (0 expected):
// the ladder list of 100 rows coasting down and up.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/arena/TheChartsPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_RankingsCoasting(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-rankings/", 30);
    if (!pManager) return;
    CTheChartsPage* pCharts = pManager->GetInterface()->GetTheChartsPage();
    pCharts->Open(9);
    for (int i = 0; i < 100; ++i) {
        CTheChartsPage::_CHARTS_ row;
        row.nRank = 100 - i;
        row.nRoleID = i % 10 == 0 ? CTheChartsPage::kRobotFirst + i : 9000 + i;
        row.strName = "Rival" + std::to_string(i);
        row.nLevel = 20 + i % 40;
        row.nRowValue = 1 + i % 4;
        row.nTrialExtra = 1000 * i;
        row.nList = 10;
        pCharts->AllPlayerRefresh(row);
    }
    pCharts->TrueOpen();
    if (!pCharts->IsVisible() || pCharts->m_vecShow.size() != 100) {
        state.SkipWithError("the rankings did not open with 100 rows");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // A flick every 90 frames, down then up.
        if (nFrame % 90 == 0) {
            pCharts->m_nInertia = 90;
            pCharts->m_fSpeed = (nFrame / 90) % 2 == 0 ? 0.5f : -0.5f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["rows"] = static_cast<double>(pCharts->m_vecShow.size());
    pCharts->Close();
}
BENCHMARK(BM_RankingsCoasting)->Unit(benchmark::kMicrosecond);

}  // namespace
