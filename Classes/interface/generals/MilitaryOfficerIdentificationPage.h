#pragma once
// Page of page-table slot 195 (layout "militaryofficeridentificationpage.xml").

#include "vxUI/vxDialog.h"

class CMilitaryOfficerIdentificationPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nTab, bool bRefresh)
    {
        m_nOpenTab = nTab;
        m_bRefreshOnOpen = bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nOpenTab = 0;
    bool m_bRefreshOnOpen = false;
};
