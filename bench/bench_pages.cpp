// The page framework: one UI-manager frame of the 205 pages with the town set
// shown, the message box open, a notice on the band and an announcement on
// the marquee (µs and operator new calls per frame once warm; 0 expected);
// and the slowest single creation step of the page table (ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "CCDirector.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/framework/MsgBoxPage.h"
#include "interface/framework/PromptPage.h"
#include "interface/hud/PublicNotifyPage.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/LinuxPaths.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxUIManager.h"

namespace {

GameManager* PrepareGame(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-pages/");
    return pManager;
}

void BM_PageTable_SlowestInitStep(benchmark::State& state)
{
    GameManager* pManager = PrepareGame(state);
    if (!pManager) return;
    double slowest = 0.0;
    std::string slowestPath;
    for (auto _ : state) {
        if (CInterface* pOld = pManager->GetInterface()) {
            pOld->Destroy();
            delete pOld;
            pManager->SetInterface(nullptr);
            vx::ui::Manager::GetInstance()->Create("EngineConfig/engine_config.xml");
        }
        CInterface* pInterface = new CInterface();
        pManager->SetInterface(pInterface);
        int result = 0;
        while (result == 0) {
            vx::ui::Dialog* pPage = nullptr;
            const auto t0 = std::chrono::steady_clock::now();
            result = pInterface->init(pPage);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (ms > slowest && pPage) {
                slowest = ms;
                slowestPath = pPage->m_strTemplate;
            }
        }
    }
    state.counters["slowest_ms"] = slowest;
    std::printf("slowest init step: %.3f ms (%s)\n", slowest, slowestPath.c_str());
}
BENCHMARK(BM_PageTable_SlowestInitStep)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Pages_TownFrame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareGame(state);
    if (!pManager) return;
    if (!pManager->GetInterface()) {
        CInterface* pInterface = new CInterface();
        pInterface->CreateAll();
        pManager->SetInterface(pInterface);
    }
    CInterface* pInterface = pManager->GetInterface();
    pManager->SetGameState(E_MAINLOOP);
    pInterface->GetMsgBoxPage()->Open("A question for the bench", EMSG_YESNO, nullptr, nullptr, 30136, 30137, 30140,
                                      false, false);
    vx::ui::Manager* pUI = vx::ui::Manager::GetInstance();
    const auto refill = [&] {
        CPromptPage* pBand = pInterface->GetPromptPage();
        if (pBand->m_listPrompt.empty()) pBand->Addprompt("#ffcc00Bench notice");
        CPublicNotifyPage* pMarquee = pInterface->GetPublicNotifyPage();
        if (pMarquee->m_listNotify.empty()) AddPublicNotify("Bench announcement on the marquee");
    };
    refill();
    for (int i = 0; i < 30; ++i) {
        pUI->Render();
        pInterface->GetPromptPage()->DrawPrompt();
        pInterface->GetPublicNotifyPage()->RenderNotify();
    }
    // The band and marquee hold their head entries for the whole measurement
    // (no time passes on the pinned clock), so nothing is queued inside the loop.
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        pUI->Render();
        pInterface->GetPromptPage()->DrawPrompt();
        pInterface->GetPublicNotifyPage()->RenderNotify();
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_Pages_TownFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
