#pragma once
// Page of page-table slot 140 (layout "libaoopenpage.xml").

#include "vxUI/vxDialog.h"

class CLiBaoOpenPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
