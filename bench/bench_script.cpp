// Script host costs: building a host with the scene package (µs), one call
// into a Lua global (ns), the blocking-wait loop over 200 pending waits and
// the non-blocking pass over 200 pending g_wait records (µs per Loop,
// operator new calls per Loop after warm-up: should be 0).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <memory>
#include <vector>

#include "CCDirector.h"
#include "game/GameManager.h"
#include "LuaInterface/LuaCallbackManage.h"
#include "LuaInterface/ToLuaScript.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "net/ClientConnect.h"
#include "platform/CCClock.h"

namespace {

void BM_BuildSceneHost(benchmark::State& state)
{
    for (auto _ : state) {
        CToLuaScript host(false);
        benchmark::DoNotOptimize(host.GetLuaState());
    }
}
BENCHMARK(BM_BuildSceneHost)->Unit(benchmark::kMicrosecond);

void BM_CallGlobal(benchmark::State& state)
{
    CToLuaScript host(false);
    host.ExecuteString("function add(a, b) return a + b end");
    int sum = 0;
    for (auto _ : state) {
        sum += host.ExecuteGlobalFunction("add", 1, 2, 3);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CallGlobal)->Unit(benchmark::kNanosecond);

void BM_LoopPendingWaits(benchmark::State& state)
{
    if (!bench::OpenHeadlessView(state)) {
        return;
    }
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    cc::CCDirector::sharedDirector()->mainLoop();
    // In the game and connected: the waits are not closed by the guide condition.
    GameManager::GetInstance()->m_eGameState = E_MAINLOOP;
    vx::net::bIsConnect = true;
    std::vector<std::unique_ptr<CToLuaScript>> hosts;
    // Each host suspends its main chunk in a wait that does not end here.
    g_scriptFileName2Content["bench_wait.lua"] = "wait(100000000)";
    for (int i = 0; i < 200; ++i) {
        hosts.push_back(std::make_unique<CToLuaScript>(false));
    }
    for (auto& h : hosts) {
        h->ExecuteScriptFile("bench_wait.lua");
    }
    CToLuaScriptMgr* mgr = CToLuaScriptMgr::GetInstance();
    mgr->Loop();  // warm
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        mgr->Loop();
    }
    bench::ReportAllocations(state, before);
    state.counters["waits"] = static_cast<double>(mgr->GetWaitCount());
    hosts.clear();
    vx::net::bIsConnect = false;
}
BENCHMARK(BM_LoopPendingWaits)->Unit(benchmark::kMicrosecond);

void BM_LoopPendingCallbacks(benchmark::State& state)
{
    if (!bench::OpenHeadlessView(state)) {
        return;
    }
    cc::clock::ManualClock clock(1700000000LL * 1000000);
    cc::CCDirector::sharedDirector()->mainLoop();
    GameManager::GetInstance()->m_eGameState = E_MAINLOOP;
    vx::net::bIsConnect = true;
    // Registered by a script of the full package, as pages do.
    CToLuaScript page(true);
    page.ExecuteString("for i = 1, 200 do g_wait(100000000, 'OnWaitOver', 'w' .. i) end");
    LuaCallbackManage* manage = LuaCallbackManage::GetInstance();
    manage->Loop();  // warm
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        manage->Loop();
    }
    bench::ReportAllocations(state, before);
    state.counters["records"] = static_cast<double>(manage->GetRecordCount());
    // Leaving the game ends them.
    vx::net::bIsConnect = false;
    manage->Loop();
}
BENCHMARK(BM_LoopPendingCallbacks)->Unit(benchmark::kMicrosecond);

}  // namespace
