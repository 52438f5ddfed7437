#pragma once
// Page of page-table slot 180 (layout "customsselectpage.xml").

#include "vxUI/vxDialog.h"

class CCustomsSelectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
