// The growth pages, one town frame (GameManager::visit) each: the meridian page
// open over the sample acupoints, ten "+1" lines rising after an answer every
// 60 frames and the three particle effects (idle, selection, and the bar-full
// effect restarted with each answer); in µs per frame and operator new calls
// per frame once warm (0 expected); the achievement page open on a chapter of
// 120 achievements (claimable, incomplete and taken mixed), its list gliding up
// and down after a fling every 100 frames.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/growth/AchievementPage.h"
#include "interface/growth/MeridianSystemPage.h"
#include "interface/hud/HudDraw.h"
#include "platform/CCClock.h"
#include "platform/CCFileUtils.h"
#include "scene/Player.h"
#include "touch_dispatcher/CCTouch.h"
#include "vxGraphics/vxGraphics.h"

namespace {

void BM_Meridian_RisingLinesAndParticles(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-growth/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    pPlayer->SetMoney(100000, false);
    pPlayer->SetEnergy(1000, false);
    CMeridianSystemPage* pPage = pManager->GetInterface()->GetMeridianSystemPage();
    pPage->Close();
    if (pPage->Initialize(1) != 1) {
        state.SkipWithError("the meridian page has no acupoints");
        return;
    }
    for (const auto& e : pPage->m_mapAcupoint) pPage->SetAcupointInfo(e.first, 1, 0, 0, false);
    pPage->TrueOpen();
    const uint32_t dwFirst = pPage->m_mapAcupoint.begin()->first;
    int nFrame = 0;
    int nTotal = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        if (nFrame % 60 == 0) {
            // Back to 0, then a gain of ten: ten lines, the first rising at once.
            nTotal += 10;
            pPage->SetAcupointInfo(dwFirst, 1, 0, nTotal, false);
            pPage->SetAcupointInfo(dwFirst, 1, 10, nTotal, false);
            pPage->m_bFullPlaying = true;
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["lines"] = static_cast<double>(pPage->m_vLines.size());
    state.counters["rows"] = static_cast<double>(pPage->m_mapAttributes.size());
    pPage->Close();
}
BENCHMARK(BM_Meridian_RisingLinesAndParticles)->Unit(benchmark::kMicrosecond);


// 120 achievements of chapter 0 in a table folder searched first.
void WriteAchievements(const std::string& folder)
{
    std::ofstream out(folder + "data/achiment.csv");
    out << "achievements\nKEY,achid,hidetype,iconid,imagesetid,dcripid,achnameid,achpoint,showtype,tarvalue1,money,"
           "gold\n";
    for (int i = 0; i < 120; ++i) {
        out << i + 1 << "," << 1000 + i << ",0,189,0,196626," << 196607 + i % 20 << ",10,0,20,"
            << (i % 4 == 0 ? 0 : 100) << "," << (i % 4 == 0 ? 50 : 0) << "\n";
    }
}

void BM_GrowthAchievements_GlidingList(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-ach/", 30);
    if (!pManager) return;
    const std::string folder = "/tmp/veilbench-ach/tables/";
    std::system(("mkdir -p " + folder + "data").c_str());
    WriteAchievements(folder);
    cc::CCFileUtils* pFiles = cc::CCFileUtils::sharedFileUtils();
    const std::vector<std::string> saved = pFiles->getSearchPaths();
    std::vector<std::string> paths{folder};
    paths.insert(paths.end(), saved.begin(), saved.end());
    pFiles->setSearchPaths(paths);
    pFiles->purgeCachedEntries();
    ReadAllData();

    CPlayer* pPlayer = pManager->GetMainPlayer();
    pPlayer->GetAchMap().clear();
    for (int i = 0; i < 120; i += 3) {
        stAchieveInfo info;
        info.achid = 1000 + i;
        info.state = 2;
        info.nreward = i % 2;
        info.steps[1] = stAchStep{1, 20, true};
        pPlayer->AddAchievement(&info);
    }
    CAchievementPage* pPage = pManager->GetInterface()->GetAchievementPage();
    pPage->Close();
    pPage->Open(false, 0, 0, -1, nullptr);
    // Touches are given in view points (y down); the list's centre in design points.
    const RECTF list = hud::Rect(pPage, 1010);
    const float x = list.left + 100.0f;
    const float fH = static_cast<float>(vx::graphics::GetDesignHeight());
    const float y = fH - (list.top + list.bottom) / 2.0f;
    cc::CCTouch touch;
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        if (nFrame % 100 == 0) {
            // Up (or down) by 60 points, the last step 3: a 90-frame glide.
            const float d = (nFrame / 100) % 4 < 2 ? -1.0f : 1.0f;
            touch.setTouchInfo(1, x, y);
            pPage->TouchBegan(&touch, nullptr);
            touch.setTouchInfo(1, x, y + 57.0f * d);
            pPage->TouchMoved(&touch, nullptr);
            touch.setTouchInfo(1, x, y + 60.0f * d);
            pPage->TouchMoved(&touch, nullptr);
            pPage->TouchEnded(&touch, nullptr);
        }
        ++nFrame;
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["entries"] = static_cast<double>(pPage->GetChapterCount(0));
    state.counters["offset"] = pPage->GetOffset();
    pPage->Close();
    pFiles->setSearchPaths(saved);
    pFiles->purgeCachedEntries();
    ReadAllData();
}
BENCHMARK(BM_GrowthAchievements_GlidingList)->Unit(benchmark::kMicrosecond);

}  // namespace
