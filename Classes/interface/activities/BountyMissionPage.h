#pragma once
// Page of page-table slot 111 (layout "bountymissionpage.xml").

#include "vxUI/vxDialog.h"

class CBountyMissionPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void Open(bool bRefresh)
    {
        (void)bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
};
