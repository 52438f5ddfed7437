#pragma once
// Page of page-table slot 144 (layout "fightscenechatpage.xml").

#include "vxUI/vxDialog.h"

class CFightSceneChatPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
