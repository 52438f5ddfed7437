#pragma once
// Page of page-table slot 34 (layout "thechartspage.xml").

#include "vxUI/vxDialog.h"

class CTheChartsPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nTab)
    {
        m_nOpenTab = nTab;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nOpenTab = 0;
};
