#pragma once
// Page of page-table slot 4 (layout "guajipage.xml").

#include "vxUI/vxDialog.h"

class CGuaJiPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
