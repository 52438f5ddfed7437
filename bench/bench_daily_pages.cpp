// The daily activity page, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): 20 rows (17
// of the role's daily tasks in states 1, 2 and 4 and the month-card and two
// stamina rows), the list dragged up and down, and 5 gift boxes, two of them
// claimable (animated), over a bar 60 points full.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_DailyActivityPage_RowsAndBoxes(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-daily/", 30);
    if (!pManager) return;
    CPlayer* pMain = pManager->GetMainPlayer();
    // Listed rows of the sample task table.
    const int ids[17] = {1000, 1001, 1002, 1003, 5, 7, 9, 2000001, 100002, 3001, 3, 2001, 3007, 4001, 6001, 6002, 6003};
    for (int i = 0; i < 17; ++i) {
        taskItem t;
        t.id = ids[i];
        t.state = i % 3 == 0 ? 2 : i % 3 == 1 ? 1 : 4;
        t.process = i % 5;
        t.target = 5;
        pMain->AddDailyTask(t);
    }
    pMain->SaveVarInt("FM_ACTIVE_POINT", 60);
    pMain->SaveVarInt("FM_ACITVE_REWARD_1", 1);
    CDailyActivityPointPage* pPage = pManager->GetInterface()->GetDailyActivityPointPage();
    pPage->Open(false);
    if (!pPage->IsVisible() || pPage->m_mapTask.size() != 20 || pPage->m_mapPointRewards.size() != 5) {
        state.SkipWithError("the page did not open with 20 rows and 5 boxes");
        return;
    }
    const float fMax = 17.0f * (pPage->m_fRowHeight + 5.0f);
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // Dragged 20 units a frame, turning at either end.
        const int nStep = nFrame++ % 120;
        pPage->m_fOffset = static_cast<float>(nStep < 60 ? nStep : 120 - nStep) / 60.0f * fMax;
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    state.counters["rows"] = static_cast<double>(pPage->m_mapTask.size());
    pPage->Close();
}
BENCHMARK(BM_DailyActivityPage_RowsAndBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
