#pragma once
// Page of page-table slot 86 (layout "miningpage1.xml").

#include "vxUI/vxDialog.h"

class CMiningPage1 : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void BeginMining(int nMineID) { m_nMiningMine = nMineID; }
    int m_nMiningMine = -1;
};
