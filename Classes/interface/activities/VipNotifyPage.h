#pragma once
// Page of page-table slot 162 (layout "vipnotifypage.xml").

#include "vxUI/vxDialog.h"

class CVipNotifyPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetData(int a, int b)
    {
        m_nValue[0] = a;
        m_nValue[1] = b;
    }
    int m_nValue[2] = {0, 0};
};
