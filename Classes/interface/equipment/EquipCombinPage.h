#pragma once
// Page of page-table slot 32 (layout "equipcombinpage.xml").

#include "vxUI/vxDialog.h"

class CEquipCombinPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
