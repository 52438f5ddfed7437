// The growth pages: one town frame (GameManager::visit) with the meridian page
// open over the sample acupoints, ten "+1" lines rising after an answer every
// 60 frames and the three particle effects (idle, selection, and the bar-full
// effect restarted with each answer); in µs per frame and operator new calls
// per frame once warm (0 expected).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/growth/MeridianSystemPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_Meridian_RisingLinesAndParticles(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-growth/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    pPlayer->SetMoney(100000, false);
    pPlayer->SetEnergy(1000, false);
    CMeridianSystemPage* pPage = pManager->GetInterface()->GetMeridianSystemPage();
    pPage->Close();
    if (pPage->Initialize(1) != 1) {
        state.SkipWithError("the meridian page has no acupoints");
        return;
    }
    for (const auto& e : pPage->m_mapAcupoint) pPage->SetAcupointInfo(e.first, 1, 0, 0, false);
    pPage->TrueOpen();
    const uint32_t dwFirst = pPage->m_mapAcupoint.begin()->first;
    int nFrame = 0;
    int nTotal = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        if (nFrame % 60 == 0) {
            // Back to 0, then a gain of ten: ten lines, the first rising at once.
            nTotal += 10;
            pPage->SetAcupointInfo(dwFirst, 1, 0, nTotal, false);
            pPage->SetAcupointInfo(dwFirst, 1, 10, nTotal, false);
            pPage->m_bFullPlaying = true;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["lines"] = static_cast<double>(pPage->m_vLines.size());
    state.counters["rows"] = static_cast<double>(pPage->m_mapAttributes.size());
    pPage->Close();
}
BENCHMARK(BM_Meridian_RisingLinesAndParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
