#pragma once
// Page of page-table slot 58 (layout "deleterolepage.xml").

#include "vxUI/vxDialog.h"

class CDeleteRolePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
