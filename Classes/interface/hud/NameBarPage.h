#pragma once
// Page of page-table slot 15 (layout "namebarpage.xml").

#include "vxUI/vxDialog.h"

class CNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Resets the bars from the main player.
    void Rest() {}
};
