#pragma once
// Page of page-table slot 81 (layout "signinrewardpage.xml").

#include "vxUI/vxDialog.h"

class CSignInRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
