#pragma once
// Page of page-table slot 192 (layout "militaryofficerawakenpage.xml").

#include "vxUI/vxDialog.h"

class CMilitaryOfficerAwakenPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
