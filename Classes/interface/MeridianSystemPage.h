#pragma once
// Page of page-table slot 187 (layout "meridiansystempage.xml").

#include "vxUI/vxDialog.h"

class CMeridianSystemPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
