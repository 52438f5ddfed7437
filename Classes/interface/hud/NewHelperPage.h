#pragma once
// Page of page-table slot 202 (layout "newhelperpage.xml").

#include "vxUI/vxDialog.h"

class CNewHelperPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
