// The enhancement pages: one town frame (GameManager::visit) with the star-up
// page open during a ten-step run (a result every 300 ms, the run's next step
// requested after it), one with the inheritance page blinking its right
// column, one with the hunqi page showing its model and the next level's
// gains, and one with a strengthen page of a small layout gliding its long
// left box under its name block and three line boxes; µs per frame and
// operator new calls per frame once warm (0 expected).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/equipment/ChongXingPage.h"
#include "interface/equipment/EquipInheritPage.h"
#include "interface/equipment/HunQiPage.h"
#include "interface/equipment/QianghuaPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"
#include "scene/CGoods.h"
#include "scene/Player.h"
#include "vxGraphics/vxGraphics.h"
#include "vxLanguage/vxLanguage.h"

namespace {

// Gives the player money and four sets of goods, then times town frames with one enhancement page
// open at a time. Each benchmark sets a manual clock, calls Prepare, opens its page on goods named
// here by uuid, and passes a lambda that advances the clock and visits the manager. The first
// three take their page from the interface; the strengthen benchmark builds its own from a layout
// it writes to disk. Uuids link the parts, so renaming one here means changing the Open or
// SetGoodDescLineInfo call that uses it.
GameManager* Prepare(benchmark::State& state)
{
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-enhance/", 30);
    if (!pManager) return nullptr;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    tagPlayerProperty& prop = pPlayer->GetPlayerProperty();
    prop.money = 100000000;
    prop.gold = 100000;
    prop.viplevel = 6;
    // A bare run of property entries with no comma at the end, so that a caller can append more,
    // each starting with its own comma, as bench-star and bench-worn do.
    const std::string sword = "{\"pid\":2,\"pvalue\":2},{\"pid\":200,\"pvalue\":1},{\"pid\":201,\"pvalue\":0},"
                              "{\"pid\":202,\"pvalue\":10},{\"pid\":300,\"pvalue\":100},{\"pid\":301,\"pvalue\":40},"
                              "{\"pid\":320,\"pvalue\":300},{\"pid\":321,\"pvalue\":301}";
    bench::AddGoods(pPlayer, "bench-star", "sword_03", sword + ",{\"pid\":251,\"pvalue\":3}");
    bench::AddGoods(pPlayer, "bench-stones", "xingshi_1", "{\"pid\":2,\"pvalue\":1},{\"pid\":101,\"pvalue\":999}");
    bench::AddGoods(pPlayer, "bench-worn", "sword_03", sword + ",{\"pid\":3,\"pvalue\":4},{\"pid\":251,\"pvalue\":5}", 1);
    bench::AddGoods(pPlayer, "bench-new", "sword_03", sword);
    return pManager;
}

void BM_EnhancePages_StarUpFrameDuringTenStepRun(benchmark::State& state)
{
    // Declared ahead of Prepare so that the setup already runs on this clock, and so that it
    // outlives each frame the lambda drives.
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = Prepare(state);
    if (!pManager) return;
    CChongXingPage* pPage = pManager->GetInterface()->GetChongXingPage();
    pPage->Open("bench-star");
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        // A run of ten steps, again and again; a result every 300 ms.
        if (pPage->m_nRunCounter == 0 && !pPage->m_bResultArrived) pPage->m_nRunCounter = 9;
        // 19 frames of 16 ms make 304 ms, the nearest whole frame to the 300 ms wanted. The
        // argument alternates: false at frame 19, true at 38, false at 57.
        if (++nFrame % 19 == 0) pPage->PlayChongXingEffect(nFrame % 38 == 0);
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["rules_builds"] = static_cast<double>(pPage->m_nRightBuilds);
    pPage->Close();
}
BENCHMARK(BM_EnhancePages_StarUpFrameDuringTenStepRun)->Unit(benchmark::kMicrosecond);

void BM_EnhancePages_InheritFrameBlinking(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = Prepare(state);
    if (!pManager) return;
    CEquipInheritPage* pPage = pManager->GetInterface()->GetEquipInheritPage();
    // Open reports success as 1; with another result there would be no page to time, so the run is
    // skipped with an error.
    if (pPage->Open("bench-new") != 1) {
        state.SkipWithError("the inheritance page did not open");
        return;
    }
    // The lambda moves nothing but the clock, which leaves the blinking to the page's own drawing.
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["right_lines"] = static_cast<double>(pPage->m_newBody.size());
    pPage->Close();
}
BENCHMARK(BM_EnhancePages_InheritFrameBlinking)->Unit(benchmark::kMicrosecond);

void BM_EnhancePages_HunqiFrame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = Prepare(state);
    if (!pManager) return;
    CHunQiPage* pPage = pManager->GetInterface()->GetHunQiPage();
    // Set before Open so that the page opens on a role at level 1, with the next level's gains to
    // show.
    pManager->GetMainPlayer()->GetHorcrux().curLevel = 1;
    pPage->Close();
    pPage->Open();
    pPage->ToggleNextLevel();
    // A zero id means the row gave no model, and the frames would then time a page without its
    // main cost.
    if (pPage->m_dwModelId == 0) {
        state.SkipWithError("no hunqi model in the row");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    pPage->Close();
}
BENCHMARK(BM_EnhancePages_HunqiFrame)->Unit(benchmark::kMicrosecond);

void BM_EnhancePages_StrengthenBoxesFrame(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = Prepare(state);
    if (!pManager) return;
    const std::string folder = "/tmp/veilbench-enhance/layout/";
    // The folder name follows the design size in use: 960 by 640 gives interface/960x640 under the
    // layout folder.
    const std::string dir = folder + "interface/" + std::to_string(vx::graphics::GetDesignWidth()) + "x" +
                            std::to_string(vx::graphics::GetDesignHeight());
    std::error_code ec;
    // The error_code form reports failure without throwing, and a folder left by an earlier run is
    // not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        state.SkipWithError("no layout folder");
        return;
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Create reads the file. The raw string must begin right at the XML declaration, which may
    // have nothing before it, not even a line break.
    std::ofstream(dir + "/qianghuabench.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<Dialog text="" style="" rect="0,0,960,640" image_rect="" imagesetID="0" fontID="0"><Control>
<Static id="1100" text="" style="HWS_VISIBLE," rect="20,540,400,60" imagesetID="0" fontID="0"/>
<Static id="1102" text="" style="HWS_VISIBLE," rect="20,420,80,80" imagesetID="0" fontID="0"/>
<Static id="1200" text="" style="HWS_VISIBLE," rect="20,150,220,100" imagesetID="0" fontID="0"/>
<Static id="2200" text="" style="HWS_VISIBLE," rect="260,150,220,200" imagesetID="0" fontID="0"/>
<Static id="2102" text="" style="HWS_VISIBLE," rect="500,100,300,300" imagesetID="0" fontID="0"/>
</Control></Dialog>
)";
    cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
    const std::vector<std::string> saved = pFiles->getSearchPaths();
    // The bench folder goes in front of the saved paths, so the new layout is looked for there
    // first while the rest of the content can still be found.
    std::vector<std::string> paths{folder};
    paths.insert(paths.end(), saved.begin(), saved.end());
    pFiles->setSearchPaths(paths);
    CQianghuaPage page;
    const bool bCreated = page.Create("qianghuabench.xml");
    // Restored before the result is checked, so that success and failure alike leave the shared
    // file utilities as they were for later benchmarks.
    pFiles->setSearchPaths(saved);
    if (!bCreated) {
        state.SkipWithError("the strengthen layout did not load");
        return;
    }
    unsigned int a = 0, b = 0;
    // No Open call picks the goods for this page, so both text sides are filled by hand before the
    // popup begins. The values in a and b are not read afterwards.
    page.SetGoodDescLineInfoLeft("bench-star", page.m_title, page.m_count, page.m_current, page.m_after, a, b);
    page.SetGoodDescLineInfoRight("bench-star", page.m_spare, page.m_infoCount, page.m_info, a, b);
    page.BeginPopup();
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        // A fresh flick every 90 frames keeps the left box gliding.
        if (++nFrame % 90 == 0) {
            // The sign alternates: -1.5 at frame 90, 1.5 at 180, -1.5 at 270. The glide count
            // equals the 90 frames between flicks, and no flick is given before frame 90.
            page.m_leftScroll.speed = nFrame % 180 == 0 ? 1.5f : -1.5f;
            page.m_leftScroll.glide = 90;
        }
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    // Read while the page still holds its lines, ahead of the teardown below.
    state.counters["count_lines"] = static_cast<double>(page.m_count.size());
    // The page is a local object, so it has to leave the popups and be destroyed before the
    // function ends and its storage goes.
    page.EndPopup();
    page.Destroy();
}
BENCHMARK(BM_EnhancePages_StrengthenBoxesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
