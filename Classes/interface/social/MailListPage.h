#pragma once
// Page of page-table slot 101 (layout "maillistpage.xml").

#include "vxUI/vxDialog.h"

class CMailListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
