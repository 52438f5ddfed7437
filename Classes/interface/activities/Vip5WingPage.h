#pragma once
// Page of page-table slot 176 (layout "vip5wingpage.xml").

#include "vxUI/vxDialog.h"

class CVip5WingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
