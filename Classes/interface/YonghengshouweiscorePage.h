#pragma once
// Page of page-table slot 145 (layout "yonghengshouweiscorepage.xml").

#include "vxUI/vxDialog.h"

class CYonghengshouweiscorePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
