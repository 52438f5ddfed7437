#pragma once
// Page of page-table slot 39 (layout "praypage.xml").

#include "vxUI/vxDialog.h"

class CPrayPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void Open(vx::ui::Dialog* pParent)
    {
        (void)pParent;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
};
