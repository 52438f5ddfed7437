#pragma once
// Page of page-table slot 104 (layout "thearenadirectpage.xml").

#include "vxUI/vxDialog.h"

class CTheArenaDirectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Really opens the page.
    void TrueOpen() { Open(); }

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bFlag)
    {
        m_bOpenFlag = bFlag;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    void TouchChangeBt() { m_bChangeBtTouched = true; }
    bool m_bOpenFlag = false;
    bool m_bChangeBtTouched = false;

    // 0 the arena itself, 1 its reward view.
    int m_nViewMode = 0;
    // Claimable marks: 0 king reward, 1 rank reward, 2 dan rewards.
    void SetRewarState(int nIndex, bool bFlag)
    {
        if (nIndex >= 0 && nIndex < 3) {
            m_bRewardState[nIndex] = bFlag;
        }
    }
    void SetCanAwardState(bool bFlag) { m_bCanAward = bFlag; }
    bool m_bRewardState[3] = {false, false, false};
    bool m_bCanAward = false;
};
