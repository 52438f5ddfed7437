#pragma once
// Page of page-table slot 115 (layout "teamcopyroomselectpage.xml").

#include "vxUI/vxDialog.h"

class CTeamCopyroomSelectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
