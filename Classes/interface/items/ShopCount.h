#pragma once
// What the shops share: the held minus and plus buttons, the frame drawn
// around the offer list, its rows and scrolling, the chosen offer's texts and
// the yes/no box and toast of a purchase.

#include <cstddef>
#include <cstdint>

#include "vxMath/vxMath.h"

namespace loginui {
struct FlingScroll;
}
namespace vx::ui {
class Dialog;
class TypeFont;
class Window;
}

namespace shopui {

// The held count buttons: a press steps the count by 1 once; after a second of
// holding it steps by 3 every frame. A step at a bound is refused with a toast
// (10193 at 1, 10192 at the largest count).

struct HeldCount {
    int nButton = -1;  // -1 none, 0 minus, 1 plus
    bool bHeld = false;
    bool bStepped = false;
    float fHeld = 0.0f;

    void Press(int nWhich)
    {
        nButton = nWhich;
        bHeld = true;
        bStepped = false;
        fHeld = 0.0f;
    }
    void Release()
    {
        nButton = -1;
        bHeld = false;
    }
    // One frame of holding: the count after it; *pToast gets a refusal text id or 0.
    int Step(float fSeconds, int nCount, int nMax, int* pToast)
    {
        *pToast = 0;
        if (!bHeld || nButton < 0) {
            return nCount;
        }
        fHeld += fSeconds;
        int nBy = 0;
        if (fHeld >= 1.0f) {
            nBy = 3;
        } else if (!bStepped) {
            nBy = 1;
            bStepped = true;
        } else {
            return nCount;
        }
        if (nButton == 0) {
            if (nCount < 2) {
                *pToast = 10193;
                return 1;
            }
            return nCount - nBy < 1 ? 1 : nCount - nBy;
        }
        if (nCount >= nMax) {
            *pToast = 10192;
            return fHeld >= 1.0f ? nMax : nCount;
        }
        return nCount + nBy > nMax ? nMax : nCount + nBy;
    }
};

// The style images of the shop frame and its rows.
struct FrameArt {
    uint16_t wGroupBox[9] = {};
    uint16_t wStatic1[9] = {};
    uint16_t wStatic8[9] = {};
    uint16_t wScrollbar[9] = {};
    uint16_t wStatic2[9] = {};  // row background
    uint16_t wStatic3[9] = {};  // selected row
    void Load();
};

// The boxes around the list (2000) and the count (3002), the cost icons (1002
// and nCostSet/nCostIcon at 1003) and the minus and plus buttons (3007, 3008),
// grown while held. A hidden minus button shows szFixed in its place.
void DrawFrame(vx::ui::Dialog* pPage, const FrameArt& art, unsigned int nCostSet, unsigned int nCostIcon,
               const HeldCount& hold, vx::ui::TypeFont* pFont, const char* szFixed);

// One frame of a held count button: nCount takes the step and control 3006
// shows it (written through szText). Refusals are toasted.
void StepHeld(vx::ui::Dialog* pPage, HeldCount& hold, int& nCount, int nMax, char* szText, int nTextSize);

// A list that fits shows the scroll bar's cover (1006) in place of the bar.
void CoverScrollbar(vx::ui::Dialog* pPage, const FrameArt& art, bool bScrolls);

// One frame of a list's fling; a list that scrolls is kept within fMax and its
// bar follows the offset.
void FollowList(loginui::FlingScroll& list, bool bScrolls, float fMax, vx::ui::Window* pBar);

// The list's bar 1005 for n offers of which nRowsShown are in view (its
// maximum from the rows past them), or its stand-in 1006 when they fit.
void ShowListBar(vx::ui::Dialog* pPage, size_t n, int nRowsShown);
// Row template nTemplate moved to row nRow of a list scrolled by fOffset,
// rows fStep apart.
RECTF RowRect(vx::ui::Dialog* pPage, unsigned int nTemplate, int nRow, float fOffset, float fStep);
// The rectangle relative to the list's lower-left corner (inside its clip).
RECTF Local(const RECTF& list, RECTF rc);
// A row's plate (image set 16) and over it, when given, the selection plate.
void DrawPlate(const FrameArt& art, const RECTF& rcPlate, const RECTF* pSelected);
// The rows nFrom .. nRowsShown - 1 that no offer fills: a plate (template
// 4001) and the empty icon slot (icon 83 over 4000), relative to the list.
void DrawEmptyRows(vx::ui::Dialog* pPage, const FrameArt& art, int nFrom, int nRowsShown, float fOffset, float fStep);
// The count buttons 3007 and 3008 shown when bButtons; the count box 3006
// placed after the minus button (18 units, 75 while the buttons are hidden).
void ShowCountButtons(vx::ui::Dialog* pPage, bool bButtons);
// The chosen offer's name (3000) in its colour, its level (3003: 10263 for
// none, else 10401) and occupation (3004: 10402 with text nOccText), written
// through szText.
void ShowOfferTexts(vx::ui::Dialog* pPage, int nNameID, uint32_t dwColor, int nLevelLimit, int nOccText, char* szText,
                    size_t nSize);
// A touch on a shown count button presses it: true when one was pressed.
bool PressCount(vx::ui::Dialog* pPage, HeldCount& hold, float x, float y);
// The yes/no box over the page; nYes captions the yes button, pfnNo also
// answers the box's closing.
void Ask(vx::ui::Dialog* pPage, const char* pszText, unsigned int nYes, void (*pfnYes)(void*), void (*pfnNo)(void*));
// A toast line: text nFormat with text nArg, written through szText.
void Toast(char* szText, size_t nSize, int nFormat, int nArg);

}  // namespace shopui
