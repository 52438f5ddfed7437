// The rules popup scrolling 200 lines: each frame draws the backgrounds, the
// title, the frame and the lines in view while a fling moves the offset (µs
// and operator new calls per frame once warm; 0 expected).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/hud/BossDescPage.h"
#include "platform/CCClock.h"
#include "vxLanguage/vxLanguage.h"

namespace {

void BM_RulesPopup_Scroll200(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-rules/");
    if (!pManager) return;
    bench::EnsurePages(pManager);
    bench::EnterTown(pManager, "Aster", 12);
    // The shipped texts, then the rules text of 200 lines.
    vx::language::Init("EngineConfig");
    std::string text = "199902,";
    for (int i = 1; i <= 200; ++i) text += (i > 1 ? "#BR#" : "") + ("Rule line " + std::to_string(i));
    vx::language::ParseLineString(text.c_str());
    CBossDescPage* pPage = pManager->GetInterface()->GetBossDescPage();
    if (pPage->Init("199902", nullptr) != 1) {
        state.SkipWithError("no font for the rules");
        return;
    }
    pPage->Open();
    const float fMax = pPage->MaxOffset();
    // A fling of 90 frames, started again at either end.
    const auto frame = [&] {
        if (pPage->m_scroll.nFrames == 0) {
            pPage->m_scroll.nFrames = 90;
            pPage->m_scroll.fSpeed = pPage->m_scroll.fOffset >= fMax ? -0.05f : 0.05f;
        }
        pPage->Render();
    };
    for (int i = 0, n = bench::WarmFrames(200); i < n; ++i) frame();
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        frame();
    }
    bench::ReportAllocations(state, before);
    state.counters["lines"] = static_cast<double>(pPage->m_vLines.size());
    pPage->Close();
}
BENCHMARK(BM_RulesPopup_Scroll200)->Unit(benchmark::kMicrosecond);

}  // namespace
