#pragma once
// Page of page-table slot 25 (layout "enemybossnamebarpage.xml").

#include "vxUI/vxDialog.h"

class CEnemyBossNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
