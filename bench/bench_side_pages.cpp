// The side modes' pages, one town frame (GameManager::visit) each, in µs per
// frame and operator new calls per frame once warm (0 expected): the elite
// boss schedule counting its bosses down (a step a second) with the next
// boss's countdown on the challenge button, and the world boss damage
// ranking with ten full lines, the main player's among them.

#include <benchmark/benchmark.h>

#include <jansson.h>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/dungeons/EliteBossPage.h"
#include "interface/dungeons/WorldBossRankPage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

void BM_SidePages_EliteScheduleTicking(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-side/", 30);
    if (!pManager) return;
    CEliteBossPage* pElite = pManager->GetInterface()->GetEliteBossPage();
    // Boss 1 current and boss 2 next, both far enough off to tick all run long.
    json_t* pList = json_loads(
        "[{\"curbossid\":1,\"curbosstime\":4000000,\"nextbossid\":2,\"nextbosstime\":4000000}]", 0, nullptr);
    const int nFilled = pElite->InitData(pList);
    json_decref(pList);
    if (nFilled != 1) {
        state.SkipWithError("the schedule was refused");
        return;
    }
    pElite->Open();
    pElite->m_nSelected = 1;
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["next_s"] = static_cast<double>(pElite->m_slots[1].dwNextTime);
    pElite->Close();
}
BENCHMARK(BM_SidePages_EliteScheduleTicking)->Unit(benchmark::kMicrosecond);

void BM_SidePages_WorldBossRankingTenLines(benchmark::State& state)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-side/", 30);
    if (!pManager) return;
    CWorldBossRankPage* pRank = pManager->GetInterface()->GetWorldBossRankPage();
    const int nMe = static_cast<int>(pManager->GetMainPlayer()->GetID());
    static const char* const kNames[10] = {"Aster", "Bram", "Cira", "Dov", "Esk", "Fen", "Gale", "Hale", "Iri", "Jun"};
    pRank->Open();
    for (int i = 0; i < 10; ++i) {
        pRank->AddHurtInfo(10, i + 1, i == 3 ? nMe : 9000 + i, kNames[i], 100000 - i * 7000, i + 1,
                           1.0f - static_cast<float>(i) * 0.09f);
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    pRank->Close();
}
BENCHMARK(BM_SidePages_WorldBossRankingTenLines)->Unit(benchmark::kMicrosecond);

}  // namespace
