// The bag pages: one town frame (GameManager::visit) with the bag open on 96
// items, its grid sliding between pages under the two-column goods popup
// (a bag armour compared with the worn one), in µs per frame and operator new
// calls per frame once warm (0 expected); and the popup's description build
// for that pair (µs per ShowGoodDesc).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/items/BackpackPage.h"
#include "interface/items/GoodDesc2Page.h"
#include "platform/CCClock.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

// Fills the main player's bag with goods once and returns the game manager both benchmarks run on.
// The worn sword and the other 96 goods are made together, so finding bench-worn on the player
// stands for the whole set and a later call skips the build. One benchmark then drives whole town
// frames under a hand-moved clock, while the other calls ShowGoodDesc directly in its timed loop.
// A null result means the town was not prepared, and both callers return before touching a page.
GameManager* PrepareBag(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-bag/", 30);
    if (!pManager) return nullptr;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    pPlayer->SaveVarInt("BAG_COUNT", 6);
    pPlayer->SaveVarInt("function_qianghua", 1);
    pPlayer->SaveVarInt("function_inlay", 1);
    pPlayer->SaveVarInt("function_upstar", 1);
    if (!pPlayer->GetGoodsByID("bench-worn")) {
        CGoods* pWorn = new CGoods();
        pWorn->json_decode("{\"origname\":\"sword_01\",\"uuid\":\"bench-worn\",\"propertyarray\":[{\"pid\":2,"
                           "\"pvalue\":2},{\"pid\":3,\"pvalue\":5},{\"pid\":200,\"pvalue\":1},{\"pid\":201,\"pvalue\":"
                           "1},{\"pid\":300,\"pvalue\":100},{\"pid\":231,\"pvalue\":3501},{\"pid\":245,\"pvalue\":1}]}");
        pPlayer->AddGoods(pWorn, false);
        // Takes the sword out of whatever bag slot AddGoods gave it before it is equipped;
        // otherwise the same object would sit in the bag and in the equip slot at once.
        for (int i = 0; i < CPlayer::kBagSlots; ++i) {
            if (pPlayer->GetGoodsInBag(i) == pWorn) pPlayer->SetGoodsInBags(i, nullptr, false);
        }
        pPlayer->SetGoodsInEquip(1, pWorn);
        for (int i = 0; i < 96; ++i) {
            CGoods* g = new CGoods();
            const std::string uuid = "bench-" + std::to_string(i);
            // The remainder of i picks name and type together: 0 gives sword_03 with type 2, 1
            // gives potion_hp with type 1, 2 gives gem_gj_2 with type 5, so 32 of each. The popup
            // relies on bench-0 being a sword, to compare with the worn one.
            const char* orig = i % 3 == 0 ? "sword_03" : (i % 3 == 1 ? "potion_hp" : "gem_gj_2");
            const int type = i % 3 == 0 ? 2 : (i % 3 == 1 ? 1 : 5);
            g->json_decode("{\"origname\":\"" + std::string(orig) + "\",\"uuid\":\"" + uuid +
                           "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":" + std::to_string(type) +
                           "},{\"pid\":101,\"pvalue\":" + std::to_string(1 + i % 7) +
                           "},{\"pid\":200,\"pvalue\":1},{\"pid\":201,\"pvalue\":3},{\"pid\":300,\"pvalue\":80},"
                           "{\"pid\":205,\"pvalue\":193700},{\"pid\":232,\"pvalue\":3601},{\"pid\":251,\"pvalue\":3}]}");
            pPlayer->AddGoods(g, false);
        }
    }
    return pManager;
}

void BM_BagPages_SlidingGridUnderPopup(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareBag(state);
    if (!pManager) return;
    CInterface* pInterface = pManager->GetInterface();
    CBackpackPage* pBag = pInterface->GetBackpackPage();
    CGoodDesc2Page* pDesc = pInterface->GetGoodDesc2Page();
    pBag->Close();
    pBag->Open();
    pDesc->ShowGoodDesc("bench-0", CGoodDesc2Page::GOODDESC_BAG);
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        // Slide forward to page 2, then back to page 0, for ever.
        if (pBag->m_nSlideState == 0) {
            const bool bForward = (nFrame / 200) % 2 == 0;
            // Chosen only when no slide is running. The direction flips every 200 frames and an
            // end page overrides it: at frame 250 on page 2 the state is 2 with speed 5, but at
            // frame 150 on page 2 it is also 2, since there is no page further on.
            pBag->m_nSlideState = bForward ? (pBag->m_nCurPageIndex < 2 ? 1 : 2) : (pBag->m_nCurPageIndex > 0 ? 2 : 1);
            pBag->m_fSpeed = pBag->m_nSlideState == 1 ? -5.0f : 5.0f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["items"] = static_cast<double>(pBag->m_vGoods.size());
    state.counters["body_lines"] = static_cast<double>(pDesc->m_col[1].body.size());
    pDesc->Close();
    pBag->Close();
}
BENCHMARK(BM_BagPages_SlidingGridUnderPopup)->Unit(benchmark::kMicrosecond);

void BM_BagPages_ShowGoodDesc(benchmark::State& state)
{
    GameManager* pManager = PrepareBag(state);
    if (!pManager) return;
    CGoodDesc2Page* pDesc = pManager->GetInterface()->GetGoodDesc2Page();
    for (auto _ : state) {
        // The popup is not closed between iterations, so from the second one on this times the
        // call on a popup that is already showing the same pair.
        pDesc->ShowGoodDesc("bench-0", CGoodDesc2Page::GOODDESC_BAG);
        benchmark::DoNotOptimize(pDesc->m_col[1].body.size());
    }
    pDesc->Close();
}
BENCHMARK(BM_BagPages_ShowGoodDesc)->Unit(benchmark::kMicrosecond);

}  // namespace
