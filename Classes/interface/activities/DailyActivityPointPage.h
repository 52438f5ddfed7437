#pragma once
// Page of page-table slot 163 (layout "dailyactivitypointpage.xml").

#include "vxUI/vxDialog.h"

class CDailyActivityPointPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Whether a daily task of the main player can be turned in (DailyActivityPointPage.cpp).
    bool GetIsHavaTaskCanShellout();
};
