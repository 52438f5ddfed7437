#pragma once
// Page of page-table slot 205 (layout "zhenfapage.xml").

#include <cstdint>
#include "vxUI/vxDialog.h"

class CZhenFaPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Shown for a general, with the roster list's offset to hand back to the
    // generals page; closes the other visible general page.
    void Open(uint32_t dwGeneral, float fOffset);
    using vx::ui::Dialog::Open;
    uint32_t m_dwOpenGeneral = 0;
    float m_fOpenOffset = 0.0f;
};
