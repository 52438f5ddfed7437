#pragma once
// Page of page-table slot 25 (layout "enemybossnamebarpage.xml").

#include <cstdint>

#include "vxUI/vxDialog.h"

class CEnemyBossNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Clears the bar, then names the boss it follows.
    void Rest()
    {
        m_dwBossID = 0;
        m_nBossKind = 0;
    }
    void SetEnemyBossInfo(uint32_t dwID, int nKind)
    {
        m_dwBossID = dwID;
        m_nBossKind = nKind;
    }

    uint32_t m_dwBossID = 0;
    int m_nBossKind = 0;
};
