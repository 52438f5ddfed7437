#pragma once
// The walkability grid of the scene floor (1,600 x 64 cells of 0.125 units
// over x 0..200, y -4..+4) and A* path finding over it. One grid for the whole
// process; main thread only.
//
// Each grid keeps region labels (cells connected through walkable steps) that
// are rebuilt lazily after any change, so a search towards a cell of another
// region ends at once instead of sweeping every reachable cell. A search
// lists the cells whose search state it changes and the next one resets only
// those, so no search does work in proportion to the whole grid.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "km/km.h"
#include "scene/NodePool.h"
#include "vxMath/vxMath.h"

namespace PathAStar {

const int kGridWidth = 1600;
const int kGridHeight = 64;
const float kCellSize = 0.125f;
// A full .block file: one byte per cell.
const int kBlockFileSize = kGridWidth * kGridHeight;

struct tagCell {
    bool bClosed;
    float g;
    int nParentX;
    int nParentY;
    bool bWalkable;
    float fCost;
};

class Array2D {
public:
    Array2D(int nWidth, int nHeight);
    ~Array2D();
    Array2D(const Array2D&) = delete;
    Array2D& operator=(const Array2D&) = delete;

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    bool Inside(int x, int y) const { return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight; }
    tagCell& Get(int x, int y) { return m_pCells[x + m_nWidth * y]; }
    const tagCell& Get(int x, int y) const { return m_pCells[x + m_nWidth * y]; }

    // Changes walkability and cost of one cell (inside the grid).
    void SetCell(int x, int y, bool bWalkable, float fCost);
    // Every cell walkable at cost 1 and its search state reset.
    void Clear();
    // Search state of every cell reset (closed off, g 0, no parent).
    void ClearCells();
    // Search state reset of the cells the last search changed.
    void ClearTouchedCells();
    // Region of a cell (0 for a blocked one); rebuilt first after a change.
    uint32_t GetRegion(int x, int y);

private:
    friend void PathAStar(Array2D& grid, int nStartX, int nStartY, int nEndX, int nEndY);

    void Relabel();

    tagCell* m_pCells;
    uint32_t* m_pRegion;
    int* m_pStack;
    // Cells whose search state the last search changed.
    int* m_pTouched;
    int m_nTouched = 0;
    int m_nWidth;
    int m_nHeight;
    bool m_bRegionDirty = true;
};

struct Coordinate {
    int x;
    int y;
    float priority;
};

// 1 when a's priority is smaller, -1 when larger, 0 when equal.
inline int CompareCoordinatesDescending(const Coordinate& a, const Coordinate& b)
{
    return a.priority < b.priority ? 1 : (a.priority > b.priority ? -1 : 0);
}

// Binary heap stored from index 1; the smallest priority on top (ordered as
// CompareCoordinatesDescending orders). An entry holds the priority and the
// column and row packed in 16 bits each (columns and rows 0..65535, as every
// grid's are), eight bytes a move. It keeps its storage and only grows.
class Heap {
public:
    explicit Heap(int nCapacity);
    ~Heap();
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    void Clear() { m_nCount = 0; }
    bool Empty() const { return m_nCount == 0; }
    int Count() const { return static_cast<int>(m_nCount); }
    int Capacity() const { return static_cast<int>(m_nCapacity); }
    void Insert(const Coordinate& c) { Push(c.priority, Pack(c.x, c.y)); }
    Coordinate PopTop()
    {
        const Entry e = Pop();
        return Coordinate{static_cast<int>(e.cell & 0xFFFFu), static_cast<int>(e.cell >> 16), e.priority};
    }

private:
    friend void PathAStar(Array2D& grid, int nStartX, int nStartY, int nEndX, int nEndY);

    struct Entry {
        float priority;
        uint32_t cell;
    };
    static uint32_t Pack(int x, int y) { return static_cast<uint32_t>(x & 0xFFFF) | static_cast<uint32_t>(y) << 16; }

    // Moves up while smaller than the parent. Slot 0 holds minus infinity,
    // which nothing is smaller than, so the climb needs no test for the top.
    void Push(float fPriority, uint32_t cell)
    {
        ++m_nCount;
        if (m_nCount >= m_nCapacity) {
            Grow();
        }
        Entry* const data = m_pData;
        size_t i = m_nCount;
        while (fPriority < data[i / 2].priority) {
            data[i] = data[i / 2];
            i /= 2;
        }
        data[i] = Entry{fPriority, cell};
    }
    // Of two children the right one only when it is smaller; the moved entry
    // stops at a child that is not smaller.
    Entry Pop()
    {
        Entry* const data = m_pData;
        const Entry top = data[1];
        const Entry last = data[m_nCount];
        const size_t n = --m_nCount;
        // The freed slot past the end never wins, so choosing a child needs no
        // bounds test.
        data[n + 1].priority = HUGE_VALF;
        size_t i = 1;
        for (size_t child = 2; child <= n; child = i * 2) {
            child += data[child + 1].priority < data[child].priority ? 1 : 0;
            if (!(last.priority > data[child].priority)) {
                break;
            }
            data[i] = data[child];
            i = child;
        }
        data[i] = last;
        return top;
    }
    void Grow();

    Entry* m_pData;
    // Counted in size_t, which the cells' int and float stores cannot alias.
    size_t m_nCapacity;
    size_t m_nCount = 0;
};

// Way points, front first; the nodes are pooled.
using PathList = PooledList<kmVec2>;

extern Array2D* g_map;
extern std::string g_curBlockFile;
extern bool g_bFindSuc;
extern int g_startX, g_startY, g_endX, g_endY;
extern PathList g_listPathPoint;
extern bool g_bEditMode;
extern bool g_bOpenBlockBrush;
extern int g_brushSize;
extern float g_weight;
extern bool g_bShowGrid;

// Cell of a world point, truncated toward zero; points from outside (NaN, huge
// values) saturate instead of overflowing.
inline int CellOf(float f)
{
    return f > -2147483648.0f && f < 2147483648.0f ? static_cast<int>(f) : vx::math::MathFloatToInt(f);
}
inline int CellX(float x) { return CellOf(x * 8.0f); }
inline int CellY(float y) { return CellOf((y + 4.0f) * 8.0f); }
kmVec2 CellCenter(int cx, int cy);

// Allocates the grid (cleared) when it does not exist yet.
void Init();
// Frees the debug path and the grid.
void Destory();

// Clears the grid, then fills the cells from the file through the file layer.
// Bytes past one full grid are ignored; a short file fills what it covers.
void LoadBlock(const char* pszPath);
// Fills the grid from bytes (column order, 64 rows per column).
void LoadBlockData(const unsigned char* pData, size_t nSize);
void Clear();
void ClearCells(Array2D& grid);

bool IsBlock(float x, float y);
void EnableBlock(float x, float y, bool bBlock);
bool CanStraightPath(float x0, float y0, float x1, float y1);
bool FindPath(float x0, float y0, float x1, float y1, PathList& path);
// The grid search; leaves its result in the cells' parent links.
void PathAStar(Array2D& grid, int nStartX, int nStartY, int nEndX, int nEndY);

// Developer block editor (only in developer mode, g_bDeveloperMode).
void EnableEditMode(bool bOn);
bool IsEditMode();
void AI();
void OnMouseMove(float fScreenX, float fScreenY);
// Keys while editing; key 67 held makes the brush clear, 162 held with 83 saves.
void OnKeyDown(int nKey);
// Paints the brush at a world point.
void PaintAt(float x, float y);
// Writes the grid to the remembered file, resolved under the writable folder.
bool SaveBlock();
// Editor drawing: start and end cells and the debug path, the costly cells
// (batched, 682 cells a call) and the grid lines.
void RenderPath();
void RenderBlock();
void DrawCell(int cx, int cy, uint32_t dwColor);
void BeginDrawCell();
void DrawCellCache(int cx, int cy, uint32_t dwColor);
void EndDrawCell();

}  // namespace PathAStar
