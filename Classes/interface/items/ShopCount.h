#pragma once
// What the NPC shop and the exchange shop share: the held minus and plus
// buttons, the frame drawn around the offer list and the list's scrolling.

#include <cstdint>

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

}  // namespace shopui
