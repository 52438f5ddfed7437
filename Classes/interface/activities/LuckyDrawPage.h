#pragma once
// Page of page-table slot 139 (layout "luckydrawpage.xml").

#include "vxUI/vxDialog.h"

class CLuckyDrawPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
