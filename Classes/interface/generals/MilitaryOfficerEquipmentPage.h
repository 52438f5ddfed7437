#pragma once
// Page of page-table slot 194 (layout "militaryofficerequipmentpage.xml").

#include <cstdint>
#include <string>

#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"

class CMilitaryOfficerEquipmentPage : public vx::ui::Dialog, public CEquipMarks {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Shown for a general's item: the roster list's offset to hand back, the
    // equipment slot (1-10) and the icon (0-5) it was opened from; closes the
    // other visible general page.
    void Open(uint32_t dwGeneral, float fOffset, int nSlot, int nIcon);
    using vx::ui::Dialog::Open;
    uint32_t m_dwOpenGeneral = 0;
    float m_fOpenOffset = 0.0f;
    int m_nOpenSlot = 0;
    int m_nOpenIcon = 0;

    // The selected general and equipment position when the role has that
    // general and it wears an item there; else 0 and 0.
    void GetMilitaryOfficerIdAndEquipment(int& nGeneral, int& nPosition) const;
    // The selected general's level; 0 without a selection.
    int GetMilitaryOfficerLevel() const;
    // Shows the description of the selected general's item at the position;
    // nothing without such an item.
    void FreshDescinfo(int nPosition);
    // The id of the item whose description is shown, and its position.
    std::string m_strDescItem;
    int m_nDescPosition = 0;

    // Feature prompts: the fighting general's awakening and skill hints.
    void SetWuJiangWaken(bool b) { m_bAwakenHint = b; }
    void SetWujiangUpSkill(bool b) { m_bSkillUpHint = b; }
    bool m_bAwakenHint = false;
    bool m_bSkillUpHint = false;
};
