#pragma once
// Page of page-table slot 45 (layout "shoppage.xml").

#include "vxUI/vxDialog.h"

class CShopPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nValue)
    {
        m_nOpenValue = nValue;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nOpenValue = 0;
};
