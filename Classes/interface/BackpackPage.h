#pragma once
// Page of page-table slot 26 (layout "backpackpage.xml").

#include "vxUI/vxDialog.h"

class CBackpackPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
