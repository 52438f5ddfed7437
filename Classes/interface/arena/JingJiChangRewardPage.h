#pragma once
// Page of page-table slot 69 (layout "jingjichangrewardpage.xml").

#include "vxUI/vxDialog.h"

class CJingJiChangRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
