#pragma once
// Page of page-table slot 78 (layout "specialguidepage.xml").

#include "vxUI/vxDialog.h"

class CSpecialGuidePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
