#pragma once
// Page of page-table slot 57 (layout "washrefinepage.xml").

#include "vxUI/vxDialog.h"

class CWashRefinePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The server refreshed the equipment: the page shows the wash result.
    void WashNewsDataReadR() { ++m_nWashResults; }
    int m_nWashResults = 0;
};
