// The campaign pages, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): the chapter
// map on chapter 1 with every normal stage open (stars, names, dotted paths),
// sliding to chapter 2 and back by its arrows.
//
// The endless tower pages: one town frame (GameManager::visit) with the tower
// page open on a run of 9 of 12 floors, its floor rows scrolling upwards and
// back while the sweep display climbs; and one with the tower ranking of 30
// rows gliding; in µs per frame and operator new calls per frame once warm
// (0 expected).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/dungeons/EndlessTrialPage.h"
#include "interface/dungeons/EndlessTrialRankPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "scene/SceneConfigMgr.h"

namespace {

void BM_CampaignPages_SlidingChapterMap(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-campaign/", 30);
    if (!pManager) return;
    if (!SceneConfigMgr::GetInstance()->getSceneConfig(1001, ESCENELEVEL_EASY)) {
        ReadSceneConfig();
    }
    CPlayer* pPlayer = pManager->GetMainPlayer();
    const int kStars[] = {3, 2, 1};
    const int kStages[] = {1001, 1002, 1003};
    for (int i = 0; i < 3; ++i) pPlayer->SaveMapScore(1, kStages[i], kStars[i]);
    pPlayer->SaveMapScore(2, 2001, 3);
    pPlayer->SaveMapScore(2, 2005, 0);
    CCustomsSelectPage* pMap = pManager->GetInterface()->GetCustomsSelectPage();
    pMap->ReadMapChapterContent();
    pMap->LoadMapFile("data/customspassiconrects.xml");
    pMap->Open(1, 1002, 0, true);
    if (!pMap->IsVisible()) {
        state.SkipWithError("the chapter map did not open");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // An arrow's slide every 60 frames, alternately to chapter 2 and back.
        if (nFrame % 60 == 0 && !pMap->m_bSliding) {
            const bool bNext = pMap->m_nCurChapter == 1;
            pMap->m_fOffset = bNext ? 280.0f : -280.0f;
            pMap->m_nSlideDir = bNext ? 0 : 1;
            pMap->m_bSliding = true;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["chapter"] = pMap->m_nCurChapter;
    pMap->Close();
}
BENCHMARK(BM_CampaignPages_SlidingChapterMap)->Unit(benchmark::kMicrosecond);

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

void BM_CampaignPages_TowerFloorsWhileSweeping(benchmark::State& state)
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
            pTower->m_scroll.nFrames = 90;
            pTower->m_scroll.fSpeed = (nFrame / 120) % 2 == 0 ? -0.05f : 0.05f;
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
    state.counters["offset"] = static_cast<double>(pTower->m_scroll.fOffset);
    pTower->Close();
}
BENCHMARK(BM_CampaignPages_TowerFloorsWhileSweeping)->Unit(benchmark::kMicrosecond);

void BM_CampaignPages_TowerRankingGliding(benchmark::State& state)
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
            pRank->m_scroll.nFrames = 90;
            pRank->m_scroll.fSpeed = (nFrame / 120) % 2 == 0 ? 0.1f : -0.1f;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["rows"] = static_cast<double>(pRank->m_listData.size());
    pRank->ShowWindow(false);
}
BENCHMARK(BM_CampaignPages_TowerRankingGliding)->Unit(benchmark::kMicrosecond);

}  // namespace
