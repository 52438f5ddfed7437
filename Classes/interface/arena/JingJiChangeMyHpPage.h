#pragma once
// Page of page-table slot 71 (layout "jingjichangmyhppage.xml").

#include "vxUI/vxDialog.h"

class CJingJiChangeMyHpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
