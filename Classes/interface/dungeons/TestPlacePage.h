#pragma once
// Page of page-table slot 188 (layout "testplacepage.xml").

#include "vxUI/vxDialog.h"

class CTestPlacePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    bool m_bOpenFlag = false;
    int GetCurStageStar() const { return m_nStageStar; }
    bool JudgeAllPass() const { return m_bAllPass; }
    int m_nStageStar = 0;
    bool m_bAllPass = false;
    // The last fight: 1 won, 0 lost, -1 none yet.
    int m_nWinState = -1;
};
