#pragma once
// Page of page-table slot 89 (layout "worldbossrankpage.xml").

#include "vxUI/vxDialog.h"

class CWorldBossRankPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
