#pragma once
// Page of page-table slot 84 (layout "wujinshilianwaitingpage.xml").

#include "vxUI/vxDialog.h"

class CWujinshilianwaitingPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // The tower fight began while this page was up: it starts the scene
    // script itself when it closes.
    bool m_bStartPending = false;
};
