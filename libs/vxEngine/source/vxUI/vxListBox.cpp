/*
 * Lays out, draws and handles touches for a scrolling list of one-line rows with an inner vertical
 * scroll bar. CalcRect turns the control's rectangle, the frame's corner size and the item count
 * into the row area, the number of visible rows and the bar's place. The touch and wheel handlers
 * read the position back from the bar into m_nScrollPos, from which RowAtTouch finds a row and
 * Render picks the items to draw. Heights grow upwards: m_rcItemArea.bottom is the upper edge, and
 * rows count down from it. The list owns its items and its bar.
 */
#include "vxUI/vxListBox.h"

#include <algorithm>

#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace vx {
namespace ui {

// The position of a name is its index in m_wImageRect. The nine disabled names must follow the
// nine normal ones in the same piece order, because Render switches between the two frames by
// changing one offset into that array.
const char* const szConstListBoxImageRect[LISTBOX_IMAGE_RECT_COUNT] = {
    "FrameFill",          "FrameLeft",           "FrameRight",       "FrameTop",
    "FrameBottom",        "FrameTopLeft",        "FrameTopRight",    "FrameBottomLeft",
    "FrameBottomRight",   "FrameDisableFill",    "FrameDisableLeft", "FrameDisableRight",
    "FrameDisableTop",    "FrameDisableBottom",  "FrameDisableTopLeft", "FrameDisableTopRight",
    "FrameDisableBottomLeft", "FrameDisableBottomRight", "SelectFill", "ItemCheck",
};

namespace {

const int DEFAULT_LINE_HEIGHT = 16;

inline int itrunc(float f)
{
    return vx::math::MathFloatToInt(f);
}

inline float ftrunc(float f)
{
    return static_cast<float>(vx::math::MathFloatToInt(f));
}

}  // namespace

ListBox::ListBox()
    : m_nSelItem(-1),
      m_nHoverItem(-1),
      m_nScrollPos(0),
      m_nScrollBarWidth(12),
      m_nDisplayMax(0),
      m_rcItemArea{0.0f, 0.0f, 0.0f, 0.0f},
      m_pScrollBar(nullptr),
      m_bSelChanged(false),
      m_nLineHeight(DEFAULT_LINE_HEIGHT)
{
    std::fill(m_wImageRect, m_wImageRect + LISTBOX_IMAGE_RECT_COUNT, static_cast<uint16_t>(0));
}

// Repeats the work of Destroy. After Destroy the vector is empty and the bar pointer is null, so
// nothing is freed twice.
ListBox::~ListBox()
{
    FreeItems();
    if (m_pScrollBar) {
        m_pScrollBar->Destroy();
        delete m_pScrollBar;
        m_pScrollBar = nullptr;
    }
}

// The steps build on one another: CalcRect comes last because it needs the frame pieces for the
// border, the bar to place and the line height to count rows.
bool ListBox::Create(tinyxml2::XMLElement* pElement)
{
    Control::Create(pElement);
    QueryImageRect();
    // A second Create keeps the bar that is already there.
    if (!m_pScrollBar)
        m_pScrollBar = CreateInnerScrollbar();
    TypeFont* pFont = GetControlFont(m_dwFontID);
    // A font size of 20 at a text scale of 1.5 gives rows 30 high. The value is stored, so
    // CalcRect, RowAtTouch and Render work with the same height.
    m_nLineHeight = pFont ? itrunc(static_cast<float>(pFont->GetFontSize()) * m_fTextScale) : DEFAULT_LINE_HEIGHT;
    CalcRect();
    return true;
}

void ListBox::QueryImageRect()
{
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstListBoxImageRect,
                LISTBOX_IMAGE_RECT_COUNT, m_wImageRect);
}

void ListBox::SetImageSetID(short nID)
{
    Control::SetImageSetID(nID);
    // The copy keeps the pointer handed to SetImageRect from pointing into m_strImageRect itself
    // while the setter runs.
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void ListBox::SetImageRect(const char* pszName)
{
    Control::SetImageRect(pszName);
    // The corner piece sets the border width and height, so new pieces call for a new layout as
    // well.
    if (m_bImageValid) {
        QueryImageRect();
        CalcRect();
    }
}

int ListBox::GetBorderWidth()
{
    int nWidth = 0;
    PieceSize(GetControlImageSet(m_sImageSetID), m_wImageRect[RUN_FRAME + PIECE_TOPLEFT], &nWidth, nullptr);
    return nWidth;
}

void ListBox::CalcRect()
{
    // The earlier layout stays when there is no font, and the division by the line height below
    // cannot meet zero.
    if (!GetControlFont(m_dwFontID) || m_nLineHeight <= 0)
        return;

    int cw = 0;
    int ch = 0;
    if (m_bImageValid)
        PieceSize(GetControlImageSet(m_sImageSetID), m_wImageRect[RUN_FRAME + PIECE_TOPLEFT], &cw, &ch);

    m_rcItemArea.top = static_cast<float>(itrunc(m_rect.top) + ch);
    m_rcItemArea.bottom = m_rect.bottom - static_cast<float>(ch);
    // With top 0, bottom 100 and a corner height of 2, the row area runs from 2 to 98. At a line
    // height of 16 that gives 96 / 16 = 6 visible rows. The lower bound of 0 covers a rectangle
    // smaller than its own border.
    m_nDisplayMax = std::max(0, itrunc((m_rcItemArea.bottom - m_rcItemArea.top) / static_cast<float>(m_nLineHeight)));

    const int nCount = GetItemCount();
    if (!m_pScrollBar) {
        m_rcItemArea.left = static_cast<float>(itrunc(m_rect.left) + cw);
        m_rcItemArea.right = m_rect.right - static_cast<float>(cw);
        return;
    }
    // The highest position still fills the area: 10 items with 6 visible rows give a maximum of 4,
    // which shows items 4 to 9.
    m_pScrollBar->SetMaxPos(std::max(nCount - m_nDisplayMax, 0));
    if (m_nDisplayMax < nCount) {
        m_pScrollBar->ModifyStyle(HWS_VISIBLE, 0);
        RECTF rcBar;
        // With left 10, right 210, a corner width of 4 and a bar width of 12, the bar runs from
        // 194 to 206, inside the frame. The rows then end at 190, one more corner width to its
        // left.
        rcBar.left = static_cast<float>(itrunc(m_rect.left) + itrunc(m_rect.right - m_rect.left) - cw -
                                        m_nScrollBarWidth);
        rcBar.right = rcBar.left + static_cast<float>(m_nScrollBarWidth);
        rcBar.top = m_rcItemArea.top;
        rcBar.bottom = static_cast<float>(itrunc(m_rect.top) + itrunc(m_rect.bottom - m_rect.top) - ch);
        m_pScrollBar->SetRect(&rcBar);
        m_pScrollBar->SetPageSize(1);
        m_rcItemArea.left = static_cast<float>(itrunc(m_rect.left) + cw);
        m_rcItemArea.right = rcBar.left - static_cast<float>(cw);
    } else {
        // Once the items fit, the bar is hidden and the rows take back its width.
        m_pScrollBar->ModifyStyle(0, HWS_VISIBLE);
        m_rcItemArea.left = static_cast<float>(itrunc(m_rect.left) + cw);
        m_rcItemArea.right = m_rect.right - static_cast<float>(cw);
    }
}

void ListBox::InsertItem(const char* pszText, uint32_t dwData, uint32_t dwColor)
{
    Item* pItem = new Item();
    pItem->strText = pszText ? pszText : "";
    pItem->dwData = dwData;
    pItem->bChecked = false;
    pItem->dwColor = dwColor;
    m_vecItems.push_back(pItem);
    if (m_pScrollBar)
        m_pScrollBar->SetMaxPos(GetItemCount());
    // Replaces the provisional maximum set above by the item count less the visible rows.
    CalcRect();
    m_nHoverItem = -1;
}

void ListBox::FreeItems()
{
    for (Item* pItem : m_vecItems)
        delete pItem;
    m_vecItems.clear();
}

// Both deletions end here. The position returns to 0 before the maximum does, and CalcRect then
// works out the true maximum from the items that remain.
void ListBox::ResetAfterDelete()
{
    if (m_pScrollBar) {
        m_pScrollBar->SetPos(0);
        m_pScrollBar->SetMaxPos(0);
    }
    // If CalcRect returns early for lack of a font, this zero stays and Render draws no rows.
    m_nDisplayMax = 0;
    m_nHoverItem = -1;
    m_nScrollPos = 0;
    m_nSelItem = -1;
    m_bSelChanged = false;
    CalcRect();
}

void ListBox::DeleteItem(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetItemCount()) {
        delete m_vecItems[static_cast<size_t>(nIndex)];
        m_vecItems.erase(m_vecItems.begin() + nIndex);
    }
    // Runs for an index outside the list too, so even then the selection is cleared and the list
    // returns to the top.
    ResetAfterDelete();
}

void ListBox::DeleteAllItem()
{
    FreeItems();
    ResetAfterDelete();
}

bool ListBox::GetItemChecked(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return false;
    return m_vecItems[static_cast<size_t>(nIndex)]->bChecked;
}

void ListBox::SetItemChecked(int nIndex, bool bChecked)
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return;
    m_vecItems[static_cast<size_t>(nIndex)]->bChecked = bChecked;
}

// The pointer refers to the item's own string, so it must not be kept beyond the deletion of that
// item.
const char* ListBox::GetItemText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return "";
    return m_vecItems[static_cast<size_t>(nIndex)]->strText.c_str();
}

uint32_t ListBox::GetItemData(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return 0;
    return m_vecItems[static_cast<size_t>(nIndex)]->dwData;
}

bool ListBox::IsSelChanged()
{
    const bool bChanged = m_bSelChanged;
    m_bSelChanged = false;
    return bChanged;
}

// Counts line heights down from the upper edge and adds the scroll position. With the edge at 200,
// a line height of 16, a touch at y 168 and scroll position 3, the result is 3 + 32 / 16 = 5.
// Callers make sure that the line height is above zero and check the range before using the result
// as an index.
int ListBox::RowAtTouch() const
{
    const float fRow = static_cast<float>(m_nScrollPos) +
                       (ftrunc(m_rcItemArea.bottom) - m_ptTouch.y) / static_cast<float>(m_nLineHeight);
    return itrunc(fRow);
}

bool ListBox::TouchOnScrollBar() const
{
    if (!m_pScrollBar || !m_pScrollBar->IsVisible())
        return false;
    const RECTF& rc = m_pScrollBar->m_rect;
    return rc.left <= m_ptTouch.x && m_ptTouch.x <= rc.right && rc.top <= m_ptTouch.y && m_ptTouch.y <= rc.bottom;
}

bool ListBox::ForwardToScrollBar() const
{
    return m_pParentDlg && m_pParentDlg->IsHover() && m_pScrollBar && m_pScrollBar->IsVisible();
}

bool ListBox::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    if (IsUsable() && ForwardToScrollBar()) {
        m_pScrollBar->TouchBegan(pTouch, pEvent);
        // A tap on the track scrolls the rows at once, not at the next move.
        m_nScrollPos = m_pScrollBar->GetPos();
    }
    return bResult;
}

bool ListBox::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // A disabled, hidden or inactive list has not taken the touch point.
    if (!Control::TouchMoved(pTouch, pEvent))
        return false;
    CalcRect();
    if (m_pScrollBar)
        m_pScrollBar->TouchMoved(pTouch, pEvent);
    // Outside the control the hover ends, while over the bar the last hovered row is kept. The
    // stored row may lie past the last item, which does no harm because Render compares it with
    // existing rows.
    if (Window::PtInRectF(&m_ptTouch) == 0)
        m_nHoverItem = -1;
    else if (!TouchOnScrollBar() && m_nLineHeight > 0)
        m_nHoverItem = RowAtTouch();
    if (m_pScrollBar)
        m_nScrollPos = m_pScrollBar->GetPos();
    return true;
}

bool ListBox::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    if (!Control::TouchEnded(pTouch, pEvent))
        return false;
    if (ForwardToScrollBar()) {
        m_pScrollBar->TouchEnded(pTouch, pEvent);
        m_nScrollPos = m_pScrollBar->GetPos();
    }
    if (Window::PtInRectF(&m_ptTouch) == 0) {
        m_nHoverItem = -1;
        return true;
    }
    // A release on the bar ends a scroll and is not a tap on the row beside it, so selection and
    // checks stay as they are.
    if (TouchOnScrollBar() || m_nLineHeight <= 0)
        return true;

    const int nRow = RowAtTouch();
    m_nHoverItem = nRow;
    if (nRow < 0 || nRow >= GetItemCount())
        return true;  // below the last item: nothing selected, no check changes
    // The change flag is set even when the tapped row was already selected, so pages see repeated
    // taps too. Check lists also record the row here, although Render draws no selection bar for
    // them.
    m_nSelItem = nRow;
    m_bSelChanged = true;
    if (m_dwStyle & HWS_LBS_CHECK)
        m_vecItems[static_cast<size_t>(nRow)]->bChecked = !m_vecItems[static_cast<size_t>(nRow)]->bChecked;
    return true;
}

bool ListBox::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Window::TouchCancelled(pTouch, pEvent);
    if (ForwardToScrollBar())
        m_pScrollBar->TouchCancelled(pTouch, pEvent);
    return true;
}

void ListBox::OnMouseWheel(short nDelta)
{
    if (!IsUsable() || !m_pScrollBar || !m_pScrollBar->IsVisible())
        return;
    int nPos = m_pScrollBar->GetPos();
    // A negative delta moves one row towards the end of the list, and zero or a positive one moves
    // back. Both directions stop at the bar's limits.
    if (nDelta < 0)
        nPos = std::min(nPos + 1, m_pScrollBar->GetMaxPos());
    else
        nPos = std::max(nPos - 1, 0);
    m_pScrollBar->SetPos(nPos);
    CalcRect();
    m_nScrollPos = m_pScrollBar->GetPos();
}

void ListBox::Destroy()
{
    FreeItems();
    if (m_pScrollBar) {
        m_pScrollBar->Destroy();
        delete m_pScrollBar;
        m_pScrollBar = nullptr;
    }
}

void ListBox::MoveWindow(int dx, int dy)
{
    Control::MoveWindow(dx, dy);
    CalcRect();
}

// Draws in two passes: frame, bars and check marks as one batch from the image set's texture, then
// the texts through the font. Texts therefore lie over the selection and hover bars.
void ListBox::Render()
{
    if (!IsVisible())
        return;
    Control::Render();

    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    TypeFont* pFont = GetControlFont(m_dwFontID);
    const bool bCheckList = (m_dwStyle & HWS_LBS_CHECK) != 0;
    const int nCount = GetItemCount();
    const float fLine = static_cast<float>(m_nLineHeight);
    const float x = ftrunc(m_rcItemArea.left);
    const float fRowWidth = ftrunc(m_rcItemArea.right - m_rcItemArea.left);

    if (pSet) {
        vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
        DrawNinePiece(pSet, m_rect, m_wImageRect + (m_bEnable ? RUN_FRAME : RUN_FRAME_DISABLE),
                      (m_dwStyle & HWS_TILE) != 0, m_dwBgImageColor, NINE_PIECE_TRUNC_ALL, true);
        if (pFont) {
            RECTF rcSelect = {0.0f, 0.0f, 0.0f, 0.0f};
            RECTF rcCheck = {0.0f, 0.0f, 0.0f, 0.0f};
            pSet->GetRect(m_wImageRect[PIECE_SELECT_FILL], &rcSelect);
            pSet->GetRect(m_wImageRect[PIECE_ITEM_CHECK], &rcCheck);
            // In a check list the hover bar starts to the right of the mark, so the column of
            // marks keeps its look. In a plain list the width is 0 and the bar spans the row.
            const float fCheckWidth = bCheckList ? rcCheck.right - rcCheck.left : 0.0f;
            for (int k = 0; k < m_nDisplayMax; ++k) {
                const int nItem = m_nScrollPos + k;
                if (nItem < 0 || nItem >= nCount)
                    break;
                // With the upper edge at 200 and a line height of 16, row k = 2 starts at 168. Its
                // quad is placed by the lower edge, 168 - 16 = 152.
                const float fBandTop = m_rcItemArea.bottom - static_cast<float>(k) * fLine;
                if (bCheckList) {
                    if (m_vecItems[static_cast<size_t>(nItem)]->bChecked)
                        vx::graphics::SendUIQuadToCache(x, fBandTop - fLine, &rcCheck, m_dwBgImageColor);
                } else if (nItem == m_nSelItem) {
                    vx::graphics::SendUIQuadToCache(x, fBandTop - fLine, fRowWidth, fLine, &rcSelect,
                                                    m_dwBgImageColor);
                }
                if (nItem == m_nHoverItem)
                    vx::graphics::SendUIQuadToCache(x + fCheckWidth, fBandTop - fLine, fRowWidth - fCheckWidth, fLine,
                                                    &rcSelect, m_dwTextColor);
            }
        }
        vx::graphics::EndUIQuad(false);
    }
    // Without a font the scroll bar is not drawn either, as it comes after the texts.
    if (!pFont)
        return;

    const float fTextDrop = ftrunc(static_cast<float>(pFont->GetFontSize()) * m_fTextScale);
    // The fields run left, right, top, bottom, so this clips a text to the row's width and to just
    // over the font's height.
    const RECTF rcClip = {0.0f, fRowWidth, 0.0f, static_cast<float>(pFont->GetFontSize() + 1)};
    pFont->BeginRenderText();
    for (int k = 0; k < m_nDisplayMax; ++k) {
        const int nItem = m_nScrollPos + k;
        if (nItem < 0 || nItem >= nCount)
            break;
        const Item* pItem = m_vecItems[static_cast<size_t>(nItem)];
        const float fBandTop = m_rcItemArea.bottom - static_cast<float>(k) * fLine;
        pFont->RenderText(x, fBandTop - fTextDrop, pItem->strText.c_str(), rcClip, pItem->dwColor);
    }
    pFont->EndRenderText();
    if (m_pScrollBar)
        m_pScrollBar->Render();
}

}  // namespace ui
}  // namespace vx
