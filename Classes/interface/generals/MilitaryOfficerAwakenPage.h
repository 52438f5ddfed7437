#pragma once
// Page of page-table slot 192 (layout "militaryofficerawakenpage.xml").

#include <cstdint>
#include <vector>

#include "interface/items/GoldSupplementaryMaterialshPage.h"
#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"

class CMilitaryOfficerAwakenPage : public vx::ui::Dialog, public CEquipMarks {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Shown for a general, with the roster list's offset to hand back to the
    // generals page; closes the other visible general page.
    void Open(uint32_t dwGeneral, float fOffset);
    using vx::ui::Dialog::Open;
    uint32_t m_dwOpenGeneral = 0;
    float m_fOpenOffset = 0.0f;

    // Feature prompts: the fighting general's awaken materials (name, held,
    // needed) from the generals page's record; the general-skill hint.
    void GetMaterialData(std::vector<CGoldSupplementaryMaterialshPage::MATERIALRELATED>& materials);
    bool m_bSkillHint = false;

    // The general shown: its name's language text id (0: none).
    int m_nGeneralNameID = 0;
    // Set when the server reports the star raised.
    bool m_bStarRaised = false;
};
