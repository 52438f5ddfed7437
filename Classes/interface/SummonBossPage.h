#pragma once
// Page of page-table slot 166 (layout "summonbosspage.xml").

#include "vxUI/vxDialog.h"

class CSummonBossPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
