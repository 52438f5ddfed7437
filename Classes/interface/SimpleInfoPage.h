#pragma once
// Page of page-table slot 20 (layout "simpleinfopage.xml").

#include "vxUI/vxDialog.h"

class CSimpleInfoPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
