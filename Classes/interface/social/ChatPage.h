#pragma once
// Page of page-table slot 22 (layout "chatpage.xml").

#include "vxUI/vxDialog.h"

class CChatPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
