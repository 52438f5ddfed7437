#pragma once
// Page of page-table slot 9 (layout "loginpage.xml").

#include "vxUI/vxDialog.h"

class CLoginPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
