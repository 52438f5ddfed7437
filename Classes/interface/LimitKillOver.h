#pragma once
// Page of page-table slot 160 (layout "limitkilloverpage.xml").

#include "vxUI/vxDialog.h"

class CLimitKillOver : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
