// The NPC shop: one town frame (GameManager::visit) with shop 1 open, its plus
// button held (three a frame, the count wound back before the top so no
// toast is raised) and the list flinging, in µs per frame and operator new
// calls per frame once warm (0 expected).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/items/ShopPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"

namespace {

void BM_ShopPages_NpcShopHeldPlus(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-npcshop/");
    if (!pManager) return;
    static bool s_bData = false;
    if (!s_bData) {
        ReadAllData();
        vx::language::Init("EngineConfig");
        s_bData = true;
    }
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 30);
    CShopPage* pShop = pManager->GetInterface()->GetShopPage();
    pShop->Close();
    pShop->Open(1);
    if (pShop->m_mapGoods.size() < 5) {
        state.SkipWithError("shop 1 has too few goods");
        return;
    }
    // The third row: gem_gj_1, up to 99 at a time.
    pShop->m_nSelected = 2;
    pShop->m_nMaxCount = 99;
    pShop->m_nCount = 5;
    pShop->m_hold.Press(1);
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        if (pShop->Count() > 90) {
            pShop->m_nCount = 2;
        }
        if (nFrame % 120 == 0) {
            pShop->m_scroll.nFrames = 90;
            pShop->m_scroll.fSpeed = (nFrame / 120) % 2 == 0 ? 0.05f : -0.05f;
        }
        ++nFrame;
        pManager->visit();
    };
    for (int i = 0; i < 200; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    state.counters["count"] = static_cast<double>(pShop->Count());
    pShop->Close();
}
BENCHMARK(BM_ShopPages_NpcShopHeldPlus)->Unit(benchmark::kMicrosecond);

}  // namespace
