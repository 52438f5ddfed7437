#pragma once
// Page of page-table slot 40 (layout "friendpage.xml").

#include "vxUI/vxDialog.h"

class CFriendPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
