// The own union page, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): the member
// tab of 100 members (the player's own among them, a third offline) and the
// information tab.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/social/MyGameUnionInfoPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "vxUI/vxButton.h"

namespace {

// Fills the manager's own page in place. Both lists are cleared first because the benchmark
// library may run a benchmark function several times, and the caller insists on exactly 100
// members.
CMyGameUnionInfoPage* UnionPageFilled(GameManager* pManager)
{
    CMyGameUnionInfoPage* pPage = pManager->GetInterface()->GetMyGameUnionInfoPage();
    pPage->ClearUnionRecord();
    pPage->ClearUnionMemberInfo();
    CPlayer* pMain = pManager->GetMainPlayer();
    for (uint32_t i = 0; i < 100; ++i) {
        CMyGameUnionInfoPage::tagUnionMemberInfo m;
        // Member 7 carries the player's own role ID so that the list holds the player's row; the
        // others get 9000 + i, up to 9099.
        m.dwRoleID = i == 7 ? pMain->GetID() : 9000 + i;
        m.strName = "Member " + std::to_string(i);
        m.nPositionType = 1 + static_cast<int32_t>(i % 5);
        m.nLevel = 20 + static_cast<int32_t>(i % 40);
        m.nPower = 1000 + static_cast<int32_t>(i) * 37;
        m.nValue56 = static_cast<int32_t>(i) * 11;
        // Multiples of 3 are offline: 0, 3, ... 99, which makes 34 of the 100. Member 7 stays
        // online.
        m.bOnline = i % 3 != 0;
        // Logout times step back 90 minutes a member from the clock's start; member 99 left 534600
        // s, about six days, earlier.
        m.nLogoutTime = 1700000000 - static_cast<int32_t>(i) * 5400;
        pPage->SetUnionMemberInfo(m);
    }
    pPage->SortMemberList();
    for (uint32_t i = 0; i < 40; ++i) {
        pPage->SetUnionRecord(1700000000u - i * 3600, ("member " + std::to_string(i) + " donated").c_str());
    }
    CMyGameUnionInfoPage::tagMyGameUnionInfo info;
    info.strName = "Oakshield";
    info.strDeclaration = "Hold the gate";
    info.dwLevel = 3;
    info.dwMemberNum = 100;
    pPage->SetMyUnionInfo(info);
    return pPage;
}

// nTab is both the control's ID and, less 4000, the tab number expected from GetTab: 4001 must
// give 1 and 4000 must give 0.
void RunUnionTab(benchmark::State& state, unsigned int nTab)
{
    // The LL keeps the product in 64 bits. The start is the same second that the record and logout
    // times count back from, so their ages do not depend on the day of the run.
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-socialunion/", 30);
    if (!pManager) return;
    CMyGameUnionInfoPage* pPage = UnionPageFilled(pManager);
    if (!pPage->IsVisible() || pPage->m_vMemberList.size() != 100) {
        state.SkipWithError("the union page did not open with its members");
        return;
    }
    // A missing control, or one that is not a button, gives null and skips the tap; the GetTab
    // check below then decides whether the run goes on.
    if (auto* pTab = dynamic_cast<vx::ui::Button*>(pPage->GetControl(nTab))) {
        pTab->m_bClicked = true;
        pPage->HandleInput();
    }
    if (pPage->GetTab() != static_cast<int>(nTab - 4000)) {
        state.SkipWithError("the tab did not turn");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 300, frame);
    // Read before Close and the clearing, while the page still holds what was measured.
    state.counters["members"] = static_cast<double>(pPage->m_vMemberList.size());
    pPage->Close();
    pPage->ClearUnionRecord();
}

void BM_UnionPage_Members(benchmark::State& state) { RunUnionTab(state, 4001); }
BENCHMARK(BM_UnionPage_Members)->Unit(benchmark::kMicrosecond);

void BM_UnionPage_Information(benchmark::State& state) { RunUnionTab(state, 4000); }
BENCHMARK(BM_UnionPage_Information)->Unit(benchmark::kMicrosecond);

}  // namespace
