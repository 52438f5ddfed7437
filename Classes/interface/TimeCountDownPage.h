#pragma once
// Page of page-table slot 28 (layout "timcountdownpage.xml").

#include "vxUI/vxDialog.h"

class CTimeCountDownPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
