#pragma once
// Page of page-table slot 94 (layout "achievementpage.xml").

#include "vxUI/vxDialog.h"

class CAchievementPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bFlag, int a, int b, int c, vx::ui::Dialog* pParent)
    {
        m_bOpenFlag = bFlag;
        m_nOpenValue[0] = a;
        m_nOpenValue[1] = b;
        m_nOpenValue[2] = c;
        m_pParent = pParent;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    bool m_bOpenFlag = false;
    int m_nOpenValue[3] = {0, 0, 0};
    vx::ui::Dialog* m_pParent = nullptr;
};
