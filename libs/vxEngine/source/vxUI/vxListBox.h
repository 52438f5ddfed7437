#pragma once
// vx::ui::ListBox: a framed, vertically scrolling list of one-line text items,
// each with its own colour, a 32-bit user value and a check flag. A tap selects
// the item under it on release; a check list (HWS_LBS_CHECK) toggles check
// marks instead of showing a selection bar. Its own vertical scroll bar is
// shown only when the items do not fit. Pages fill it and poll it
// (IsSelChanged, GetSelItem, GetItemChecked); the change flag is cleared by
// the read. Main thread only; drawing does not allocate.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxControl.h"

namespace vx {
namespace ui {

class Scrollbar;

const unsigned int LISTBOX_IMAGE_RECT_COUNT = 20;

// Frame run 0-8, FrameDisable run 9-17, "SelectFill" (18), "ItemCheck" (19).
extern const char* const szConstListBoxImageRect[LISTBOX_IMAGE_RECT_COUNT];

class ListBox : public Control {
public:
    enum { RUN_FRAME = 0, RUN_FRAME_DISABLE = 9, PIECE_SELECT_FILL = 18, PIECE_ITEM_CHECK = 19 };

    struct Item {
        std::string strText;
        uint32_t dwData;
        bool bChecked;
        uint32_t dwColor;
    };

    // No items, nothing selected or hovered, scroll bar width 12.
    ListBox();
    // Frees what Destroy has not.
    ~ListBox() override;

    // The control's attributes, the 20 pieces (when the set exists), the inner
    // scroll bar, the line height and the layout.
    bool Create(tinyxml2::XMLElement* pElement) override;
    // Passes the touch to the scroll bar when it is shown and the dialog is hovered.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Scroll bar drag, and the hover row follows the finger.
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // A release on a row selects it (and toggles its check in a check list).
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // One row up for a negative delta, one down otherwise, when the bar is shown.
    void OnMouseWheel(short nDelta) override;
    // Frees the items and the scroll bar.
    void Destroy() override;
    // Frame, selection or check marks, hover bar, texts, scroll bar.
    void Render() override;
    void SetImageSetID(short nID) override;
    void SetImageRect(const char* pszName) override;
    // Moves the rectangle and lays out again (the scroll bar follows).
    void MoveWindow(int dx, int dy) override;

    // Appends an unchecked item.
    void InsertItem(const char* pszText, uint32_t dwData = 0, uint32_t dwColor = 0xFFFFFFFF);
    // Removes the item (nothing for an index outside the list), then clears
    // the selection and scrolls back to the top.
    void DeleteItem(int nIndex);
    void DeleteAllItem();
    // False outside the list.
    bool GetItemChecked(int nIndex) const;
    // Ignored outside the list.
    void SetItemChecked(int nIndex, bool bChecked);
    // The item's text; the empty text outside the list.
    const char* GetItemText(int nIndex) const;
    // The item's value; 0 outside the list.
    uint32_t GetItemData(int nIndex) const;
    int GetSelItem() const { return m_nSelItem; }
    // Stores the index, -1 (none) for one outside the list; sets no change flag.
    void SetSelItem(int nIndex) { m_nSelItem = nIndex >= 0 && nIndex < GetItemCount() ? nIndex : -1; }
    int GetHoverItem() const { return m_nHoverItem; }
    int GetItemCount() const { return static_cast<int>(m_vecItems.size()); }
    int GetDisplayMax() const { return m_nDisplayMax; }
    int GetScrollBarPos() const { return m_nScrollPos; }
    // The selection changed by a tap; cleared by the read.
    bool IsSelChanged();
    // The Frame TopLeft piece's width; 0 without an image set.
    int GetBorderWidth();
    Scrollbar* GetScrollBar() const { return m_pScrollBar; }

    // The layout: item area, rows, scroll bar maximum, place and visibility.
    // Nothing without a font.
    void CalcRect();

    std::vector<Item*> m_vecItems;
    int32_t m_nSelItem;
    int32_t m_nHoverItem;
    int32_t m_nScrollPos;
    int32_t m_nScrollBarWidth;
    int32_t m_nDisplayMax;
    // left, right, lower edge (top), upper edge (bottom) of the rows.
    RECTF m_rcItemArea;
    Scrollbar* m_pScrollBar;
    bool m_bSelChanged;
    uint16_t m_wImageRect[LISTBOX_IMAGE_RECT_COUNT];
    int32_t m_nLineHeight;

private:
    void QueryImageRect();
    void FreeItems();
    // Clears selection, hover and scrolling after a deletion, then lays out.
    void ResetAfterDelete();
    // The row index under the last touch point (may lie outside the list).
    int RowAtTouch() const;
    // The last touch point lies inside the shown scroll bar (edges included).
    bool TouchOnScrollBar() const;
    // The owning dialog is hovered by the touch and the scroll bar is shown.
    bool ForwardToScrollBar() const;
};

}  // namespace ui
}  // namespace vx
