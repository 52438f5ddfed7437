#pragma once
// Page of page-table slot 107 (layout "thearenafightpreparepage.xml").

#include "vxUI/vxDialog.h"

class CTheArenaFightPreparePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
