#pragma once
// Page of page-table slot 161 (layout "signnotifypage.xml").

#include "vxUI/vxDialog.h"

class CSignNotifyPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
