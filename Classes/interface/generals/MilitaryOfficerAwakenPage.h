#pragma once
// Page of page-table slot 192 (layout "militaryofficerawakenpage.xml").

#include <vector>

#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"

class CMilitaryOfficerAwakenPage : public vx::ui::Dialog, public CEquipMarks {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Feature prompts: the fighting general's awaken materials (name, held,
    // needed) from the generals page's record; the general-skill hint.
    void GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials);
    bool m_bSkillHint = false;
};
