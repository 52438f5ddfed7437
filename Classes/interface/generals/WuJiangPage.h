#pragma once
// Page of page-table slot 198 (layout "wujiangpage.xml").

#include "vxUI/vxDialog.h"

class CWuJiangPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
