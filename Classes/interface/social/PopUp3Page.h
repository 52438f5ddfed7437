#pragma once
// Page of page-table slot 103 (layout "popup3page.xml").

#include "vxUI/vxDialog.h"

class CPopUp3Page : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
