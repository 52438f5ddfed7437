#pragma once
// Page of page-table slot 184 (layout "equipupgradepage.xml").

#include "vxUI/vxDialog.h"

class CEquipUpgradePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
