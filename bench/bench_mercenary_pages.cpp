// The mercenary pages, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): the list
// page with five offered models sliding in again and again; the hire-out
// page with two hired models and their time left counting down.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/framework/Interface.h"
#include "interface/generals/MercenaryListPage.h"
#include "interface/generals/MercenaryPage1.h"
#include "platform/CCClock.h"
#include "scene/OfflinePlayer.h"
#include "scene/Player.h"

namespace {

COfflinePlayer* Offline(uint32_t id, int power, int occ)
{
    COfflinePlayer* p = new COfflinePlayer();
    p->SetID(id);
    p->GetPlayerProperty().occ = static_cast<uint32_t>(occ);
    p->SetName(("Merc" + std::to_string(id)).c_str());
    p->SaveVarInt("PLAYER_POWER", power);
    p->SetLevel(20);
    return p;
}

void BM_MercenaryPages_ListSlidingFiveModels(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-mercenary/", 30);
    if (!pManager) return;
    CMercenaryListPage* pList = pManager->GetInterface()->GetMercenaryListPage();
    pList->Open();
    for (int i = 0; i < 5; ++i) pList->AddOneMercenary(i, 100 * i, Offline(7600u + static_cast<unsigned>(i), 1000 + i, 1 + i % 2));
    pList->ShowList();
    int nFrame = 0;
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        // The slide-in starts over every 80 frames (a second and a bit).
        if (++nFrame % 80 == 0) pList->FreshPlayerDate();
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    pList->Close();
}
BENCHMARK(BM_MercenaryPages_ListSlidingFiveModels)->Unit(benchmark::kMicrosecond);

void BM_MercenaryPages_HireOutTwoModels(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-mercenary/", 30);
    if (!pManager) return;
    CMercenaryPage1* pPage = pManager->GetInterface()->GetMercenaryPage1();
    pPage->Open();
    CMercenaryPage1::PLAYERDATA d;
    d.starFlag = 1;
    d.rank = 3;
    pPage->Data(d);
    pPage->DataRead(0, 500, 30, 20, 1, 36000, Offline(7701, 1000, 1));
    pPage->DataRead(1, 0, 30, 20, 0, 36000, Offline(7702, 1000, 2));
    const auto frame = [&] {
        clock.AdvanceMillis(16);
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    pPage->Close();
}
BENCHMARK(BM_MercenaryPages_HireOutTwoModels)->Unit(benchmark::kMicrosecond);

}  // namespace
