#pragma once
// Page of page-table slot 200 (layout "seekgoodslock2page.xml"): the goods
// look-up panel without the where-to-get list. Its type-1 look-up reads the
// first six base properties only. It opens while the new-player guide runs.
// Callers that open it directly after a refused look-up show the goods of the
// previous look-up; the panel keeps its content until the next fill.

#include "interface/items/SeekGoodsLookup.h"

class CSeekGoodsLockPage2 : public CSeekGoodsLookup {
public:
    ~CSeekGoodsLockPage2() override;
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;

    // Shows the panel as last filled, over the parent; nothing without the where-to-get table.
    void Open(vx::ui::Dialog* pParent);
    using vx::ui::Dialog::Open;

protected:
    bool AllPropertiesByName() const override { return false; }
    const std::vector<unsigned int>& FrameControls() const override;
    bool DarkFrames() const override { return true; }
};
