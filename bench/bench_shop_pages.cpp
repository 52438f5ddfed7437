// The shop pages: one town frame (GameManager::visit) with the mall open on
// 40 item offers (timed discounts counting down, sale-type-2 discounts and
// limits read live from the role variables) while the list is flung up and
// down, in µs per frame and operator new calls per frame once warm (0
// expected).

#include <benchmark/benchmark.h>

#include <jansson.h>

#include <string>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/items/ShoppingMallPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "vxLanguage/vxLanguage.h"
#include "vxUI/vxUIManager.h"

namespace {

const char* const kGoods[] = {"potion_hp", "gem_red_1", "ring_04", "scroll_02", "cloth_00", "sword_01", "armor_01"};

std::string MallJson()
{
    std::string items;
    for (int i = 0; i < 40; ++i) {
        const int sale = i % 3;  // 0 normal, 1 timed discount, 2 discount
        items += std::string(items.empty() ? "" : ",") + "{\"index\":" + std::to_string(i + 1) +
                 ",\"viplevel\":" + std::to_string(i % 5 == 4 ? 3 : 0) + ",\"origname\":\"" + kGoods[i % 7] +
                 "\",\"goodstype\":" + std::to_string(sale) + ",\"costtype\":0,\"cost\":" + std::to_string(100 + i) +
                 ",\"costless\":" + std::to_string(80 + i) + ",\"timelimite\":" + std::to_string(100000 + i * 50) +
                 ",\"limittype\":" + std::to_string(i % 5) + ",\"numlimit\":" + std::to_string(3 + i % 4) + "}";
    }
    return "{\"shoptype\":1,\"sellitemnum\":40,\"sellgoldnum\":0,\"sellvipnum\":0,\"sellmaterilnum\":0,"
           "\"sellitem\":[" + items + "],\"sellgold\":[],\"sellvip\":[],\"sellmaterial\":[]}";
}

void BM_ShopPages_MallFlinging40Offers(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-shop/");
    if (!pManager) return;
    static bool s_bData = false;
    if (!s_bData) {
        ReadAllData();
        vx::language::Init("EngineConfig");
        s_bData = true;
    }
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 30);
    CPlayer* pPlayer = pManager->GetMainPlayer();
    pPlayer->SaveVarInt("DW_GOLDTOWER_DAY_potion_hp", 1);
    pPlayer->SaveVarInt("DW_GOLDTOWER_WEEK_gem_red_1", 2);
    pPlayer->SaveVarInt("DW_GOLDTOWER_MONTH_ring_04", 1);
    CShoppingMallPage* pMall = pManager->GetInterface()->GetShoppingMallPage();
    json_error_t error;
    json_t* pRoot = json_loads(MallJson().c_str(), 0, &error);
    const int nFilled = pMall->InitData(pRoot);
    json_decref(pRoot);
    if (!nFilled) {
        state.SkipWithError("the mall's data was refused");
        return;
    }
    pMall->Open();
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // A fling every 60 frames, alternately up and down the 40 offers.
        if (nFrame % 60 == 0) {
            pMall->m_nInertiaFrames = 90;
            pMall->m_fInertiaStep = (nFrame / 60) % 2 == 0 ? 1.2f : -1.2f;
        }
        ++nFrame;
        pManager->visit();
    };
    for (int i = 0; i < 400; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    state.counters["offers"] = static_cast<double>(pMall->ShownCount(1));
    state.counters["offset"] = pMall->m_fScrollOffset;
    pMall->Close();
}
BENCHMARK(BM_ShopPages_MallFlinging40Offers)->Unit(benchmark::kMicrosecond);

}  // namespace
