#pragma once
// Page of page-table slot 56 (layout "equipinheritpage.xml").

#include "vxUI/vxDialog.h"

class CEquipInheritPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
