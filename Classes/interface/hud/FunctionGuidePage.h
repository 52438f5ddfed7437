#pragma once
// Page of page-table slot 77 (layout "functionguidepage.xml").

#include "vxUI/vxDialog.h"

class CFunctionGuidePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the card of the two function-guide values.
    void Open(int nFirst, int nSecond)
    {
        m_nValue[0] = nFirst;
        m_nValue[1] = nSecond;
        ShowWindow(true);
    }
    using vx::ui::Dialog::Open;
    int m_nValue[2] = {0, 0};
};
