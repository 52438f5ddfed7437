// The shop pages, one town frame (GameManager::visit) each, in µs per frame
// and operator new calls per frame once warm (0 expected): the mall open on
// 40 item offers (timed discounts counting down, sale-type-2 discounts and
// limits read live from the role variables) while the list is flung up and
// down; the NPC shop with its plus button held.

#include <benchmark/benchmark.h>

#include <jansson.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/items/ShopPage.h"
#include "interface/items/ShoppingMallPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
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
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-shop/", 30);
    if (!pManager) return;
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
    bench::RunFrames(state, 400, frame);
    state.counters["offers"] = static_cast<double>(pMall->ShownCount(1));
    state.counters["offset"] = pMall->m_fScrollOffset;
    pMall->Close();
}
BENCHMARK(BM_ShopPages_MallFlinging40Offers)->Unit(benchmark::kMicrosecond);

// The NPC shop: shop 1 open, its plus button held (three a frame, the count
// wound back before the top so no toast is raised) and the list flinging.
void BM_ShopPages_NpcShopHeldPlus(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-shop/", 30);
    if (!pManager) return;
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
    bench::RunFrames(state, 200, frame);
    state.counters["count"] = static_cast<double>(pShop->Count());
    pShop->Close();
}
BENCHMARK(BM_ShopPages_NpcShopHeldPlus)->Unit(benchmark::kMicrosecond);

}  // namespace
