#pragma once
// vx::ui::TreeView: a framed, vertically scrolling tree. Each shown item is one
// row with an expander (when it has children), an optional icon of the image
// set's "Icon" group and a label of coloured text segments. A tap on an
// expander or icon folds or unfolds the item; a tap on a label also selects
// it. An invisible root "ROOT" holds the top-level items, whose rows start
// under the frame's upper edge. Its own vertical scroll bar is shown when the
// rows do not fit. Pages build the tree with InsertItem and AddTextRun and poll it
// (IsSelChanged, cleared by the read; GetSelItem). Main thread only; drawing
// does not allocate.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxControl.h"

namespace vx {
namespace ui {

class ImageSet;
class Scrollbar;
class TypeFont;

const unsigned int TREEVIEW_IMAGE_RECT_COUNT = 12;

// Frame run 0-8, "Fill" (9), "Furl" (10), "Expand" (11).
extern const char* const szConstTreeViewImageRect[TREEVIEW_IMAGE_RECT_COUNT];

class TreeView : public Control {
public:
    enum { RUN_FRAME = 0, PIECE_FILL_EXTRA = 9, PIECE_FURL = 10, PIECE_EXPAND = 11 };

    // One coloured piece of a label; bold text is drawn twice, one unit apart.
    struct TextRun {
        uint32_t dwColor;
        bool bBold;
        // x offset from the label's left edge
        int32_t nOffset;
        std::string strText;
    };

    // Owned by its parent; the root by the tree view.
    struct Item {
        Item* pParent;
        std::vector<TextRun*> listTextRuns;
        RECTF rcLabel;
        std::string strText;
        RECTF rcIcon;
        // -1: none; else the image of group "Icon" named by the number (at least four digits)
        int32_t nIcon;
        RECTF rcExpand;
        bool bExpand;
        int32_t nLabelWidth;
        std::vector<Item*> vecChildren;

        Item();
        // Frees the segments and the children.
        ~Item();
        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;
    };

    // Row height 16, no root until Create, scroll bar width 12.
    TreeView();
    // Frees what Destroy has not.
    ~TreeView() override;

    // The control's attributes, the root, the row height, the 12 pieces (when
    // the set exists), the inner scroll bar and the item layout.
    bool Create(tinyxml2::XMLElement* pElement) override;
    // Passes a touch on the control to the scroll bar and follows its position.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // A release on an item folds, unfolds or selects it, then lays out again.
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Clears drag and resize; answers whether the control is active and usable.
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Frees the tree and the scroll bar.
    void Destroy() override;
    // Frame, expanders, icons, selection bar, labels, scroll bar.
    void Render() override;
    void SetImageSetID(short nID) override;
    void SetImageRect(const char* pszName) override;
    // Moves the rectangle and lays the items and the scroll bar out again.
    void MoveWindow(int dx, int dy) override;

    // Frees the whole tree and starts a new root; clears the selection and scrolling.
    void DeleteAllItems();
    // The Frame TopLeft piece's width; 0 without an image set.
    int GetBorderWidth();

    // Appends a child (to the root when pParent is null) whose label is the
    // text in one segment of the colour; nIcon -1 for none. The new item is
    // folded. Null when pParent is not an item of this tree.
    Item* InsertItem(Item* pParent, const char* pszText, int nIcon = -1, uint32_t dwColor = 0xFFFFFFFF,
                     bool bBold = false);
    // Appends a segment to the item's label. False for null.
    bool AddTextRun(Item* pItem, const char* pszText, uint32_t dwColor, bool bBold = false);
    // Folds or unfolds the item and lays out again.
    void SetItemExpand(Item* pItem, bool bExpand);
    Item* GetRoot() const { return m_pRoot; }
    // Null when nothing is selected.
    Item* GetSelItem() const { return m_pSelItem; }
    // A tap changed the selected item; cleared by the read.
    bool IsSelChanged();
    Scrollbar* GetScrollBar() const { return m_pScrollBar; }

    // Lays out the item and its shown descendants from (x, y), the upper left
    // of its row; answers the height its rows take.
    int CalcItemRect(Item* pItem, int x, int y);

    Item* m_pRoot;
    int32_t m_nRowHeight;
    int32_t m_nRowSpacing;
    int32_t m_nExpandSize;
    int32_t m_nIconSize;
    int32_t m_nLineCount;
    int32_t m_nBorderHeight;
    int32_t m_nScrollPos;
    int32_t m_nScrollBarWidth;
    int32_t m_nVisibleLines;
    Scrollbar* m_pScrollBar;
    bool m_bSelChanged;
    // left, right, lower edge (top), upper edge (bottom)
    RECTF m_rcItemArea;
    Item* m_pSelItem;
    int32_t m_nCornerHeight;
    int32_t m_nCornerWidth;
    uint16_t m_wImageRect[TREEVIEW_IMAGE_RECT_COUNT];

private:
    void QueryImageRect();
    // Corner width and height from the Frame TopLeft piece.
    void UpdateCornerSize();
    Item* NewRoot();
    void FreeTree();
    // Adds the rows of every shown item below pItem to m_nLineCount.
    void CalcLineNum(const Item* pItem);
    // Depth first, the first item hit: toggles it, and selects it on its label.
    bool HitTest(Item* pItem, const cc::CCPoint& pt);
    // Item area, visible lines, scroll bar maximum, place and visibility.
    void CalcFrame();
    // Item layout, line count and frame layout, as after a tap.
    void UpdateLayout();
    void LayoutItems();
    bool Contains(const Item* pRoot, const Item* pItem) const;
    void RenderItemImages(const Item* pItem, ImageSet* pSet, float fUpper, float fLower);
    void RenderItemSelection(const Item* pItem, float fUpper, float fLower);
    void RenderItemText(const Item* pItem, TypeFont* pFont, float fUpper, float fLower);
    // The label lies inside the frame.
    bool RowShown(const Item* pItem, float fUpper, float fLower) const;
};

}  // namespace ui
}  // namespace vx
