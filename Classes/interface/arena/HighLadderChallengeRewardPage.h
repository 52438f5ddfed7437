#pragma once
// Page of page-table slot 169 (layout "highladderchallengerewardpage.xml").

#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CHighLadderChallengeRewardPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The ladder fight's result shown by the page: a value and the opponent's name.
    void SetFightResult(int nValue, const char* pszName)
    {
        m_nResultValue = nValue;
        m_strOpponent = pszName ? pszName : "";
    }
    int m_nResultValue = 0;
    std::string m_strOpponent;

    // ---- Ladder result message ----
    // The reward goods as "name:count" pieces of the server's text.
    void ClearRewardGoods() { m_vecReward.clear(); }
    void AddRewardGoods(const char* pszText);
    void SetChangePlayerInfo(int nFrom, int nTo, bool bUp)
    {
        m_nRankFrom = nFrom;
        m_nRankTo = nTo;
        m_bRankUp = bUp;
    }
    void Open(bool bWon)
    {
        m_bWon = bWon;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    struct tagRewardGoods {
        std::string strName;
        int nCount;
    };
    std::vector<tagRewardGoods> m_vecReward;
    int m_nRankFrom = 0;
    int m_nRankTo = 0;
    bool m_bRankUp = false;
    bool m_bWon = false;
};
