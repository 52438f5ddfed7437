#pragma once
// Page of page-table slot 106 (layout "thearenarewardpage.xml").

#include "vxUI/vxDialog.h"

class CTheArenaRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The arena reward just received (1/58).
    void RewardReceivePrompt(int nValue1, int nValue2)
    {
        m_nReward[0] = nValue1;
        m_nReward[1] = nValue2;
        ++m_nPrompts;
    }
    int m_nReward[2] = {0, 0};
    int m_nPrompts = 0;
};
