#pragma once
// Page of page-table slot 69 (layout "jingjichangrewardpage.xml").

#include "vxUI/vxDialog.h"

class CJingJiChangRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bFlag, int a, int b)
    {
        m_bBasicExercise = false;
        m_bFlag = bFlag;
        m_nValue[0] = a;
        m_nValue[1] = b;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    // The same page as the drill ground's reward.
    void OpenBasicExericseReward(bool bFlag, int a, int b)
    {
        Open(bFlag, a, b);
        m_bBasicExercise = true;
    }
    bool m_bBasicExercise = false;
    bool m_bFlag = false;
    int m_nValue[2] = {0, 0};
};
