#pragma once
// Page of page-table slot 153 (layout "elveslstarpage.xml").

#include <cstdint>

#include "vxUI/vxDialog.h"

class CElvesLStarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The elf the page shows (id, serial).
    void SetSpirit(uint32_t dwID, uint32_t dwSerial)
    {
        m_dwSpiritID = dwID;
        m_dwSpiritSerial = dwSerial;
    }
    uint32_t m_dwSpiritID = 0;
    uint32_t m_dwSpiritSerial = 0;
};
