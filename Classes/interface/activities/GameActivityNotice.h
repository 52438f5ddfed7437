#pragma once
// Page of page-table slot 133 (layout "gameactivitynoticepage.xml").

#include "vxUI/vxDialog.h"

class CGameActivityNotice : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the board (the server says there is news on it).
    void RealOpen() { vx::ui::Dialog::Open(); }
};
