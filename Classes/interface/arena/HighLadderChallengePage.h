#pragma once
// Page of page-table slot 168 (layout "highladderchallengepage.xml").

#include <cstdint>

#include "vxUI/vxDialog.h"

class CHighLadderChallengePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Role data: whether the role can challenge now.
    // Fights left today: the VIP level's free fights, then the bought ones.
    int GetCurHaveFightTime() const;
    // Recomputes the cool-down at most once a second; true when none is left.
    bool FreshFightWaitTime();
    // Cool-down length (seconds, set when the page opens) and what is left.
    int m_nWaitLength = 0;
    int m_nWaitLeft = 0;
    uint32_t m_dwWaitFreshTime = 0;
    bool m_bWaitFreshed = false;

    // ---- Script calls (openers, queries, setters, touches) ----
    bool m_bChallengeState = false;
};
