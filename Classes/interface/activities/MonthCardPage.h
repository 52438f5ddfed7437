#pragma once
// Page of page-table slot 146 (layout "monthcardpage.xml").

#include "vxUI/vxDialog.h"

class CMonthCardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
