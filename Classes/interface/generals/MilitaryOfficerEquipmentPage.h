#pragma once
// Page of page-table slot 194 (layout "militaryofficerequipmentpage.xml").

#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"

class CMilitaryOfficerEquipmentPage : public vx::ui::Dialog, public CEquipMarks {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Feature prompts: the fighting general's awakening and skill hints.
    void SetWuJiangWaken(bool b) { m_bAwakenHint = b; }
    void SetWujiangUpSkill(bool b) { m_bSkillUpHint = b; }
    bool m_bAwakenHint = false;
    bool m_bSkillUpHint = false;
};
