#pragma once
// Page of page-table slot 182 (layout "freshroleattributepage.xml").

#include "vxUI/vxDialog.h"

class CFreshRoleAttributePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void Open(int nTab)
    {
        (void)nTab;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
};
