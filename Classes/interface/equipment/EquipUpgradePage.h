#pragma once
// Page of page-table slot 184 (layout "equipupgradepage.xml").

#include "vxUI/vxDialog.h"

class CEquipUpgradePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void FreshPage() { ++m_nFreshCount; }
    int m_nFreshCount = 0;
    bool m_bSeqAnimPlay = false;
};
