#pragma once
// Page of page-table slot 161 (layout "signnotifypage.xml").

#include "vxUI/vxDialog.h"

class CSignNotifyPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetData(int nValue) { m_nValue = nValue; }
    void Open(vx::ui::Dialog* pParent)
    {
        m_pParent = pParent;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nValue = 0;
    vx::ui::Dialog* m_pParent = nullptr;
};
