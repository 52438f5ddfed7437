#pragma once
// Page of page-table slot 131 (layout "movingtargetpage1.xml").

#include "vxUI/vxDialog.h"

class CMovingTargetPage1 : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int a, int b, int c, bool bFlag, int d, int e)
    {
        m_nValue[0] = a;
        m_nValue[1] = b;
        m_nValue[2] = c;
        m_bFlag = bFlag;
        m_nValue[3] = d;
        m_nValue[4] = e;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nValue[5] = {0, 0, 0, 0, 0};
    bool m_bFlag = false;
};
