#pragma once
// Page of page-table slot 77 (layout "functionguidepage.xml").

#include "vxUI/vxDialog.h"

class CFunctionGuidePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
