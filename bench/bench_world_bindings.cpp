// World bindings called from Lua as a monster script calls them: a 1,000-call
// loop per iteration of this:GetPosX(), this:SetPosX(x), this:GetHP() and
// IsCanHurt(a, b) in a scene-package host, and scene:GetArroundShapeNum over
// 64 monsters. Counters "calls_per_us" (binding calls per microsecond) and
// "allocs" (operator new calls per iteration after warm-up; 0 expected).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "LuaInterface/ToLuaScript.h"
#include "game/GameManager.h"
#include "platform/CCClock.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/Scene.h"

namespace {

const int kCallsPerLoop = 1000;

void RunLoop(benchmark::State& state, const char* body, int nCallsPerLoop = kCallsPerLoop)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-world-bindings/");
    if (!pManager) {
        return;
    }
    CScene* scene = bench::StartScene(pManager, clock, 80.0f);
    std::vector<CMonster*> monsters;
    for (int i = 0; i < 64; ++i) {
        CMonster* m = new CMonster();
        m->SetID(1000 + i);
        m->SetPosXY(1.0f + i, -2.0f);
        m->SetMaxHP(1000);
        m->SetHP(1000);
        scene->AddObject(m);
        m->SetCamp(i % 2 == 0 ? 2 : 1);
        monsters.push_back(m);
    }
    CToLuaScript host(false);
    host.SetVar("this", "CMonster", monsters[0]);
    host.SetVar("other", "CMonster", monsters[1]);
    host.SetVar("scene", "CScene", scene);
    if (bench::RunLuaLoop(state, host.GetLuaState(), body, nCallsPerLoop)) {
        state.counters["us_per_call"] = 1.0 / state.counters["calls_per_us"];
    }
    pManager->SetCurrentScene(nullptr);
}

void BM_GetPosX(benchmark::State& state)
{
    RunLoop(state, "this:GetPosX()");
}
BENCHMARK(BM_GetPosX)->Unit(benchmark::kMicrosecond);

void BM_SetPosX(benchmark::State& state)
{
    RunLoop(state, "this:SetPosX(1.5)");
}
BENCHMARK(BM_SetPosX)->Unit(benchmark::kMicrosecond);

void BM_GetHP(benchmark::State& state)
{
    RunLoop(state, "this:GetHP()");
}
BENCHMARK(BM_GetHP)->Unit(benchmark::kMicrosecond);

void BM_IsCanHurt(benchmark::State& state)
{
    RunLoop(state, "IsCanHurt(this, other)");
}
BENCHMARK(BM_IsCanHurt)->Unit(benchmark::kMicrosecond);

// One query counts the 64 monsters within 20 of x 32.
void BM_GetArroundShapeNum64(benchmark::State& state)
{
    RunLoop(state, "scene:GetArroundShapeNum(32, -2, 20)", 100);
}
BENCHMARK(BM_GetArroundShapeNum64)->Unit(benchmark::kMicrosecond);

}  // namespace
