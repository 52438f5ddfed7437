// The ladder page, one town frame (GameManager::visit) each, in µs per frame
// and operator new calls per frame once warm (0 expected): five opponents
// drawn as models with their ranks, names, levels and powers, five record
// lines, yesterday's reward goods and the countdown to the next one.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/GameManager.h"
#include "interface/arena/HighLadderChallengePage.h"
#include "interface/framework/Interface.h"
#include "platform/CCClock.h"
#include "scene/Player.h"

namespace {

// An opponent as the fighter list builds it: a role JSON with an occupation.
CPlayer* LadderBenchOpponent(int i)
{
    const std::string id = std::to_string(7001 + i);
    const std::string json = "{\"rolebase\":{\"rname\":\"Rival" + std::to_string(i) + "\",\"roleid\":" + id +
                             ",\"accid\":" + id + ",\"occ\":" + std::to_string(1 + i % 2) + ",\"level\":" +
                             std::to_string(20 + i) + "}}";
    CPlayer* p = new CPlayer();
    p->json_decode(json.c_str(), json.size());
    p->SaveVarInt("PLAYER_POWER", 5000 + 100 * i);
    p->m_nCurLadderRank = 5 - i;
    return p;
}

void BM_LadderPages_FiveModels(benchmark::State& state)
{
    cc::clock::ManualClock clock(1797415200LL * 1000000);
    GameManager* pManager = bench::PrepareTown(state, "/tmp/veilbench-ladder/", 30);
    if (!pManager) return;
    CPlayer* pMain = pManager->GetMainPlayer();
    pMain->m_nCurLadderRank = 12;
    pMain->m_nYesterdayLadderRank = 1;
    pMain->SaveVarInt("s_20", 1);
    CHighLadderChallengePage* pLadder = pManager->GetInterface()->GetHighLadderChallengePage();
    pLadder->Open();
    for (int i = 0; i < 5; ++i) pLadder->PushPlayer(LadderBenchOpponent(i));
    pLadder->SetRenderAcceptData(false);
    for (int i = 0; i < 5; ++i) pLadder->PushHighLadderNotice(10, i, i % 2 == 0, i % 3 == 0, "Rival", 0, 1 + i % 3, 7);
    if (!pLadder->IsVisible() || pLadder->GetPlayers().size() != 5) {
        state.SkipWithError("the ladder page or its opponents did not open");
        return;
    }
    const auto frame = [&] {
        clock.AdvanceMillis(33);
        pManager->visit();
    };
    bench::RunFrames(state, 200, frame);
    state.counters["models"] = 5;
    pLadder->Close(-1);
}
BENCHMARK(BM_LadderPages_FiveModels)->Unit(benchmark::kMicrosecond);

}  // namespace
