#pragma once
// Page of page-table slot 16 (layout "gameserverlistpage.xml").

#include "vxUI/vxDialog.h"

class CGameServerListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
