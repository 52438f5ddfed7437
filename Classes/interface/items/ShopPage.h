#pragma once
// Page of page-table slot 45 (layout "shoppage.xml").

#include "vxUI/vxDialog.h"

class CShopPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
