#pragma once
// Page of page-table slot 41 (layout "vippage.xml").

#include "vxUI/vxDialog.h"

class CVIPPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
