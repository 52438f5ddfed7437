#pragma once
// Page of page-table slot 60 (layout "equipleveluppage.xml").

#include "vxUI/vxDialog.h"

class CEquipLevelUpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
