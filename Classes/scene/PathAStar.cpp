/*
 * Holds the walkable grid, answers point and straight-line tests on it, searches it with A*, and
 * lets a developer paint and save it. Loading fills cells through SetCell, which marks the region
 * labels stale when walkability changes. FindPath tries a straight line first; failing that, the
 * grid search leaves parent links in the cells and FindPath walks them back from end to start. The
 * grid, its search state and the open list are shared, so one search must finish, and its links be
 * read, before the next begins.
 */
#include "scene/PathAStar.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/DebugConsole.h"
#include "game/GameManager.h"
#include "platform/CCFileUtils.h"
#include "scene/SceneConfigMgr.h"
#include "vxConsole.h"
#include "vxGraphics/vxGraphics.h"
#include "vxInput/vxInput.h"
#include "scene/Player.h"
#include "vxResource/vxResource.h"

namespace PathAStar {

Array2D* g_map = nullptr;
std::string g_curBlockFile;
bool g_bFindSuc = false;
// Cells of the last search, -1 for none. FindPath overwrites them for every caller, not just for
// the editor.
int g_startX = -1, g_startY = -1, g_endX = -1, g_endY = -1;
PathList g_listPathPoint;
bool g_bEditMode = false;
bool g_bOpenBlockBrush = false;
int g_brushSize = 1;
float g_weight = 1.0f;
bool g_bShowGrid = true;

namespace {

// Built by the first search and reused by later ones, so its storage stays at the largest size
// reached until Destory.
Heap* s_pOpenList = nullptr;
// Editor drawing: cells as two triangles each, batched.
const int kMaxVertex = 4096;
kmVec3 g_vertexArray[kMaxVertex];
uint32_t g_vertexDiffArray[kMaxVertex];
int g_curVertexOffset = 0;

bool KeyHeld(unsigned char key)
{
    return vx::input::Manager::GetInstance()->GetKeyState(key);
}

// 0xAARRGGBB as the vertex colour array holds it (red and blue exchanged).
uint32_t VertexColor(uint32_t argb)
{
    // Alpha and green stay in place. For example 0xFF0000FF becomes 0xFFFF0000.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// The world point under a screen point, on the camera's focal plane.
bool ScreenToWorld(float fScreenX, float fScreenY, kmVec3& world)
{
    GameManager* pManager = GameManager::GetInstance();
    kmMat4 vp, inv;
    kmMat4Multiply(&vp, &pManager->m_mat3DProj, &pManager->m_mat3DView);
    if (!kmMat4Inverse(&inv, &vp)) {
        return false;
    }
    const float w = static_cast<float>(vx::graphics::GetDesignWidth());
    const float h = static_cast<float>(vx::graphics::GetDesignHeight());
    if (w <= 0.0f || h <= 0.0f) {
        return false;
    }
    // Maps 0..w and 0..h to -1..1, so the middle of the screen gives 0, 0. Y is not flipped: the
    // screen point must count upward from the bottom.
    const kmVec3 ndc{fScreenX / w * 2.0f - 1.0f, fScreenY / h * 2.0f - 1.0f, 0.0f};
    kmVec3TransformCoord(&world, &ndc, &inv);
    return true;
}

// The eight steps in the order the search tries them.
const int kStepX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
// Straight steps come first, then diagonals. The written-out relax calls in the search repeat this
// order, so change both together or edge cells will break ties differently from inner ones.
const int kStepY[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

tagCell ClearedCell()
{
    // The values are positional and follow the field order of tagCell.
    return tagCell{false, 0.0f, -1, -1, true, 1.0f};
}

}  // namespace

// ---- Grid ----

Array2D::Array2D(int nWidth, int nHeight)
    : m_pCells(new tagCell[static_cast<size_t>(nWidth) * nHeight]),
      m_pRegion(new uint32_t[static_cast<size_t>(nWidth) * nHeight]),
      m_pStack(new int[static_cast<size_t>(nWidth) * nHeight]),
      m_pTouched(new int[static_cast<size_t>(nWidth) * nHeight]),
      m_nWidth(nWidth),
      m_nHeight(nHeight)
{
    // The arrays come from new uninitialised. Clear fills the cells and marks the labels stale, so
    // the region array is written before its first read.
    Clear();
}

Array2D::~Array2D()
{
    delete[] m_pCells;
    delete[] m_pRegion;
    delete[] m_pStack;
    delete[] m_pTouched;
}

void Array2D::SetCell(int x, int y, bool bWalkable, float fCost)
{
    tagCell& cell = Get(x, y);
    // Only a change of walkability can join or split regions; a new cost alone keeps the labels.
    if (cell.bWalkable != bWalkable) {
        m_bRegionDirty = true;
    }
    cell.bWalkable = bWalkable;
    cell.fCost = fCost;
}

void Array2D::Clear()
{
    const int n = m_nWidth * m_nHeight;
    for (int i = 0; i < n; ++i) {
        m_pCells[i] = ClearedCell();
    }
    m_nTouched = 0;
    m_bRegionDirty = true;
}

namespace {

void ResetSearchState(tagCell& cell)
{
    // Walkability and cost belong to the map, not to a search, and are left alone.
    cell.bClosed = false;
    cell.g = 0.0f;
    cell.nParentX = -1;
    cell.nParentY = -1;
}

}  // namespace

void Array2D::ClearCells()
{
    const int n = m_nWidth * m_nHeight;
    for (int i = 0; i < n; ++i) {
        ResetSearchState(m_pCells[i]);
    }
    m_nTouched = 0;
}

// Relies on the list naming each cell the last search changed. A cell missing from it would keep
// its old parent and closed flag into the next search.
void Array2D::ClearTouchedCells()
{
    for (int i = 0; i < m_nTouched; ++i) {
        ResetSearchState(m_pCells[m_pTouched[i]]);
    }
    m_nTouched = 0;
}

uint32_t Array2D::GetRegion(int x, int y)
{
    // However many cells were edited since the last query, they cost one rebuild here.
    if (m_bRegionDirty) {
        Relabel();
    }
    return m_pRegion[x + m_nWidth * y];
}

// Flood fill over the eight steps the search takes; blocked cells get 0.
void Array2D::Relabel()
{
    const int n = m_nWidth * m_nHeight;
    std::memset(m_pRegion, 0, sizeof(uint32_t) * static_cast<size_t>(n));
    uint32_t nLabel = 0;
    for (int i = 0; i < n; ++i) {
        if (m_pRegion[i] != 0 || !m_pCells[i].bWalkable) {
            continue;
        }
        ++nLabel;
        int nTop = 0;
        m_pStack[nTop++] = i;
        m_pRegion[i] = nLabel;
        while (nTop > 0) {
            const int c = m_pStack[--nTop];
            const int cx = c % m_nWidth;
            const int cy = c / m_nWidth;
            for (int k = 0; k < 8; ++k) {
                // Diagonal steps count even between two blocked cells, just as in the search. If
                // the two rules differed, the region test could refuse targets the search can
                // reach.
                const int nx = cx + kStepX[k];
                const int ny = cy + kStepY[k];
                if (!Inside(nx, ny)) {
                    continue;
                }
                const int j = nx + m_nWidth * ny;
                if (m_pRegion[j] == 0 && m_pCells[j].bWalkable) {
                    // Labelled when pushed, not when popped, so a cell enters the stack at most
                    // once and one slot per cell is enough.
                    m_pRegion[j] = nLabel;
                    m_pStack[nTop++] = j;
                }
            }
        }
    }
    m_bRegionDirty = false;
}

// ---- Open list ----

Heap::Heap(int nCapacity)
    : m_pData(new Entry[static_cast<size_t>(nCapacity) + 1]), m_nCapacity(static_cast<size_t>(nCapacity))
{
    // The sentinel that stops the climb in Push. Clear leaves it in place, and Grow copies it
    // along with the entries.
    m_pData[0] = Entry{-HUGE_VALF, 0};
}

Heap::~Heap()
{
    delete[] m_pData;
}

void Heap::Grow()
{
    // Doubling a capacity of zero would stay at zero, hence the 2.
    const size_t nNew = m_nCapacity > 0 ? m_nCapacity * 2 : 2;
    Entry* pNew = new Entry[nNew + 1];
    // Push has already counted the new entry but not stored it, so m_nCount slots cover the
    // sentinel and all stored entries. With capacity 1025, the 1025th entry triggers growth to
    // 2050 and slots 0..1024 are copied.
    std::memcpy(pNew, m_pData, sizeof(Entry) * m_nCount);
    delete[] m_pData;
    m_pData = pNew;
    m_nCapacity = nNew;
}

// ---- Grid set-up ----

kmVec2 CellCenter(int cx, int cy)
{
    // The added 0.0625 is half a cell. Cell (8, 32) gives (1.0625, 0.0625), which CellX and CellY
    // turn back into 8 and 32.
    return kmVec2{cx * kCellSize + 0.0625f, cy * kCellSize - 4.0f + 0.0625f};
}

void Init()
{
    if (!g_map) {
        g_map = new Array2D(kGridWidth, kGridHeight);
    }
}

// Both pointers are nulled, so a later Init or search builds its object anew.
void Destory()
{
    g_listPathPoint.clear();
    delete g_map;
    g_map = nullptr;
    delete s_pOpenList;
    s_pOpenList = nullptr;
}

void Clear()
{
    Init();
    g_map->Clear();
}

void ClearCells(Array2D& grid)
{
    grid.ClearCells();
}

void LoadBlockData(const unsigned char* pData, size_t nSize)
{
    // Cleared before the null test, so missing data leaves an open grid, and cells past a short
    // file stay walkable at cost 1.
    Clear();
    if (!pData) {
        return;
    }
    const size_t n = nSize < static_cast<size_t>(kBlockFileSize) ? nSize : static_cast<size_t>(kBlockFileSize);
    for (size_t i = 0; i < n; ++i) {
        // The bytes run down each column, while the grid stores row by row. Byte 130 belongs to
        // column 2, row 2.
        const int cx = static_cast<int>(i / kGridHeight);
        const int cy = static_cast<int>(i % kGridHeight);
        const unsigned char b = pData[i];
        // Bytes 0..8 are walkable at cost 1..9, byte 9 is blocked, and larger values count as
        // plain floor.
        if (b <= 8) {
            g_map->SetCell(cx, cy, true, static_cast<float>(b) + 1.0f);
        } else if (b == 9) {
            // The search never enters a blocked cell, but the cost of 10 still matters:
            // RenderBlock and SaveBlock recognise blocked cells by it.
            g_map->SetCell(cx, cy, false, 10.0f);
        } else {
            g_map->SetCell(cx, cy, true, 1.0f);
        }
    }
}

void LoadBlock(const char* pszPath)
{
    Clear();
    // Remembered even when the file cannot be opened, so SaveBlock can still write under this
    // name; it repeats the name check itself.
    g_curBlockFile = pszPath ? pszPath : "";
    if (!pszPath || !IsSafeAssetName(pszPath)) {
        return;
    }
    unsigned long nSize = 0;
    unsigned char* pData = vx::resource::OpenFile(pszPath, &nSize);
    if (pData) {
        LoadBlockData(pData, nSize);
    }
    vx::resource::CloseFile(pData);
}

// ---- Point tests ----

bool IsBlock(float x, float y)
{
    // Pages drawing their own scene see no blocked point, not even outside the grid.
    if (g_renderForPage) {
        return false;
    }
    if (!g_map) {
        Init();
    }
    const int cx = CellX(x);
    const int cy = CellY(y);
    if (!g_map->Inside(cx, cy)) {
        return true;
    }
    return !g_map->Get(cx, cy).bWalkable;
}

// Does nothing without a grid or outside it. A change of walkability makes the next search rebuild
// the region labels.
void EnableBlock(float x, float y, bool bBlock)
{
    const int cx = CellX(x);
    const int cy = CellY(y);
    if (!g_map || !g_map->Inside(cx, cy)) {
        return;
    }
    // Freed cells cost nothing to cross.
    g_map->SetCell(cx, cy, !bBlock, bBlock ? 10.0f : 0.0f);
}

// Samples the line about once per cell along its longer axis. The start point itself is not
// tested, the end point is.
bool CanStraightPath(float x0, float y0, float x1, float y1)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    // Points from outside (NaN, infinite or huge) have no straight path.
    if (!(std::fabs(dx) * 8.0f < 2147483648.0f) || !(std::fabs(dy) * 8.0f < 2147483648.0f)) {
        return false;
    }
    const float L = std::fabs(dx) > std::fabs(dy) ? std::fabs(dx) : std::fabs(dy);
    // From (0, 0) to (1, 0.5) this gives 8 steps of 0.125 by 0.0625. The count is truncated: a
    // length of 0.2 gives 1.6, so one step. Points less than a cell apart give 0 and pass with no
    // cell looked at.
    const int n = static_cast<int>(L * 8.0f);
    // Pages drawing their own scene see no blocked point.
    if (n <= 0 || g_renderForPage) {
        return true;
    }
    Init();
    const Array2D& grid = *g_map;
    const float sx = dx / n;
    const float sy = dy / n;
    float x = x0;
    float y = y0;
    for (int i = 1; i <= n; ++i) {
        x += sx;
        y += sy;
        const int cx = CellX(x);
        const int cy = CellY(y);
        // Inside has to come first, because Get does no range check.
        if (!grid.Inside(cx, cy) || !grid.Get(cx, cy).bWalkable) {
            return false;
        }
    }
    return true;
}

// ---- Search ----

void PathAStar(Array2D& grid, int nStartX, int nStartY, int nEndX, int nEndY)
{
    if (!s_pOpenList) {
        s_pOpenList = new Heap(1025);
    }
    Heap& open = *s_pOpenList;
    open.Clear();
    // Must run before the touched list is overwritten, and before the early returns: FindPath
    // reads a parent of -1 on the end cell as failure, so old links would pass for a result.
    grid.ClearTouchedCells();
    if (!grid.Inside(nStartX, nStartY) || !grid.Inside(nEndX, nEndY)) {
        return;
    }
    // Another region cannot be reached: nothing to expand.
    const uint32_t nStartRegion = grid.GetRegion(nStartX, nStartY);
    const uint32_t nEndRegion = grid.GetRegion(nEndX, nEndY);
    // A blocked end has label 0 and is refused. A blocked start also has label 0 but is let
    // through, since the search may step off it onto walkable neighbours.
    if (nEndRegion == 0 || (nStartRegion != 0 && nStartRegion != nEndRegion)) {
        return;
    }
    const int w = grid.m_nWidth;
    const int h = grid.m_nHeight;
    tagCell* const cells = grid.m_pCells;
    int* const touched = grid.m_pTouched;
    int nTouched = 0;
    // The start cell is closed by the first step.
    touched[nTouched++] = nStartX + w * nStartY;
    open.Push(0.0f, Heap::Pack(nStartX, nStartY));
    int cx = 0, cy = 0, nCur = 0;
    float g = 0.0f;
    // Relaxes the neighbour at (cx + dx, cy + dy), cell index nCur + dx + w dy.
    auto relax = [&](int dx, int dy) {
        // No range check here; the caller must know that the neighbour lies inside the grid.
        const int nNext = nCur + dx + w * dy;
        tagCell& next = cells[nNext];
        if (!next.bWalkable || next.bClosed) {
            return;
        }
        // The cost is that of the cell entered, and a diagonal step costs as much as a straight
        // one.
        const float fCandidate = g + 1.0f * next.fCost;
        // A parent of -1 means not reached yet. Without this test the reset g of 0 would look like
        // a cheaper route and the cell would never be taken.
        const bool bFirst = next.nParentX == -1;
        if (bFirst || next.g > fCandidate) {
            if (bFirst) {
                touched[nTouched++] = nNext;
            }
            next.nParentX = cx;
            next.nParentY = cy;
            next.g = fCandidate;
            const int nx = cx + dx;
            const int ny = cy + dy;
            const int ex = nx - nEndX;
            const int ey = ny - nEndY;
            // Straight-line distance to the end in cells: offsets 3 and 4 give 5.
            const float fEstimate = static_cast<float>(std::sqrt(static_cast<double>(ex * ex + ey * ey)));
            // A cell reached more cheaply is pushed again instead of being moved inside the heap.
            // Its older entry has a higher priority value, surfaces later and is dropped by the
            // closed test.
            open.Push(fCandidate + fEstimate, Heap::Pack(nx, ny));
        }
    };
    while (!open.Empty()) {
        const uint32_t packed = open.Pop().cell;
        cx = static_cast<int>(packed & 0xFFFFu);
        cy = static_cast<int>(packed >> 16);
        nCur = cx + w * cy;
        tagCell& curCell = cells[nCur];
        if (curCell.bClosed) {
            continue;
        }
        curCell.bClosed = true;
        // The search ends when the end cell is popped, not when it is first reached, so a cheaper
        // parent found in between still replaces the first one.
        if (cx == nEndX && cy == nEndY) {
            break;
        }
        // relax captures g, cx, cy and nCur by reference, so all four must be set for this cell
        // before the calls below.
        g = curCell.g;
        if (cx > 0 && cx < w - 1 && cy > 0 && cy < h - 1) {
            // All eight neighbours are inside.
            relax(0, -1);
            relax(1, 0);
            relax(0, 1);
            relax(-1, 0);
            relax(1, -1);
            relax(1, 1);
            relax(-1, 1);
            relax(-1, -1);
            continue;
        }
        // On the border the index arithmetic would wrap: from column 0 a step of -1 lands in the
        // last column of the row before. Each step is therefore checked first.
        for (int k = 0; k < 8; ++k) {
            const int nx = cx + kStepX[k];
            const int ny = cy + kStepY[k];
            if (nx >= 0 && nx < w && ny >= 0 && ny < h) {
                relax(kStepX[k], kStepY[k]);
            }
        }
    }
    // The next ClearTouchedCells depends on this count. An early return added to the loop above
    // would have to store it too.
    grid.m_nTouched = nTouched;
}

// On success the path holds the points after the start, in walking order; on failure it is empty.
bool FindPath(float x0, float y0, float x1, float y1, PathList& path)
{
    path.clear();
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) || IsBlock(x0, y0) ||
        IsBlock(x1, y1)) {
        return false;
    }
    // While a page draws its own scene, IsBlock returns without creating the grid or checking the
    // range, so both are done here.
    Init();
    const int sx = CellX(x0), sy = CellY(y0);
    const int ex = CellX(x1), ey = CellY(y1);
    g_startX = sx;
    g_startY = sy;
    g_endX = ex;
    g_endY = ey;
    if (!g_map->Inside(sx, sy) || !g_map->Inside(ex, ey)) {
        return false;
    }
    if (CanStraightPath(x0, y0, x1, y1)) {
        // A straight path ends on the exact point asked for; a searched one ends on the centre of
        // the end cell.
        path.push_back(kmVec2{x1, y1});
        return true;
    }
    PathAStar(*g_map, sx, sy, ex, ey);
    if (g_map->Get(ex, ey).nParentX == -1) {
        return false;
    }
    bool bSuc = false;
    int nPrevDir = -1;
    int cx = ex, cy = ey;
    // Bounded walk back: a path never visits more cells than the grid holds.
    for (int nGuard = 0; nGuard < kBlockFileSize; ++nGuard) {
        const tagCell& cell = g_map->Get(cx, cy);
        const int dcx = cell.nParentX - cx;
        const int dcy = cell.nParentY - cy;
        // A real link is one step long. A missing parent seen from column 5 gives -6 and stops the
        // walk.
        if (dcx < -1 || dcx > 1 || dcy < -1 || dcy > 1) {
            break;
        }
        // Numbers the step 0..8: a parent to the left (-1, 0) gives 3, one at (-1, -1) gives 0.
        const int nDir = (dcx + 1) + 3 * (dcy + 1);
        // Only cells where the direction changes become way points. For cells (0,0), (1,0), (2,0),
        // (3,1), (4,2) the walk back keeps (2,0), and the end is added after it. Pushing to the
        // front turns the backward walk into start-to-end order.
        if (nPrevDir != -1 && nPrevDir != nDir) {
            path.push_front(CellCenter(cx, cy));
        }
        if (cell.nParentX == sx && cell.nParentY == sy) {
            path.push_back(CellCenter(ex, ey));
            bSuc = true;
            break;
        }
        nPrevDir = nDir;
        cx = cell.nParentX;
        cy = cell.nParentY;
    }
    if (!bSuc) {
        path.clear();
    }
    return bSuc;
}

// ---- Developer editor ----

void EnableEditMode(bool bOn)
{
    // Outside developer mode a request to switch on leaves the editor off.
    g_bEditMode = bOn && g_bDeveloperMode;
}

bool IsEditMode()
{
    return g_bEditMode;
}

// One editor frame. A new single touch either paints or searches a debug path from the main
// player; the overlay is drawn whether or not there was a touch.
void AI()
{
    if (!g_bEditMode) {
        return;
    }
    const vx::input::tagTouchesEvent* pEvent = vx::input::Manager::GetInstance()->GetCurTouchesEvent();
    if (pEvent->type == vx::input::TOUCHES_BEGAN && pEvent->count == 1) {
        const cc::CCPoint pt = pEvent->touches[0].getLocation();
        kmVec3 world;
        if (ScreenToWorld(pt.x, pt.y, world)) {
            if (g_bOpenBlockBrush) {
                PaintAt(world.x, world.y);
            } else if (CPlayer* pMain = GetMainPlayer()) {
                g_bFindSuc = FindPath(pMain->GetPosX(), pMain->GetPosY(), world.x, world.y, g_listPathPoint);
            } else {
                g_startX = g_startY = g_endX = g_endY = -1;
            }
        }
    }
    if (GetMainPlayer()) {
        RenderPath();
    }
    RenderBlock();
}

void BeginDrawCell()
{
    g_curVertexOffset = 0;
}

// Also called by DrawCellCache when the batch is full, so the count goes back to 0 for the next
// batch.
void EndDrawCell()
{
    if (g_curVertexOffset > 0) {
        // The model passes leave their vertex buffer bound; these arrays are client memory.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        vx::graphics::RenderTriangleArray(1, static_cast<unsigned int>(g_curVertexOffset), g_vertexArray, nullptr,
                                          g_vertexDiffArray, false);
        glEnable(GL_DEPTH_TEST);
    }
    g_curVertexOffset = 0;
}

void DrawCellCache(int cx, int cy, uint32_t dwColor)
{
    // 4096 vertices hold 682 whole cells (4092 vertices); the 683rd draws the batch first.
    if (g_curVertexOffset + 6 > kMaxVertex) {
        EndDrawCell();
    }
    const float x0 = cx * kCellSize, y0 = cy * kCellSize - 4.0f;
    const float x1 = x0 + kCellSize, y1 = y0 + kCellSize;
    const kmVec3 quad[6] = {{x0, y0, -20.0f}, {x1, y0, -20.0f}, {x1, y1, -20.0f},
                            {x0, y0, -20.0f}, {x1, y1, -20.0f}, {x0, y1, -20.0f}};
    const uint32_t c = VertexColor(dwColor);
    for (const kmVec3& v : quad) {
        g_vertexArray[g_curVertexOffset] = v;
        g_vertexDiffArray[g_curVertexOffset] = c;
        ++g_curVertexOffset;
    }
}

// Starts its own batch and would discard cells cached but not yet drawn, so keep it out of a
// BeginDrawCell and EndDrawCell pair.
void DrawCell(int cx, int cy, uint32_t dwColor)
{
    BeginDrawCell();
    DrawCellCache(cx, cy, dwColor);
    EndDrawCell();
}

void RenderPath()
{
    if (g_startX >= 0) DrawCell(g_startX, g_startY, 0xff00ff00u);
    if (g_endX >= 0) DrawCell(g_endX, g_endY, 0xff0000ffu);
    if (!g_bFindSuc || g_listPathPoint.empty() || g_startX < 0) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The path leaves out the start, so the first line is drawn from the start cell.
    kmVec2 prev = CellCenter(g_startX, g_startY);
    for (const kmVec2& p : g_listPathPoint) {
        vx::graphics::RenderLine(kmVec3{prev.x, prev.y, -20.0f}, kmVec3{p.x, p.y, -20.0f}, 0xffffff00u, false);
        prev = p;
    }
}

void RenderBlock()
{
    if (!g_map) {
        return;
    }
    BeginDrawCell();
    for (int cx = 0; cx < kGridWidth; ++cx) {
        for (int cy = 0; cy < kGridHeight; ++cy) {
            const float c = g_map->Get(cx, cy).fCost;
            // Sorted by cost, not walkability. The extra 0.01 absorbs float error, so 9 still
            // counts as costly and 10 as blocked. Cells at 1 or below, freed ones included, get no
            // tint.
            if (c > 1.0f && c <= 9.01f) {
                DrawCellCache(cx, cy, 0x88666600u);
            } else if (c > 9.01f && c <= 10.01f) {
                DrawCellCache(cx, cy, 0x88ff0000u);
            }
        }
    }
    EndDrawCell();
    if (!g_bShowGrid) {
        return;
    }
    // 64 rows need 65 lines with the closing one. With 1600 columns and two points a line that
    // makes 3330 points, filled on the first draw and kept.
    static kmVec3 s_lines[2 * (65 + kGridWidth)];
    static bool s_bLines = false;
    if (!s_bLines) {
        int n = 0;
        for (int i = 0; i < 65; ++i) {
            const float y = i * kCellSize - 3.99f;
            s_lines[n++] = kmVec3{0.01f, y, -20.0f};
            s_lines[n++] = kmVec3{128.0f, y, -20.0f};
        }
        for (int i = 0; i < kGridWidth; ++i) {
            const float x = i * kCellSize + 0.01f;
            s_lines[n++] = kmVec3{x, -3.99f, -20.0f};
            s_lines[n++] = kmVec3{x, 3.99f, -20.0f};
        }
        s_bLines = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glLineWidth(2.0f);
    vx::graphics::RenderLineArray(s_lines, 65 + kGridWidth, 0xff666666u, false);
    glLineWidth(1.0f);
}

void PaintAt(float x, float y)
{
    if (!g_bEditMode || !g_bOpenBlockBrush) {
        return;
    }
    Init();
    const int s = g_brushSize;
    // Size 3 covers one cell either side of the centre; size 2 covers the centre and the cell
    // before it.
    const int x0 = CellX(x) - s / 2;
    const int y0 = CellY(y) - s / 2;
    for (int cx = x0; cx < x0 + s; ++cx) {
        for (int cy = y0; cy < y0 + s; ++cy) {
            // A brush overlapping the border paints just the part inside.
            if (!g_map->Inside(cx, cy)) {
                continue;
            }
            if (KeyHeld(67)) {
                g_map->SetCell(cx, cy, true, 1.0f);
            } else {
                // A weight of 10 blocks the cell, anything lower stays walkable, matching what
                // LoadBlockData makes of bytes 9 and 0..8.
                g_map->SetCell(cx, cy, g_weight < 9.9999f, g_weight);
            }
        }
    }
}

void OnMouseMove(float fScreenX, float fScreenY)
{
    kmVec3 world;
    if (g_bEditMode && g_bOpenBlockBrush && ScreenToWorld(fScreenX, fScreenY, world)) {
        PaintAt(world.x, world.y);
    }
}

void OnKeyDown(int nKey)
{
    if (!g_bEditMode) {
        return;
    }
    switch (nKey) {
    case 187: ++g_brushSize; break;
    // The brush never shrinks below one cell.
    case 189: g_brushSize = g_brushSize > 1 ? g_brushSize - 1 : 1; break;
    case 78: g_bOpenBlockBrush = !g_bOpenBlockBrush; break;
    case 83:
        if (KeyHeld(162)) SaveBlock();
        break;
    case 48: g_weight = 1.0f; break;
    case 56: g_weight = 9.0f; break;
    // PaintAt turns this weight into a blocked cell.
    case 57: g_weight = 10.0f; break;
    case 71: g_bShowGrid = !g_bShowGrid; break;
    default: break;
    }
}

bool SaveBlock()
{
    if (!g_bDeveloperMode || !g_map || g_curBlockFile.empty() || !IsSafeAssetName(g_curBlockFile.c_str())) {
        return false;
    }
    std::vector<unsigned char> bytes(kBlockFileSize, 0);
    for (int cx = 0; cx < kGridWidth; ++cx) {
        for (int cy = 0; cy < kGridHeight; ++cy) {
            const float c = g_map->Get(cx, cy).fCost;
            unsigned char b = 0;
            // A cell freed by EnableBlock has cost 0 and is saved as 0, so it loads back at cost
            // 1.
            if (c <= 1.0f) {
                b = 0;
            } else if (c <= 10.01f) {
                // 2.01 -> 1 ... 10.01 -> 9
                b = 1;
                // Undoes the loader's byte + 1. Cost 9 stops at 8, because 9 is not above 9.01;
                // cost 10 goes on to 9, the blocked value.
                while (b < 9 && c > static_cast<float>(b) + 1.01f) {
                    ++b;
                }
            }
            // Same column order as LoadBlockData reads.
            bytes[static_cast<size_t>(cx) * kGridHeight + cy] = b;
        }
    }
    const std::string strDir = cc::CCFileUtils::sharedFileUtils()->getWritablePath() + "glend/";
    const std::string strPath = strDir + g_curBlockFile;
    // Opening for writing does not create folders, so a missing one ends in the failure below.
    FILE* fp = std::fopen(strPath.c_str(), "wb");
    if (!fp) {
        vx::console::OutputEx(12, "SaveBlock: cannot write %s\n", strPath.c_str());
        return false;
    }
    const bool bOk = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
    std::fclose(fp);
    return bOk;
}

}  // namespace PathAStar
