#pragma once
// Page of page-table slot 148 (layout "elvesmianpage.xml").

#include "interface/growth/SpiritLuckyDrawIcon.h"
#include "vxUI/vxDialog.h"

class CElvesMianPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nTab)
    {
        m_nOpenTab = nTab;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nOpenTab = 0;
    void SetSpiritLuckyDrawIconId(bool bShow, int nImageSet, int nIcon, float fScale)
    {
        m_luckyDrawIcon.Set(bShow, nImageSet, nIcon, fScale);
    }
    tagSpiritLuckyDrawIcon m_luckyDrawIcon;
};
