// The JSON answers scripts hand to pages: the mall's answer with 40 offers
// (decode, fill, open) and a lucky draw of ten goods into the reward popup.
// µs and operator new calls per answer.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "game/ScriptResults.h"
#include "interface/framework/Interface.h"
#include "interface/activities/RewardPage.h"
#include "interface/items/ShoppingMallPage.h"

namespace {

// The mall repeats these ten names through i % 10, while the draw indexes them directly, so its
// loop may not run past 10 without more names here.
const char* const kGoods[] = {"sword_01", "armor_01", "potion_hp", "gem_red_1", "statue_01",
                              "cloth_00", "ring_04",  "scroll_02", "exp",       "gold"};

// Returns null when the game could not be prepared, and callers must then leave at once. The goods
// table is loaded before the pages and the town are set up, so it is there for whatever looks
// goods up later.
GameManager* Prepare(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-scriptdata/");
    if (!pManager) {
        return nullptr;
    }
    zConfigDB::GetInstance()->loadtable("goods", "data/goods.csv");
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 20);
    return pManager;
}

void BM_MallAnswer40(benchmark::State& state)
{
    GameManager* pManager = Prepare(state);
    if (!pManager) {
        return;
    }
    std::string items;
    for (int i = 0; i < 40; ++i) {
        // The comma goes in front of every offer but the first, so the array has no trailing one.
        // Wrapping it in std::string makes the + operators join strings rather than add pointers.
        items += std::string(i ? "," : "") + "{\"index\":" + std::to_string(i) + ",\"viplevel\":0,\"origname\":\"" +
                 kGoods[i % 10] + "\",\"goodstype\":0,\"costtype\":0,\"cost\":10,\"limittype\":0}";
    }
    // The count of 40 is written out by hand and has to follow the loop above if that changes.
    const std::string json = "{\"shoptype\":1,\"sellitemnum\":40,\"sellgoldnum\":0,\"sellvipnum\":0,"
                             "\"sellmaterilnum\":0,\"sellitem\":[" + items + "]}";
    CShoppingMallPage* pMall = pManager->GetInterface()->GetShoppingMallPage();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        // Set before each answer, so every pass starts with the same name and its cost is measured
        // too. "scroll_02" is offered at indexes 7, 17, 27 and 37.
        pMall->SetOpenGoodsName("scroll_02");
        InitItemTowerData(json.c_str());
        benchmark::DoNotOptimize(pMall->m_fScrollOffset);
    }
    bench::ReportAllocations(state, before);
    // Exactly 40 after repeated answers: a fill that added to the old offers would fail here.
    if (pMall->GoldOffers(1).size() != 40 || !pMall->IsVisible()) {
        state.SkipWithError("the mall did not take its answer");
    }
}
BENCHMARK(BM_MallAnswer40)->Unit(benchmark::kMicrosecond);

void BM_LuckyDraw10(benchmark::State& state)
{
    GameManager* pManager = Prepare(state);
    if (!pManager) {
        return;
    }
    std::string goods;
    for (int i = 0; i < 10; ++i) {
        // Amounts run from 1 for "sword_01" to 10 for "gold", so no two entries are alike.
        goods += std::string(i ? "," : "") + "{\"goodsname\":\"" + kGoods[i] + "\",\"goodsnum\":" + std::to_string(i + 1) + "}";
    }
    const std::string json = "{\"goodsarray\":[" + goods + "]}";
    CRewardPage* pReward = pManager->GetInterface()->GetRewardPage();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        GetLuckDrawGoods(json.c_str());
        benchmark::DoNotOptimize(pReward->m_vGoods.data());
    }
    bench::ReportAllocations(state, before);
    // The popup must hold the ten goods of one draw, however many draws ran.
    if (pReward->m_vGoods.size() != 10) {
        state.SkipWithError("the draw did not reach the reward popup");
    }
}
BENCHMARK(BM_LuckyDraw10)->Unit(benchmark::kMicrosecond);

}  // namespace
