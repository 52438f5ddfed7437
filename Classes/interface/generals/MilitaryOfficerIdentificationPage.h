#pragma once
// Page of page-table slot 195 (layout "militaryofficeridentificationpage.xml").

#include "vxUI/vxDialog.h"

class CMilitaryOfficerIdentificationPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
