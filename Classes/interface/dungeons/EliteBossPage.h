#pragma once
// Page of page-table slot 167 (layout "elitebosspage.xml").

#include "vxUI/vxDialog.h"

class CEliteBossPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
