#pragma once
// Page of page-table slot 131 (layout "movingtargetpage1.xml").

#include "vxUI/vxDialog.h"

class CMovingTargetPage1 : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
