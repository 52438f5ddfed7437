#pragma once
// Page of page-table slot 169 (layout "highladderchallengerewardpage.xml").

#include <string>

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
};
