#pragma once
// Page of page-table slot 88 (layout "miningrewardpage.xml").

#include "vxUI/vxDialog.h"

class CMiningRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
