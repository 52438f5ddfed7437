#pragma once
// Page of page-table slot 104 (layout "thearenadirectpage.xml").

#include "vxUI/vxDialog.h"

class CTheArenaDirectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Really opens the page.
    void TrueOpen() { Open(); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bFlag)
    {
        m_bOpenFlag = bFlag;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    void TouchChangeBt() { m_bChangeBtTouched = true; }
    bool m_bOpenFlag = false;
    bool m_bChangeBtTouched = false;
};
