#pragma once
// Page of page-table slot 94 (layout "achievementpage.xml").

#include "vxUI/vxDialog.h"

class CAchievementPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
