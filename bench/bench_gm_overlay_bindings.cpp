// Game-manager members that page scripts call in their render step, from Lua:
// a 1,000-call loop per iteration of the goods icon with its quality frame
// (name and rectangle, inside the manager's 2D pass), of the quality colour
// and frame icon, and of a count-down text. Counters "calls_per_us" (binding
// calls per microsecond), "us_per_call" and "allocs" (operator new calls per
// iteration after warm-up; 0 expected).

#include <benchmark/benchmark.h>

#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "BenchSupport.h"
#include "LuaInterface/ToLuaScript.h"
#include "game/GameManager.h"

namespace {

void RunLoop(benchmark::State& state, const char* body, const char* before = "", const char* after = "")
{
    GameManager* pManager = bench::PrepareGame(state, "/tmp/veilbench-gm-overlay-bindings/");
    if (!pManager) {
        return;
    }
    // Goods of a framed type (5) and quality 3: icon 0 of image set 5, frame 7 of set 15.
    pManager->m_mapGoodsSimpInfo["bench_goods"] = GameManager::tagAllGoodsSimpInfo{5, 0, 5, 3};
    CToLuaScript host(true);
    luaL_dostring(host.GetLuaState(), "gm = GameManager:GetInstance()");
    if (bench::RunLuaLoop(state, host.GetLuaState(), body, 1000, before, after)) {
        state.counters["us_per_call"] = 1.0 / state.counters["calls_per_us"];
    }
    pManager->m_mapGoodsSimpInfo.erase("bench_goods");
}

void BM_RenderGoodsAndPinzhiBg(benchmark::State& state)
{
    RunLoop(state, "gm:RenderGoodsAndPinzhiBg('bench_goods', rc)",
            "local rc = RECTF(100, 100, 140, 140) gm:Begin2DRender()", "gm:End2DRender()");
}
BENCHMARK(BM_RenderGoodsAndPinzhiBg)->Unit(benchmark::kMicrosecond);

void BM_GetGoodsColorAndIconID(benchmark::State& state)
{
    RunLoop(state, "local c, n = gm:GetGoodsColorAndIconID(4, 0, 0)");
}
BENCHMARK(BM_GetGoodsColorAndIconID)->Unit(benchmark::kMicrosecond);

void BM_ChangeUint2TimeStr(benchmark::State& state)
{
    RunLoop(state, "local t = gm:ChangeUint2TimeStr(3725, '')");
}
BENCHMARK(BM_ChangeUint2TimeStr)->Unit(benchmark::kMicrosecond);

}  // namespace
