#pragma once
// Page of page-table slot 193 (layout "militaryofficerskillpage.xml").

#include "vxUI/vxDialog.h"

class CMilitaryOfficerSkillPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
