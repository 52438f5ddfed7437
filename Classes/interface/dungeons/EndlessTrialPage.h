#pragma once
// Page of page-table slot 97 (layout "endlesstrialpage.xml").

#include "vxUI/vxDialog.h"

class CEndlessTrialPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Feature prompts: the endless-trial count shown on its icon: 1 when
    // "T_ENTER_COUNT" or "TOWER_CONTINUE" is 0, plus, with a positive VIP
    // "floorreset", that minus "CLIENT_FLOOR_NUM".
    int GetShowNum();

    // ---- Script calls (openers, queries, setters, touches) ----
    int GetEndlessTrialEnterNumber() const { return m_nEnterNumber; }
    bool IsEnterScene() const { return m_bEnterScene; }
    void ResetEnterScene() { m_bEnterScene = false; }
    void OnceChallenge(int a, int b)
    {
        m_nChallenge[0] = a;
        m_nChallenge[1] = b;
    }
    void ResetChallenge(int nValue) { m_nResetChallenge = nValue; }
    int m_nEnterNumber = 0;
    bool m_bEnterScene = false;
    int m_nChallenge[2] = {0, 0};
    int m_nResetChallenge = -1;
};
