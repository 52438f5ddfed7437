#pragma once
// Page of page-table slot 166 (layout "summonbosspage.xml").

#include "vxUI/vxDialog.h"

class CSummonBossPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Enters the fight against the summoned boss.
    void EnterFight(int nBossID)
    {
        m_nBossID = nBossID;
        ShowWindow(true);
    }

    int m_nBossID = 0;
};
