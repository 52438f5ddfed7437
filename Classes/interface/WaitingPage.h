#pragma once
// Page of page-table slot 75 (layout "waitingpage.xml").

#include "vxUI/vxDialog.h"

class CWaitingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
};
