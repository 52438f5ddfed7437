// Shared pieces of the benchmark programs: a count of every operator new call
// in the program, and the headless GLES2 view the drawing benchmarks run on.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

class CGoods;
class CPlayer;
class CScene;
class GameManager;
struct lua_State;

namespace cc {
namespace clock {
class ManualClock;
}
}  // namespace cc

namespace bench {

// operator new calls since the program started.
unsigned long Allocations();

// Sets the counter "allocs": operator new calls per iteration since `before`.
void ReportAllocations(benchmark::State& state, unsigned long before);

// Opens the offscreen SDL view and makes its context current; false, with the
// reason on the state, when there is no GL ES 2.0 context.
bool OpenHeadlessView(benchmark::State& state);

// The game layer on the headless view with the shipped assets and the engine
// configuration loaded; the writable folder is `writableFolder`. Null, with the
// reason on the state, when no GL context can be made.
GameManager* PrepareGame(benchmark::State& state, const char* writableFolder);

// The game manager's page table, created with every page when it has none.
void EnsurePages(GameManager* pManager);

// The model manager and path finder made, one director frame of 33 ms run on
// `clock` (it sets the frame time the actors read), and an empty scene 1000
// from x 0 to `maxX` made the current one.
CScene* StartScene(GameManager* pManager, cc::clock::ManualClock& clock, float maxX);

// The town as a frame meets it: a main player named `name` at `level` and an
// unconnected scene 1000 made current when there are none, the game state
// E_MAINLOOP and no pop-up.
void EnterTown(GameManager* pManager, const char* name, int level);

// The town of a page benchmark: PrepareGame, the shipped tables and texts read
// once, every page made and EnterTown with "Aster" at `level`.
GameManager* PrepareTown(benchmark::State& state, const char* writableFolder, int level);

// A goods of the player (JSON properties `props`, as "{"pid":..,"pvalue":..},..."),
// in the bag or worn at the position; the one already held under that id when
// there is one; null when the JSON is refused.
CGoods* AddGoods(CPlayer* pPlayer, const std::string& uuid, const char* orig, const std::string& props,
                 int wornAt = -1);
// One property of that JSON.
std::string Prop(int id, int value);

// The length of a warm-up loop of frames: nWarm, or at most
// VEIL_BENCH_WARM_FRAMES when that is set: a run that only checks that the
// benchmarks still work (bench/run-once.sh) skips most of the warm-up, and its
// "allocs" counters do not count.
int WarmFrames(int nWarm);
// A fixed iteration count capped the same way.
inline benchmark::IterationCount Iterations(benchmark::IterationCount n)
{
    return WarmFrames(static_cast<int>(n));
}

// A frame benchmark: `frame` run WarmFrames(nWarm) times, then once per
// iteration; the counter "allocs" is operator new calls per frame once warm.
template <class Frame>
void RunFrames(benchmark::State& state, int nWarm, Frame&& frame)
{
    for (int i = 0, n = WarmFrames(nWarm); i < n; ++i) frame();
    const unsigned long before = Allocations();
    for (auto _ : state) {
        frame();
    }
    ReportAllocations(state, before);
}

// Projection: orthographic width x height, depth ±1024; model-view: identity.
void LoadOrtho(float width, float height);

// Defines the global Lua function "loop" as before, then nCalls runs of body,
// then after; runs it once to warm and once per iteration. Counters "allocs"
// and "calls_per_us" (runs of body per microsecond). False, with the Lua error
// on the state, when the chunk does not load.
bool RunLuaLoop(benchmark::State& state, lua_State* L, const std::string& body, int nCalls,
                const std::string& before = "", const std::string& after = "");

}  // namespace bench
