// The role sheet: one town frame (GameManager::visit) with the sheet open over
// nine worn items, the turning model and the sixteen-row attribute list kept
// gliding by a drag released every 120 frames, in µs per frame and operator
// new calls per frame once warm (0 expected).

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
    return pManager;
}

void BM_RolePages_ModelAndGlidingList(benchmark::State& state)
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
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["rows"] = static_cast<double>(pSheet->GetAttributes().size());
    state.counters["offset"] = pSheet->GetAttributeScroll().fOffset;
    pSheet->Close();
}
BENCHMARK(BM_RolePages_ModelAndGlidingList)->Unit(benchmark::kMicrosecond);

}  // namespace
