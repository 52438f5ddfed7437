#pragma once
// Page of page-table slot 160 (layout "limitkilloverpage.xml").

#include "vxUI/vxDialog.h"

class CLimitKillOver : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // The limited hunt's three result values, shown for 10 seconds.
    void Open(int n1, int n2, int n3)
    {
        m_nValue[0] = n1;
        m_nValue[1] = n2;
        m_nValue[2] = n3;
        ShowWindow(true);
    }
    using vx::ui::Dialog::Open;

    int m_nValue[3] = {0, 0, 0};
};
