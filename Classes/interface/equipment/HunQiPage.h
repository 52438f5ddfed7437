#pragma once
// Page of page-table slot 190 (layout "hunqipage.xml").

#include "vxUI/vxDialog.h"

class CHunQiPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
