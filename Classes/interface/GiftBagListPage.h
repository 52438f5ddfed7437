#pragma once
// Page of page-table slot 158 (layout "giftbaglistpage.xml").

#include "vxUI/vxDialog.h"

class CGiftBagListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
