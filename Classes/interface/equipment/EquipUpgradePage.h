#pragma once
// Page of page-table slot 184 (layout "equipupgradepage.xml").

#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"

class CEquipUpgradePage : public vx::ui::Dialog, public CEquipMarks {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Shows the page for the equipment position (1-9) as seen from the parent page.
    void Open(int nPosition, vx::ui::Dialog* pParent)
    {
        m_nEquipPos = nPosition;
        m_pParentPage = pParent;
        BeginPopup();
    }
    using vx::ui::Dialog::Open;
    int m_nEquipPos = 0;
    vx::ui::Dialog* m_pParentPage = nullptr;

    // ---- Script calls (openers, queries, setters, touches) ----
    void FreshPage() { ++m_nFreshCount; }
    int m_nFreshCount = 0;
    bool m_bSeqAnimPlay = false;
};
