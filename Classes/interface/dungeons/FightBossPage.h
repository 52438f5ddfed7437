#pragma once
// Page of page-table slot 164 (layout "fightbosspage.xml").

#include "vxUI/vxDialog.h"

class CFightBossPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // The boss list's data; 1 when there is a boss to fight.
    int InitData(int a, int b, int c)
    {
        m_nData[0] = a;
        m_nData[1] = b;
        m_nData[2] = c;
        return a > 0 ? 1 : 0;
    }
    int m_nData[3] = {0, 0, 0};
};
