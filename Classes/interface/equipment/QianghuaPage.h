#pragma once
// Page of page-table slot 48 (layout "qianghuapage.xml").

#include "vxUI/vxDialog.h"

class CQianghuaPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
