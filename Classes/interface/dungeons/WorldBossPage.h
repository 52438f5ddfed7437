#pragma once
// Page of page-table slot 165 (layout "worldbosspage.xml").

#include "vxUI/vxDialog.h"

class CWorldBossPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
