#pragma once
// Page of page-table slot 4 (layout "guajipage.xml").

#include "vxUI/vxDialog.h"

class CGuaJiPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // The idle fight's stamina allowance (seconds) and the server's two values.
    void SetParam(int nAllowance, int nValue1, int nValue2)
    {
        m_nAllowance = nAllowance;
        m_nValue1 = nValue1;
        m_nValue2 = nValue2;
    }
    int m_nAllowance = 0;
    int m_nValue1 = 0;
    int m_nValue2 = 0;
};
