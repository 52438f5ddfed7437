#pragma once
// Page of page-table slot 151 (layout "elvesattributepage.xml").

#include "vxUI/vxDialog.h"

class CElvesAttributePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
