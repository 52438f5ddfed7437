#pragma once
// Page of page-table slot 130 (layout "movingtargetpage.xml").

#include "vxUI/vxDialog.h"

class CMovingTargetPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
