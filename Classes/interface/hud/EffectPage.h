#pragma once
// Page of page-table slot 6 (layout "effectpage.xml").

#include "vxUI/vxDialog.h"

class CEffectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
