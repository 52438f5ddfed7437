#pragma once
// Page of page-table slot 98 (layout "endlesstrialrewardpage.xml").

#include "vxUI/vxDialog.h"

class CEndlessTrialRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
