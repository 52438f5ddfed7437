#pragma once
// Page of page-table slot 162 (layout "vipnotifypage.xml").

#include "vxUI/vxDialog.h"

class CVipNotifyPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
