#pragma once
// Page of page-table slot 153 (layout "elveslstarpage.xml").

#include "vxUI/vxDialog.h"

class CElvesLStarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
