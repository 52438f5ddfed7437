#pragma once
// Page of page-table slot 95 (layout "achievementguidepage.xml").

#include "vxUI/vxDialog.h"

class CAchievementGuidePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
