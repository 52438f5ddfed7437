#pragma once
// Page of page-table slot 183 (layout "roleskillpage.xml").

#include "vxUI/vxDialog.h"

class CRoleSkillPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
