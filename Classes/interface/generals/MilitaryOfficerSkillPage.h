#pragma once
// Page of page-table slot 193 (layout "militaryofficerskillpage.xml").

#include <cstdint>
#include <set>

#include "interface/equipment/EquipMarks.h"
#include "vxUI/vxDialog.h"

class CMilitaryOfficerSkillPage : public vx::ui::Dialog, public CEquipMarks {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Shown for a general, with the roster list's offset to hand back to the
    // generals page; closes the other visible general page.
    void Open(uint32_t dwGeneral, float fOffset);
    using vx::ui::Dialog::Open;
    uint32_t m_dwOpenGeneral = 0;
    float m_fOpenOffset = 0.0f;

    // Feature prompts: the general the page shows (set by the caller), whether
    // it can raise a skill (the page's skill check keeps the answer per
    // general) and the awakening hint.
    int IsWuJiangCanUpSkill() const { return m_setCanUpSkill.count(m_nGeneralId) ? 1 : 0; }
    int m_nGeneralId = 0;
    std::set<int> m_setCanUpSkill;
    bool m_bAwakenHint = false;

    // A skill the server reports raised: shown for the general (kept).
    void RefreshGeneralSkill(int nGeneral, int nSkillID, bool bRaised)
    {
        m_nRefreshGeneral = nGeneral;
        m_nRefreshSkill = nSkillID;
        m_bRefreshRaised = bRaised;
    }
    int m_nRefreshGeneral = 0;
    int m_nRefreshSkill = 0;
    bool m_bRefreshRaised = false;
};
