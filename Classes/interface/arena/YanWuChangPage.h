#pragma once
// Page of page-table slot 196 (layout "yanwuchangpage.xml").

#include "vxUI/vxDialog.h"

class CYanWuChangPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The drill hall's current value, reported with a drill result.
    int m_nCurValue = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bFlag)
    {
        m_bOpenFlag = bFlag;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    bool m_bOpenFlag = false;
    // The drill task list changed.
    void RefreshData() { ++m_nRefreshes; }
    int m_nRefreshes = 0;
};
