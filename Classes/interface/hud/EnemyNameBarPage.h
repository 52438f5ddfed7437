#pragma once
// Page of page-table slot 24 (layout "enemynamebarpage.xml").

#include <cstdint>

#include "vxUI/vxDialog.h"

class CEnemyNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Combat: clears the bar, then names the player it follows.
    void Rest()
    {
        m_dwEnemyID = 0;
        m_nEnemyKind = 0;
    }
    void SetEnemyInfo(uint32_t dwID, int nKind)
    {
        m_dwEnemyID = dwID;
        m_nEnemyKind = nKind;
    }

    uint32_t m_dwEnemyID = 0;
    int m_nEnemyKind = 0;
};
