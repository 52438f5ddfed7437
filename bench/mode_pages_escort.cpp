// The supplies escort page: one town frame (GameManager::visit) with the page
// shown on a five-vehicle offer, the selected vehicle's frame pulsing and the
// marquee of activity 10120 scrolling through its strip and restarting; in µs
// per frame and operator new calls per frame once warm (0 expected).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "CCDirector.h"
#include "game/GameManager.h"
#include "interface/dungeons/SuppliesToEscortPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"

namespace {

void BM_ModePages_EscortMarquee(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-escort/", 30);
    if (!pManager) return;
    pManager->m_setOpenActivity.insert(10120);
    CSuppliesToEscortPage* pPage = pManager->GetInterface()->GetSuppliesToEscortPage();
    pPage->Close();
    pPage->Reset();
    for (int star = 1; star <= 5; ++star) pPage->SetStar(star, star == 4 ? 1 : 0);
    pPage->SetprotecTimes(3, true);
    if (!pPage->IsVisible()) {
        state.SkipWithError("the escort page did not open");
        return;
    }
    int nRestarts = 0;
    float fLast = pPage->m_fMarquee;
    const auto frame = [&] {
        // The director's loop moves the game clock and its elapsed time; the visit draws the frame.
        clock.AdvanceMillis(33);
        cc::CCDirector::sharedDirector()->mainLoop();
        pManager->visit();
        if (pPage->m_fMarquee > fLast) ++nRestarts;
        fLast = pPage->m_fMarquee;
    };
    bench::RunFrames(state, 400, frame);
    state.counters["restarts"] = nRestarts;
    pManager->m_setOpenActivity.erase(10120);
    pPage->Close();
}
BENCHMARK(BM_ModePages_EscortMarquee)->Unit(benchmark::kMicrosecond);

}  // namespace
