#pragma once
// Page of page-table slot 64 (layout "mercenarylistpage.xml").

#include "vxUI/vxDialog.h"

class CMercenaryListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
