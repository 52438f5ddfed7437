#pragma once
// Page of page-table slot 13 (layout "bindnewaccountpage.xml").

#include "vxUI/vxDialog.h"

class CBindNewAccountPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
