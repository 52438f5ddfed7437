// The treasure-hunt board and the prayer page, one town frame
// (GameManager::visit) each, in µs per frame and operator new calls per frame
// once warm (0 expected):
// - the board with three records of two lines each, the hunt times in digits,
//   the steps left and the idle die, then a running cool-down with its line;
// - the prayer page with a log of 40 lines scrolled by inertia and both
//   prayer buttons with their price rows.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/activities/PrayPage.h"
#include "interface/activities/XunBaoMainPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_HuntBoard_RecordsAndCoolDown(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-hunt/", 30);
    if (!pManager) return;
    pManager->GetMainPlayer()->SaveVarInt("scenehunttimes", 12);
    CXunBaoMainPage* pBoard = pManager->GetInterface()->GetXunBaoMainPage();
    pBoard->Open();
    for (int i = 0; i < 3; ++i) {
        pBoard->AddRecord("获得铜钱500，继续前进，下一格也许有更好的宝物等着你，祝你好运连连");
    }
    if (!pBoard->IsVisible()) {
        state.SkipWithError("the board did not open");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // The second half of each 200 frames runs a cool-down.
        if (nFrame++ % 200 == 100) {
            pBoard->m_bCoolDown = true;
            pBoard->m_nCoolRemain = 300000;
        } else if (nFrame % 200 == 0) {
            pBoard->m_bCoolDown = false;
        }
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    state.counters["records"] = static_cast<double>(pBoard->m_records.size());
    pBoard->Close();
}
BENCHMARK(BM_HuntBoard_RecordsAndCoolDown)->Unit(benchmark::kMicrosecond);

void BM_PrayPage_LogAndButtons(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-pray/", 30);
    if (!pManager) return;
    CPlayer* pMain = pManager->GetMainPlayer();
    pMain->GetPlayerProperty().viplevel = 8;
    pMain->SaveVarInt("PAY_BLESS_COUT", 1);
    CPrayPage* pPage = pManager->GetInterface()->GetPrayPage();
    pPage->Open(nullptr);
    Cmd::tagBless result;
    result.nType = 1;
    result.nCount = 10;
    result.entries.assign(10, Cmd::tagBless::Entry{1138, 0});
    for (int i = 0; i < 4; ++i) {
        pPage->SetReward(&result);
        pPage->m_nState = 2;
        for (int k = 0; k < 12; ++k) {
            clock.AdvanceMillis(33);
            pManager->visit();
        }
    }
    if (!pPage->IsVisible() || pPage->m_vLines.size() < 40) {
        state.SkipWithError("the page did not open with its log");
        return;
    }
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        // A fling up or down every 60 frames.
        if (nFrame++ % 60 == 0) {
            pPage->m_nInertia = 90;
            pPage->m_fInertiaStep = (nFrame % 120 == 1 ? -30.0f : 30.0f) * 4.0f / 8100.0f * 2.5f;
        }
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    state.counters["lines"] = static_cast<double>(pPage->m_vLines.size());
    pPage->Close();
    pPage->ClearShowData();
}
BENCHMARK(BM_PrayPage_LogAndButtons)->Unit(benchmark::kMicrosecond);

}  // namespace
