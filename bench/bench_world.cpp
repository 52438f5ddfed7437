// World hot paths: the A* grid search (also side by side with a plain
// reference A*), path finding on the scene grid, and one scene frame (update
// walk, z sort, 2D walk) over 300 children.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <list>
#include <random>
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

// ---- Side by side with a plain A* ----

// A textbook A* over the same cells: binary heap with stale entries skipped,
// eight neighbours in the same order, step cost = the entered cell's cost,
// straight-line estimate; its search arrays are filled afresh every search.
class ReferenceAStar {
public:
    explicit ReferenceAStar(const Array2D& grid)
        : m_grid(grid),
          m_g(Size()),
          m_parent(Size()),
          m_closed(Size())
    {
        m_heap.reserve(1025);
    }

    void Search(int sx, int sy, int ex, int ey)
    {
        const int w = m_grid.GetWidth();
        const int h = m_grid.GetHeight();
        std::fill(m_g.begin(), m_g.end(), 0.0f);
        std::fill(m_parent.begin(), m_parent.end(), -1);
        std::fill(m_closed.begin(), m_closed.end(), 0);
        m_heap.clear();
        m_heap.push_back(Entry{0.0f, 0});  // index 0 unused
        Push(Entry{0.0f, sx + w * sy});
        const int end = ex + w * ey;
        while (m_heap.size() > 1) {
            const int cur = Pop().cell;
            if (m_closed[cur]) continue;
            m_closed[cur] = 1;
            if (cur == end) break;
            const int cx = cur % w, cy = cur / w;
            for (int k = 0; k < 8; ++k) {
                const int nx = cx + kDX[k], ny = cy + kDY[k];
                if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
                const int next = nx + w * ny;
                const PathAStar::tagCell& cell = m_grid.Get(nx, ny);
                if (!cell.bWalkable || m_closed[next]) continue;
                const float g = m_g[cur] + cell.fCost;
                if (m_parent[next] == -1 || m_g[next] > g) {
                    m_parent[next] = cur;
                    m_g[next] = g;
                    const int dx = nx - ex, dy = ny - ey;
                    Push(Entry{g + static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy))), next});
                }
            }
        }
    }

    bool Reached(int x, int y) const { return m_parent[x + m_grid.GetWidth() * y] != -1; }
    bool Closed(int x, int y) const { return m_closed[x + m_grid.GetWidth() * y] != 0; }
    int Parent(int x, int y) const { return m_parent[x + m_grid.GetWidth() * y]; }
    float Cost(int x, int y) const { return m_g[x + m_grid.GetWidth() * y]; }
    long Expanded() const { return std::count(m_closed.begin(), m_closed.end(), 1); }

private:
    struct Entry {
        float f;
        int cell;
    };
    static constexpr int kDX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
    static constexpr int kDY[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

    size_t Size() const { return static_cast<size_t>(m_grid.GetWidth()) * m_grid.GetHeight(); }

    void Push(const Entry& e)
    {
        m_heap.push_back(e);
        size_t i = m_heap.size() - 1;
        while (i > 1 && e.f < m_heap[i / 2].f) {
            m_heap[i] = m_heap[i / 2];
            i /= 2;
        }
        m_heap[i] = e;
    }

    Entry Pop()
    {
        const Entry top = m_heap[1];
        const Entry last = m_heap.back();
        m_heap.pop_back();
        const size_t n = m_heap.size() - 1;
        size_t i = 1;
        while (i * 2 <= n) {
            size_t child = i * 2;
            if (child + 1 <= n && m_heap[child + 1].f < m_heap[child].f) ++child;
            if (!(last.f > m_heap[child].f)) break;
            m_heap[i] = m_heap[child];
            i = child;
        }
        if (n >= 1) m_heap[i] = last;
        return top;
    }

    const Array2D& m_grid;
    std::vector<float> m_g;
    std::vector<int> m_parent;
    std::vector<unsigned char> m_closed;
    std::vector<Entry> m_heap;
};

// Cells whose closed flag or parent differ between the two searches.
long DifferingCells(Array2D& grid, const ReferenceAStar& reference)
{
    long n = 0;
    for (int y = 0; y < grid.GetHeight(); ++y)
        for (int x = 0; x < grid.GetWidth(); ++x) {
            const PathAStar::tagCell& c = grid.Get(x, y);
            const int parent = c.nParentX == -1 ? -1 : c.nParentX + grid.GetWidth() * c.nParentY;
            n += c.bClosed != reference.Closed(x, y) || parent != reference.Parent(x, y) ? 1 : 0;
        }
    return n;
}

long ClosedCells(Array2D& grid)
{
    long n = 0;
    for (int y = 0; y < grid.GetHeight(); ++y)
        for (int x = 0; x < grid.GetWidth(); ++x) n += grid.Get(x, y).bClosed ? 1 : 0;
    return n;
}

enum class Ground { Open, RandomWalls, LongWall, Unreachable };

struct SideBySideCase {
    int sx, sy, ex, ey;
};

// The 256 x 256 grid of a case and the search to run on it.
SideBySideCase MakeGround(Array2D& grid, Ground ground)
{
    switch (ground) {
    case Ground::Open:
        return {0, 0, 255, 255};
    case Ground::RandomWalls:
        // The first seed from 36 on whose corners are connected.
        for (unsigned seed = 36;; ++seed) {
            grid.Clear();
            std::mt19937 random(seed);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    if (random() % 4 == 0) grid.SetCell(x, y, false, 10.0f);
            grid.SetCell(0, 0, true, 1.0f);
            grid.SetCell(255, 255, true, 1.0f);
            if (grid.GetRegion(0, 0) == grid.GetRegion(255, 255)) return {0, 0, 255, 255};
        }
    case Ground::LongWall:
        // A wall across most of the grid between start and target.
        for (int y = 0; y < 240; ++y) grid.SetCell(128, y, false, 10.0f);
        return {64, 20, 192, 20};
    case Ground::Unreachable:
        WallOffCorner(grid);
        return {0, 0, 255, 255};
    }
    return {0, 0, 0, 0};
}

// CPU time of this thread: a loaded machine's preemptions are not counted.
double ThreadMicros()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// Both searches alternate within each iteration; the counters are the mean
// CPU time of each and their ratio (project / reference).
void BM_AStarSideBySide(benchmark::State& state)
{
    const Ground ground = static_cast<Ground>(state.range(0));
    Array2D grid(256, 256);
    const SideBySideCase c = MakeGround(grid, ground);
    ReferenceAStar reference(grid);

    // Same result and same cells expanded before timing.
    PathAStar::PathAStar(grid, c.sx, c.sy, c.ex, c.ey);
    reference.Search(c.sx, c.sy, c.ex, c.ey);
    const bool bReached = grid.Get(c.ex, c.ey).nParentX != -1;
    if (bReached != reference.Reached(c.ex, c.ey) ||
        (bReached && grid.Get(c.ex, c.ey).g != reference.Cost(c.ex, c.ey))) {
        state.SkipWithError("the searches disagree");
        return;
    }
    if (bReached != (ground != Ground::Unreachable)) {
        state.SkipWithError("unexpected reachability");
        return;
    }
    const long nExpanded = ClosedCells(grid);
    const long nReferenceExpanded = reference.Expanded();
    // The same work: the same cells expanded, reached from the same parents
    // (an unreachable target ends the project's search before any).
    if (bReached && (nExpanded != nReferenceExpanded || DifferingCells(grid, reference) != 0)) {
        state.SkipWithError("the searches expand different cells");
        return;
    }

    double project = 0, ref = 0;
    const unsigned long before = bench::Allocations();
    for (auto _ : state) {
        const double t0 = ThreadMicros();
        PathAStar::PathAStar(grid, c.sx, c.sy, c.ex, c.ey);
        const double t1 = ThreadMicros();
        reference.Search(c.sx, c.sy, c.ex, c.ey);
        const double t2 = ThreadMicros();
        benchmark::DoNotOptimize(grid.Get(c.ex, c.ey).nParentX);
        benchmark::DoNotOptimize(reference.Reached(c.ex, c.ey));
        project += t1 - t0;
        ref += t2 - t1;
    }
    bench::ReportAllocations(state, before);
    const double n = static_cast<double>(state.iterations());
    state.counters["project_us"] = project / n;
    state.counters["reference_us"] = ref / n;
    state.counters["ratio"] = ref > 0 ? project / ref : 0;
    state.counters["expanded"] = static_cast<double>(nExpanded);
    state.counters["ref_expanded"] = static_cast<double>(nReferenceExpanded);
    static const char* const kNames[] = {"open corner to corner", "25% random walls", "round a long wall",
                                         "unreachable target"};
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_AStarSideBySide)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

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
