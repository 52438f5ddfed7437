#pragma once
// Page of page-table slot 33 (layout "gemcombining.xml").

#include "vxUI/vxDialog.h"

class CGemcombiningpage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
