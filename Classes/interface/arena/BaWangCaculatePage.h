#pragma once
// Page of page-table slot 143 (layout "bawangcaculatepage.xml").

#include "vxUI/vxDialog.h"

class CBaWangCaculatePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
