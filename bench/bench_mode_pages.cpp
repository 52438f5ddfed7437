// The instanced-mode pages, one town frame (GameManager::visit) each, in µs
// per frame and operator new calls per frame once warm (0 expected): the
// world map open on map 1 (painting halves, three region pictures with their
// badges, the pin with its effect, the four light overlays and the lightning)
// while it is dragged back and forth; the plunder page showing four carts
// (icons, owners, star rows, rob buttons) under its refresh lock's countdown.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/dungeons/SuppliesPlunderedPage.h"
#include "interface/dungeons/WorldMapPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/SceneConfigMgr.h"

namespace {

void BM_ModePages_WorldMapDragged(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-modes/", 30);
    if (!pManager) return;
    if (SceneConfigMgr::GetInstance()->m_mapMap.empty()) {
        ReadSceneConfig();
    }
    CWorldMapPage* pMap = pManager->GetInterface()->GetWorldMapPage();
    pMap->Open(1);
    if (!pMap->IsVisible() || pMap->m_mapInfo.empty()) {
        state.SkipWithError("the world map did not open with regions");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // Dragged 4 units a frame, turning every 100 frames.
        pMap->m_fOffsetX += (nFrame / 100) % 2 == 0 ? -4.0f : 4.0f;
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["regions"] = static_cast<double>(pMap->m_mapInfo.size());
    state.counters["pin"] = pMap->m_bPinDrawn ? 1.0 : 0.0;
    pMap->Close();
}
BENCHMARK(BM_ModePages_WorldMapDragged)->Unit(benchmark::kMicrosecond);

void BM_ModePages_PlunderFourCarts(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-modes/", 30);
    if (!pManager) return;
    CSuppliesPlunderedPage* pPage = pManager->GetInterface()->GetSuppliesPlunderedPage();
    pPage->SetRobNumber(3);
    pPage->GameDataInitialization();
    const char* const names[] = {"Bram", "Cira", "Dara", "Eli", "Fen", "Gus"};
    for (int i = 0; i < 6; ++i) {
        pPage->SetTraffic(names[i], 7101 + i, i % 5 + 1);
    }
    pPage->Obtain();
    pPage->BeginPopup();
    if (!pPage->IsVisible() || pPage->m_vShown.size() != 4) {
        state.SkipWithError("the plunder page did not show four carts");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // A refresh lock every 12 s: its countdown caption changes each second.
        if (nFrame++ % 360 == 0) {
            pPage->RefreshTimeSettings();
        }
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["carts"] = static_cast<double>(pPage->m_vShown.size());
    pPage->Close();
}
BENCHMARK(BM_ModePages_PlunderFourCarts)->Unit(benchmark::kMicrosecond);

}  // namespace
