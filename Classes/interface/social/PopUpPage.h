#pragma once
// Page of page-table slot 36 (layout "popuppage.xml").

#include "vxUI/vxDialog.h"

class CPopUpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
