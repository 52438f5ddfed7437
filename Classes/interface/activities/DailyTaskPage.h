#pragma once
// Page of page-table slot 44 (layout "dailytaskpage.xml").

#include "vxUI/vxDialog.h"

class CDailyTaskPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Rebuilds the list from the main player's daily tasks.
    void Refresh() { ++m_nRefreshCount; }
    int m_nRefreshCount = 0;
};
