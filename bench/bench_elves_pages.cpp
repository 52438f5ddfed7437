// The elves main page: one town frame (GameManager::visit) with the page open
// on 50 elves (its list cells, three deployed slots, the default model and
// the cells' models: 7 models drawn), paging through the list, in µs per frame
// and operator new calls per frame once warm (0 expected).

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/growth/ElvesMianPage.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_ElvesPages_MainPage(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-elves/", 30);
    if (!pManager) return;
    CPlayer* pPlayer = pManager->GetMainPlayer();
    for (const char* v : {"SPRITE_SLOT_1", "SPRITE_SLOT_2", "SPRITE_SLOT_3", "SPECIAL_EXTRACT"}) {
        pPlayer->SaveVarInt(v, 1);
    }
    pPlayer->SaveVarInt("SPRITE_ALL_POWER", 98765);
    CElvesMianPage* pPage = pManager->GetInterface()->GetElvesMianPage();
    pPage->Close();
    pPage->Open(1);
    // 50 elves of the open pet-book rows (ids repeat their rows' models), three deployed.
    const uint32_t kOpen[17] = {31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 1000};
    for (uint32_t i = 0; i < 50; ++i) {
        CElvesMianPage::ELVESDATA e;
        e.dwID = 100 + i;
        e.nGrade = 1 + static_cast<int>(i % 4);
        e.dwStar = 1 + i % 5;
        e.nMaxStar = 5;
        e.dwLevel = 1 + i % 10;
        e.nMaxLevel = 10;
        e.nHP = 100 + static_cast<int>(i);
        e.nNameID = 196700;
        e.nDescribeID = 196720;
        e.bFlag = i < 3;
        e.nCruiseID = i % 2 ? 1 : 0;
        e.dwCruiseEnd = i % 4 == 1 ? 60000000u : 0u;
        e.pModel = CElvesMianPage::MakeElfModel(kOpen[i % 17], true, false);
        pPage->SetElvesData(e.dwID, e);
    }
    pPage->ResetClickPageData();
    pPage->SpiritSort();
    pPage->BeginPopup();
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        if (++nFrame % 60 == 0) {
            pPage->m_nCurPage = pPage->m_nCurPage % pPage->m_nPageCount + 1;
        }
        pManager->visit();
    };
    bench::RunFrames(state, 400, frame);
    state.counters["elves"] = static_cast<double>(pPage->GetElvesMap().size());
    pPage->Close();
}
BENCHMARK(BM_ElvesPages_MainPage)->Unit(benchmark::kMicrosecond);

}  // namespace
