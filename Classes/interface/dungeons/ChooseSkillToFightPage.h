#pragma once
// Page of page-table slot 122 (layout "chooseskilltofightpage.xml").

#include "vxUI/vxDialog.h"

class CChooseSkillToFightPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
