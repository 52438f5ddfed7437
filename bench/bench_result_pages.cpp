// The fight result pages: frames of the score view with ten rewards dropping
// in and complete, the card view running its shuffles, reveal and turns over
// and over, and the defeat page with its relive caption and countdown (µs and
// operator new calls per frame once warm; 0 expected: texts are formatted into
// page buffers, rewards and cards are walked, not copied).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/results/FailPage.h"
#include "interface/results/SorcePage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "scene/PublicScene.h"
#include "scene/Scene.h"
#include "vxTime.h"
#include "vxUI/vxUIManager.h"

namespace {

// A fight scene 2001 with the main player; null (reason on the state) without GL.
GameManager* PrepareFight(benchmark::State& state, cc::clock::ManualClock& clock, const char* pszFolder)
{
    GameManager* pManager = bench::PrepareGame(state, pszFolder);
    if (!pManager) return nullptr;
    bench::EnsurePages(pManager);
    ReadSceneConfig();
    bench::StartScene(pManager, clock, 100.0f);
    CPublicScene* pScene = new CPublicScene();
    pScene->SetID(2001);
    pScene->isfightmap = 1;
    pManager->SetCurrentScene(pScene);
    CPlayer* pPlayer = new CPlayer();
    pPlayer->SetID(4242);
    pPlayer->GetPlayerProperty().occ = 1;
    pPlayer->SetMaxHP(1000);
    pPlayer->SetHP(0);
    pManager->SetMainPlayer(pPlayer);
    pScene->AddObject(pPlayer);
    pManager->m_eGameState = E_FIGHTLOOP;
    pManager->GetInterface()->HideAll();
    vx::ui::Manager::GetInstance()->EndPopup();
    return pManager;
}

// Ten rewards of every quality and the eight cards.
void FillScore(CSorcePage* pPage)
{
    pPage->ClearRewards();
    const char* const keys[10] = {"money",     "exp",     "molijinghua", "sword_01", "armor_01",
                                  "gem_red_1", "ring_04", "cloth_00",    "scroll_02", "fuhuobi"};
    for (int i = 0; i < 10; ++i) {
        tagScorePageReward r;
        r.strName = keys[i];
        r.nAmount = 10 + i;
        r.byValue = i == 3 ? 1 : 0;
        pPage->SetReward(r);
    }
    const int32_t values[22] = {1200, 300, 75};
    pPage->SetSorce(3, values, 22);
    for (int i = 0; i < 8; ++i) pPage->SetPai(i, i % 2 ? 3 : 1, i == 4 ? 50 : 0, 10 + i, keys[3 + i % 7], 2, 0);
}

// The page as Open leaves it, without asking for a connection.
void ShowScore(CSorcePage* pPage, bool bCardView)
{
    pPage->ShowWindow(true);
    pPage->m_dwOpenTime = vx::time::GetCurTime();
    pPage->m_bTiming = true;
    pPage->m_fPortraitOffset = -260.0f;
    pPage->m_bLinesDone = false;
    pPage->m_bPortraitArrived = false;
    pPage->m_nLine = 0;
    pPage->m_nPhase = 0;
    pPage->m_bOpenPtCard = pPage->m_bOpenGoldCard = pPage->m_bFreeDone = pPage->m_bPaidDone = false;
    for (auto& r : pPage->m_vReward) {
        r.fZoom = 100.0f;
        r.bLanded = false;
    }
    for (auto& c : pPage->m_cards) {
        c.fOffset = c.nIndex < 4 ? -1000.0f : 1000.0f;
        c.bRevealed = false;
        c.nTurn = 0;
        c.nState = 0;
    }
    pPage->m_bCardView = false;
    if (bCardView) pPage->ShowCardView();
}

void BM_ResultPages_ScoreView(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareFight(state, clock, "/tmp/veilbench-results-score/");
    if (!pManager) return;
    CSorcePage* pPage = pManager->GetInterface()->GetScorePage();
    FillScore(pPage);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Two opened views: one dropping its icons, one complete, one frame each per iteration.
    const auto frame = [&](uint32_t dwStep) {
        vx::time::SetCurTime(vx::time::GetCurTime() + dwStep);
        pUI->Render();
    };
    ShowScore(pPage, false);
    for (int i = 0, n = bench::WarmFrames(300); i < n; ++i) frame(16);
    const unsigned long before = bench::Allocations();
    int n = 0;
    for (auto _ : state) {
        // Every 200 frames the view starts again, so both halves are measured.
        if (++n % 200 == 0) ShowScore(pPage, false);
        frame(16);
    }
    bench::ReportAllocations(state, before);
    state.counters["rewards"] = static_cast<double>(pPage->m_vReward.size());
}
BENCHMARK(BM_ResultPages_ScoreView)->Unit(benchmark::kMicrosecond);

void BM_ResultPages_CardShuffle(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareFight(state, clock, "/tmp/veilbench-results-cards/");
    if (!pManager) return;
    CSorcePage* pPage = pManager->GetInterface()->GetScorePage();
    FillScore(pPage);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    // Dealing, the free draw's shuffle and reveal with three cards turning, the
    // paid draw's shuffle and the final view, then again.
    const auto frame = [&] {
        vx::time::SetCurTime(vx::time::GetCurTime() + 16);
        if (pPage->m_nPhase == 0 && pPage->m_cards[0].fOffset == 0.0f) pPage->m_bOpenPtCard = true;
        if (pPage->m_nPhase == 1 && pPage->m_nHighlight == 7) {
            for (int i = 0; i < 4; ++i) pPage->m_cards[i].nState = i == 1 ? 1 : 2;
        }
        if (pPage->m_nPhase == 2 && pPage->m_bFreeDone) pPage->m_bOpenGoldCard = true;
        if (pPage->m_nPhase == 4) ShowScore(pPage, true);
        pUI->Render();
    };
    ShowScore(pPage, true);
    for (int i = 0, n = bench::WarmFrames(300); i < n; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) frame();
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_ResultPages_CardShuffle)->Unit(benchmark::kMicrosecond);

void BM_ResultPages_DefeatPage(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareFight(state, clock, "/tmp/veilbench-results-defeat/");
    if (!pManager) return;
    CFailPage* pPage = pManager->GetInterface()->GetFailPage();
    // Scene 4001: a money revival with its cost, icon and caption.
    pManager->GetCurrentScene()->SetID(4001);
    pPage->Open(false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const auto frame = [&] {
        vx::time::SetCurTime(vx::time::GetCurTime() + 16);
        // The countdown is kept running: it never reaches the leave.
        if (pPage->m_nCountdown < 5) pPage->m_nCountdown = 30;
        pUI->Render();
    };
    for (int i = 0, n = bench::WarmFrames(100); i < n; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) frame();
    bench::ReportAllocations(state, before);
    state.counters["relive_type"] = pPage->m_nReliveType;
    state.counters["visible"] = pPage->IsVisible() ? 1 : 0;
}
BENCHMARK(BM_ResultPages_DefeatPage)->Unit(benchmark::kMicrosecond);

}  // namespace
