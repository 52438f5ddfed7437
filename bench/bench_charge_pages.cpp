// The VIP wing showcase and the first-charge page: one town frame
// (GameManager::visit) with the wing turning on its own (the model view, its
// backdrop effect and particles, the attribute list and the charge line), and
// with the first-charge page's general turning beside its four rewards and
// eight skill rows, in µs per frame and operator new calls per frame once
// warm (0 expected).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/activities/FirstFlushPage.h"
#include "interface/activities/Vip5WingPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_ChargePages_TurningWing(benchmark::State& state)
{
    cc::clock::ManualClock clock(1780315200LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-wing/", 30);
    if (!pManager) return;
    pManager->GetMainPlayer()->SaveVarInt("PLAYER_ALL_CHARGE_RMB_NUM", 120);
    CVip5WingPage* pPage = pManager->GetInterface()->GetVip5WingPage();
    pPage->Open(true);
    if (!pPage->IsVisible()) {
        state.SkipWithError("the wing page did not open");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        pPage->m_fAngle += 2.0f;
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["attributes"] = static_cast<double>(pPage->m_mapAttributes.size());
    pPage->Close();
}
BENCHMARK(BM_ChargePages_TurningWing)->Unit(benchmark::kMicrosecond);

void BM_ChargePages_FirstCharge(benchmark::State& state)
{
    cc::clock::ManualClock clock(1780315200LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-firstcharge/", 30);
    if (!pManager) return;
    pManager->GetMainPlayer()->SaveVarInt("DW_FIRST_CHARGE", 1);
    CFirstFlushPage* pPage = pManager->GetInterface()->GetFirstFlushPage();
    pPage->Open();
    if (!pPage->IsVisible()) {
        state.SkipWithError("the first-charge page did not open");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        pPage->m_fDirection += 2.0f;
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["skills"] = static_cast<double>(pPage->m_mapSkills.size());
    pPage->Close();
}
BENCHMARK(BM_ChargePages_FirstCharge)->Unit(benchmark::kMicrosecond);

}  // namespace
