#pragma once
// Page of page-table slot 117 (layout "elflineagemainpage.xml").

#include "vxUI/vxDialog.h"

class CElfLineageMainPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void TouchFeedPageBt(int nButton) { m_nTouchedFeedBt = nButton; }
    int m_nTouchedFeedBt = -1;
};
