#pragma once
// Page of page-table slot 7 (layout "xunbaomainpage.xml").

#include "vxUI/vxDialog.h"

class CXunBaoMainPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
