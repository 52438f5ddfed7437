#pragma once
// Page of page-table slot 74 (layout "essentialInformation.xml").

#include "vxUI/vxDialog.h"

class CEssentialInformation : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
