// The PvP activity browser, one town frame (GameManager::visit) each, in µs
// per frame and operator new calls per frame once warm (0 expected): the five
// cards of the sample activity table (two grey, one closed, the offline arena
// card glowing with its particles) dragged left and right and gliding, the
// arrows pulsing; and the town frame alone for comparison.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/arena/ExerciseBrowsePage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_ActivityBrowser_FiveCardsDragging(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-browser/", 12);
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
BENCHMARK(BM_ActivityBrowser_FiveCardsDragging)->Unit(benchmark::kMicrosecond);

// The same town frame without the browser, to tell the browser's share.
void BM_ActivityBrowser_TownAlone(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-browser/", 12);
    if (!pManager) return;
    pManager->GetInterface()->GetExercisBrowsePage()->Close();
    bench::RunFrames(state, 400, [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    });
}
BENCHMARK(BM_ActivityBrowser_TownAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
