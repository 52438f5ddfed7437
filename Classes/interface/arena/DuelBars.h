#pragma once
// Drawing shared by the two HP pages of a one-against-one fight: the head
// icon of an occupation, the fight power in digit icons and the buff grid.

#include <cstddef>
#include <cstdint>

#include "vxMath/vxMath.h"

class CPlayer;
class CShape;

namespace vx::ui {
class Dialog;
class TypeFont;
class Window;
}  // namespace vx::ui

namespace duelbars {

// Loads an HP page's layout: its power plate (2000) takes no touch; the page
// font is the first. False when the layout does not load.
bool CreatePage(vx::ui::Dialog* pPage, const char* pszFile, vx::ui::TypeFont** ppFont);

// The round head picture of an occupation; false (values kept) without its entry.
bool HeadIcon(int nOcc, int* pSet, int* pIcon);
// The power printed with "%d", digit i as icon 50 + d of set 5 over the rectangle
// moved right by i × (its whole width × 0.85); answers the icons drawn.
int DrawPower(const RECTF& rc, int nPower);
// Where digit i of the power goes.
RECTF DigitRect(const RECTF& rc, int i);
// The fighter's buffs with an icon, in key order: rows of five 32 × 32 icons
// 38 apart from the anchor's bottom-left, each new row above the last, with
// the time left ("%d" seconds below 60,000 ms, else "%dm"). Answers the buffs drawn.
int DrawBuffs(CShape* pShape, const RECTF& rcAnchor, vx::ui::TypeFont* pFont);
// Where buff n goes.
RECTF BuffRect(const RECTF& rcAnchor, int n);
// The time-left text of a buff.
void BuffTimeText(int nLeftMs, char* pOut, size_t nSize);
// Width of a bar filled by value / maximum; 0 for a maximum of 0.
float BarWidth(float fWidth, uint32_t dwValue, uint32_t dwMax);
// The numbers of a bar, "value|maximum", as the text of its control.
void SetBarNumbers(vx::ui::Window* pControl, uint32_t dwValue, uint32_t dwMax);

// The duellist's own fighting script by its occupation: 1 and 3 the soldier's,
// 2 and 4 the master's; null for any other.
const char* FighterScript(uint32_t dwOcc);
// The fighter stands whole: no stiffness (the fallen one's is endless), free to
// move and strike, HP and MP full, and a fallen one back in its standing pose.
void StandUp(CShape* pShape);
// The opponent of a duel fights by its occupation's script against the main
// player, its enemy from now on; an occupation without one fights without.
// The main player stands up whole (StandUp) first.
void StartFighter(CPlayer* pFighter, CPlayer* pMain);

}  // namespace duelbars
