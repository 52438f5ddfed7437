#pragma once
// Page of page-table slot 52 (layout "teamlistpage.xml").

#include "vxUI/vxDialog.h"

class CTeamListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
