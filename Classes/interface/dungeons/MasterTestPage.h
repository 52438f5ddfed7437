#pragma once
// Page of page-table slot 121 (layout "mastertestpage.xml").

#include "vxUI/vxDialog.h"

class CMasterTestPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
