// The equipment level-up page: one town frame (GameManager::visit) with the
// page open on an orange level-45 sword beside its next-level goods and an
// unchanging wallet (the right column is built once), in µs per frame and
// operator new calls per frame once warm (0 expected).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/equipment/EquipLevelUpPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/CGoods.h"
#include "scene/Player.h"

namespace {

void BM_WorkshopsLevelUp_Frame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-levelup/", 50);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    if (!pPlayer->GetGoodsByID("bench-lv")) {
        CGoods* g = new CGoods();
        g->json_decode("{\"origname\":\"sword_03\",\"uuid\":\"bench-lv\",\"propertyarray\":[{\"pid\":2,\"pvalue\":2},"
                       "{\"pid\":3,\"pvalue\":4},{\"pid\":200,\"pvalue\":1},{\"pid\":201,\"pvalue\":3},"
                       "{\"pid\":202,\"pvalue\":45},{\"pid\":225,\"pvalue\":3},{\"pid\":300,\"pvalue\":80},"
                       "{\"pid\":301,\"pvalue\":20}]}");
        pPlayer->AddGoods(g, false);
    }
    CEquipLevelUpPage* pPage = pManager->GetInterface()->GetEquipLevelUpPage();
    // The sample goods table names no next level for the sword: the page is set up directly.
    pPage->m_strGoodsID = "bench-lv";
    pPage->m_nLevelLimit = 45;
    pPage->Reset();
    pPage->FreshGoodInfo();
    pPage->Open();
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["left_lines"] = static_cast<double>(pPage->m_leftBody.size());
    state.counters["right_builds"] = static_cast<double>(pPage->m_nRightBuilds);
    pPage->Close();
}
BENCHMARK(BM_WorkshopsLevelUp_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
