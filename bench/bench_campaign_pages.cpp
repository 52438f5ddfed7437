// The campaign pages, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): the chapter
// map on chapter 1 with every normal stage open (stars, names, dotted paths),
// sliding to chapter 2 and back by its arrows.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/dungeons/CustomsSelectPage.h"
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

}  // namespace
