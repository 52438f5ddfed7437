#pragma once
// Page of page-table slot 178 (layout "newcreaterolepage.xml").

#include "vxUI/vxDialog.h"

class CNewCreateRolePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
