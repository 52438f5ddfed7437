#pragma once
// Page of page-table slot 41 (layout "vippage.xml").

#include "vxUI/vxDialog.h"

class CVIPPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(vx::ui::Dialog* pParent)
    {
        m_pParent = pParent;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    vx::ui::Dialog* m_pParent = nullptr;
};
