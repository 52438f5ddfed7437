/*
 * Shows a scrolling tree of text rows that fold, unfold and can be selected by touch. Items hang
 * from a hidden root and belong to their parents. A change to the tree ends in UpdateLayout, which
 * places the rows, counts the open ones and sizes the scroll bar; touches and drawing then work on
 * the stored rectangles. m_nScrollPos counts rows and mirrors the bar's position, so it must be
 * brought up to date before the rows are placed. Y grows upward: a rectangle's bottom is its upper
 * edge on screen.
 */
#include "vxUI/vxTreeView.h"

#include <algorithm>
#include <cstdio>

#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace vx {
namespace ui {

// QueryPieces fills m_wImageRect in this order and the drawing code picks entries by the PIECE_
// and RUN_ constants, so the names must stay in step with them.
const char* const szConstTreeViewImageRect[TREEVIEW_IMAGE_RECT_COUNT] = {
    "FrameFill",       "FrameLeft",        "FrameRight", "FrameTop", "FrameBottom", "FrameTopLeft",
    "FrameTopRight",   "FrameBottomLeft",  "FrameBottomRight", "Fill", "Furl",       "Expand",
};

namespace {

const int DEFAULT_ROW_HEIGHT = 16;
const uint32_t SELECTION_COLOR = 0xff5a0005;
const uint32_t WHITE = 0xFFFFFFFF;

inline int itrunc(float f)
{
    return static_cast<int>(f);
}

// Drops the fraction towards zero, so that images, the selection bar and the text of a row start
// on whole units.
inline float ftrunc(float f)
{
    return static_cast<float>(static_cast<int>(f));
}

// Half-open: an empty box is never hit.
inline bool InBox(const RECTF& rc, const cc::CCPoint& pt)
{
    return rc.left <= pt.x && pt.x < rc.right && rc.top <= pt.y && pt.y < rc.bottom;
}

// Taking floats as parameters lets CalcItemRect pass its int sums, which a braced RECTF would
// reject as narrowing.
inline RECTF MakeRect(float left, float right, float top, float bottom)
{
    RECTF rc;
    rc.left = left;
    rc.right = right;
    rc.top = top;
    rc.bottom = bottom;
    return rc;
}

}  // namespace

// ---- Item ----

TreeView::Item::Item()
    : pParent(nullptr),
      rcLabel{0.0f, 0.0f, 0.0f, 0.0f},
      rcIcon{0.0f, 0.0f, 0.0f, 0.0f},
      nIcon(-1),
      rcExpand{0.0f, 0.0f, 0.0f, 0.0f},
      bExpand(false),
      nLabelWidth(0)
{
}

// Deleting an item deletes its whole subtree but does not take it out of its parent's list.
// FreeTree therefore deletes from the root, where no parent is left holding a dead pointer.
TreeView::Item::~Item()
{
    for (TextRun* pRun : listTextRuns)
        delete pRun;
    for (Item* pChild : vecChildren)
        delete pChild;
}

// ---- TreeView ----

TreeView::TreeView()
    : m_pRoot(nullptr),
      m_nRowHeight(DEFAULT_ROW_HEIGHT),
      m_nRowSpacing(0),
      m_nExpandSize(DEFAULT_ROW_HEIGHT),
      m_nIconSize(DEFAULT_ROW_HEIGHT),
      m_nLineCount(0),
      m_nBorderHeight(0),
      m_nScrollPos(0),
      m_nScrollBarWidth(12),
      m_nVisibleLines(0),
      m_pScrollBar(nullptr),
      m_bSelChanged(false),
      m_rcItemArea{0.0f, 0.0f, 0.0f, 0.0f},
      m_pSelItem(nullptr),
      m_nCornerHeight(0),
      m_nCornerWidth(0)
{
    std::fill(m_wImageRect, m_wImageRect + TREEVIEW_IMAGE_RECT_COUNT, static_cast<uint16_t>(0));
}

TreeView::~TreeView()
{
    FreeTree();
    if (m_pScrollBar) {
        m_pScrollBar->Destroy();
        delete m_pScrollBar;
        m_pScrollBar = nullptr;
    }
}

// The root is neither drawn nor hit. It has to start open, because layout, counting, drawing and
// hit tests all stop at a closed item and nothing would show.
TreeView::Item* TreeView::NewRoot()
{
    Item* pRoot = new Item();
    pRoot->strText = "ROOT";
    pRoot->bExpand = true;
    pRoot->nIcon = -1;
    return pRoot;
}

void TreeView::FreeTree()
{
    delete m_pRoot;
    m_pRoot = nullptr;
    m_pSelItem = nullptr;
}

// Starts a new, empty tree, so item pointers from before are dead afterwards. The row height comes
// from the font and must be known before the layout; the pieces are looked up before the corner
// size, which is read from one of them.
bool TreeView::Create(tinyxml2::XMLElement* pElement)
{
    Control::Create(pElement);
    FreeTree();
    m_pRoot = NewRoot();
    TypeFont* pFont = GetControlFont(m_dwFontID);
    m_nRowHeight = (pFont ? pFont->GetFontSize() : DEFAULT_ROW_HEIGHT) + m_nRowSpacing;
    m_nExpandSize = m_nRowHeight;
    // Rows are stacked by the icon size but scrolled by the row height, so the two must be equal
    // for one scroll step to move exactly one row.
    m_nIconSize = m_nRowHeight;
    QueryImageRect();
    UpdateCornerSize();
    if (!m_pScrollBar)
        m_pScrollBar = CreateInnerScrollbar();
    UpdateLayout();
    return true;
}

void TreeView::QueryImageRect()
{
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstTreeViewImageRect,
                TREEVIEW_IMAGE_RECT_COUNT, m_wImageRect);
}

void TreeView::UpdateCornerSize()
{
    PieceSize(GetControlImageSet(m_sImageSetID), m_wImageRect[RUN_FRAME + PIECE_TOPLEFT], &m_nCornerWidth,
              &m_nCornerHeight);
    m_nBorderHeight = m_nCornerHeight;
}

void TreeView::SetImageSetID(short nID)
{
    Control::SetImageSetID(nID);
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void TreeView::SetImageRect(const char* pszName)
{
    Control::SetImageRect(pszName);
    // An unknown name leaves the old pieces and layout in place. A valid one can change the corner
    // size, which moves the rows and the item area, so the layout is done again.
    if (m_bImageValid) {
        QueryImageRect();
        UpdateCornerSize();
        UpdateLayout();
    }
}

int TreeView::GetBorderWidth()
{
    int nWidth = 0;
    PieceSize(GetControlImageSet(m_sImageSetID), m_wImageRect[RUN_FRAME + PIECE_TOPLEFT], &nWidth, nullptr);
    return nWidth;
}

// ---- Building the tree ----

bool TreeView::Contains(const Item* pRoot, const Item* pItem) const
{
    // The search compares addresses and never reads through pItem, so InsertItem can turn away a
    // parent that has already been deleted. It walks the tree until it finds the item, a cost paid
    // on each insertion under a given parent.
    if (!pRoot)
        return false;
    if (pRoot == pItem)
        return true;
    for (const Item* pChild : pRoot->vecChildren) {
        if (Contains(pChild, pItem))
            return true;
    }
    return false;
}

// A null parent means the top level; a parent from outside this tree gives null and inserts
// nothing. The layout is updated once either way, since AddTextRun does it when there is text. The
// tree owns the item returned.
TreeView::Item* TreeView::InsertItem(Item* pParent, const char* pszText, int nIcon, uint32_t dwColor, bool bBold)
{
    if (!m_pRoot)
        return nullptr;
    if (!pParent)
        pParent = m_pRoot;
    else if (!Contains(m_pRoot, pParent))
        return nullptr;
    Item* pItem = new Item();
    pItem->pParent = pParent;
    pItem->nIcon = nIcon < 0 ? -1 : nIcon;
    pParent->vecChildren.push_back(pItem);
    if (pszText && *pszText)
        AddTextRun(pItem, pszText, dwColor, bBold);
    else
        UpdateLayout();
    return pItem;
}

bool TreeView::AddTextRun(Item* pItem, const char* pszText, uint32_t dwColor, bool bBold)
{
    if (!pItem)
        return false;
    TextRun* pRun = new TextRun();
    pRun->dwColor = dwColor;
    pRun->bBold = bBold;
    // A run starts where the label ended before it: after a first run 30 wide, the second gets
    // offset 30. The new width is then measured over the joined text rather than summed run by
    // run.
    pRun->nOffset = pItem->nLabelWidth;
    pRun->strText = pszText ? pszText : "";
    pItem->listTextRuns.push_back(pRun);
    pItem->strText += pRun->strText;
    TypeFont* pFont = GetControlFont(m_dwFontID);
    pItem->nLabelWidth = pFont ? itrunc(pFont->GetWidthFromString(pItem->strText.c_str())) : 0;
    UpdateLayout();
    return true;
}

void TreeView::SetItemExpand(Item* pItem, bool bExpand)
{
    if (!pItem)
        return;
    pItem->bExpand = bExpand;
    UpdateLayout();
}

// Pointers from InsertItem are dead after this. The bar is set to 0 along with m_nScrollPos
// because UpdateLayout takes over the bar's position where the two differ and would bring the old
// scroll back.
void TreeView::DeleteAllItems()
{
    FreeTree();
    m_pRoot = NewRoot();
    m_nLineCount = 0;
    m_nScrollPos = 0;
    m_pSelItem = nullptr;
    m_bSelChanged = false;
    if (m_pScrollBar)
        m_pScrollBar->SetPos(0);
    UpdateLayout();
}

// Reading the flag clears it, so one change of selection is answered once.
bool TreeView::IsSelChanged()
{
    const bool bChanged = m_bSelChanged;
    m_bSelChanged = false;
    return bChanged;
}

// ---- Layout ----

int TreeView::CalcItemRect(Item* pItem, int x, int y)
{
    // Answers the height used by the item and its open descendants, which the caller takes off y
    // to place the next sibling. Without a font nothing is placed and the old rectangles stay.
    if (!pItem || !GetControlFont(m_dwFontID))
        return 0;
    int nHeight = 0;
    int nChildX = x;
    if (pItem == m_pRoot) {
        pItem->rcExpand = MakeRect(x, x, y, y);
        pItem->rcIcon = pItem->rcExpand;
        pItem->rcLabel = pItem->rcExpand;
        nChildX = x + GetBorderWidth();
    } else {
        // Rows start under the frame's upper edge and move up one row per scrolled line.
        const int s = m_nRowHeight * m_nScrollPos - m_nBorderHeight;
        const float fExpandRight = static_cast<float>(x + (pItem->vecChildren.empty() ? 0 : m_nExpandSize));
        pItem->rcExpand = MakeRect(x, fExpandRight, y - 2 - m_nExpandSize + s, y - 2 + s);
        const float fIconRight = fExpandRight + static_cast<float>(pItem->nIcon != -1 ? m_nIconSize : 0);
        pItem->rcIcon = MakeRect(fExpandRight, fIconRight, y + s - m_nIconSize, y + s);
        pItem->rcLabel = MakeRect(fIconRight, fIconRight + static_cast<float>(pItem->nLabelWidth),
                                  pItem->rcIcon.top, pItem->rcIcon.bottom);
        nHeight = m_nIconSize;
        // Children begin where the parent's icon begins, one expand box further in than the
        // parent. A childless item has an expand box of no width, so its icon moves left into that
        // place.
        nChildX = itrunc(pItem->rcIcon.left);
    }
    if (pItem->bExpand) {
        for (Item* pChild : pItem->vecChildren)
            nHeight += CalcItemRect(pChild, nChildX, y - nHeight);
    }
    return nHeight;
}

void TreeView::LayoutItems()
{
    CalcItemRect(m_pRoot, itrunc(m_rect.left), itrunc(m_rect.bottom));
}

void TreeView::CalcLineNum(const Item* pItem)
{
    // Adds the rows below pItem that are unfolded, without pItem itself: a root with three
    // children, one of them open with two of its own, gives 3 + 2 = 5. The caller sets
    // m_nLineCount to 0 first.
    if (!pItem || !pItem->bExpand)
        return;
    m_nLineCount += static_cast<int32_t>(pItem->vecChildren.size());
    for (const Item* pChild : pItem->vecChildren)
        CalcLineNum(pChild);
}

void TreeView::CalcFrame()
{
    const int cw = m_nCornerWidth;
    const int ch = m_nCornerHeight;
    m_rcItemArea.top = static_cast<float>(itrunc(m_rect.top) + ch);
    m_rcItemArea.bottom = m_rect.bottom - static_cast<float>(ch);
    // Only whole rows count: a height of 200 with corners of 10 and rows of 16 gives 180 / 16, cut
    // to 11. With 15 open rows the bar then gets a maximum of 4.
    m_nVisibleLines =
        m_nRowHeight > 0
            ? std::max(0, itrunc((m_rcItemArea.bottom - m_rcItemArea.top) / static_cast<float>(m_nRowHeight)))
            : 0;
    float fRightEdge = m_rect.right;
    if (m_pScrollBar) {
        m_pScrollBar->SetMaxPos(std::max(m_nLineCount - m_nVisibleLines, 0));
        if (m_nVisibleLines < m_nLineCount) {
            m_pScrollBar->ModifyStyle(HWS_VISIBLE, 0);
            RECTF rcBar;
            // The bar stands inside the frame's right edge and narrows the item area. For a tree
            // from 0 to 200 with corners of 10 and a bar of 12, it spans 178 to 190.
            rcBar.left = static_cast<float>(itrunc(m_rect.left) + itrunc(m_rect.right - m_rect.left) -
                                            m_nScrollBarWidth - cw);
            rcBar.right = rcBar.left + static_cast<float>(m_nScrollBarWidth);
            rcBar.top = static_cast<float>(itrunc(m_rect.top) + ch);
            rcBar.bottom = static_cast<float>(itrunc(m_rect.top) + itrunc(m_rect.bottom - m_rect.top) - 2 * ch);
            m_pScrollBar->SetRect(&rcBar);
            fRightEdge = rcBar.left;
        } else {
            m_pScrollBar->ModifyStyle(0, HWS_VISIBLE);
        }
    }
    m_rcItemArea.left = static_cast<float>(itrunc(m_rect.left) + cw);
    m_rcItemArea.right = fRightEdge - static_cast<float>(cw);
}

void TreeView::UpdateLayout()
{
    LayoutItems();
    m_nLineCount = 0;
    CalcLineNum(m_pRoot);
    CalcFrame();
    // Folding or deleting rows can lower the bar's maximum in CalcFrame. If the bar's position no
    // longer matches, it is taken over and the rows are placed a second time, since the first pass
    // used the old one.
    if (m_pScrollBar && m_pScrollBar->GetPos() != m_nScrollPos) {
        m_nScrollPos = m_pScrollBar->GetPos();
        LayoutItems();
    }
}

void TreeView::MoveWindow(int dx, int dy)
{
    // Item rectangles are held in the same coordinates as m_rect, so moving the window makes them
    // all stale.
    Control::MoveWindow(dx, dy);
    UpdateLayout();
}

// ---- Touches ----

bool TreeView::RowShown(const Item* pItem, float fUpper, float fLower) const
{
    // Rows are shown whole or not at all. Between 290 and 110, a row from 274 to 290 is shown and
    // one from 290 to 306 is not.
    return pItem->rcLabel.bottom <= fUpper && pItem->rcLabel.top >= fLower;
}

bool TreeView::HitTest(Item* pItem, const cc::CCPoint& pt)
{
    if (!pItem)
        return false;
    // A row scrolled out of view cannot be hit itself, but its children are still tried below,
    // because they may be in view while their parent is not.
    if (pItem != m_pRoot &&
        RowShown(pItem, m_rect.bottom - static_cast<float>(m_nCornerHeight),
                 m_rect.top + static_cast<float>(m_nCornerHeight))) {
        if (InBox(pItem->rcExpand, pt) || InBox(pItem->rcIcon, pt)) {
            pItem->bExpand = !pItem->bExpand;
            return true;
        }
        // A tap on the label selects the item and folds or unfolds it as well, while the expand
        // box and the icon leave the selection alone.
        if (InBox(pItem->rcLabel, pt)) {
            pItem->bExpand = !pItem->bExpand;
            m_pSelItem = pItem;
            return true;
        }
    }
    if (!pItem->bExpand)
        return false;
    for (Item* pChild : pItem->vecChildren) {
        if (HitTest(pChild, pt))
            return true;
    }
    return false;
}

bool TreeView::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    // A disabled, hidden or inactive tree has not taken the touch point.
    if (!IsUsable())
        return false;
    if (Window::PtInRectF(&m_ptTouch) == 0)
        return true;
    if (m_pScrollBar) {
        m_pScrollBar->TouchBegan(pTouch, pEvent);
        m_nScrollPos = m_pScrollBar->GetPos();
    }
    LayoutItems();
    return bResult;
}

bool TreeView::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (!Control::TouchMoved(pTouch, pEvent))
        return false;
    if (Window::PtInRectF(&m_ptTouch) != 0 && m_pScrollBar) {
        m_pScrollBar->TouchMoved(pTouch, pEvent);
        const int nPos = m_pScrollBar->GetPos();
        if (nPos != m_nScrollPos) {
            // The rows follow the dragged thumb at once.
            m_nScrollPos = nPos;
            LayoutItems();
        }
    }
    return true;
}

bool TreeView::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (!Control::TouchEnded(pTouch, pEvent))
        return false;
    if (Window::PtInRectF(&m_ptTouch) == 0) {
        // A thumb dragged off the tree is let go all the same.
        if (m_pScrollBar)
            m_pScrollBar->TouchEnded(pTouch, pEvent);
        return true;
    }

    // Kept for comparison after the hit test, so tapping the item already selected does not count
    // as a change.
    const Item* pOldSel = m_pSelItem;
    const bool bOnBar = m_pScrollBar && m_pScrollBar->IsVisible() && m_ptTouch.x >= m_pScrollBar->m_rect.left &&
                        m_ptTouch.x <= m_pScrollBar->m_rect.right && m_ptTouch.y >= m_pScrollBar->m_rect.top &&
                        m_ptTouch.y <= m_pScrollBar->m_rect.bottom;
    // A tap on the scroll bar belongs to the bar, not to a label running under it.
    if (!bOnBar)
        HitTest(m_pRoot, m_ptTouch);
    // The hit test ran on the rectangles the user saw; from here the tree may have folded. The
    // rows are counted again and the bar gets its new range before it handles the release, and the
    // last LayoutItems uses the position the bar ends with.
    LayoutItems();
    m_nLineCount = 0;
    CalcLineNum(m_pRoot);
    if (m_pSelItem != pOldSel)
        m_bSelChanged = true;
    CalcFrame();
    if (m_pScrollBar) {
        m_pScrollBar->TouchEnded(pTouch, pEvent);
        m_nScrollPos = m_pScrollBar->GetPos();
    }
    LayoutItems();
    return true;
}

bool TreeView::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // No hit test is made, so a cancelled touch neither folds nor selects anything; the bar still
    // hears of it and can let go of its thumb.
    Window::TouchCancelled(pTouch, pEvent);
    if (m_pScrollBar)
        m_pScrollBar->TouchCancelled(pTouch, pEvent);
    return IsUsable();
}

// The pointers are cleared as well, so the destructor finds nothing left to delete, and InsertItem
// answers null while there is no root.
void TreeView::Destroy()
{
    if (m_pScrollBar) {
        m_pScrollBar->Destroy();
        delete m_pScrollBar;
        m_pScrollBar = nullptr;
    }
    FreeTree();
}

// ---- Drawing ----

void TreeView::RenderItemImages(const Item* pItem, ImageSet* pSet, float fUpper, float fLower)
{
    // Quads are sent into the batch that Render has opened with the set's texture, so this must
    // run between its begin and end calls.
    if (pItem != m_pRoot && RowShown(pItem, fUpper, fLower)) {
        RECTF rcPiece = {0.0f, 0.0f, 0.0f, 0.0f};
        if (!pItem->vecChildren.empty()) {
            pSet->GetRect(m_wImageRect[pItem->bExpand ? PIECE_FURL : PIECE_EXPAND], &rcPiece);
            vx::graphics::SendUIQuadToCache(ftrunc(pItem->rcExpand.left), ftrunc(pItem->rcExpand.top) + 1.0f,
                                            &rcPiece, WHITE);
        }
        if (pItem->nIcon >= 0) {
            char szName[16];
            // Icons are found by a four-digit name: icon 7 is "0007" in the "Icon" run. A name the
            // set does not have falls back to index 0.
            std::snprintf(szName, sizeof(szName), "%04d", static_cast<int>(pItem->nIcon));
            const unsigned short wIndex = pSet->Validate("Icon", szName) ? pSet->QueryIndex("Icon", szName) : 0;
            rcPiece = RECTF{0.0f, 0.0f, 0.0f, 0.0f};
            pSet->GetRect(wIndex, &rcPiece);
            const float fIconH = pItem->rcIcon.bottom - pItem->rcIcon.top;
            // Centres the picture in the row and lowers it by one unit: 12 high in a row of 16
            // starts 2 - 1 = 1 above the row's lower edge.
            const float y = pItem->rcIcon.top + (fIconH - (rcPiece.bottom - rcPiece.top)) / 2.0f - 1.0f;
            vx::graphics::SendUIQuadToCache(pItem->rcIcon.left, y, &rcPiece, WHITE);
        }
    }
    if (!pItem->bExpand)
        return;
    for (const Item* pChild : pItem->vecChildren)
        RenderItemImages(pChild, pSet, fUpper, fLower);
}

void TreeView::RenderItemSelection(const Item* pItem, float fUpper, float fLower)
{
    // Only an item whose ancestors are all unfolded is shown.
    for (const Item* pUp = pItem->pParent; pUp; pUp = pUp->pParent) {
        if (!pUp->bExpand)
            return;
    }
    if (pItem == m_pRoot || !RowShown(pItem, fUpper, fLower))
        return;
    const float x = ftrunc(pItem->rcIcon.right);
    const float y = ftrunc(pItem->rcIcon.top);
    // Two units wider than the label, but cut at the tree's right edge.
    const float w = std::min(m_rect.right - x, static_cast<float>(pItem->nLabelWidth + 2));
    vx::graphics::RenderSolidQuad(x, y, w, static_cast<float>(m_nIconSize), SELECTION_COLOR);
}

void TreeView::RenderItemText(const Item* pItem, TypeFont* pFont, float fUpper, float fLower)
{
    if (pItem != m_pRoot && RowShown(pItem, fUpper, fLower)) {
        const float y = ftrunc(pItem->rcIcon.top);
        const float fClipHeight = static_cast<float>(pFont->GetFontSize() + 2);
        for (const TextRun* pRun : pItem->listTextRuns) {
            const float x = pItem->rcLabel.left + static_cast<float>(pRun->nOffset);
            // The clip box is measured from the start of the run, so its width is what is left up
            // to the tree's right edge: 50 for a run at 150 in a tree ending at 200. The bold copy
            // starts one unit further right and gets 49.
            const RECTF rcClip = {0.0f, m_rect.right - x, 0.0f, fClipHeight};
            pFont->RenderText(x, y, pRun->strText.c_str(), rcClip, pRun->dwColor);
            if (pRun->bBold) {
                const RECTF rcBold = {0.0f, m_rect.right - x - 1.0f, 0.0f, fClipHeight};
                pFont->RenderText(x + 1.0f, y, pRun->strText.c_str(), rcBold, pRun->dwColor);
            }
        }
    }
    if (!pItem->bExpand)
        return;
    for (const Item* pChild : pItem->vecChildren)
        RenderItemText(pChild, pFont, fUpper, fLower);
}

void TreeView::Render()
{
    if (!IsVisible())
        return;
    Control::Render();
    m_nLineCount = 0;

    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    TypeFont* pFont = GetControlFont(m_dwFontID);
    // The same limits as in HitTest, so the rows drawn are the rows that can be tapped.
    const float fUpper = m_rect.bottom - static_cast<float>(m_nCornerHeight);
    const float fLower = m_rect.top + static_cast<float>(m_nCornerHeight);
    if (pSet) {
        vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
        DrawNinePiece(pSet, m_rect, m_wImageRect + RUN_FRAME, (m_dwStyle & HWS_TILE) != 0, m_dwBgImageColor,
                      NINE_PIECE_TRUNC_ALL, true);
        if (pFont && m_pRoot)
            RenderItemImages(m_pRoot, pSet, fUpper, fLower);
        vx::graphics::EndUIQuad(false);
    }
    if (pFont && m_pRoot) {
        // Drawn between the image batch and the text batch, which puts the bar of colour behind
        // the label's text.
        if (m_pSelItem)
            RenderItemSelection(m_pSelItem, fUpper, fLower);
        pFont->BeginRenderText();
        RenderItemText(m_pRoot, pFont, fUpper, fLower);
        pFont->EndRenderText();
    }
    // Comes last because labels are clipped at the tree's edge, not at the bar, and may run
    // beneath it.
    if (m_pScrollBar)
        m_pScrollBar->Render();
}

}  // namespace ui
}  // namespace vx
