// The start-up page: the frame of each loading step (ms; one page a frame in
// step 3, so each page step must stay under 33 ms), a download-state frame
// polling the download thread's progress (µs and operator new calls once
// warm; 0 expected), a landing-page frame with a scrolling notice (µs and
// operator new calls; 0 expected), and MD5 plus inflation of a 1 MB packed
// file (MB/s).

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "BenchSupport.h"
#include "game/DownLoadFile.h"
#include "game/GameManager.h"
#include "data/PublicDefineConfig.h"
#include "interface/framework/Interface.h"
#include "interface/login/MoorLandPage.h"
#include "interface/login/VersionUpdateCodes.h"
#include "interface/login/VersionUpdatePage.h"
#include "vxResource/vxResource.h"

namespace {

using versionupdate::CVersionUpdatePage;

// Each iteration drives the page from state 2 through state 3 into loading, state 6, and renders
// until it leaves that state. Every Render call is timed by hand, because the benchmark's own time
// covers the whole load and can't tell one step's frame from another's.
void BM_Startup_LoadingStepFrames(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-startup/");
    if (!pManager) return;
    CVersionUpdatePage* pPage = CVersionUpdatePage::GetInstance();
    double steps[4] = {};
    double slowestPage = 0.0;
    double totalPages = 0.0;
    int pages = 0;
    for (auto _ : state) {
        pPage->SetState(2);
        // Must be cleared before SetState(3), which is where the setting decides between updating
        // and loading.
        PublicDefineConfig::getInstance()->m_define.ResourceUpdate = 0;
        pPage->SetState(3);  // resource update off: straight to loading
        int frames = 0;
        // The cap of 1000 frames ends the loop even if loading never leaves state 6.
        while (pPage->GetState() == 6 && frames < 1000) {
            // Read before Render, which may move on to the next step, so the time is charged to
            // the step the frame began in.
            const int step = pPage->GetFrameState().nLoadStep;
            const auto t0 = std::chrono::steady_clock::now();
            pPage->Render();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (step < 3) {
                // Steps 0 to 2 keep their slowest frame over both iterations: frames of 4 ms and 7
                // ms report 7.
                steps[step] = std::max(steps[step], ms);
            } else if (step == 3) {
                slowestPage = std::max(slowestPage, ms);
                totalPages += ms;
                ++pages;
            }
            ++frames;
        }
    }
    state.counters["step0_ms"] = steps[0];
    state.counters["step1_ms"] = steps[1];
    state.counters["step2_ms"] = steps[2];
    state.counters["page_step_max_ms"] = slowestPage;
    // The guard gives 0 instead of dividing by zero when no frame ran in step 3.
    state.counters["page_step_mean_ms"] = pages ? totalPages / pages : 0.0;
}
BENCHMARK(BM_Startup_LoadingStepFrames)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Startup_DownloadFramePolling(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-startup/");
    if (!pManager) return;
    CVersionUpdatePage* pPage = CVersionUpdatePage::GetInstance();
    pPage->SetState(2);
    // One file whose transfer never starts (nothing listens): the frame polls its record.
    versionupdate::SetUpdateURL("http://127.0.0.1:9/update/");
    // The list and both counters are filled before SetState(5), so the first rendered frame
    // already finds one file outstanding.
    versionupdate::g_curNeedDownLoadFiles.assign(1, versionupdate::tagDownFileInfo{"data//bench.xml.vxzpk", 1, 0});
    versionupdate::g_nTotalFileNum = 1;
    versionupdate::g_curDownFileNum = 0;
    pPage->SetState(5);
    for (int i = 0; i < 10; ++i) {
        pPage->Render();
    }
    // The ten frames above may allocate while buffers grow; counting from here leaves only the
    // steady cost per frame.
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        pPage->Render();
        // A frame rendered in another state would measure something else, so the run is marked as
        // failed instead of reporting a misleading figure.
        if (pPage->GetState() != 5) {
            state.SkipWithError("left the download state");
            break;
        }
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_Startup_DownloadFramePolling)->Unit(benchmark::kMicrosecond);

void BM_Startup_LandingFrame(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-startup/");
    if (!pManager) return;
    // An interface that already exists is reused; otherwise one is built with its pages and handed
    // to the manager, since the landing page is fetched through it.
    if (!pManager->GetInterface()) {
        CInterface* pInterface = new CInterface();
        pInterface->CreateAll();
        pManager->SetInterface(pInterface);
    }
    CMoorLandPage* pLanding = pManager->GetInterface()->GetMoorLandPage();
    if (!pLanding) {
        state.SkipWithError("no landing page");
        return;
    }
    std::string notice;
    for (int i = 0; i < 20; ++i) {
        notice += "notice line " + std::to_string(i) + "\r\n";
    }
    // The notice is set before the controls are shown and the warm-up frames run, so its 20 lines
    // are in place before counting starts.
    pManager->m_strLoginNotice = notice;
    pLanding->ControlsShow();
    pLanding->ShowWindow(true);
    for (int i = 0; i < 10; ++i) {
        pLanding->Render();
    }
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        pLanding->Render();
    }
    bench::ReportAllocations(state, before);
}
BENCHMARK(BM_Startup_LandingFrame)->Unit(benchmark::kMicrosecond);

// Builds one packed file in memory, outside the timed loop, then unpacks that same buffer in every
// iteration.
void BM_Startup_Md5AndInflate1MB(benchmark::State& state)
{
    std::string text(1024 * 1024, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>("local x = 1 -- script text\n"[i % 28]);
    }
    uLongf n = compressBound(text.size());
    // Eight bytes of header come first, then room for the largest result zlib can produce from
    // this input, so compress cannot run out of space.
    std::string packed(8 + n, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[8]), &n, reinterpret_cast<const Bytef*>(text.data()), text.size());
    // compress has replaced n, until now the capacity, with the real length, so this drops the
    // unused tail.
    packed.resize(8 + n);
    for (int i = 0; i < 4; ++i) {
        // Both sizes are stored lowest byte first: the inflated size in bytes 0 to 3, the
        // compressed size in bytes 4 to 7. For 1048576, or 0x100000, the first four bytes are 00
        // 00 10 00.
        packed[i] = static_cast<char>(text.size() >> (8 * i));
        packed[4 + i] = static_cast<char>(n >> (8 * i));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CDownLoadFile::ContentCode("bench.lua.vxzpk", packed));
    }
    // Counts inflated bytes, not packed ones, so the rate describes the output text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Startup_Md5AndInflate1MB)->Unit(benchmark::kMillisecond);

}  // namespace
