#pragma once
// Page of page-table slot 179 (layout "logineditboxpage.xml").

#include "vxUI/vxDialog.h"

class CLoginEditBoxPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
