#pragma once
// Page of page-table slot 67 (layout "mercenarypage1.xml").

#include "vxUI/vxDialog.h"

class CMercenaryPage1 : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
