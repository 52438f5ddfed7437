#pragma once
// Page of page-table slot 51 (layout "createteampage.xml").

#include "vxUI/vxDialog.h"

class CCreateTeamPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
