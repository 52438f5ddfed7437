#pragma once
// Page of page-table slot 100 (layout "copyactivitytallypage.xml").

#include "vxUI/vxDialog.h"

class CCopyActivityTallyPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
