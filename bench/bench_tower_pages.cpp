// The endless tower pages: one town frame (GameManager::visit) with the tower
// page open on a run of 9 of 12 floors, its floor rows scrolling upwards and
// back while the sweep display climbs; and one with the tower ranking of 30
// rows gliding; in µs per frame and operator new calls per frame once warm
// (0 expected).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/EndlessTrialRankPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

GameManager* PrepareTower(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-tower/", 30);
    if (!pManager) return nullptr;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    pPlayer->SaveVarInt("T_FINISHFLOOR", 9);
    pPlayer->SaveVarInt("T_MAXFLOOR", 12);
    pPlayer->SaveVarInt("T_ENTER_COUNT", 1);
    pPlayer->SaveVarInt("TOWER_CONTINUE", 1);
    pPlayer->GetPlayerProperty().viplevel = 5;
    return pManager;
}

void BM_TowerPages_ScrollingFloorsWhileSweeping(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareTower(state);
    if (!pManager) return;
    CEndlessTrialPage* pTower = pManager->GetInterface()->GetEndlessTrialPage();
    pTower->Close();
    pTower->Open();
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        // A fling up, then down, every 120 frames; the sweep display restarts when it ends.
        if (nFrame % 120 == 0) {
            pTower->m_nInertiaFrames = 90;
            pTower->m_fInertiaStep = (nFrame / 120) % 2 == 0 ? -0.05f : 0.05f;
        }
        if (!pTower->m_bSweeping) {
            pTower->m_bSweeping = true;
            pTower->m_nSweepFloor = 0;
            pTower->m_nBestFloor = 12;
            pTower->m_dwSweepDuration = 1000;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["offset"] = static_cast<double>(pTower->m_fOffset);
    pTower->Close();
}
BENCHMARK(BM_TowerPages_ScrollingFloorsWhileSweeping)->Unit(benchmark::kMicrosecond);

void BM_TowerPages_RankingGliding(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareTower(state);
    if (!pManager) return;
    CInterface* pInterface = pManager->GetInterface();
    CEndlessTrialPage* pTower = pInterface->GetEndlessTrialPage();
    CEndlessTrialRankPage* pRank = pInterface->GetEndlessTrialRankPage();
    pTower->Open();
    pRank->Init();
    for (int i = 0; i < 30; ++i) {
        CEndlessTrialRankPage::ENDLESSTRIALDATA row;
        row.nRoleID = 7002 + i;
        row.nRank = i + 1;
        row.nFloor = 90 - 2 * i;
        row.nRowValue = 1 + i % 4;
        row.nExtra = 1000 * (30 - i);
        row.strName = "Climber" + std::to_string(i);
        pRank->ObtainData(row);
    }
    pRank->RelatedOperate();
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        if (nFrame % 120 == 0) {
            pRank->m_nInertiaFrames = 90;
            pRank->m_fInertiaStep = (nFrame / 120) % 2 == 0 ? 0.1f : -0.1f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["rows"] = static_cast<double>(pRank->m_listData.size());
    pRank->ShowWindow(false);
}
BENCHMARK(BM_TowerPages_RankingGliding)->Unit(benchmark::kMicrosecond);

}  // namespace
