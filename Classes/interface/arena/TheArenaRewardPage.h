#pragma once
// Page of page-table slot 106 (layout "thearenarewardpage.xml").

#include "vxUI/vxDialog.h"

class CTheArenaRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
