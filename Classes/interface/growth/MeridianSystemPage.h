#pragma once
// Page of page-table slot 187 (layout "meridiansystempage.xml").

#include <map>

#include "vxUI/vxDialog.h"

class CMeridianSystemPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Role data: one acupoint's state, and its not-yet-open flag from the main player's level.
    struct tagAcupoint {
        int nLevel = 0;
        int nExp = 0;
        int nExpTotal = 0;
        int nNeedLevel = 0;
        bool bNotOpen = false;
    };
    void SetAcupointInfo(int nID, int nLevel, int nExp, int nExpTotal, bool bAnimate);
    void SetOpneStatic();
    std::map<int, tagAcupoint> m_mapAcupoint;
    // The acupoint whose gain animates (0: none yet).
    int m_nAnimateID = 0;
    // Shows the page with the acupoints received.
    void TrueOpen() { vx::ui::Dialog::Open(); }

    // Feature prompts: whether the page's hint is to be shown (its acupoint
    // check keeps the answer).
    int IsShowDetect() const { return m_bShowDetect ? 1 : 0; }
    bool m_bShowDetect = false;
};
