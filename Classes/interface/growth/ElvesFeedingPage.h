#pragma once
// Page of page-table slot 152 (layout "elvesfeedingpage.xml").

#include "vxUI/vxDialog.h"

class CElvesFeedingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetCurSelGoodIndex(int nIndex, bool bFlag)
    {
        m_nSelGoodIndex = nIndex;
        m_bSelFlag = bFlag;
    }
    int m_nSelGoodIndex = -1;
    bool m_bSelFlag = false;
};
