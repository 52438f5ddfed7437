#pragma once
// Page of page-table slot 96 (layout "failinworldbosspage.xml").

#include "vxUI/vxDialog.h"

class CFailInWorldBossPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
