#pragma once
// Page of page-table slot 126 (layout "partnersystempage.xml").

#include "vxUI/vxDialog.h"

class CPartnerSystemPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
