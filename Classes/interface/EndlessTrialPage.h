#pragma once
// Page of page-table slot 97 (layout "endlesstrialpage.xml").

#include "vxUI/vxDialog.h"

class CEndlessTrialPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
