// The role sheet: one town frame (GameManager::visit) with the sheet open over
// nine worn items and the turning model; the sixteen-row attribute list kept
// gliding by a drag released every 120 frames, and the description panel of a
// worn sword with two gems and 40 lines sliding in and out every 200 frames
// while its list glides; in µs per frame and operator new calls per frame
// once warm (0 expected). Also the line build of that sword (µs a build).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/growth/FreshRoleAttributePage.h"
#include "interface/hud/HudDraw.h"
#include "platform/CCClock.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"

namespace {

GameManager* PrepareSheet(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-role/", 30);
    if (!pManager) return nullptr;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    for (const char* var : {"UPGRADE_OPEN", "STRENGTHENING_OPEN", "MOSAIC_OPEN", "function_chenghao"}) {
        pPlayer->SaveVarInt(var, 1);
    }
    pPlayer->SaveVarInt("PLAYER_CRITICAL_HURT", 155);
    for (int pos = 1; pos <= 9; ++pos) {
        const std::string uuid = "bench-worn-" + std::to_string(pos);
        if (pPlayer->GetGoodsByID(uuid.c_str())) continue;
        CGoods* g = new CGoods();
        g->json_decode("{\"origname\":\"sword_01\",\"uuid\":\"" + uuid +
                       "\",\"propertyarray\":[{\"pid\":2,\"pvalue\":2},{\"pid\":3,\"pvalue\":" + std::to_string(pos) +
                       "},{\"pid\":200,\"pvalue\":" + std::to_string(pos) + "},{\"pid\":201,\"pvalue\":" +
                       std::to_string(pos % 5) + "},{\"pid\":300,\"pvalue\":100}]}");
        pPlayer->AddGoods(g, false);
        for (int i = 0; i < CPlayer::kBagSlots; ++i) {
            if (pPlayer->GetGoodsInBag(i) == g) pPlayer->SetGoodsInBags(i, nullptr, false);
        }
        pPlayer->SetGoodsInEquip(pos, g);
    }
    if (!pPlayer->GetGoodsByID("bench-panel")) {
        // Long description text (wrapped into many lines) and every base attribute.
        vx::language::ParseLineString(
            "196200,A long description of a sword that was forged in the far north and carried through many wars "
            "by the guard of the old king; its edge never dulls and its weight never tires the hand that holds "
            "it, so that a soldier may fight from dawn until night without rest and still strike as hard as at "
            "the first blow of the day, which is why the smiths of the capital still speak of it with awe and "
            "why every young fighter of the kingdom dreams of holding it once before growing old and grey");
        CGoods* g = new CGoods();
        std::string json = "{\"origname\":\"sword_01\",\"uuid\":\"bench-panel\",\"propertyarray\":[{\"pid\":2,"
                           "\"pvalue\":2},{\"pid\":3,\"pvalue\":5},{\"pid\":202,\"pvalue\":30},{\"pid\":205,"
                           "\"pvalue\":196200},{\"pid\":900,\"pvalue\":12345},{\"pid\":231,\"pvalue\":3901},"
                           "{\"pid\":232,\"pvalue\":3501}";
        for (int p : {300, 301, 303, 304, 305, 306, 307, 308, 311, 312, 313, 314}) {
            json += ",{\"pid\":" + std::to_string(p) + ",\"pvalue\":100}";
        }
        json += "]}";
        g->json_decode(json.c_str());
        pPlayer->AddGoods(g, false);
        for (int i = 0; i < CPlayer::kBagSlots; ++i) {
            if (pPlayer->GetGoodsInBag(i) == g) pPlayer->SetGoodsInBags(i, nullptr, false);
        }
        pPlayer->SetGoodsInEquip(1, g);
    }
    return pManager;
}

void BM_RoleSheet_ModelListAndSlidingPanel(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareSheet(state);
    if (!pManager) return;
    CFreshRoleAttributePage* pSheet = pManager->GetInterface()->GetFreshRoleAttributePage();
    pSheet->Close();
    if (pSheet->Open(0) != 1) {
        state.SkipWithError("the role sheet did not open");
        return;
    }
    const int hints[9] = {1, 0, 3, 0, 5, 0, 0, 8, 0};
    pSheet->SetStrengeEquipId(hints);
    // Touches are given in view points (y down); the list's centre in design points.
    const RECTF list = hud::Rect(pSheet, 5001);
    const float x = (list.left + list.right) / 2.0f;
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    const float y = fH - (list.top + list.bottom) / 2.0f;
    pSheet->m_nSelectedPos = 1;
    pSheet->GetGoodDesc("bench-panel");
    cc::CCTouch touch;
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        if (nFrame % 120 == 0) {
            // Up (or down) by 60 points, the last step 3: a 90-frame glide.
            const float d = (nFrame / 120) % 2 == 0 ? -1.0f : 1.0f;
            touch.setTouchInfo(1, x, y);
            pSheet->TouchBegan(&touch, nullptr);
            touch.setTouchInfo(1, x, y + 57.0f * d);
            pSheet->TouchMoved(&touch, nullptr);
            touch.setTouchInfo(1, x, y + 60.0f * d);
            pSheet->TouchMoved(&touch, nullptr);
            pSheet->TouchEnded(&touch, nullptr);
        }
        if (nFrame % 200 == 100) {
            // The panel slides in (or out) and its list glides.
            const int nState = pSheet->m_nPanelState == 1 ? 1 : 2;
            for (auto& c : pSheet->m_mapControls) c.second.nState = nState;
            pSheet->m_nPanelState = 0;
            pSheet->m_descScroll.nFrames = 90;
            pSheet->m_descScroll.fSpeed = (nFrame / 200) % 2 == 0 ? 0.05f : -0.05f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["rows"] = static_cast<double>(pSheet->GetAttributes().size());
    state.counters["lines"] = static_cast<double>(pSheet->m_vDesc.size());
    pSheet->Close();
}
BENCHMARK(BM_RoleSheet_ModelListAndSlidingPanel)->Unit(benchmark::kMicrosecond);


void BM_RoleSheet_GetGoodDesc(benchmark::State& state)
{
    GameManager* pManager = PrepareSheet(state);
    if (!pManager) return;
    CFreshRoleAttributePage* pSheet = pManager->GetInterface()->GetFreshRoleAttributePage();
    for (auto _ : state) {
        pSheet->GetGoodDesc("bench-panel");
        benchmark::DoNotOptimize(pSheet->m_vDesc.size());
    }
    state.counters["lines"] = static_cast<double>(pSheet->m_vDesc.size());
}
BENCHMARK(BM_RoleSheet_GetGoodDesc)->Unit(benchmark::kMicrosecond);

}  // namespace
