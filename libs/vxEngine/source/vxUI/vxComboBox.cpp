/*
 * Lays out, draws and handles touches for a one-line box with a drop-down list. CalcRect derives
 * the button, list and scroll bar rectangles from the control's rectangle, the row height and the
 * piece sizes, and the touch methods and Render then work from those stored rectangles. Y grows
 * upward, so a rectangle's bottom is its upper edge on the screen. A press picks a row, a release
 * on the box toggles the list, and a pick waits in m_bSelChanged until it is polled. The scroll
 * bar's position decides which item is the first row, both for drawing and for picking.
 */
#include "vxUI/vxComboBox.h"

#include <algorithm>

#include "CCDirector.h"
#include "vxGraphics/vxGraphics.h"
#include "vxUI/vxFont.h"
#include "vxUI/vxImageSet.h"
#include "vxUI/vxScrollbar.h"
#include "vxUI/vxStatic.h"

namespace vx {
namespace ui {

// A name's place here is its place in m_wImageRect, and DrawNinePiece is handed a pointer to the
// start of a run of nine. Moving a name therefore means changing the RUN_ and PIECE_ values with
// it.
const char* const szConstComboBoxImageRectName[COMBOBOX_IMAGE_RECT_COUNT] = {
    "FrameFill",           "FrameLeft",            "FrameRight",              "FrameTop",
    "FrameBottom",         "FrameTopLeft",         "FrameTopRight",           "FrameBottomLeft",
    "FrameBottomRight",    "FrameDisableFill",     "FrameDisableLeft",        "FrameDisableRight",
    "FrameDisableTop",     "FrameDisableBottom",   "FrameDisableTopLeft",     "FrameDisableTopRight",
    "FrameDisableBottomLeft", "FrameDisableBottomRight", "DropNormal",        "DropHover",
    "DropPush",            "DropDisable",          "SelectFill",
};

namespace {

// An item may be stored with this same value, so the data alone cannot tell such an item from no
// item; a null GetItemText can.
const uint32_t NO_ITEM_DATA = 0xFFFFFFFFu;

inline int itrunc(float f)
{
    return vx::math::MathFloatToInt(f);
}

inline float ftrunc(float f)
{
    return static_cast<float>(vx::math::MathFloatToInt(f));
}

inline bool InRect(const RECTF& rc, const cc::CCPoint& pt)
{
    // All four edges count as inside, so a point on the line shared by two touching rectangles is
    // in both.
    return rc.left <= pt.x && pt.x <= rc.right && rc.top <= pt.y && pt.y <= rc.bottom;
}

}  // namespace

// Item 0 counts as selected before there are items. The range checks in the getters report that as
// no item, and the first InsertItem then becomes the selection without a change flag.
ComboBox::ComboBox()
    : m_nState(STATE_NORMAL),
      m_rcDrop{0.0f, 0.0f, 0.0f, 0.0f},
      m_rcList{0.0f, 0.0f, 0.0f, 0.0f},
      m_nTextAlign(0),
      m_nListMax(16),
      m_bOpen(false),
      m_nCurHover(0),
      m_nSelItem(0),
      m_pScrollBar(nullptr),
      m_bSelChanged(false)
{
    std::fill(m_wImageRect, m_wImageRect + COMBOBOX_IMAGE_RECT_COUNT, static_cast<uint16_t>(0));
}

ComboBox::~ComboBox()
{
    // After Destroy the item list is empty and the scroll bar pointer null, so destroying a
    // control and then deleting it frees nothing twice.
    FreeItems();
    if (m_pScrollBar) {
        m_pScrollBar->Destroy();
        delete m_pScrollBar;
        m_pScrollBar = nullptr;
    }
}

bool ComboBox::Create(tinyxml2::XMLElement* pElement)
{
    Control::Create(pElement);
    // The pieces and the scroll bar have to be there before SetRect: its CalcRect needs the drop
    // button's width and places the bar.
    QueryImageRect();
    if (!m_pScrollBar)
        m_pScrollBar = CreateInnerScrollbar();
    // A copy is passed because SetRect stores into m_rect, which would otherwise be both source
    // and target.
    const RECTF rc = m_rect;
    SetRect(&rc);
    return true;
}

void ComboBox::QueryImageRect()
{
    QueryPieces(GetControlImageSet(m_sImageSetID), m_strImageRect.c_str(), szConstComboBoxImageRectName,
                COMBOBOX_IMAGE_RECT_COUNT, m_wImageRect);
}

void ComboBox::SetImageSetID(short nID)
{
    Control::SetImageSetID(nID);
    // The piece numbers belong to one image set, so the same name is looked up again in the new
    // set. The name is copied first because SetImageRect would otherwise get a pointer into the
    // very string it replaces.
    const std::string strName = m_strImageRect;
    SetImageRect(strName.c_str());
}

void ComboBox::SetImageRect(const char* pszName)
{
    Control::SetImageRect(pszName);
    // Without a valid image the earlier piece numbers and layout stay as they are.
    if (m_bImageValid) {
        QueryImageRect();
        CalcRect();
    }
}

void ComboBox::FreeItems()
{
    for (tagItem* pItem : m_vecItems)
        delete pItem;
    m_vecItems.clear();
}

int ComboBox::RowHeight() const
{
    TypeFont* pFont = GetControlFont(m_dwFontID);
    return pFont ? itrunc(static_cast<float>(pFont->GetFontSize()) * m_fTextScale) : 0;
}

void ComboBox::PieceSizes(int* pCornerW, int* pCornerH, int* pDropW) const
{
    ImageSet* pSet = GetControlImageSet(m_sImageSetID);
    PieceSize(pSet, m_wImageRect[RUN_FRAME + PIECE_TOPLEFT], pCornerW, pCornerH);
    PieceSize(pSet, m_wImageRect[PIECE_DROP_NORMAL], pDropW, nullptr);
}

void ComboBox::CalcRect()
{
    // Without a font there is no row height, and the rectangles of the last layout are kept.
    const int m = RowHeight();
    if (m <= 0)
        return;
    int cw = 0;
    int ch = 0;
    int dw = 0;
    PieceSizes(&cw, &ch, &dw);

    // The button is flush with the right end: left 10, width 100 and a button 20 wide give 90 to
    // 110.
    m_rcDrop.left = static_cast<float>(itrunc(m_rect.left) + itrunc(m_rect.right - m_rect.left) - dw);
    m_rcDrop.right = m_rcDrop.left + static_cast<float>(dw);
    m_rcDrop.top = m_rect.top;
    m_rcDrop.bottom = m_rect.bottom;

    m_rcList.left = m_rect.left;
    m_rcList.right = m_rect.right;
    m_rcList.top = m_rect.bottom;
    // In float: a tall font times many rows need not fit an int.
    const float fRows = static_cast<float>(m) * static_cast<float>(m_nListMax);
    // Room for both frame edges, the rows and half a row to spare. With the box's bottom at 300,
    // ch 4, rows of 20 and 4 rows, this is 300 + 8 + 80 + 10 = 398.
    m_rcList.bottom = m_rect.bottom + static_cast<float>(2 * ch) + fRows + static_cast<float>(m / 2);
    const int nScreenHeight = itrunc(cc::CCDirector::sharedDirector()->getWinSize().height);
    if (m_rcList.bottom > static_cast<float>(nScreenHeight)) {
        // No room above: the list opens below the box.
        const float f = static_cast<float>(m) + static_cast<float>(itrunc(m_rect.bottom - m_rect.top)) + fRows;
        // Both edges drop by the same f, so the list keeps its height. In the example above, with
        // a box 30 high and a screen of 390, f is 20 + 30 + 80 = 130 and the list runs from 170 to
        // 268, under a box that starts at 270.
        m_rcList.top = m_rect.bottom - f;
        m_rcList.bottom -= f;
    }

    if (m_pScrollBar) {
        m_pScrollBar->SetPageSize(m_nListMax);
        // RECTF is filled in the order left, right, top, bottom. The bar takes its width from the
        // drop button and its height from the list.
        const RECTF rcBar = {m_rcDrop.left, m_rcDrop.right, m_rcList.top, m_rcList.bottom};
        m_pScrollBar->SetRect(&rcBar);
    }
}

void ComboBox::SetRect(const RECTF* pRect)
{
    Control::SetRect(pRect);
    CalcRect();
}

void ComboBox::SizeWindow(int dw, int dh)
{
    Control::SizeWindow(dw, dh);
    CalcRect();
}

void ComboBox::MoveWindow(int dx, int dy)
{
    Control::MoveWindow(dx, dy);
    CalcRect();
}

void ComboBox::MoveTo(int x, int y)
{
    Control::MoveTo(x, y);
    CalcRect();
}

int ComboBox::PtInRectF(const cc::CCPoint* pPoint)
{
    // The open list lies outside m_rect. Dialog picks the control for a touch with this test, so
    // without the extra check a press on a row would never reach TouchBegan.
    const int nHit = Window::PtInRectF(pPoint);
    if (nHit != 0 || !pPoint || !m_bOpen)
        return nHit;
    return InRect(m_rcList, *pPoint) ? 1 : 0;
}

void ComboBox::InsertItem(const char* pszText, uint32_t dwData)
{
    tagItem* pItem = new tagItem();
    // Null text is stored as an empty string, so a null from GetItemText means only that the index
    // is out of range.
    pItem->strText = pszText ? pszText : "";
    pItem->dwData = dwData;
    m_vecItems.push_back(pItem);
    if (m_pScrollBar) {
        // The highest first row: 20 items in 16 rows give 4, and position 4 then shows items 4 to
        // 19.
        const int n = GetItemCount() - m_nListMax;
        if (n >= 1) {
            m_pScrollBar->SetMaxPos(n);
            m_pScrollBar->ShowWindow(true);
        } else {
            m_pScrollBar->ShowWindow(false);
        }
    }
    CalcRect();
}

void ComboBox::Clear()
{
    FreeItems();
    // Items inserted afterwards do not bring a selection back; the caller has to use SetSelItem,
    // or the user has to pick a row.
    m_nSelItem = -1;
}

void ComboBox::SetSelItem(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetItemCount())
        m_nSelItem = nIndex;
}

const char* ComboBox::GetSelItemText() const
{
    return GetItemText(m_nSelItem);
}

uint32_t ComboBox::GetSelItemData() const
{
    return GetItemData(m_nSelItem);
}

const char* ComboBox::GetItemText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return nullptr;
    // The pointer goes into the item's own string. Adding items does not move it, since the vector
    // holds pointers, but Clear and Destroy end its life.
    return m_vecItems[static_cast<size_t>(nIndex)]->strText.c_str();
}

uint32_t ComboBox::GetItemData(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return NO_ITEM_DATA;
    return m_vecItems[static_cast<size_t>(nIndex)]->dwData;
}

bool ComboBox::TestSelectChanged()
{
    const bool bChanged = m_bSelChanged;
    m_bSelChanged = false;
    return bChanged;
}

int ComboBox::FirstRow() const
{
    return m_pScrollBar ? m_pScrollBar->GetPos() : 0;
}

void ComboBox::UpdateCurHover()
{
    TypeFont* pFont = GetControlFont(m_dwFontID);
    if (!pFont)
        return;
    const int m = itrunc(m_fTextScale * static_cast<float>(pFont->GetFontSize()));
    if (m <= 0)
        return;
    int cw = 0;
    int ch = 0;
    int dw = 0;
    PieceSizes(&cw, &ch, &dw);
    const int p = FirstRow();
    // Rows count downward from the list's upper edge less the frame. With that edge at 398, ch 4,
    // rows of 20, a touch at 345 and first row 3: (394 - 345) / 20 gives 2, so the item is 5.
    const int i = p + itrunc((ftrunc(m_rcList.bottom - static_cast<float>(ch)) - m_ptTouch.y) / static_cast<float>(m));
    const int e = std::min(p + m_nListMax, GetItemCount());
    // A touch below the last shown row takes that last row. With no items e is 0 and the result is
    // -1, which TouchBegan has to reject.
    m_nCurHover = i < e ? i : e - 1;
}

bool ComboBox::InBoxOrButton(const cc::CCPoint& pt) const
{
    return InRect(m_rect, pt) || InRect(m_rcDrop, pt);
}

bool ComboBox::InList(const cc::CCPoint& pt) const
{
    return InRect(m_rcList, pt);
}

bool ComboBox::OnScrollBar(const cc::CCPoint& pt) const
{
    return m_pScrollBar && m_pScrollBar->IsVisible() && InRect(m_pScrollBar->m_rect, pt);
}

bool ComboBox::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    // Runs first because the base handling updates m_ptTouch, which the tests below read.
    const bool bResult = Control::TouchBegan(pTouch, pEvent);
    if (!IsUsable())
        return bResult;  // the touch point was not taken
    // The press is only noted here; the list toggles in TouchEnded, and only if the release is on
    // the box or button as well.
    if (!m_bEditMode && m_nState < STATE_PUSHED)
        m_nState = InBoxOrButton(m_ptTouch) ? STATE_PUSHED : STATE_NORMAL;
    if (m_bOpen && !m_bEditMode && InList(m_ptTouch)) {
        if (OnScrollBar(m_ptTouch)) {
            m_pScrollBar->TouchBegan(pTouch, pEvent);
        } else {
            UpdateCurHover();
            // Only a shown row is picked: a press that lands on no row (an
            // empty list, or above the first row) closes the list unchanged.
            const int p = FirstRow();
            const int e = std::min(p + m_nListMax, GetItemCount());
            if (m_nCurHover >= p && m_nCurHover < e && m_nCurHover >= 0) {
                m_nSelItem = m_nCurHover;
                m_bSelChanged = true;
            }
            // Closing on the press does not clash with the release: a press on a row outside the
            // box leaves the state normal, so TouchEnded does not toggle the list open again.
            m_bOpen = false;
        }
    }
    return bResult;
}

bool ComboBox::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchMoved(pTouch, pEvent);
    if (OnScrollBar(m_ptTouch))
        m_pScrollBar->TouchMoved(pTouch, pEvent);
    // A pressed box stays pressed while the finger moves off it, so sliding back before the
    // release still toggles the list.
    if (m_nState < STATE_PUSHED)
        m_nState = InBoxOrButton(m_ptTouch) ? STATE_HOVER : STATE_NORMAL;
    return true;
}

bool ComboBox::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    Control::TouchEnded(pTouch, pEvent);
    if (OnScrollBar(m_ptTouch))
        m_pScrollBar->TouchEnded(pTouch, pEvent);
    if (IsVisible() && m_bEnable && !m_bEditMode && m_nState == STATE_PUSHED) {
        if (InBoxOrButton(m_ptTouch))
            m_bOpen = !m_bOpen;
        // Reset even when the release was elsewhere, which makes dragging off the box a way to
        // cancel the press.
        m_nState = STATE_NORMAL;
    }
    return true;
}

bool ComboBox::TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    return Control::TouchCancelled(pTouch, pEvent);
}

void ComboBox::Destroy()
{
    FreeItems();
    if (m_pScrollBar) {
        m_pScrollBar->Destroy();
        delete m_pScrollBar;
        m_pScrollBar = nullptr;
    }
}

void ComboBox::Render()
{
    if (!IsVisible())
        return;
    Control::Render();
    TypeFont* pFont = GetControlFont(m_dwFontID);
    if (!pFont)
        return;

    const int m = itrunc(static_cast<float>(pFont->GetFontSize()) * m_fTextScale);
    const float fRow = static_cast<float>(m);
    int cw = 0;
    int ch = 0;
    int dw = 0;
    PieceSizes(&cw, &ch, &dw);
    const bool bListShown = m_bEnable && m_bOpen;
    const int p = FirstRow();
    // Limits the rows to the items that exist, which keeps the indexing of m_vecItems below in
    // range when the list is not full.
    const int e = std::min(p + m_nListMax, GetItemCount());
    const float fFirstBandTop = m_rcList.bottom - static_cast<float>(ch);
    const bool bBarShown = m_pScrollBar && m_pScrollBar->IsVisible();

    if (ImageSet* pSet = GetControlImageSet(m_sImageSetID)) {
        const bool bTile = (m_dwStyle & HWS_TILE) != 0;
        vx::graphics::BeginUIQuad(pSet->GetImageTexture(), false);
        RECTF rcPiece = {0.0f, 0.0f, 0.0f, 0.0f};
        if (m_bEnable) {
            DrawNinePiece(pSet, m_rect, m_wImageRect + RUN_FRAME, bTile, m_dwBgImageColor, NINE_PIECE_TRUNC_ALL, true);
            const int nDrop = m_nState == STATE_PUSHED ? PIECE_DROP_PUSH
                              : m_nState == STATE_NORMAL ? PIECE_DROP_NORMAL
                                                         : PIECE_DROP_HOVER;
            pSet->GetRect(m_wImageRect[nDrop], &rcPiece);
            vx::graphics::SendUIQuadToCache(m_rcDrop.left, m_rcDrop.top, &rcPiece, m_dwBgImageColor);
            if (bListShown) {
                DrawNinePiece(pSet, m_rcList, m_wImageRect + RUN_FRAME, bTile, m_dwBgImageColor,
                              NINE_PIECE_TRUNC_ALL, true);
                // Worked out again on each drawn frame, so the highlight follows the last touch
                // point and the scroll position.
                UpdateCurHover();
                float fWidth = ftrunc(m_rcList.right - m_rcList.left - 2.0f * static_cast<float>(cw));
                if (bBarShown)
                    fWidth -= m_pScrollBar->m_rect.right - m_pScrollBar->m_rect.left;
                RECTF rcSelect = {0.0f, 0.0f, 0.0f, 0.0f};
                pSet->GetRect(m_wImageRect[PIECE_SELECT_FILL], &rcSelect);
                for (int i = p; i < e; ++i) {
                    if (i != m_nCurHover)
                        continue;
                    // The inverse of the sum in UpdateCurHover, and the two must agree or the
                    // highlight and the picked row drift apart. With first band top 394, first row
                    // 3 and rows of 20, item 5 has its band from 334 to 354.
                    const float fBandTop = fFirstBandTop - static_cast<float>(i - p) * fRow;
                    vx::graphics::SendUIQuadToCacheTile(ftrunc(m_rect.left) + static_cast<float>(cw), fBandTop - fRow,
                                                        fWidth, fRow, &rcSelect, m_dwBgImageColor);
                }
            }
        } else {
            DrawNinePiece(pSet, m_rect, m_wImageRect + RUN_FRAME_DISABLE, bTile, m_dwBgImageColor,
                          NINE_PIECE_TRUNC_ALL, true);
            pSet->GetRect(m_wImageRect[PIECE_DROP_DISABLE], &rcPiece);
            vx::graphics::SendUIQuadToCache(m_rcDrop.left, m_rcDrop.top, &rcPiece, m_dwBgImageColor);
        }
        vx::graphics::EndUIQuad(false);
    }

    const float W = m_rect.right - m_rect.left;
    const float H = m_rect.bottom - m_rect.top;
    // Keeps text clear of both frame sides and the drop button. The same clip serves the rows, the
    // selected text and the title.
    const RECTF rcClip = {0.0f, W - static_cast<float>(2 * cw + dw), 0.0f, static_cast<float>(m + 2)};
    const float yText = ftrunc(m_rect.top + (H - fRow) / 2.0f);
    pFont->BeginRenderText();
    if (bListShown) {
        const float xRow = ftrunc(ftrunc(m_rcList.left) + static_cast<float>(cw));
        for (int i = p; i < e; ++i) {
            const float fBandTop = fFirstBandTop - static_cast<float>(i - p) * fRow;
            pFont->RenderText(xRow, fBandTop - fRow, m_vecItems[static_cast<size_t>(i)]->strText.c_str(), rcClip,
                              m_dwTextColor);
        }
    }
    if (const char* pszSel = GetSelItemText())
        pFont->RenderText(ftrunc(m_rect.left + static_cast<float>(cw)), yText, pszSel, rcClip, m_dwTextColor);
    if ((m_dwStyle & HWS_CBS_TITLE) && !m_strText.empty()) {
        const float fTitleWidth = pFont->GetWidthFromString(m_strText.c_str()) * m_fTextScale;
        // The title stands outside the box and ends at its left edge, hence the scaled width is
        // subtracted.
        pFont->RenderText(ftrunc(m_rect.left - fTitleWidth), yText, m_strText.c_str(), rcClip, m_dwTextColor);
    }
    pFont->EndRenderText();

    // Drawn last so that the bar lies over the list's frame and rows.
    if (bListShown && m_pScrollBar)
        m_pScrollBar->Render();
}

}  // namespace ui
}  // namespace vx
