#pragma once
// Page of page-table slot 106 (layout "thearenarewardpage.xml").

#include "vxUI/vxDialog.h"

class CTheArenaRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Opens at a tab: 1 the rank reward, 2 the dan reward.
    void Open(int nTab)
    {
        m_nOpenTab = nTab;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nOpenTab = 0;
    // The arena reward just received (1/58).
    void RewardReceivePrompt(int nValue1, int nValue2)
    {
        m_nReward[0] = nValue1;
        m_nReward[1] = nValue2;
        ++m_nPrompts;
    }
    int m_nReward[2] = {0, 0};
    int m_nPrompts = 0;

    // Reward states: 1 claimable, 2 not claimable, 3 claimed.
    void SetRankReward(int nState) { m_nRankState = nState; }
    void SetDanReward(int nState) { m_nDanState = nState; }
    void SetKingReward(int nState) { m_nKingState = nState; }
    // Hides the page; with 4, 5 or 6 the ladder challenge page opens again.
    using vx::ui::Dialog::Close;
    void Close(int nReason);
    int m_nRank = 0;
    int m_nValue = 0;
    int m_nDanStates[4] = {0, 0, 0, 0};
    int m_nRankState = 0;
    int m_nDanState = 0;
    int m_nKingState = 0;
    int m_nCloseReason = -1;
};
