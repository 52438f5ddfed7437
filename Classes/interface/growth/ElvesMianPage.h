#pragma once
// Page of page-table slot 148 (layout "elvesmianpage.xml").

#include "vxUI/vxDialog.h"

class CElvesMianPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
