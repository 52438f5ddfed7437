#pragma once
// Page of page-table slot 170 (layout "bossdescpage.xml").

#include "vxUI/vxDialog.h"

class CBossDescPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
