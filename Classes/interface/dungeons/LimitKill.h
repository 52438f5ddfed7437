#pragma once
// Page of page-table slot 159 (layout "limitkillpage.xml").

#include "vxUI/vxDialog.h"

class CLimitKill : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
