#pragma once
// Page of page-table slot 19 (layout "gamenotifypage.xml").

#include "vxUI/vxDialog.h"

class CGameNotifyPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
