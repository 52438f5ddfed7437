#pragma once
// Page of page-table slot 121 (layout "mastertestpage.xml").

#include "vxUI/vxDialog.h"

class CMasterTestPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // One of the five skills chosen for the test; -1 when the place is empty.
    struct tagChosenSkill {
        int nSkillID = -1;
    };
    // The chosen skill at the index (0-4); null beyond.
    tagChosenSkill* GetSkillByIndex(int nIndex)
    {
        return nIndex >= 0 && nIndex < 5 ? &m_chosen[nIndex] : nullptr;
    }
    tagChosenSkill m_chosen[5];

    // ---- Script calls (openers, queries, setters, touches) ----
    int m_nMasterAtk = 0;
    int m_nMasterHP = 0;
    int m_nMasterPower = 0;
    int m_nMasterDefense = 0;
    int m_nMasterShanBi = 0;
    int m_nMasterBaoji = 0;
    // The mentor-trial opponent's values; then the trial scene 1114 is entered.
    void SetMonsterData(int nAtk, int nHP, int nPower, int nDefense, int nShanBi, int nBaoji);
    // Set by a won fight; the page reveals the next stage.
    bool m_bWin = false;
};
