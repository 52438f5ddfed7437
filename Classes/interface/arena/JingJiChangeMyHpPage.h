#pragma once
// Page of page-table slot 71 (layout "jingjichangmyhppage.xml"): the own HP
// bar of the arena and the exercise duel.

#include <cstdint>

#include "vxUI/vxDialog.h"

class CJingJiChangeMyHpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void SetShowBar(bool bShow) { m_bShowBar = bShow; }
    bool m_bShowBar = false;
    // The opponent of the own bar.
    void SetEnemyPlayerId(uint32_t dwID) { m_dwEnemyID = dwID; }
    uint32_t m_dwEnemyID = 0;
};
