#pragma once
// Page of page-table slot 114 (layout "specialeffectpage.xml").

#include <string>
#include "vxUI/vxDialog.h"

class CSpecialEffectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nKind, int nID1, int nID2, float f1, float f2, float f3, float f4, float f5, float f6, int nValue1,
              int nValue2, bool bKeepPages, bool bFlag, int nID, const char* pszText)
    {
        m_nKind = nKind;
        m_nID[0] = nID1;
        m_nID[1] = nID2;
        m_nID[2] = nID;
        const float f[6] = {f1, f2, f3, f4, f5, f6};
        for (int i = 0; i < 6; ++i) {
            m_fValue[i] = f[i];
        }
        m_nValue[0] = nValue1;
        m_nValue[1] = nValue2;
        m_bKeepPages = bKeepPages;
        m_bFlag = bFlag;
        m_strText = pszText ? pszText : "";
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nKind = 0;
    int m_nID[3] = {0, 0, 0};
    float m_fValue[6] = {0, 0, 0, 0, 0, 0};
    int m_nValue[2] = {0, 0};
    bool m_bKeepPages = false;
    bool m_bFlag = false;
    std::string m_strText;
};
