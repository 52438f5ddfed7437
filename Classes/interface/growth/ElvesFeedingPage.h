#pragma once
// Page of page-table slot 152 (layout "elvesfeedingpage.xml").

#include <cstdint>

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
    // The elf the page shows (id, serial).
    void SetSpirit(uint32_t dwID, uint32_t dwSerial)
    {
        m_dwSpiritID = dwID;
        m_dwSpiritSerial = dwSerial;
    }
    uint32_t m_dwSpiritID = 0;
    uint32_t m_dwSpiritSerial = 0;
};
