#pragma once
// Page of page-table slot 47 (layout "seekgoodslockpage.xml"): the goods
// look-up panel with the where-to-get list. Touching an entry's button closes
// the panel and the pages a guide leads away from, then runs the entry's guide
// function; only functions the page script defines run. The list holds four
// rows in view and scrolls when it has five or more entries.

#include <string>
#include <vector>

#include "interface/items/SeekGoodsLookup.h"

class CSeekGoodsLockPage : public CSeekGoodsLookup {
public:
    static constexpr int kRowsShown = 4;

    // One where-to-get entry (numbers -1 until read).
    struct GoodsInfoGuide {
        int imagesetid = -1;
        int iconid = -1;
        int name = -1;
        int mapid = -1;
        int sceneid = -1;
        int touchbttext = -1;
        int level = -1;
        std::string touchfunction;
    };

    ~CSeekGoodsLockPage() override;
    bool Create(const char* pszFile) override;
    void Close() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;

    // Shows the panel as last filled, over the parent, with the goods' where-to-get
    // entries; nothing without the where-to-get table or while the new-player guide runs.
    void Open(vx::ui::Dialog* pParent);
    using vx::ui::Dialog::Open;

    // Reads the entries of the shown goods, up to the first without a caption.
    void ReadGuideData();
    // Rows from the first in view, clipped to the list area 5013.
    void DrawGuideInfo(int nFirst);
    // Follows entry i: a closed scene gives notice 40669 and keeps the panel.
    void TouchGuide(int nIndex);
    // Closes the panel, then every listed page that is shown.
    void HideVisiblePage();
    // Distance between two rows (top of 5010 minus top of 5011).
    float RowPitch();

    std::vector<GoodsInfoGuide> m_guides;
    bool m_bListDragArmed = false;
    float m_fListOffset = 0.0f;
    int m_nPressedRow = -1;

protected:
    bool AllPropertiesByName() const override { return true; }
    const std::vector<unsigned int>& FrameControls() const override;

private:
    // The entry's level and role-variable conditions hold (its button can be pressed).
    bool RowPressable(const GoodsInfoGuide& g) const;
    uint16_t m_wGroupBox[9] = {};
};
