#pragma once
// Page of page-table slot 139 (layout "luckydrawpage.xml").

#include "vxUI/vxDialog.h"

class CLuckyDrawPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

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
