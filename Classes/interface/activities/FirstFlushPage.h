#pragma once
// Page of page-table slot 82 (layout "firstflushpage.xml").

#include "vxUI/vxDialog.h"

class CFirstFlushPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
