// The workshop pages, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): the gem
// inlay page in stone mode with 60 fitting gems in its list while the list is
// flung up and down; the equipment level-up page open on an orange level-45
// sword beside its next-level goods and an unchanging wallet (the right
// column is built once).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/equipment/EquipLevelUpPage.h"
#include "interface/equipment/XiangQianPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/CGoods.h"
#include "scene/Player.h"

namespace {

void BM_Workshops_InlayStoneMode60Gems(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-workshops/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    CInterface* t = pManager->GetInterface();
    pPlayer->SaveVarInt("BAG_COUNT", 6);
    bench::AddGoods(pPlayer, "bench-xq-sword", "sword_01",
             bench::Prop(EGP_GOODSTYPE, 2) + "," + bench::Prop(EGP_HOLE_NUM, 4) + "," + bench::Prop(EGP_GOODSLEVEL, 25) + "," +
                 bench::Prop(EGP_HOLE_GEM_2, 3501) + "," + bench::Prop(EGP_HOLE_WEAPEAN, 0));
    static const char* const kKinds[3] = {"gem_gj_", "gem_fy_", "gem_fz_"};
    for (int i = 0; i < 60; ++i) {
        const int level = 1 + i % 6;
        const std::string orig = kKinds[i % 3] + std::to_string(level);
        bench::AddGoods(pPlayer, "bench-xq-gem-" + std::to_string(i), orig.c_str(),
                 bench::Prop(EGP_GOODSTYPE, 5 + i % 3) + "," + bench::Prop(EGP_GEM_LEVEL, level) + "," +
                     bench::Prop(EGP_CURRENTACCOUNT, 1) + "," + bench::Prop(EGP_DISPLAYNAME, 40104) + "," + bench::Prop(EGP_PINZHI, i % 5));
    }
    CXiangQianPage* pPage = t->GetXiangQianPage();
    pPage->Open("bench-xq-sword");
    pPage->OnTouchHoldIndex(0);
    pManager->visit();
    if (!pPage->IsVisible() || pPage->m_stones.size() < 60) {
        state.SkipWithError("the inlay page did not list the 60 gems");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // A fling every 90 frames, alternately down and up the list.
        if (nFrame % 90 == 0) {
            pPage->m_nListGlide = 90;
            pPage->m_fListSpeed = (nFrame / 90) % 2 == 0 ? 0.8f : -0.8f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["gems"] = static_cast<double>(pPage->m_stones.size());
    state.counters["offset"] = pPage->m_nListOffset;
    pPage->Close();
}
BENCHMARK(BM_Workshops_InlayStoneMode60Gems)->Unit(benchmark::kMicrosecond);

void BM_Workshops_LevelUpFrame(benchmark::State& state)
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
BENCHMARK(BM_Workshops_LevelUpFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
