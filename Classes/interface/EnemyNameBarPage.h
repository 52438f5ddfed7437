#pragma once
// Page of page-table slot 24 (layout "enemynamebarpage.xml").

#include "vxUI/vxDialog.h"

class CEnemyNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
