// Skill and buffer bindings called from Lua as a skill or buffer script calls
// them: a 1,000-call loop per iteration of skill:GetDestCount() and
// buffer:GetBufferLastTime() in a scene-package host. Counters "calls_per_us"
// (binding calls per microsecond) and "allocs" (operator new calls per
// iteration after warm-up; 0 expected).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "LuaInterface/ToLuaScript.h"
#include "game/GameManager.h"
#include "platform/CCClock.h"
#include "scene/Buffer.h"
#include "scene/Scene.h"
#include "scene/Skill.h"

namespace {

void RunLoop(benchmark::State& state, const char* body)
{
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-combat-bindings/");
    if (!pManager) {
        return;
    }
    bench::StartScene(pManager, clock, 80.0f);
    CSkill skill(5);
    CBuffer buffer(12);
    CToLuaScript host(false);
    host.SetVar("skill", "CSkill", &skill);
    host.SetVar("buffer", "CBuffer", &buffer);
    if (bench::RunLuaLoop(state, host.GetLuaState(), body, 1000)) {
        state.counters["us_per_call"] = 1.0 / state.counters["calls_per_us"];
    }
    pManager->SetCurrentScene(nullptr);
}

void BM_SkillGetDestCount(benchmark::State& state)
{
    RunLoop(state, "skill:GetDestCount()");
}
BENCHMARK(BM_SkillGetDestCount)->Unit(benchmark::kMicrosecond);

void BM_BufferGetBufferLastTime(benchmark::State& state)
{
    RunLoop(state, "buffer:GetBufferLastTime()");
}
BENCHMARK(BM_BufferGetBufferLastTime)->Unit(benchmark::kMicrosecond);

}  // namespace
