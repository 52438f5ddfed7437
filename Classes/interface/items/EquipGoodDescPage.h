#pragma once
// Page of page-table slot 134 (layout "equipgooddescpage.xml").

#include "vxUI/vxDialog.h"

class CEquipGoodDescPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
