#pragma once
// Page of page-table slot 65 (layout "playersinfopage.xml").

#include "vxUI/vxDialog.h"

class CPlayersinfoPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
