#pragma once
// Page of page-table slot 105 (layout "thearenahelppage.xml").

#include "vxUI/vxDialog.h"

class CTheArenaHelpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
