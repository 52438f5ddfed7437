#pragma once
// Page of page-table slot 149 (layout "elvesanimationpage.xml").

#include "vxUI/vxDialog.h"

class CElvesAnimationPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
