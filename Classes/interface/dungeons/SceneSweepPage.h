#pragma once
// Page of page-table slot 172 (layout "scenesweeppage.xml").

#include "vxUI/vxDialog.h"

class CSceneSweepPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
