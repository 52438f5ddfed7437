#pragma once
// Page of page-table slot 34 (layout "thechartspage.xml").

#include "vxUI/vxDialog.h"

class CTheChartsPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
