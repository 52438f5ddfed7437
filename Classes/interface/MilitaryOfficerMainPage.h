#pragma once
// Page of page-table slot 191 (layout "militaryofficermainpage.xml").

#include "vxUI/vxDialog.h"

class CMilitaryOfficerMainPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
