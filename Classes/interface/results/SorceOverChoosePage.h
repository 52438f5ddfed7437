#pragma once
// Page of page-table slot 137 (layout "soreoverchoosepage.xml").

#include "vxUI/vxDialog.h"

class CSorceOverChoosePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
