#pragma once
// Page of page-table slot 99 (layout "endlesstrialrankpage.xml").

#include "vxUI/vxDialog.h"

class CEndlessTrialRankPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
