#pragma once
// Page of page-table slot 2 (layout "stonecompose.xml").

#include "vxUI/vxDialog.h"

class CStoneCompose : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
