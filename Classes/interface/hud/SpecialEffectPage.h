#pragma once
// Page of page-table slot 114 (layout "specialeffectpage.xml").

#include "vxUI/vxDialog.h"

class CSpecialEffectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
