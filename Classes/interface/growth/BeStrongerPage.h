#pragma once
// Page of page-table slot 201 (layout "bestrongerpage.xml").

#include "vxUI/vxDialog.h"

class CBeStrongerPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
