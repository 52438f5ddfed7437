#pragma once
// Page of page-table slot 151 (layout "elvesattributepage.xml").

#include <cstdint>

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

    // The elf the page shows (id, serial) and whether its data just came.
    void SetSpirit(uint32_t dwID, uint32_t dwSerial, bool bFresh)
    {
        m_dwSpiritID = dwID;
        m_dwSpiritSerial = dwSerial;
        m_bFresh = bFresh;
    }
    void ResetCruisePerformanceData() { ++m_nCruiseRestarts; }
    uint32_t m_dwSpiritID = 0;
    uint32_t m_dwSpiritSerial = 0;
    bool m_bFresh = false;
    int m_nCruiseRestarts = 0;
};
