#pragma once
// Page of page-table slot 168 (layout "highladderchallengepage.xml").

#include "vxUI/vxDialog.h"

class CHighLadderChallengePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
