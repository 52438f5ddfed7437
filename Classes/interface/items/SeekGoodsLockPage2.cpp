// Second goods look-up panel: the shared look-up and description, no list.

#include "interface/items/SeekGoodsLockPage2.h"

#include "interface/hud/HudDraw.h"
#include "touch_dispatcher/CCTouch.h"

CSeekGoodsLockPage2::~CSeekGoodsLockPage2() = default;

const std::vector<unsigned int>& CSeekGoodsLockPage2::FrameControls() const
{
    // Just the two basic frames; the where-to-get list and its frame 5036 belong to the other
    // panel.
    static const std::vector<unsigned int> kFrames = {1000, 1001};
    return kFrames;
}

// The result of OpenOver is dropped, so a caller isn't told when the panel stays hidden.
void CSeekGoodsLockPage2::Open(vx::ui::Dialog* pParent) { OpenOver(pParent); }

void CSeekGoodsLockPage2::Render() { RenderContent(); }

bool CSeekGoodsLockPage2::TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchBegan(pTouch, pEvent);
    if (pTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        if (hud::Inside(hud::Rect(this, 2002), pt.x, pt.y)) {
            // Whether the finger was accepted doesn't matter here, since no list handling follows
            // it.
            TouchTextBegan(pTouch->getID(), pt.x, pt.y);
        }
    }
    return bResult;
}

bool CSeekGoodsLockPage2::TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchMoved(pTouch, pEvent);
    if (pTouch) {
        const cc::CCPoint pt = pTouch->getLocation();
        // Called for each move; the text only follows when TouchTextBegan armed the drag.
        TouchTextMoved(pt.x, pt.y);
    }
    return bResult;
}

bool CSeekGoodsLockPage2::TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent)
{
    const bool bResult = vx::ui::Dialog::TouchEnded(pTouch, pEvent);
    if (!pTouch) {
        return bResult;
    }
    const cc::CCPoint pt = pTouch->getLocation();
    // There's no list to drag, hence false. The call must come before the resets below, as it
    // reads m_bTextDragArmed to start the glide.
    const bool bClosed = TouchEndClosed(pt.x, pt.y, false);
    // Each touch ends its drag: the next one starts unarmed and is followed whatever its id.
    m_nTouchId = -1;
    m_bTextDragArmed = false;
    return bClosed ? false : bResult;
}
