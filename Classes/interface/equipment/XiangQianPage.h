#pragma once
// Page of page-table slot 49 (layout "xiangqianpage.xml").

#include "vxUI/vxDialog.h"

class CXiangQianPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
