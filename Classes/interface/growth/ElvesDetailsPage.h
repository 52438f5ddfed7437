#pragma once
// Page of page-table slot 189 (layout "elvesdetailspage.xml").

#include "vxUI/vxDialog.h"

class CElvesDetailsPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
