#pragma once
// Page of page-table slot 173 (layout "scenesweeprewardpage.xml").

#include "vxUI/vxDialog.h"

class CSceneSweepRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
