// The activity notice board and the VIP page: one town frame
// (GameManager::visit) with the board listing 20 activities while its list
// and the selected one's contents scroll up and down, and with the VIP page
// showing a level of 8 privilege lines while they scroll, in µs per frame and
// operator new calls per frame once warm (0 expected).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/activities/GameActivityNotice.h"
#include "interface/activities/VIPPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

// Fills the manager's activity map, opens the board on it and then moves both scroll offsets by
// hand before each visit, so that the measured frames draw a board in motion and not a resting
// one.
void BM_NoticeVipPages_BoardOfTwentyEntries(benchmark::State& state)
{
    cc::clock::ManualClock clock(1780315200LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-notice/", 30);
    if (!pManager) return;
    std::string xml = "<notice><activity>";
    // Six rounds of one text and one goods block, plus the closing button, give 13 content
    // elements for each activity.
    for (int i = 0; i < 6; ++i) {
        xml += "<content type=\"str\"><textcontent desc=\"A line of the activity's description, long enough to "
               "wrap onto a second line of the board.\"/></content>";
        xml += "<content type=\"goods\"><goods name=\"potion\" imagesetid=\"4\" iconid=\"5\" num=\"3\"/>"
               "<goods name=\"bag\" imagesetid=\"4\" iconid=\"9\" num=\"1\"/></content>";
    }
    xml += "<content type=\"button\" name=\"Go\" imagesetid=\"0\" iconid=\"108\" clientfunction=\"activity_test\" "
           "clientparam=\"1\"/></activity></notice>";
    for (int id = 1; id <= 20; ++id) {
        tagActivityC act;
        act.nActivityID = id;
        act.strText1 = "activity " + std::to_string(id);
        act.strText3 = "2026-12-01 00:00";
        act.strText4 = "2026-12-31 23:59";
        act.nValue4 = id;
        act.strText5 = xml;
        pManager->m_mapActivity[id] = act;
    }
    CGameActivityNotice* pBoard = pManager->GetInterface()->GetGameActivityNoticePage();
    pBoard->Open();
    pBoard->RealOpen();
    // A hidden board or a shorter list would make the frame cheaper than the benchmark's name
    // promises, so the run is given up instead.
    if (!pBoard->IsVisible() || pBoard->m_vActivity.size() != 20) {
        state.SkipWithError("the board did not show 20 entries");
        return;
    }
    // The rows that do not fit, times the row pitch: with 5 visible rows and a pitch of 60, (20 -
    // 5) * 60 = 900, reached after 150 frames of 6.
    const float fListMax = static_cast<float>(20 - pBoard->VisibleRows()) * pBoard->ListPitch();
    float fStep = 6.0f;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        pBoard->m_fListOffset += fStep;
        pBoard->m_fOffset += fStep;
        // Only the list offset decides when to turn round; the contents offset just follows with
        // the same step and has no limit checked here.
        if (pBoard->m_fListOffset >= fListMax || pBoard->m_fListOffset <= 0.0f) {
            fStep = -fStep;
        }
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["entries"] = static_cast<double>(pBoard->m_vActivity.size());
    state.counters["blocks"] = static_cast<double>(pBoard->m_vRectElem.size());
    pBoard->Close();
    // The manager is not destroyed here, so the entries and queued dialogs are taken out before
    // another benchmark uses it.
    pManager->m_mapActivity.clear();
    pManager->m_listPopDialog.clear();
}
BENCHMARK(BM_NoticeVipPages_BoardOfTwentyEntries)->Unit(benchmark::kMicrosecond);

void BM_NoticeVipPages_VipPage(benchmark::State& state)
{
    cc::clock::ManualClock clock(1780315200LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-vip/", 30);
    if (!pManager) return;
    // Level and experience are set before Open, so that they are in place when the page is built
    // up.
    pManager->GetMainPlayer()->GetPlayerProperty().viplevel = 8;
    pManager->GetMainPlayer()->GetPlayerProperty().vipexp = 60000;
    CVIPPage* pPage = pManager->GetInterface()->GetVipPage();
    pPage->Open(nullptr);
    // Six lines are the least that can scroll: with 5 the range below would be zero, and the step
    // would change sign on every frame.
    if (!pPage->IsVisible() || pPage->m_nPrivilegeCount < 6) {
        state.SkipWithError("the VIP page did not open on a level of 6 or more lines");
        return;
    }
    // Five lines count as fitting, and each further one adds 42: 8 lines give (8 - 5) * 42 = 126,
    // which is 42 frames of 3 in each direction.
    const float fMax = static_cast<float>(pPage->m_nPrivilegeCount - 5) * 42.0f;
    float fStep = 3.0f;
    const auto frame = [&] {
        // The manual clock moves on by 16 ms before the visit, so game time per frame does not
        // depend on how long the frame really took.
        clock.AdvanceMillis(16);
        pPage->m_fOffset += fStep;
        if (pPage->m_fOffset >= fMax || pPage->m_fOffset <= 0.0f) {
            fStep = -fStep;
        }
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["lines"] = static_cast<double>(pPage->m_nPrivilegeCount);
    pPage->Close();
}
BENCHMARK(BM_NoticeVipPages_VipPage)->Unit(benchmark::kMicrosecond);

}  // namespace
