#pragma once
// Page of page-table slot 156 (layout "popup4page.xml").

#include "vxUI/vxDialog.h"

class CPopUp4Page : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
