// World hot paths: the A* grid search, path finding on the scene grid, and one
// scene frame (update walk, z sort, 2D walk) over 300 children.

#include <benchmark/benchmark.h>

#include <list>
#include <vector>

#include "BenchSupport.h"
#include "SampleBlocks.h"
#include "scene/Effect.h"
#include "scene/Monster.h"
#include "scene/PathAStar.h"
#include "scene/Scene.h"

namespace {

using PathAStar::Array2D;

// Blocks the three cells round the far corner of a square grid.
void WallOffCorner(Array2D& grid)
{
    const int n = grid.GetWidth() - 1;
    grid.SetCell(n - 1, n, false, 10.0f);
    grid.SetCell(n - 1, n - 1, false, 10.0f);
    grid.SetCell(n, n - 1, false, 10.0f);
}

void BM_AStar256CornerToCorner(benchmark::State& state)
{
    Array2D grid(256, 256);
    for (auto _ : state) {
        PathAStar::PathAStar(grid, 0, 0, 255, 255);
        benchmark::DoNotOptimize(grid.Get(255, 255).nParentX);
    }
    if (grid.Get(255, 255).nParentX == -1) state.SkipWithError("no path found");
}
BENCHMARK(BM_AStar256CornerToCorner)->Unit(benchmark::kMillisecond);

void BM_AStar256UnreachableCorner(benchmark::State& state)
{
    Array2D grid(256, 256);
    WallOffCorner(grid);
    for (auto _ : state) {
        PathAStar::PathAStar(grid, 0, 0, 255, 255);
        benchmark::DoNotOptimize(grid.Get(255, 255).nParentX);
    }
    if (grid.Get(255, 255).nParentX != -1) state.SkipWithError("the corner was reached");
}
BENCHMARK(BM_AStar256UnreachableCorner)->Unit(benchmark::kMillisecond);

// The same, with a cell of the grid changed before every try (the regions are
// labelled again each time).
void BM_AStar256UnreachableCornerAfterAChange(benchmark::State& state)
{
    Array2D grid(256, 256);
    WallOffCorner(grid);
    bool bBlocked = false;
    for (auto _ : state) {
        bBlocked = !bBlocked;
        grid.SetCell(100, 10, !bBlocked, bBlocked ? 10.0f : 1.0f);
        PathAStar::PathAStar(grid, 0, 0, 255, 255);
        benchmark::DoNotOptimize(grid.Get(255, 255).nParentX);
    }
}
BENCHMARK(BM_AStar256UnreachableCornerAfterAChange)->Unit(benchmark::kMillisecond);

// The town's grid (the L-shaped wall) in the process grid.
void LoadTownGrid()
{
    PathAStar::Init();
    const std::vector<uint8_t> grid = blockgen::SampleBlockGrid();
    PathAStar::LoadBlockData(grid.data(), grid.size());
}

void BM_FindPathRoundTheTownWall(benchmark::State& state)
{
    LoadTownGrid();
    PathAStar::PathList path;
    for (auto _ : state) {
        const bool bFound = PathAStar::FindPath(10.0f, -1.5f, 14.0f, -1.5f, path);
        benchmark::DoNotOptimize(bFound);
    }
    state.counters["corners"] = static_cast<double>(path.size());
}
BENCHMARK(BM_FindPathRoundTheTownWall)->Unit(benchmark::kMicrosecond);

// Five tries at points inside a walled-off box, as auto-walk shifts its target.
void BM_FindPathFiveTriesUnreachable(benchmark::State& state)
{
    LoadTownGrid();
    for (int x = 400; x <= 420; ++x) {
        PathAStar::g_map->SetCell(x, 20, false, 10.0f);
        PathAStar::g_map->SetCell(x, 40, false, 10.0f);
    }
    for (int y = 20; y <= 40; ++y) {
        PathAStar::g_map->SetCell(400, y, false, 10.0f);
        PathAStar::g_map->SetCell(420, y, false, 10.0f);
    }
    PathAStar::PathList path;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            const bool bFound = PathAStar::FindPath(10.0f, -1.5f, 51.3f + 0.2f * i, -0.5f, path);
            benchmark::DoNotOptimize(bFound);
        }
    }
}
BENCHMARK(BM_FindPathFiveTriesUnreachable)->Unit(benchmark::kMicrosecond);

// One scene frame over 300 children whose depths change every frame.
void BM_SceneFrame300Children(benchmark::State& state)
{
    CScene* scene = CScene::CreateScene(1000);
    std::vector<CGameObject*> children;
    for (int i = 0; i < 300; ++i) {
        CGameObject* child = (i % 3 == 0) ? static_cast<CGameObject*>(new CMonster()) : new CEffect();
        child->SetPosXY(0.1f * i, -1.0f - 0.005f * ((i * 37) % 300));
        scene->AddObject(child);
        children.push_back(child);
    }
    // Warm-up frames.
    for (int i = 0; i < 3; ++i) {
        scene->AI(nullptr, nullptr);
        scene->Display2DContent();
    }
    int nFrame = 0;
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        ++nFrame;
        for (int i = 0; i < 300; i += 7) {
            CGameObject* c = children[static_cast<size_t>(i)];
            c->SetPosY(-1.0f - 0.005f * ((i * 37 + nFrame) % 300));
        }
        scene->AI(nullptr, nullptr);
        scene->Display2DContent();
        scene->DisplayBloodText();
    }
    bench::ReportAllocations(state, before);
    delete scene;
    CleanObjGarbage(true);
}
BENCHMARK(BM_SceneFrame300Children)->Unit(benchmark::kMicrosecond);

}  // namespace
