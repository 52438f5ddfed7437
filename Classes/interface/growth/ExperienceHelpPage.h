#pragma once
// Page of page-table slot 203 (layout "experiencehelppage.xml").

#include "vxUI/vxDialog.h"

class CExperienceHelpPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
