#pragma once
// Page of page-table slot 186 (layout "inlaypage.xml").

#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"

class CInlayPage : public vx::ui::Dialog, public CEquipMarks {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
