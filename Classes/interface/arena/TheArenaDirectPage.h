#pragma once
// Page of page-table slot 104 (layout "thearenadirectpage.xml").

#include "vxUI/vxDialog.h"

class CTheArenaDirectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Really opens the page.
    void TrueOpen() { Open(); }
};
