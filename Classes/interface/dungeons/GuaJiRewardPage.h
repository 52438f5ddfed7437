#pragma once
// Page of page-table slot 3 (layout "guajirewardpage.xml").

#include "vxUI/vxDialog.h"

class CGuaJiRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
