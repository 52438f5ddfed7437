#pragma once
// Page of page-table slot 157 (layout "teammembernamebarpage.xml").

#include "vxUI/vxDialog.h"

class CTeammemberNameBarPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
