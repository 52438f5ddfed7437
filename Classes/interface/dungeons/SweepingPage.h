#pragma once
// Page of page-table slot 87 (layout "sweepingpage.xml").

#include "vxUI/vxDialog.h"

class CSweepingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
