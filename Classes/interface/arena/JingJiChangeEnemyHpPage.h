#pragma once
// Page of page-table slot 72 (layout "jingjichangenemyhppage.xml").

#include "vxUI/vxDialog.h"

class CJingJiChangeEnemyHpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
