#pragma once
// Page of page-table slot 164 (layout "fightbosspage.xml").

#include "vxUI/vxDialog.h"

class CFightBossPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
