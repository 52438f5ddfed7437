#pragma once
// Page of page-table slot 46 (layout "fightrankpage.xml").

#include "vxUI/vxDialog.h"

class CFightRankPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
