#pragma once
// Small drawing and hit-test helpers shared by the HUD pages (loading screen,
// overlay, info bar, tracker, line choice, talk box).

#include <cstdint>

#include "vxMath/vxMath.h"

class CPlayer;

namespace cc {
class CCTouch;
}  // namespace cc

namespace vx {
namespace ui {
class Dialog;
class TypeFont;
class Window;
}  // namespace ui
}  // namespace vx

namespace hud {

// The window's rectangle; all zero for a null window.
RECTF Rect(const vx::ui::Window* pWindow);
RECTF Rect(vx::ui::Dialog* pPage, unsigned int nID);
// Grown by d on every side (shrunk for a negative d).
RECTF Grow(RECTF rc, float d);
RECTF Grow(RECTF rc, float dx, float dy);
// Shifted by dx and dy.
RECTF Moved(RECTF rc, float dx, float dy);
// Inclusive point test.
bool Inside(const RECTF& rc, float x, float y);
// Whether the touch begins outside the shown, active page (a small popup then
// closes).
bool TouchedOutside(const vx::ui::Dialog* pPage, cc::CCTouch* pTouch);
// Whether two rectangles share more than an edge (either order of top and bottom).
bool Overlap(const RECTF& a, const RECTF& b);
// The box moved the least way up, down, left or right, each time just past the
// rectangle it runs into (a gap of 4), until it overlaps none of the n
// rectangles and lies inside the bounds; the box as it is when it already does
// or when no such place is found.
RECTF StandClear(const RECTF& box, const RECTF* pAvoid, int n, const RECTF& bounds);
// The rectangles of the page's visible controls, at most nMax; their number.
int VisibleControlRects(const vx::ui::Dialog& page, RECTF* pOut, int nMax);
float Width(const RECTF& rc);
float Height(const RECTF& rc);
// Icon n of image set s stretched over the rectangle, in its own batch.
void Icon(unsigned int nSet, unsigned int nIcon, const RECTF& rc, uint32_t dwColor = 0xFFFFFFFF, bool bGray = false);
// Nine-slice pieces of image set nSet stretched over the rectangle, in their own batch.
void Frame(int nSet, const uint16_t* pPieces, const RECTF& rc, uint32_t dwColor = 0xFFFFFFFF);
// Icon at its natural size (times the scale) with its lower-left corner at (x, y).
void IconAt(unsigned int nSet, unsigned int nIcon, float x, float y, float fScale = 1.0f);
// The natural size of an icon; false (0 x 0) when the set or icon is missing.
bool IconSize(unsigned int nSet, unsigned int nIcon, float* pW, float* pH);
// A head portrait mirrored over the rectangle (grey when asked); nothing for set 0.
void Portrait(unsigned int nSet, unsigned int nIcon, const RECTF& rc, uint32_t dwColor = 0xFFFFFFFF,
              bool bGray = false);
// The small head image set and icon of an occupation; 0 and 0 when unknown.
void HeadOf(uint32_t dwOcc, unsigned int* pSet, unsigned int* pIcon);
// The ally HP gauge: icon 8 of set 13 at the rectangle's top-left, losing its
// upper part as HP falls; a maximum of 0 draws nothing.
void HpGauge(const RECTF& rc, uint32_t dwHP, uint32_t dwMaxHP);
// A page's two background halves over the design size, in self-alpha blend;
// a handle of 0 draws nothing.
void Halves(unsigned int hLeft, unsigned int hRight);
// The top bar's value texts of player p: gold, money and "stamina/maximum".
void CurrencyTexts(CPlayer* p, char (*pszTexts)[32]);
// The top bar's value boxes nIDs[0..n): icon 21 of set 25 with its text in
// white, 5 units in and centred vertically.
void ValueBoxes(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, const unsigned int* nIDs, const char (*pszTexts)[32],
                int n);
// The full-screen pages' resource bar over controls nFirstID to nFirstID + 5:
// the gold, money and stamina signs (icons 29-31 of set 0) over the even
// controls and player p's values (CurrencyTexts into pszTexts) in value
// boxes over the odd ones. Nothing without a player.
void ResourceBar(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, unsigned int nFirstID, CPlayer* p,
                 char (*pszTexts)[32]);
// The full-screen pages' title: icon 189 of set 0 over control 2001, icon 3
// of set 12 over 2002, then control 2000 (the title text) drawn on top.
void TitleBand(vx::ui::Dialog* pPage);
// The general pages' four tabs (equipment, awakening, skills, formation) at
// controls nFirstID.., the page's own tab (nOwn) lit; the pressed one grown
// by 5 units.
void GeneralTabs(vx::ui::Dialog* pPage, vx::ui::TypeFont* pFont, unsigned int nFirstID, int nPressed, int nOwn);
// The language text, "" when it has none.
const char* Text(int nID);
// Sets a control's text; a rich-text box (whose SetWindowText hides the
// window's) also lays the text out; an unchanged text is left as it is.
// Null is ignored.
void SetText(vx::ui::Window* pWindow, const char* pszText);

}  // namespace hud
