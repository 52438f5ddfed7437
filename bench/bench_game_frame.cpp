// The game frame: GameManager::visit in the start-up state and in the town
// state without a scene (page table built, town pages shown), reporting µs
// and operator new calls per frame once warm (both should be 0 allocations);
// and one 960×640 intro-video frame decoded, converted, uploaded and drawn.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "CCDirector.h"
#include "game/GameManager.h"
#include "VideoClip.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCVideoPlayer.h"
#include "platform/linux/LinuxPaths.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxUIManager.h"

namespace {

GameManager* PrepareGame(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-game/");
    // The town pages exist once.
    if (pManager && !pManager->GetInterface()) {
        CInterface* pInterface = new CInterface();
        pInterface->CreateAll();
        pManager->SetInterface(pInterface);
    }
    return pManager;
}

void RunFrames(benchmark::State& state, GameManager* pManager)
{
    for (int i = 0; i < 30; ++i) {
        pManager->visit();
    }
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        pManager->visit();
    }
    bench::ReportAllocations(state, before);
}

void BM_GameFrame_VersionUpdate(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareGame(state);
    if (!pManager) return;
    pManager->SetGameState(E_VERSIONUPDATE);
    RunFrames(state, pManager);
}
BENCHMARK(BM_GameFrame_VersionUpdate)->Unit(benchmark::kMicrosecond);

void BM_GameFrame_MainLoopWithoutScene(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = PrepareGame(state);
    if (!pManager) return;
    pManager->SetGameState(E_MAINLOOP);
    vx::ui::Manager::GetInstance()->EndPopup();
    cc::CCTime::gettimeofdayCC(&pManager->m_tLastPingSend, nullptr);
    RunFrames(state, pManager);
    pManager->SetGameState(E_VERSIONUPDATE);
}
BENCHMARK(BM_GameFrame_MainLoopWithoutScene)->Unit(benchmark::kMicrosecond);

// One frame of a 960×640 clip per iteration: decode, convert to RGBA, upload
// and draw over the view. The clip restarts (untimed) when it ends.
void BM_VideoFrame960x640(benchmark::State& state)
{
    if (!bench::OpenHeadlessView(state)) return;
    const std::string path = "/tmp/veilbench-intro-960x640.mp4";
    if (!WriteSolidClip(path, 960, 640, 60, 30, 0x3366CC)) {
        state.SkipWithError("the clip could not be written");
        return;
    }
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    for (auto _ : state) {
        if (!cc::CCVideoPlayer::isPlaying()) {
            state.PauseTiming();
            cc::CCVideoPlayer::playMovieWithPath(path.c_str());
            state.ResumeTiming();
        }
        clock.Advance(1000000 / 30);
        cc::CCVideoPlayer::drawFrame();
    }
    cc::CCVideoPlayer::cancelPlaying();
    std::remove(path.c_str());
}
BENCHMARK(BM_VideoFrame960x640)->Unit(benchmark::kMillisecond);

}  // namespace
