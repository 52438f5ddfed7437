#pragma once
// Page of page-table slot 204 (layout "lanzhuanlevelgiftbag.xml").

#include "vxUI/vxDialog.h"

class CLanZhuanLevelGiftBagPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
