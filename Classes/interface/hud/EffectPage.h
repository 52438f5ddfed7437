#pragma once
// Page of page-table slot 6 (layout "effectpage.xml").

#include <cstdint>

#include "vxUI/vxDialog.h"

class CEffectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Effect 1 (a pair of particle systems), 2 (a darkening full-screen quad)
    // or 3 (a flashing full-screen picture) starts after this many ms.
    void StartEffect(unsigned int nEffect, uint32_t dwAfter)
    {
        m_nEffect = nEffect;
        m_dwStartAfter = dwAfter;
    }
    unsigned int m_nEffect = 0;
    uint32_t m_dwStartAfter = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetTalkContent(int nTalkID) { m_nTalkID = nTalkID; }
    int m_nTalkID = 0;
};
