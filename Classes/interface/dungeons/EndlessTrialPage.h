#pragma once
// Page of page-table slot 97 (layout "endlesstrialpage.xml").

#include "vxUI/vxDialog.h"

class CEndlessTrialPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Feature prompts: the endless-trial count shown on its icon: 1 when
    // "T_ENTER_COUNT" or "TOWER_CONTINUE" is 0, plus, with a positive VIP
    // "floorreset", that minus "CLIENT_FLOOR_NUM".
    int GetShowNum();
};
