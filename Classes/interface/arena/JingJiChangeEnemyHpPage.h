#pragma once
// Page of page-table slot 72 (layout "jingjichangenemyhppage.xml"): the
// opponent's HP bar of the arena and the exercise duel.

#include <cstdint>

#include "vxUI/vxDialog.h"

class CJingJiChangeEnemyHpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The player whose HP the bar follows.
    void SetEnemyPlayerId(uint32_t dwID) { m_dwEnemyID = dwID; }
    uint32_t m_dwEnemyID = 0;
};
