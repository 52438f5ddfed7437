// UI bindings called from Lua as a page's render function calls them: a
// 1,000-call loop per iteration, inside one batch, of outlined text (RenderText
// form 3), icons at natural size (DrawIcon form 1) and a window's rectangle copied into a script
// RECTF (GetRect form 2). Counter "calls_per_us": binding calls per
// microsecond; "allocs": operator new calls per iteration after warm-up (0
// expected for GetRect).

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "game/GameManager.h"
#include "LuaInterface/ToLuaScript.h"
#include "vxUI/vxButton.h"

namespace {

const int kCallsPerLoop = 1000;

// setup runs once; each iteration runs before, the body kCallsPerLoop times, then after.
void RunLoop(benchmark::State& state, const char* setup, const char* body, const char* before = "",
             const char* after = "")
{
    if (!bench::PrepareGame(state, "bench_ui_bindings")) {
        return;
    }
    bench::LoadOrtho(960, 640);
    CToLuaScript host(true);
    vx::ui::Button button;
    host.SetVar("win", "vx::ui::Window", &button);
    lua_State* L = host.GetLuaState();
    if (luaL_dostring(L, setup) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
    }
    bench::RunLuaLoop(state, L, body, kCallsPerLoop, before, after);
}

void BM_RenderTextOutlined(benchmark::State& state)
{
    RunLoop(state, "font = vx.ui.Manager:GetInstance():GetTypeFont(0)",
            "font:RenderText(10, 10, 'Ab', 4294967295, 4278190080)", "font:BeginRenderText()",
            "font:EndRenderText()");
}
BENCHMARK(BM_RenderTextOutlined)->Unit(benchmark::kMicrosecond);

void BM_DrawIcon(benchmark::State& state)
{
    RunLoop(state, "mgr = vx.ui.Manager:GetInstance()", "mgr:DrawIcon(10, 10, 4294967295, 1)", "mgr:DrawIconBegin(0)",
            "mgr:DrawIconEnd()");
}
BENCHMARK(BM_DrawIcon)->Unit(benchmark::kMicrosecond);

void BM_GetRectCopy(benchmark::State& state)
{
    RunLoop(state, "rc = RECTF(0, 0, 0, 0)", "win:GetRect(rc)");
}
BENCHMARK(BM_GetRectCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
