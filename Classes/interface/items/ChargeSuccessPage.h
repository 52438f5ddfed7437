#pragma once
// Page of page-table slot 174 (layout "chargesuccesspage.xml").

#include "vxUI/vxDialog.h"

class CChargeSuccessPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
