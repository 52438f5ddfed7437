#pragma once
// Page of page-table slot 158 (layout "giftbaglistpage.xml").

#include "vxUI/vxDialog.h"

class CGiftBagListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Feature prompts: the gift bags that can be taken now (the page's gift
    // check keeps the count); 0 while the page is visible.
    int GetIsHaveCanGetNumber() { return IsVisible() ? 0 : m_nCanGetNumber; }
    int m_nCanGetNumber = 0;
};
