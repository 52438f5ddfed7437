#pragma once
// Page of page-table slot 12 (layout "accountbindingpage.xml").

#include "vxUI/vxDialog.h"

class CAccountBindingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
