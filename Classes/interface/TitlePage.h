#pragma once
// Page of page-table slot 90 (layout "titlepage.xml").

#include "vxUI/vxDialog.h"

class CTitlePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
