// The town's activity bar, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): twelve icons
// shown in both rows, blinking, four with a badge count and three with an
// exclamation mark, a finger resting on one of them, and every icon's square
// hit-tested and looked up once a frame.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/activities/LuaActivityPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"

namespace {

void BM_ActivityBar_TwelveIcons(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-activity/", 30);
    if (!pManager) return;
    CLuaActivityPage* pBar = pManager->GetInterface()->GetLuaActivityPage();
    pBar->SetFunctionIconWidHid(60, 10);
    for (unsigned int id = 1; id <= 12; ++id) {
        pBar->PushBackActivityInfo(id, 7, 10 + id % 8, 0, 0, "", id % 2 == 0 ? 1 : 0);
        pBar->SetShowOut(id, true);
        if (id % 3 == 0) pBar->SetShowAnim(id, true, static_cast<int>(id));
        if (id % 4 == 0) pBar->ExclamationPointTip_Any(id, true);
    }
    RECTF rcPressed;
    if (!pBar->IsVisible() || !pBar->GetActivityControlRectf(11, rcPressed)) {
        state.SkipWithError("the bar is not shown in town");
        return;
    }
    // The finger rests on icon 11 for the whole run.
    pBar->fingerDown = true;
    pBar->touchX = (rcPressed.left + rcPressed.right) / 2.0f;
    pBar->touchY = (rcPressed.top + rcPressed.bottom) / 2.0f;
    int nHits = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
        pBar->fingerDown = true;
        nHits = 0;
        for (unsigned int id = 1; id <= 12; ++id) {
            const RECTF rc = pBar->GetActivityControlRectf(id);
            nHits += pBar->BinActivityControl(POINTF{rc.left + 1.0f, rc.top + 1.0f}) ? 1 : 0;
        }
    };
    bench::RunFrames(state, 300, frame);
    state.counters["hits/frame"] = static_cast<double>(nHits);
    pBar->bar.clear();
    pBar->fingerDown = false;
}
BENCHMARK(BM_ActivityBar_TwelveIcons)->Unit(benchmark::kMicrosecond);

}  // namespace
