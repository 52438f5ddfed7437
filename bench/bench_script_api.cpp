// Script API page queries as guide scripts call them: GetPageControlRectf over
// the whole page table (about 205 dialogs) from Lua, for a file name that no
// dialog has (every dialog compared) and for the control of the dialog found
// last in the list. Counters "calls_per_us" and "allocs" (per iteration of 100
// calls; the rectangle a call returns is a new script value).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <string>

extern "C" {
#include <lua.h>
}

#include "LuaInterface/ToLuaScript.h"
#include "game/GameManager.h"
#include "vxUI/vxControl.h"
#include "vxUI/vxUIManager.h"

namespace {

const int kCalls = 100;

void RunQuery(benchmark::State& state, bool bHit)
{
    GameManager* pManager = bench::PrepareGame(state, "bench_script_api");
    if (!pManager) {
        return;
    }
    bench::EnsurePages(pManager);
    vx::ui::Manager::DialogList& list = vx::ui::Manager::GetInstance()->GetDialogList();
    // The last dialog of the walk that has a control.
    std::string name = "no_such_page.xml";
    int nControl = 1;
    if (bHit) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it && !(*it)->m_listControl.empty()) {
                const std::string& path = (*it)->m_strTemplate;
                name = path.substr(path.find_last_of("/\\") + 1);
                nControl = (*it)->m_listControl.front()->GetID();
                break;
            }
        }
    }
    CToLuaScript host(true);
    const std::string call = "r = GetPageControlRectf('" + name + "', " + std::to_string(nControl) + ")";
    state.counters["dialogs"] = static_cast<double>(list.size());
    bench::RunLuaLoop(state, host.GetLuaState(), call, kCalls);
}

void BM_GetPageControlRectfMiss(benchmark::State& state)
{
    RunQuery(state, false);
}
BENCHMARK(BM_GetPageControlRectfMiss)->Unit(benchmark::kMicrosecond);

void BM_GetPageControlRectfLastHit(benchmark::State& state)
{
    RunQuery(state, true);
}
BENCHMARK(BM_GetPageControlRectfLastHit)->Unit(benchmark::kMicrosecond);

}  // namespace
