#pragma once
// Page of page-table slot 76 (layout "popup2page.xml").

#include "vxUI/vxDialog.h"

class CPopUp2Page : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
