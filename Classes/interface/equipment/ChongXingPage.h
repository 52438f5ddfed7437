#pragma once
// Page of page-table slot 50 (layout "chongxingpage.xml").

#include "vxUI/vxDialog.h"

class CChongXingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
