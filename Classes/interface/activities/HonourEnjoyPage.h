#pragma once
// Page of page-table slot 147 (layout "honourenjoypage.xml").

#include "vxUI/vxDialog.h"

class CHonourEnjoyPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
