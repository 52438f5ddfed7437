#pragma once
// Page of page-table slot 139 (layout "luckydrawpage.xml").

#include "vxUI/vxDialog.h"

class CLuckyDrawPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Starts the draw buttons' cool-down (after a prayer reward request).
    void SetUpCoolingTime() { ++m_nCoolDowns; }
    int m_nCoolDowns = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bFlag)
    {
        m_bOpenFlag = bFlag;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    void OnTouchBt(int nButton) { m_nTouchedBt = nButton; }
    bool m_bOpenFlag = false;
    int m_nTouchedBt = -1;
};
