#pragma once
// Page of page-table slot 194 (layout "militaryofficerequipmentpage.xml").

#include "vxUI/vxDialog.h"

class CMilitaryOfficerEquipmentPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
