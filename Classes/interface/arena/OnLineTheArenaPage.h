#pragma once
// Page of page-table slot 110 (layout "onlinethearenapage.xml").

#include "vxUI/vxDialog.h"

class COnLineTheArenaPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
