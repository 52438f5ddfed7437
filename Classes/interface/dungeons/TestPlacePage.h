#pragma once
// Page of page-table slot 188 (layout "testplacepage.xml").

#include "vxUI/vxDialog.h"

class CTestPlacePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
