// Player bindings called from Lua as page and scene scripts call them: a
// 1,000-call loop per iteration of GetMainPlayer():GetLevel() and
// p:GetVarInt(name) on the sample role, and the by-value copy GetZhenfa()
// of a 20-entry formation list (100 copies a loop, collected as they go).
// Counters "calls_per_us" (binding calls per microsecond), "us_per_call" and
// "allocs" (operator new calls per iteration after warm-up; 0 expected for
// the two readers).

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "BenchSupport.h"
#include "LuaInterface/ToLuaScript.h"
#include "game/GameManager.h"
#include "platform/CCClock.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "VeilPaths.h"

namespace {

void RunLoop(benchmark::State& state, const char* body, int nCalls, const char* after = "")
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-player-bindings/");
    if (!pManager) {
        return;
    }
    CScene* scene = bench::StartScene(pManager, clock, 80.0f);
    CPlayer* player = new CPlayer();
    std::ifstream in(VEIL_SOURCE_DIR + "/assets/devserver/role.json", std::ios::binary);
    const std::string role((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (player->json_decode(role) != 1) {
        state.SkipWithError("sample role not decoded");
        delete player;
        return;
    }
    for (int i = 0; i < 20; ++i) {
        player->AddZhenFa(i, 100 + i);
    }
    pManager->SetMainPlayer(player);
    scene->AddObject(player);
    CToLuaScript host(true);
    host.SetVar("p", "CPlayer", player);
    if (bench::RunLuaLoop(state, host.GetLuaState(), body, nCalls, "", after)) {
        state.counters["us_per_call"] = 1.0 / state.counters["calls_per_us"];
    }
    pManager->SetMainPlayer(nullptr);
    pManager->SetCurrentScene(nullptr);
}

void BM_MainPlayerGetLevel(benchmark::State& state)
{
    RunLoop(state, "GetMainPlayer():GetLevel()", 1000);
}
BENCHMARK(BM_MainPlayerGetLevel)->Unit(benchmark::kMicrosecond);

void BM_GetVarInt(benchmark::State& state)
{
    RunLoop(state, "p:GetVarInt('BAG_COUNT')", 1000);
}
BENCHMARK(BM_GetVarInt)->Unit(benchmark::kMicrosecond);

// Each copy is a new map of 20 entries, freed by the collector.
void BM_GetZhenfaCopy20(benchmark::State& state)
{
    RunLoop(state, "local z = p:GetZhenfa()", 100, "collectgarbage('collect')");
}
BENCHMARK(BM_GetZhenfaCopy20)->Unit(benchmark::kMicrosecond);

}  // namespace
