#pragma once
// Page of page-table slot 151 (layout "elvesattributepage.xml").

#include "interface/growth/SpiritLuckyDrawIcon.h"
#include "vxUI/vxDialog.h"

class CElvesAttributePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetSpiritLuckyDrawIconId(bool bShow, int nImageSet, int nIcon, float fScale)
    {
        m_luckyDrawIcon.Set(bShow, nImageSet, nIcon, fScale);
    }
    tagSpiritLuckyDrawIcon m_luckyDrawIcon;
};
