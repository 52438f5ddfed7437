#pragma once
// Page of page-table slot 184 (layout "equipupgradepage.xml").

#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"

class CEquipUpgradePage : public vx::ui::Dialog, public CEquipMarks {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
