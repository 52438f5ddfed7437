// Script utilities a page's render function calls every frame: one frame of
// the scrolling notice strip and of the recommended-power line (µs and
// operator new calls per frame once warm; 0 expected), and the guide-task
// lookup that finds no row (µs).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/ScriptUtils.h"
#include "platform/CCClock.h"

namespace {

void BM_ScriptUtils_NoticeAndPowerFrame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-scriptutils/");
    if (!pManager) return;
    bench::LoadOrtho(960.0f, 640.0f);
    const RECTF strip{100.0f, 700.0f, 500.0f, 530.0f};  // left, right, top, bottom
    const RECTF power{100.0f, 400.0f, 400.0f, 440.0f};
    bool bShowing = true;
    int passes = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        pManager->Begin2DRender();
        PlayPublicNotice(strip, "A scrolling notice for every player of the server", 1000000, bShowing);
        pManager->RenderRecommendedPower(power, 1234567u);
        pManager->End2DRender();
        passes = GetPublicNoticeState().nPass;
    };
    for (int i = 0, n = bench::WarmFrames(200); i < n; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    state.counters["passes"] = passes;
}
BENCHMARK(BM_ScriptUtils_NoticeAndPowerFrame)->Unit(benchmark::kMicrosecond);

void BM_ScriptUtils_GetTaskIDByValNoMatch(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-scriptutils/");
    if (!pManager) return;
    ReadAllData();
    int id = 0;
    for (auto _ : state) {
        id = GetTaskIDByVal("guide_that_no_task_names");
        benchmark::DoNotOptimize(id);
    }
    state.counters["result"] = id;
}
BENCHMARK(BM_ScriptUtils_GetTaskIDByValNoMatch)->Unit(benchmark::kMicrosecond);

}  // namespace
