#pragma once
// Page of page-table slot 11 (layout "registerpage.xml").

#include "vxUI/vxDialog.h"

class CRegisterPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
