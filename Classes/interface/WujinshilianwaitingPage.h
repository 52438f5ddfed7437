#pragma once
// Page of page-table slot 84 (layout "wujinshilianwaitingpage.xml").

#include "vxUI/vxDialog.h"

class CWujinshilianwaitingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
