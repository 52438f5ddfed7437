#pragma once
// Page of page-table slot 35 (layout "biaoqingpage.xml").

#include "vxUI/vxDialog.h"

class CBiaoqingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
