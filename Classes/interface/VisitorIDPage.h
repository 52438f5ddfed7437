#pragma once
// Page of page-table slot 17 (layout "visitoridpage.xml").

#include "vxUI/vxDialog.h"

class CVisitorIDPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
