#pragma once
// vx::ui::Scrollbar: a horizontal or vertical bar (HWS_SBS_VERTICAL) with a
// thumb the player drags, or pages by tapping the track. The state is the
// thumb's offset along the track in pixels; the position a page sees
// (0 .. maximum) is derived from it. Pages drive their own bars from their list
// scrolling (SetMaxPos, SetPos, GetPos, IsSliding); the list box, tree view,
// combo box and rich-text box each hold one inside themselves.
// Main thread only; drawing does not allocate.

#include <cstdint>

#include "vxUI/vxControl.h"

namespace vx {
namespace ui {

const unsigned int SCROLLBAR_IMAGE_RECT_COUNT = 45;

// Frame run 0-8, thumb run 9-17 ("TickTopLeft" ... "TickFill"), pushed thumb
// run 18-26 ("TickPush..."), FrameDisable run 27-35, disabled thumb run 36-44
// ("TickDisable..."). The thumb runs are in the order TopLeft, TopRight,
// BottomLeft, BottomRight, Left, Right, Top, Bottom, Fill.
extern const char* const szConstScrollbarImageRect[SCROLLBAR_IMAGE_RECT_COUNT];

class Scrollbar : public Control {
public:
    // Start of each run in m_wImageRect.
    enum { RUN_FRAME = 0, RUN_TICK = 9, RUN_TICK_PUSH = 18, RUN_FRAME_DISABLE = 27, RUN_TICK_DISABLE = 36 };

    // Maximum 0, thumb 8, page size 1, not dragging.
    Scrollbar();
    ~Scrollbar() override;

    // The control's attributes, the 45 pieces (when the set exists), maximum
    // 10, the layout rule, position 0.
    bool Create(tinyxml2::XMLElement* pElement) override;
    // A tap on the track steps the offset by the page size and sets the
    // sliding flag; a press on the thumb grabs it. False when not usable.
    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // The grabbed thumb follows the finger, clamped to the track.
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Lets go of the thumb and clears the sliding flag.
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Also lets go of the thumb, so a lost touch does not leave it grabbed.
    bool TouchCancelled(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    // Frame and thumb in one quad batch; nothing when hidden or without a set.
    void Render() override;
    void SetImageSetID(short nID) override;
    void SetImageRect(const char* pszName) override;
    // Stores the rectangle and re-runs the layout rule.
    void SetRect(const RECTF* pRect) override;

    // Stores max(nMax, 0) and re-runs the layout rule.
    void SetMaxPos(int nMax);
    int GetMaxPos() const { return m_nMaxPos; }
    // Clamps to 0 .. maximum and places the thumb there.
    void SetPos(int nPos);
    // The position of the thumb, rounded to the nearest; 0 without a track.
    int GetPos() const;
    void SetPageSize(int nPageSize) { m_nPageSize = nPageSize; }
    int GetPageSize() const { return m_nPageSize; }
    // The sliding flag (a page step or a drag since the touch began), cleared by the read.
    bool IsSliding();
    bool IsVertical() const { return (m_dwStyle & HWS_SBS_VERTICAL) != 0; }

    // The layout rule: thumb size, track length, offset clamped to the track.
    void CalcRect();

    int32_t m_nMaxPos;
    float m_fThumbSize;
    float m_fThumbOffset;
    float m_fTrackLength;
    bool m_bDragThumb;
    int32_t m_nGrabOffset;
    int32_t m_nPageSize;
    bool m_bSliding;
    uint16_t m_wImageRect[SCROLLBAR_IMAGE_RECT_COUNT];

private:
    void QueryImageRect();
    // The bar length along its direction, truncated.
    int BarLength() const;
};

// The inner bar of the list box, tree view, combo box and rich-text box: built
// from an in-memory "Scrollbar" element (image set 0, group "ScrollbarNormal",
// font 0), vertical, hidden, and active so that the owner can pass touches on.
// The caller owns it (Destroy, then delete).
Scrollbar* CreateInnerScrollbar();

}  // namespace ui
}  // namespace vx
