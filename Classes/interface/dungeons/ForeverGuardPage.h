#pragma once
// Page of page-table slot 125 (layout "foreverguardpage.xml").

#include <string>
#include "vxUI/vxDialog.h"

class CForeverGuardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetWaveTipsText(const char* pszText, int nValue)
    {
        m_strWaveTips = pszText ? pszText : "";
        m_nWaveTipsValue = nValue;
    }
    std::string m_strWaveTips;
    int m_nWaveTipsValue = 0;
};
