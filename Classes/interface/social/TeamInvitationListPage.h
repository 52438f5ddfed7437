#pragma once
// Page of page-table slot 54 (layout "teaminvitationlistpage.xml").

#include "vxUI/vxDialog.h"

class CTeamInvitationListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
