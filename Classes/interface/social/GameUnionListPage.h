#pragma once
// Page of page-table slot 91 (layout "gameunionlistpage.xml").

#include "vxUI/vxDialog.h"

class CGameUnionListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
