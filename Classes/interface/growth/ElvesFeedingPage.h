#pragma once
// Page of page-table slot 152 (layout "elvesfeedingpage.xml").

#include "vxUI/vxDialog.h"

class CElvesFeedingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
