#pragma once
// Page of page-table slot 18 (layout "scorepage.xml").

#include "vxUI/vxDialog.h"

class CSorcePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
