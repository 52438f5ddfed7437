#pragma once
// Page of page-table slot 5 (layout "quickchangeequip.xml").

#include "vxUI/vxDialog.h"

class CQuickChangeEquip : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
