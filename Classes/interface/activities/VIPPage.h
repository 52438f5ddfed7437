#pragma once
// Page of page-table slot 41 (layout "vippage.xml").

#include "vxUI/vxDialog.h"

class CVIPPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    // Pops the page up over the parent it returns to; with a main player in a
    // team the team panel asks to leave the team instead. Nothing without a
    // main player.
    void Open(vx::ui::Dialog* pParent);
    using vx::ui::Dialog::Open;
    vx::ui::Dialog* m_pParent = nullptr;
};
