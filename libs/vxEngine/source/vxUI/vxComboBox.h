#pragma once
// vx::ui::ComboBox: a one-line box showing the selected item's text, with a
// drop button at its right end. A press and release on the box opens a list of
// items above it (below it when the screen has no room above); a press on a
// row selects that item and closes the list. More items than the list shows
// are scrolled with an inner vertical scroll bar. Pages fill it and poll it
// (TestSelectChanged, GetSelItem, GetSelItemText, GetSelItemData); the change
// flag is cleared by the read. Main thread only; drawing does not allocate.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxControl.h"

namespace vx {
namespace ui {

class Scrollbar;

const unsigned int COMBOBOX_IMAGE_RECT_COUNT = 23;

// Frame run 0-8, FrameDisable run 9-17, "DropNormal" (18), "DropHover" (19),
// "DropPush" (20), "DropDisable" (21), "SelectFill" (22).
extern const char* const szConstComboBoxImageRectName[COMBOBOX_IMAGE_RECT_COUNT];

class ComboBox : public Control {
public:
    enum {
        RUN_FRAME = 0,
        RUN_FRAME_DISABLE = 9,
        PIECE_DROP_NORMAL = 18,
        PIECE_DROP_HOVER = 19,
        PIECE_DROP_PUSH = 20,
        PIECE_DROP_DISABLE = 21,
        PIECE_SELECT_FILL = 22,
    };
    // Press states (the numbering of Button::BTNSTATUS).
    enum { STATE_HOVER = 0, STATE_NORMAL = 1, STATE_PUSHED = 2 };

    struct tagItem {
        std::string strText;
        uint32_t dwData;
    };

    // Closed, press state normal, item 0 selected, 16 rows.
    ComboBox();
    // Frees what Destroy has not.
    ~ComboBox() override;

    using Window::SetTextAlign;

    // The control's attributes, the 23 pieces (when the set exists), the
    // inner scroll bar, then the layout of its own rectangle.
    bool Create(tinyxml2::XMLElement* pElement) override;
    // Presses the box; on the open list a press selects the row under it and
    // closes the list (or goes to the scroll bar).
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // A release on the pressed box or button opens or closes the list.
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Frees the items and the scroll bar.
    void Destroy() override;
    // Box, drop button, open list, texts, scroll bar; nothing but the edit
    // outline without a font.
    void Render() override;
    void SetImageSetID(short nID) override;
    void SetImageRect(const char* pszName) override;
    // The window's hit test; while open, a point on the list (edges included) answers 1.
    int PtInRectF(const cc::CCPoint* pPoint) override;
    void SizeWindow(int dw, int dh) override;
    void MoveWindow(int dx, int dy) override;
    void MoveTo(int x, int y) override;
    // Stores the rectangle and lays out.
    void SetRect(const RECTF* pRect) override;

    // Appends an item; the scroll bar is shown while there are more items than rows.
    void InsertItem(const char* pszText, uint32_t dwData);
    // Frees all items; the selection becomes -1.
    void Clear();
    // Ignored outside the list; sets no change flag.
    void SetSelItem(int nIndex);
    int GetSelItem() const { return m_nSelItem; }
    // Null when the selection is not an item.
    const char* GetSelItemText() const;
    // All bits set when the selection is not an item.
    uint32_t GetSelItemData() const;
    // Null outside the list.
    const char* GetItemText(int nIndex) const;
    // All bits set outside the list.
    uint32_t GetItemData(int nIndex) const;
    int GetItemCount() const { return static_cast<int>(m_vecItems.size()); }
    bool isOpen() const { return m_bOpen; }
    // A row was picked from the list; cleared by the read.
    bool TestSelectChanged();
    // Rows of the open list, used at the next layout; held to 0 .. MAX_LIST_ROWS.
    void SetListMax(int nMax) { m_nListMax = nMax < 0 ? 0 : (nMax > MAX_LIST_ROWS ? MAX_LIST_ROWS : nMax); }
    static const int MAX_LIST_ROWS = 4096;
    void SetTextAlign(int nAlign) { m_nTextAlign = nAlign; }
    int GetTextAlign() const { return m_nTextAlign; }
    Scrollbar* GetScrollBar() const { return m_pScrollBar; }

    // Drop button box, list box (above the box, or below it when the screen
    // has no room) and the scroll bar's place. Nothing without a font.
    void CalcRect();

    int32_t m_nState;
    uint16_t m_wImageRect[COMBOBOX_IMAGE_RECT_COUNT];
    RECTF m_rcDrop;
    RECTF m_rcList;
    int32_t m_nTextAlign;
    std::vector<tagItem*> m_vecItems;
    int32_t m_nListMax;
    bool m_bOpen;
    int32_t m_nCurHover;
    int32_t m_nSelItem;
    Scrollbar* m_pScrollBar;
    bool m_bSelChanged;

private:
    void QueryImageRect();
    void FreeItems();
    // Row height (font size x text scale, truncated); 0 without a font.
    int RowHeight() const;
    // Frame TopLeft height and DropNormal width of the set; 0 without a set.
    void PieceSizes(int* pCornerW, int* pCornerH, int* pDropW) const;
    // The hover row from the last touch point.
    void UpdateCurHover();
    // The first row shown (the scroll bar's position).
    int FirstRow() const;
    bool InBoxOrButton(const cc::CCPoint& pt) const;
    bool InList(const cc::CCPoint& pt) const;
    bool OnScrollBar(const cc::CCPoint& pt) const;
};

}  // namespace ui
}  // namespace vx
