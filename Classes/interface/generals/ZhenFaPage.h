#pragma once
// Page of page-table slot 205 (layout "zhenfapage.xml").

#include "vxUI/vxDialog.h"

class CZhenFaPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
