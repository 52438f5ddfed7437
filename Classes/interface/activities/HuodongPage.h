#pragma once
// Page of page-table slot 85 (layout "huodongpage.xml").

#include "vxUI/vxDialog.h"

class CHuodongPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
