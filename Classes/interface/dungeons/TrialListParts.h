#pragma once
// What the endless trial's ranking and reward pages share: the page's set-up,
// closing back to the tower page, the title band, the list's scroll bar and
// the one finger that scrolls or taps the list.

#include <cstdint>

#include "vxMath/vxMath.h"

namespace cc {
class CCTouch;
}
namespace loginui {
struct FlingScroll;
}
namespace vx::ui {
class Dialog;
class TypeFont;
}  // namespace vx::ui

namespace triallist {

// Centred; the title control nTitle never takes the focus; the bar nBar
// loses its style bit 0x2000, is disabled and starts at 0 of 0.
void SetUp(vx::ui::Dialog* pPage, unsigned int nTitle, unsigned int nBar);
// Hides the page (giving up the popup) and opens the tower page.
void CloseToTower(vx::ui::Dialog* pPage);
// The close button 1002: sound 2 and the page closed.
void HandleClose(vx::ui::Dialog* pPage);
// The title band: icon 24 of image set 25 over the left half, mirrored over
// the right.
void DrawTitleBand(const RECTF& rcTitle);
// The band and, with a font, the text in its face and edge colours.
void DrawTitle(vx::ui::TypeFont* pFont, const RECTF& rcTitle, const char* pszText, uint32_t dwFace, uint32_t dwEdge);
// The bar nBar shown (at 0 of the maximum fShare of its height) when the list
// scrolls, else its stand-in nBack; the maximum (0 when it does not scroll).
int ShowBar(vx::ui::Dialog* pPage, unsigned int nBar, unsigned int nBack, bool bScrolls, float fShare);
// One frame of the fling kept within fMax; the bar follows it.
void Follow(loginui::FlingScroll& scroll, float fMax, vx::ui::Dialog* pPage, unsigned int nBar, int nScrollMax);

// The list nList's part of the touch handlers: the followed finger starting
// in it, moving, and lifting; Tapped is true (with the point) when it lifted
// as a tap inside the list.
void TouchDown(vx::ui::Dialog* pPage, unsigned int nList, int& nTouchID, loginui::FlingScroll& scroll,
               cc::CCTouch* pTouch, bool bScrolls);
void TouchMove(int nTouchID, loginui::FlingScroll& scroll, cc::CCTouch* pTouch);
bool Tapped(vx::ui::Dialog* pPage, unsigned int nList, int& nTouchID, loginui::FlingScroll& scroll,
            cc::CCTouch* pTouch, bool bScrolls, POINTF* pPoint);

}  // namespace triallist
