// The walkability grid: cells of world points, the .block reader, point
// blocking, straight and A* paths, and saving from the developer editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FileFolders.h"
#include "game/DebugConsole.h"
#include "game/GameServices.h"
#include "SampleBlocks.h"
#include "scene/PathAStar.h"
#include "TempDir.h"
#include "vxInput/vxInput.h"

namespace {

using namespace PathAStar;

class PathAStarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Init();
        Clear();
        g_renderForPage = false;
    }
    void TearDown() override
    {
        Clear();
        g_renderForPage = false;
        g_bDeveloperMode = false;
        g_bEditMode = false;
        g_curBlockFile.clear();
    }

    // Blocks cells [x0, x1] x [y0, y1].
    static void Wall(int x0, int x1, int y0, int y1)
    {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) g_map->SetCell(x, y, false, 10.0f);
    }
    static std::vector<uint8_t> Bytes(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }
};

TEST_F(PathAStarTest, PointsFallInTheirCellsAndOutsideIsBlocked)
{
    struct Case {
        float x, y;
        int cx, cy;
        bool blocked;
    } cases[] = {
        {0.0f, 0.0f, 0, 32, false},       // inside
        {-0.1f, 0.0f, 0, 32, false},      // truncation toward zero
        {-0.2f, 0.0f, -1, 32, true},      // left of the grid
        {200.0f, 0.0f, 1600, 32, true},   // right edge is outside
        {10.0f, 3.99f, 80, 63, false},    // top row
        {10.0f, 4.0f, 80, 64, true},      // above the grid
        {10.0f, -4.0f, 80, 0, false},     // bottom row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(c.cx, CellX(c.x));
        EXPECT_EQ(c.cy, CellY(c.y));
        EXPECT_EQ(c.blocked, IsBlock(c.x, c.y));
    }
    const kmVec2 centre = CellCenter(0, 32);
    EXPECT_FLOAT_EQ(0.0625f, centre.x);
    EXPECT_FLOAT_EQ(0.0625f, centre.y);
}

TEST_F(PathAStarTest, BlockBytesGiveWalkabilityAndCost)
{
    // Column 0: rows 0..4 get bytes 0, 8, 9, 12, 255; the rest of the file is 0.
    std::vector<uint8_t> bytes = Bytes(kBlockFileSize, 0);
    const uint8_t values[] = {0, 8, 9, 12, 255};
    for (int i = 0; i < 5; ++i) bytes[i] = values[i];
    LoadBlockData(bytes.data(), bytes.size());
    struct Expect {
        bool walkable;
        float cost;
    } expect[] = {{true, 1.0f}, {true, 9.0f}, {false, 10.0f}, {true, 1.0f}, {true, 1.0f}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expect[i].walkable, g_map->Get(0, i).bWalkable);
        EXPECT_FLOAT_EQ(expect[i].cost, g_map->Get(0, i).fCost);
    }
}

TEST_F(PathAStarTest, ShortAndLongFilesAreBounded)
{
    // A short file covers column 0 and half of column 1 with blocked cells.
    std::vector<uint8_t> shortFile = Bytes(64 + 32, 9);
    LoadBlockData(shortFile.data(), shortFile.size());
    EXPECT_FALSE(g_map->Get(0, 63).bWalkable);
    EXPECT_FALSE(g_map->Get(1, 31).bWalkable);
    EXPECT_TRUE(g_map->Get(1, 32).bWalkable) << "cells past the file stay cleared";
    EXPECT_FLOAT_EQ(1.0f, g_map->Get(1, 32).fCost);

    // Bytes past one full grid are ignored.
    std::vector<uint8_t> longFile = Bytes(kBlockFileSize + 5000, 9);
    for (size_t i = 0; i < static_cast<size_t>(kBlockFileSize); ++i) longFile[i] = 0;
    LoadBlockData(longFile.data(), longFile.size());
    EXPECT_TRUE(g_map->Get(kGridWidth - 1, kGridHeight - 1).bWalkable);
}

TEST_F(PathAStarTest, LoadBlockReadsThroughTheFileLayerAndAMissingFileClears)
{
    TempDir root("blockroot");
    std::vector<uint8_t> bytes = Bytes(kBlockFileSize, 0);
    bytes[10 * 64 + 32] = 9;  // cell (10, 32)
    ASSERT_TRUE(root.write("map/t.xml.block", std::string(bytes.begin(), bytes.end())));
    UseFileFolders(root.folder());
    LoadBlock("map/t.xml.block");
    EXPECT_EQ("map/t.xml.block", g_curBlockFile);
    EXPECT_TRUE(IsBlock(10 * 0.125f, 0.0f));

    LoadBlock("map/missing.block");
    EXPECT_FALSE(IsBlock(10 * 0.125f, 0.0f)) << "an unreadable file leaves the grid cleared";
    LoadBlock("../map/t.xml.block");
    EXPECT_FALSE(IsBlock(10 * 0.125f, 0.0f)) << "names leaving the resource folders are not read";
    ResetFileFolders();
}

TEST_F(PathAStarTest, EnableBlockBlocksAndFreesAtCostZero)
{
    EnableBlock(5.0f, 0.0f, true);
    EXPECT_TRUE(IsBlock(5.0f, 0.0f));
    EXPECT_FLOAT_EQ(10.0f, g_map->Get(40, 32).fCost);
    EnableBlock(5.0f, 0.0f, false);
    EXPECT_FALSE(IsBlock(5.0f, 0.0f));
    EXPECT_FLOAT_EQ(0.0f, g_map->Get(40, 32).fCost) << "a freed cell costs nothing";
    EnableBlock(-1.0f, 0.0f, true);  // outside: nothing
}

TEST_F(PathAStarTest, StraightPathsAndTheSameCell)
{
    PathAStar::PathList path;
    ASSERT_TRUE(FindPath(1.01f, 0.01f, 1.02f, 0.02f, path));
    ASSERT_EQ(1u, path.size());
    EXPECT_FLOAT_EQ(1.02f, path.front().x) << "the target itself, not its cell's centre";
    EXPECT_FLOAT_EQ(0.02f, path.front().y);

    ASSERT_TRUE(FindPath(1.0f, 0.0f, 20.0f, 2.0f, path));
    EXPECT_EQ(1u, path.size());

    Wall(40, 40, 0, 63);
    EXPECT_FALSE(CanStraightPath(1.0f, 0.0f, 20.0f, 0.0f));
    EXPECT_TRUE(CanStraightPath(1.0f, 0.0f, 1.0f, 0.0f)) << "no step, nothing to test";
    EXPECT_FALSE(FindPath(1.0f, 0.0f, 5.0f, 0.0f, path)) << "a blocked target";
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(FindPath(1.0f, 0.0f, 250.0f, 0.0f, path)) << "a target outside the grid";
}

TEST_F(PathAStarTest, PointsFromOutsideThatAreNotNumbersFindNoPath)
{
    const float kNaN = std::nanf("");
    const float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float x0, y0, x1, y1;
    } cases[] = {
        {1.0f, 0.0f, kNaN, 0.0f}, {kNaN, 0.0f, 2.0f, 0.0f}, {1.0f, kNaN, 2.0f, 0.0f},
        {1.0f, 0.0f, 2.0f, kInf}, {-kInf, 0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 3e38f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        PathAStar::PathList path;
        EXPECT_FALSE(FindPath(c.x0, c.y0, c.x1, c.y1, path));
        EXPECT_TRUE(path.empty());
        EXPECT_FALSE(CanStraightPath(c.x0, c.y0, c.x1, c.y1));
    }
}

TEST_F(PathAStarTest, PathGoesRoundTheCornerOfAnLShapedWall)
{
    // The sample wall: a vertical arm at column 80 (x 10) from row 16 to 63 and
    // a foot along row 16 from column 80 to 100.
    Wall(80, 80, 16, 63);
    Wall(80, 100, 16, 16);
    PathAStar::PathList path;
    const float x0 = 8.0f, y0 = 2.0f, x1 = 12.0f, y1 = 2.0f;
    ASSERT_TRUE(FindPath(x0, y0, x1, y1, path));
    ASSERT_GE(path.size(), 2u) << "at least one corner and the end";

    const kmVec2 end = CellCenter(CellX(x1), CellY(y1));
    EXPECT_FLOAT_EQ(end.x, path.back().x) << "the end cell's centre replaces the target";
    EXPECT_FLOAT_EQ(end.y, path.back().y);
    EXPECT_FALSE(path.front().x == x0 && path.front().y == y0) << "the start is not listed";

    // Every point is a cell centre, and the way from one point to the next is free.
    float fLowest = 10.0f;
    kmVec2 prev{x0, y0};
    for (const kmVec2& p : path) {
        EXPECT_NEAR(0.0625f, std::fmod(p.x, 0.125f), 1e-4f);
        EXPECT_FALSE(IsBlock(p.x, p.y));
        EXPECT_TRUE(CanStraightPath(prev.x, prev.y, p.x, p.y)) << p.x << "," << p.y;
        fLowest = std::min(fLowest, p.y);
        prev = p;
    }
    EXPECT_LT(fLowest, 16 * 0.125f - 4.0f) << "the path passes below the foot of the wall";
}

TEST_F(PathAStarTest, PathRoundTheSampleMapsWall)
{
    const std::vector<uint8_t> grid = blockgen::SampleBlockGrid();
    LoadBlockData(grid.data(), grid.size());
    PathAStar::PathList path;
    ASSERT_TRUE(FindPath(10.0f, -1.5f, 14.0f, -1.5f, path));
    // Down past the foot of the wall (row 16, y -2), round its end (column 119)
    // and back up to the end cell's centre.
    const kmVec2 end = CellCenter(CellX(14.0f), CellY(-1.5f));
    EXPECT_FLOAT_EQ(end.x, path.back().x);
    EXPECT_FLOAT_EQ(end.y, path.back().y);
    float lowest = 0.0f, rightmost = 0.0f;
    kmVec2 prev{10.0f, -1.5f};
    for (const kmVec2& p : path) {
        EXPECT_TRUE(CanStraightPath(prev.x, prev.y, p.x, p.y)) << p.x << "," << p.y;
        lowest = std::min(lowest, p.y);
        rightmost = std::max(rightmost, p.x);
        prev = p;
    }
    EXPECT_LT(lowest, -2.0f);
    EXPECT_GE(rightmost, 120 * kCellSize);
}

TEST_F(PathAStarTest, UnreachableTargetsFailWithAnEmptyPath)
{
    // A box round (12, 0).
    Wall(90, 106, 24, 24);
    Wall(90, 106, 40, 40);
    Wall(90, 90, 24, 40);
    Wall(106, 106, 24, 40);
    PathAStar::PathList path;
    EXPECT_FALSE(FindPath(2.0f, 0.0f, 12.0f, 0.0f, path));
    EXPECT_TRUE(path.empty());

    // Opening the box makes it reachable: the grid change is seen.
    EnableBlock(90 * 0.125f + 0.01f, 0.0f, false);
    EXPECT_TRUE(FindPath(2.0f, 0.0f, 12.0f, 0.0f, path));
    EXPECT_FALSE(path.empty());
}

TEST_F(PathAStarTest, SearchPrefersCheapCells)
{
    // A wall with two gaps: a costly one straight ahead and a cheap one lower down.
    Wall(40, 40, 0, 63);
    g_map->SetCell(40, 32, true, 9.0f);
    g_map->SetCell(40, 24, true, 1.0f);
    ::PathAStar::PathAStar(*g_map, 30, 32, 50, 32);
    // Walk back from the end: the path crosses column 40 at the cheap gap.
    int cx = 50, cy = 32, crossRow = -1;
    for (int guard = 0; guard < 1000 && !(cx == 30 && cy == 32); ++guard) {
        const tagCell& c = g_map->Get(cx, cy);
        ASSERT_NE(-1, c.nParentX);
        if (cx == 40) crossRow = cy;
        cx = c.nParentX;
        cy = c.nParentY;
    }
    EXPECT_EQ(24, crossRow);
}

TEST_F(PathAStarTest, WarmSearchesLeaveTheSameCellsAsAFreshGrid)
{
    // Searches run back to back on one grid (each resetting only what the one
    // before touched) against the same search on a freshly reset grid: every
    // cell's search state must match.
    const std::vector<uint8_t> bytes = blockgen::SampleBlockGrid();
    LoadBlockData(bytes.data(), bytes.size());
    Wall(400, 420, 20, 20);
    Wall(400, 420, 40, 40);
    Wall(400, 400, 20, 40);
    Wall(420, 420, 20, 40);
    struct Search {
        int sx, sy, ex, ey;
    } searches[] = {
        {80, 20, 112, 20},    // round the sample wall
        {410, 30, 10, 30},    // from inside the box: nothing reachable
        {10, 10, 1500, 60},   // long, open
        {10, 10, 410, 30},    // into the box: another region
        {0, 0, 0, 0},         // start is the end
        {1599, 63, 1590, 0},  // along the border
    };
    std::vector<tagCell> warm(static_cast<size_t>(kBlockFileSize));
    for (const Search& s : searches) {
        SCOPED_TRACE(testing::Message() << s.sx << "," << s.sy << " -> " << s.ex << "," << s.ey);
        ::PathAStar::PathAStar(*g_map, s.sx, s.sy, s.ex, s.ey);
        for (int y = 0; y < kGridHeight; ++y)
            for (int x = 0; x < kGridWidth; ++x) warm[static_cast<size_t>(x + kGridWidth * y)] = g_map->Get(x, y);
        ClearCells(*g_map);
        ::PathAStar::PathAStar(*g_map, s.sx, s.sy, s.ex, s.ey);
        int differing = 0;
        for (int y = 0; y < kGridHeight; ++y)
            for (int x = 0; x < kGridWidth; ++x) {
                const tagCell& a = warm[static_cast<size_t>(x + kGridWidth * y)];
                const tagCell& b = g_map->Get(x, y);
                differing += a.bClosed != b.bClosed || a.g != b.g || a.nParentX != b.nParentX || a.nParentY != b.nParentY;
            }
        EXPECT_EQ(0, differing);
        // Searched again without the full reset, for the next round.
        ::PathAStar::PathAStar(*g_map, s.sx, s.sy, s.ex, s.ey);
    }
}

TEST_F(PathAStarTest, OpenListGrowsAndPopsInPriorityOrder)
{
    Heap heap(4);
    std::vector<float> priorities;
    for (int i = 0; i < 3000; ++i) priorities.push_back(static_cast<float>((i * 7919) % 257) * 0.5f);
    for (int round = 0; round < 2; ++round) {
        heap.Clear();
        for (size_t i = 0; i < priorities.size(); ++i)
            heap.Insert(Coordinate{static_cast<int>(i), round, priorities[i]});
        EXPECT_EQ(3000, heap.Count());
        EXPECT_GT(heap.Capacity(), 3000);
        float last = -1.0f;
        int popped = 0;
        while (!heap.Empty()) {
            const Coordinate c = heap.PopTop();
            EXPECT_LE(last, c.priority);
            EXPECT_EQ(priorities[static_cast<size_t>(c.x)], c.priority);
            last = c.priority;
            ++popped;
        }
        EXPECT_EQ(3000, popped);
    }
}

TEST_F(PathAStarTest, EqualPrioritiesLeaveInTextbookHeapOrder)
{
    // Ties decide which of two equally good cells is expanded first, so the
    // open list must pop in exactly the order of a plain binary heap (moves up
    // while smaller than the parent; of two children the right one only when
    // smaller; the moved entry stops at a child that is not smaller).
    std::vector<Coordinate> model(1);
    auto modelPush = [&](const Coordinate& c) {
        model.push_back(c);
        size_t i = model.size() - 1;
        while (i > 1 && c.priority < model[i / 2].priority) {
            model[i] = model[i / 2];
            i /= 2;
        }
        model[i] = c;
    };
    auto modelPop = [&]() {
        const Coordinate top = model[1];
        const Coordinate last = model.back();
        model.pop_back();
        const size_t n = model.size() - 1;
        size_t i = 1;
        while (2 * i <= n) {
            size_t child = 2 * i;
            if (child + 1 <= n && model[child + 1].priority < model[child].priority) ++child;
            if (!(last.priority > model[child].priority)) break;
            model[i] = model[child];
            i = child;
        }
        if (n >= 1) model[i] = last;
        return top;
    };
    Heap heap(2);
    int popped = 0;
    for (int i = 0; i < 4000; ++i) {
        // Few distinct priorities, pops mixed with pushes as in a search.
        const Coordinate c{i % 1600, i / 1600, static_cast<float>((i * 37) % 5)};
        heap.Insert(c);
        modelPush(c);
        if (i % 3 == 2) {
            const Coordinate a = heap.PopTop();
            const Coordinate b = modelPop();
            ASSERT_EQ(b.x, a.x) << "pop " << popped;
            ASSERT_EQ(b.y, a.y) << "pop " << popped;
            ++popped;
        }
    }
    while (!heap.Empty()) {
        const Coordinate a = heap.PopTop();
        const Coordinate b = modelPop();
        ASSERT_EQ(b.x, a.x) << "pop " << popped;
        ASSERT_EQ(b.y, a.y) << "pop " << popped;
        ++popped;
    }
    EXPECT_EQ(4000, popped);
}

TEST_F(PathAStarTest, PagesDrawingTheirOwnSceneIgnoreTheGrid)
{
    Wall(40, 40, 0, 63);
    g_renderForPage = true;
    EXPECT_FALSE(IsBlock(5.0f, 0.0f));
    EXPECT_FALSE(IsBlock(-5.0f, 0.0f));
    PathAStar::PathList path;
    ASSERT_TRUE(FindPath(1.0f, 0.0f, 20.0f, 0.0f, path));
    ASSERT_EQ(1u, path.size());
    EXPECT_FLOAT_EQ(20.0f, path.front().x);
}

TEST_F(PathAStarTest, SaveBlockNeedsDeveloperModeAndWritesUnderTheWritableFolder)
{
    TempDir root("blockroot");
    TempDir writable("blockwrite");
    UseFileFolders(root.folder(), writable.folder());
    g_curBlockFile = "map/t.xml.block";
    g_map->SetCell(3, 5, false, 10.0f);
    g_map->SetCell(3, 6, true, 4.0f);
    g_map->SetCell(3, 7, true, 0.0f);

    EnableEditMode(true);
    EXPECT_FALSE(IsEditMode()) << "the editor needs developer mode";
    EXPECT_FALSE(SaveBlock());

    g_bDeveloperMode = true;
    ASSERT_TRUE(writable.write("glend/map/.keep", ""));
    ASSERT_TRUE(SaveBlock());
    const std::string saved = writable.read("glend/map/t.xml.block");
    ASSERT_EQ(static_cast<size_t>(kBlockFileSize), saved.size());
    EXPECT_EQ(9, saved[3 * 64 + 5]);
    EXPECT_EQ(3, saved[3 * 64 + 6]);
    EXPECT_EQ(0, saved[3 * 64 + 7]);
    EXPECT_FALSE(root.exists("map/t.xml.block")) << "the shipped folder is never written";

    g_curBlockFile = "../escape.block";
    EXPECT_FALSE(SaveBlock());
    ResetFileFolders();
}

TEST_F(PathAStarTest, BrushPaintsAndClearsCells)
{
    g_bDeveloperMode = true;
    EnableEditMode(true);
    ASSERT_TRUE(IsEditMode());
    OnKeyDown(78);  // brush on
    OnKeyDown(187);
    OnKeyDown(187);  // size 3
    OnKeyDown(57);   // weight 10: blocking
    PaintAt(5.0f, 0.0f);
    for (int x = 39; x <= 41; ++x)
        for (int y = 31; y <= 33; ++y) EXPECT_FALSE(g_map->Get(x, y).bWalkable) << x << "," << y;
    EXPECT_TRUE(g_map->Get(42, 32).bWalkable);
    vx::input::Manager::GetInstance()->SetKeyState(67, true);  // held: the brush clears
    PaintAt(5.0f, 0.0f);
    vx::input::Manager::GetInstance()->SetKeyState(67, false);
    EXPECT_TRUE(g_map->Get(40, 32).bWalkable);
    EXPECT_FLOAT_EQ(1.0f, g_map->Get(40, 32).fCost);
    OnKeyDown(78);
    g_brushSize = 1;
    g_weight = 1.0f;
}

}  // namespace

// ---- The editor's drawing in the game frame ----

#include "GameTestSupport.h"
#include "GLTestContext.h"
#include "km/km.h"
#include "scene/maincamera.h"
#include "scene/Scene.h"

namespace {

class BlockEditorFrame : public GameTest {
protected:
    void TearDown() override
    {
        PathAStar::EnableEditMode(false);
        g_bDeveloperMode = false;
        PathAStar::g_bShowGrid = true;
        PathAStar::Clear();
        GameTest::TearDown();
    }
};

TEST_F(BlockEditorFrame, BlockedAndCostlyCellsAreShownWhileEditing)
{
    m_pManager->SetGameState(E_MAINLOOP);
    CScene* scene = CScene::CreateScene(1000);
    scene->SetConnect(false);
    m_pManager->SetCurrentScene(scene);
    PathAStar::Init();
    PathAStar::Clear();
    // A blocked square of 2 x 2 units round (4, 0) and a costly one round (8, 0).
    for (int x = 24; x < 40; ++x)
        for (int y = 24; y < 40; ++y) {
            PathAStar::g_map->SetCell(x, y, false, 10.0f);
            PathAStar::g_map->SetCell(x + 32, y, true, 5.0f);
        }
    g_bDeveloperMode = true;
    PathAStar::EnableEditMode(true);
    PathAStar::g_bShowGrid = false;
    Frame();

    CMainCamera* camera = m_pManager->GetMainCamera();
    const float a = GetViewAspect();
    auto pixel = [&](float wx, float wy) {
        const int x = static_cast<int>((wx - (camera->m_vLookAt.x - 4.0f * a)) / (8.0f * a) * GLTestContext::kWidth);
        const int y = static_cast<int>((wy - (camera->m_vLookAt.y - 4.0f)) / 8.0f * GLTestContext::kHeight);
        return GLTestContext::readPixel(x, y);
    };
    const Rgba blocked = pixel(4.0f, 0.0f);
    EXPECT_GT(blocked.r, 100) << blocked;
    EXPECT_LT(blocked.g, 40) << blocked;
    const Rgba costly = pixel(8.0f, 0.0f);
    EXPECT_GT(costly.r, 30) << costly;
    EXPECT_GT(costly.g, 30) << costly;
    EXPECT_LT(costly.b, 20) << costly;
    const Rgba free = pixel(4.0f, 3.0f);
    EXPECT_LT(free.r, 30) << free;
}

}  // namespace
