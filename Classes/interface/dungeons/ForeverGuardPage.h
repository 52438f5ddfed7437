#pragma once
// Page of page-table slot 125 (layout "foreverguardpage.xml").

#include "vxUI/vxDialog.h"

class CForeverGuardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
