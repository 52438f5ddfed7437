#pragma once
// Page of page-table slot 183 (layout "roleskillpage.xml").

#include "vxUI/vxDialog.h"

class CRoleSkillPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Feature prompts: whether a role skill can be learnt or raised now (the
    // page's skill list check keeps the answer).
    int DetectionSkillPrompt() const { return m_bSkillPrompt ? 1 : 0; }
    bool m_bSkillPrompt = false;
    // Re-reads the player's ordinary skills (the page's list comes with the skill pages).
    void ReadPlayerOrdinarySkill(bool bFresh)
    {
        (void)bFresh;
        ++m_nSkillReads;
    }
    int m_nSkillReads = 0;

    // ---- Script calls (openers, queries, setters, touches) ----
    void OnTouchBt(int nButton) { m_nTouchedBt = nButton; }
    int m_nTouchedBt = -1;
};
