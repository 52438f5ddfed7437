#pragma once
// Page of page-table slot 185 (layout "strengthenequippage.xml").

#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"

class CStrengthenEquipPage : public vx::ui::Dialog, public CEquipMarks {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
