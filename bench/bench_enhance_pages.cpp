// The enhancement pages: one town frame (GameManager::visit) with the star-up
// page open during a ten-step run (a result every 300 ms, the run's next step
// requested after it), one with the inheritance page blinking its right
// column, and one with the hunqi page showing its model and the next level's
// gains; µs per frame and operator new calls per frame once warm (0 expected).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/EquipInheritPage.h"
#include "interface/equipment/HunQiPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"

namespace {

CGoods* AddGoods(CPlayer* pPlayer, const std::string& uuid, const std::string& props, int wornAt = -1,
                 const char* orig = "sword_03")
{
    if (CGoods* g = pPlayer->GetGoodsByID(uuid.c_str())) return g;
    CGoods* g = new CGoods();
    g->json_decode("{\"origname\":\"" + std::string(orig) + "\",\"uuid\":\"" + uuid + "\",\"propertyarray\":[" + props + "]}");
    pPlayer->AddGoods(g, false);
    if (wornAt >= 0) {
        for (int i = 0; i < CPlayer::kBagSlots; ++i) {
            if (pPlayer->GetGoodsInBag(i) == g) pPlayer->SetGoodsInBags(i, nullptr, false);
        }
        pPlayer->SetGoodsInEquip(wornAt, g);
    }
    return g;
}

GameManager* Prepare(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-enhance/", 30);
    if (!pManager) return nullptr;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    tagPlayerProperty& prop = pPlayer->GetPlayerProperty();
    prop.money = 100000000;
    prop.gold = 100000;
    prop.viplevel = 6;
    const std::string sword = "{\"pid\":2,\"pvalue\":2},{\"pid\":200,\"pvalue\":1},{\"pid\":201,\"pvalue\":0},"
                              "{\"pid\":202,\"pvalue\":10},{\"pid\":300,\"pvalue\":100},{\"pid\":301,\"pvalue\":40},"
                              "{\"pid\":320,\"pvalue\":300},{\"pid\":321,\"pvalue\":301}";
    AddGoods(pPlayer, "bench-star", sword + ",{\"pid\":251,\"pvalue\":3}");
    AddGoods(pPlayer, "bench-stones", "{\"pid\":2,\"pvalue\":1},{\"pid\":101,\"pvalue\":999}", -1, "xingshi_1");
    AddGoods(pPlayer, "bench-worn", sword + ",{\"pid\":3,\"pvalue\":4},{\"pid\":251,\"pvalue\":5}", 1);
    AddGoods(pPlayer, "bench-new", sword);
    return pManager;
}

void BM_EnhancePages_StarUpFrameDuringTenStepRun(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = Prepare(state);
    if (!pManager) return;
    CChongXingPage* pPage = pManager->GetInterface()->GetChongXingPage();
    pPage->Open("bench-star");
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        // A run of ten steps, again and again; a result every 300 ms.
        if (pPage->m_nRunCounter == 0 && !pPage->m_bResultArrived) pPage->m_nRunCounter = 9;
        if (++nFrame % 19 == 0) pPage->PlayChongXingEffect(nFrame % 38 == 0);
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["rules_builds"] = static_cast<double>(pPage->m_nRightBuilds);
    pPage->Close();
}
BENCHMARK(BM_EnhancePages_StarUpFrameDuringTenStepRun)->Unit(benchmark::kMicrosecond);

void BM_EnhancePages_InheritFrameBlinking(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = Prepare(state);
    if (!pManager) return;
    CEquipInheritPage* pPage = pManager->GetInterface()->GetEquipInheritPage();
    if (pPage->Open("bench-new") != 1) {
        state.SkipWithError("the inheritance page did not open");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["right_lines"] = static_cast<double>(pPage->m_newBody.size());
    pPage->Close();
}
BENCHMARK(BM_EnhancePages_InheritFrameBlinking)->Unit(benchmark::kMicrosecond);

void BM_EnhancePages_HunqiFrame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = Prepare(state);
    if (!pManager) return;
    CHunQiPage* pPage = pManager->GetInterface()->GetHunQiPage();
    pManager->GetMainPlayer()->GetHorcrux().curLevel = 1;
    pPage->Close();
    pPage->Open();
    pPage->ToggleNextLevel();
    if (pPage->m_dwModelId == 0) {
        state.SkipWithError("no hunqi model in the row");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    pPage->Close();
}
BENCHMARK(BM_EnhancePages_HunqiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
