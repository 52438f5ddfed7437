// The training-union page, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): the record
// view holding 100 records, and the member view of 20 members (the player's
// own among them, a third offline), its time left counting down.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/MyTrainUnionInfoPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "vxUI/vxButton.h"

namespace {

// Fills the training page with records, members and an end time. Both lists are emptied first so
// that a repeated run does not add to the rows of the last one.
CMyTrainUnionInfoPage* TrainingPageFilled(GameManager* pManager)
{
    CMyTrainUnionInfoPage* pPage = pManager->GetInterface()->GetMyTrainUnionInfoPage();
    pPage->ClearUnionRecord();
    pPage->ClearUnionMemberInfo();
    // Offers 120 records although the caller expects 100 to be held, so the page's limit is
    // reached during filling and the record view is measured full.
    for (uint32_t i = 0; i < 120; ++i) {
        const std::string text = "member " + std::to_string(i % 20) + " trained at the hall";
        pPage->SetUnionRecord(1700000000u - i * 3600, text.c_str());
    }
    CPlayer* pMain = pManager->GetMainPlayer();
    for (uint32_t i = 0; i < 20; ++i) {
        CMyGameUnionInfoPage::tagUnionMemberInfo m;
        // Row 7 is the player; the other rows use 9000 + i, so they run from 9000 to 9019.
        m.dwRoleID = i == 7 ? pMain->GetID() : 9000 + i;
        m.strName = "Trainee " + std::to_string(i);
        m.nPositionType = 1 + static_cast<int32_t>(i % 5);
        m.nLevel = 20 + static_cast<int32_t>(i);
        m.nPower = 1000 + static_cast<int32_t>(i) * 37;
        m.nValue56 = static_cast<int32_t>(i) * 11;
        // Offline are 0, 3, 6, 9, 12, 15 and 18: seven of the twenty. The earliest logout, row
        // 19's, lies 34200 s or 9.5 hours before the clock's start.
        m.bOnline = i % 3 != 0;
        m.nLogoutTime = 1700000000 - static_cast<int32_t>(i) * 1800;
        pPage->SetUnionMemberInfo(m);
    }
    pPage->SortMemberList();
    CMyGameUnionInfoPage::tagMyGameUnionInfo info;
    info.strName = "Oakshield Trainees";
    info.dwLevel = 3;
    // Three days are 259200 s, so the end is 1700259200. At 33 ms a frame the clock needs over 7.8
    // million frames to get there, which leaves time to count down throughout a normal run.
    const uint32_t dwEnd = 1700000000u + 3 * 86400;
    // The end time has no field of its own here: its four bytes are copied in host order to offset
    // 64 of byMemberInfo. This must happen before SetMyUnionInfo receives the structure.
    std::memcpy(info.byMemberInfo + 64, &dwEnd, sizeof(dwEnd));
    pPage->SetMyUnionInfo(info);
    return pPage;
}

// Runs one view. The record count is checked for either view, before the tap, so both measurements
// start from the same filled page.
void RunTrainingView(benchmark::State& state, unsigned int nTab)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-training/", 30);
    if (!pManager) return;
    CMyTrainUnionInfoPage* pPage = TrainingPageFilled(pManager);
    if (!pPage->IsVisible() || pPage->m_vRecord.size() != 100) {
        state.SkipWithError("the training page did not open with its records");
        return;
    }
    // The tab's view, as a tap on it chooses.
    if (auto* pTab = dynamic_cast<vx::ui::Button*>(pPage->GetControl(nTab))) {
        // The click is only marked on the button; HandleInput has to run afterwards for the page
        // to act on it.
        pTab->m_bClicked = true;
        pPage->HandleInput();
    }
    // The control ID less 4000 is the view number: 4002 must give view 2 and 4001 view 1. Without
    // this check a tap that did nothing would time the wrong view.
    if (pPage->GetView() != static_cast<int>(nTab - 4000)) {
        state.SkipWithError("the tab did not turn the view");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    state.counters["records"] = static_cast<double>(pPage->m_vRecord.size());
    state.counters["members"] = static_cast<double>(pPage->m_vMemberList.size());
    pPage->Close();
    pPage->ClearUnionRecord();
}

void BM_TrainingPage_Records(benchmark::State& state) { RunTrainingView(state, 4002); }
BENCHMARK(BM_TrainingPage_Records)->Unit(benchmark::kMicrosecond);

void BM_TrainingPage_Members(benchmark::State& state) { RunTrainingView(state, 4001); }
BENCHMARK(BM_TrainingPage_Members)->Unit(benchmark::kMicrosecond);

}  // namespace
