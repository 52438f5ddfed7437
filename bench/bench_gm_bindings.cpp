// Game manager reads as page scripts make them every frame (the clock, the
// game state, a guide field) from Lua, and the non-blocking wait list walked
// by the frame: 200 pending g_wait records, and 200 records that fall due and
// call their common-page function. Counters "calls_per_us" and "allocs".

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <chrono>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ScriptGuideWaits.h"
#include "LuaInterface/ToLuaScript.h"
#include "game/GameManager.h"
#include "net/ClientConnect.h"

namespace {

const int kCalls = 1000;
const int kRecords = 200;

void RunRead(benchmark::State& state, const char* body)
{
    GameManager* pManager = bench::PrepareGame(state, "bench_gm_bindings");
    if (!pManager) {
        return;
    }
    pManager->m_eGameState = E_MAINLOOP;
    CToLuaScript host(true);
    bench::RunLuaLoop(state, host.GetLuaState(), body, kCalls, "local gm = GameManager:GetInstance() local v");
}

void BM_GetCurTimeFromLua(benchmark::State& state)
{
    RunRead(state, "v = GetCurTime()");
}
BENCHMARK(BM_GetCurTimeFromLua)->Unit(benchmark::kMicrosecond);

void BM_GetGameStateFromLua(benchmark::State& state)
{
    RunRead(state, "v = gm:GetGameState()");
}
BENCHMARK(BM_GetGameStateFromLua)->Unit(benchmark::kMicrosecond);

void BM_NewGuideIsBeginFromLua(benchmark::State& state)
{
    RunRead(state, "v = gm.NewGuide_IsBegin");
}
BENCHMARK(BM_NewGuideIsBeginFromLua)->Unit(benchmark::kMicrosecond);

// The wait list with a common page script that counts its calls.
struct Waits {
    GameManager* pManager = nullptr;
    CToLuaScript* pPage = nullptr;
};

bool SetUpWaits(benchmark::State& state, Waits& w)
{
    w.pManager = bench::PrepareGame(state, "bench_gm_bindings");
    if (!w.pManager) {
        return false;
    }
    w.pManager->m_eGameState = E_MAINLOOP;
    vx::net::bIsConnect = true;
    w.pPage = new CToLuaScript(true);
    if (luaL_dostring(w.pPage->GetLuaState(), "fired = 0 function OnBenchWait(a) fired = fired + 1 end") != 0) {
        state.SkipWithError("page script");
        delete w.pPage;
        return false;
    }
    w.pManager->SetGlobalScript(GameManager::GLOBAL_SCRIPT_PAGE, w.pPage);
    return true;
}

void TearDownWaits(Waits& w)
{
    // Pending records complete under the close-guide condition.
    vx::net::bIsConnect = false;
    LuaCallbackManage::GetInstance()->Loop();
    // The manager owns its global scripts: this deletes the page script.
    w.pManager->SetGlobalScript(GameManager::GLOBAL_SCRIPT_PAGE, nullptr);
}

// 200 records of 48 hours: the walk asks each and keeps it.
void BM_GWaitLoopPending200(benchmark::State& state)
{
    Waits w;
    if (!SetUpWaits(state, w)) {
        return;
    }
    for (int i = 0; i < kRecords; ++i) {
        g_wait(-1, "OnBenchWait", "x", false);
    }
    LuaCallbackManage* pWaits = LuaCallbackManage::GetInstance();
    pWaits->Loop();  // warm
    const unsigned long nAllocs = bench::Allocations();
    for (auto _ : state) {
        pWaits->Loop();
    }
    bench::ReportAllocations(state, nAllocs);
    TearDownWaits(w);
}
BENCHMARK(BM_GWaitLoopPending200)->Unit(benchmark::kMicrosecond);

// 200 records made by a script with g_wait(0, ...), all due: one walk calls
// the page function 200 times and frees the records. Timed: the walk only.
void BM_GWaitLoopFiring200(benchmark::State& state)
{
    Waits w;
    if (!SetUpWaits(state, w)) {
        return;
    }
    CToLuaScript host(true);
    lua_State* L = host.GetLuaState();
    const std::string add =
        "function add() for i = 1, " + std::to_string(kRecords) + " do g_wait(0, 'OnBenchWait', 'x', false) end end";
    if (luaL_dostring(L, add.c_str()) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        TearDownWaits(w);
        return;
    }
    LuaCallbackManage* pWaits = LuaCallbackManage::GetInstance();
    auto fill = [L] {
        lua_getglobal(L, "add");
        lua_pcall(L, 0, 0, 0);
    };
    fill();
    pWaits->Loop();  // warm
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        pWaits->Loop();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["loop_us"] = seconds * 1e6 / static_cast<double>(state.iterations() ? state.iterations() : 1);
    TearDownWaits(w);
}
BENCHMARK(BM_GWaitLoopFiring200)->Unit(benchmark::kMicrosecond);

}  // namespace
