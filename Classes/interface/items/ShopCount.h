#pragma once
// The held minus and plus buttons of the shop pages: a press steps the count
// by 1 once; after a second of holding it steps by 3 every frame. A step at a
// bound is refused with a toast (10193 at 1, 10192 at the largest count).

namespace shopui {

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

}  // namespace shopui
