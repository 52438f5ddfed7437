#pragma once
// Page of page-table slot 124 (layout "xunbaodialogpage.xml").

#include "vxUI/vxDialog.h"

class CXunbaoDialogPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
