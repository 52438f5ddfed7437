#pragma once
// Page of page-table slot 69 (layout "jingjichangrewardpage.xml").

#include <algorithm>

#include "vxUI/vxDialog.h"

class CJingJiChangRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bFlag, int a, int b)
    {
        m_bBasicExercise = false;
        m_bBossResult = false;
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
    // A boss fight's result: win, header value, ranking and six values.
    void Open(bool bWin, int a, int b, int c, int d, int e, int f, int g, int h)
    {
        Open(bWin, a, b);
        const int values[8] = {a, b, c, d, e, f, g, h};
        std::copy(values, values + 8, m_nBossValue);
        m_bBossResult = true;
    }
    bool m_bBossResult = false;
    int m_nBossValue[8] = {};
    bool m_bBasicExercise = false;
    bool m_bFlag = false;
    int m_nValue[2] = {0, 0};
};
