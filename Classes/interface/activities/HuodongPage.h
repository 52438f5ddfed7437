#pragma once
// Page of page-table slot 85 (layout "huodongpage.xml").

#include "vxUI/vxDialog.h"

class CHuodongPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bFlag)
    {
        m_bOpenFlag = bFlag;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    bool m_bOpenFlag = false;
};
