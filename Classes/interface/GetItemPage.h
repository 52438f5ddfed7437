#pragma once
// Page of page-table slot 42 (layout "getitempage.xml").

#include "vxUI/vxDialog.h"

class CGetItemPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
