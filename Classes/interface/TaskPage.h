#pragma once
// Page of page-table slot 43 (layout "taskpage.xml").

#include "vxUI/vxDialog.h"

class CTaskPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
