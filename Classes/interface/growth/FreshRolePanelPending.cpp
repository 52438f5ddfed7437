// Placeholder bodies of the description panel and whole-set bonus operations
// of the role sheet, so the page links before their own file lands. Delete
// this file when FreshRoleAttributePanel.cpp and FreshRoleSetBonus.cpp arrive
// (a second definition then fails the link). The panel stays empty and still.

#include "interface/growth/FreshRoleAttributePage.h"

void CFreshRoleAttributePage::GetGoodDesc(const char* /*pszUUID*/) {}

void CFreshRoleAttributePage::ClntrolsReset()
{
    for (auto& c : GetPanelControls()) {
        c.second.nState = 0;
    }
    m_nUpState = -1;
}

void CFreshRoleAttributePage::ChangeClntrols()
{
    // No slide yet: the panel arrives and leaves at once.
    for (auto& c : GetPanelControls()) {
        if (c.second.nState == 2) {
            m_nUpState = 1;
        } else if (c.second.nState == 1) {
            m_nUpState = -1;
            SetSelectedPos(-1);
        }
        c.second.nState = 0;
    }
}

void CFreshRoleAttributePage::EquipmentInformationRender() {}

void CFreshRoleAttributePage::LoadAllEquipUpgradeOrStarAddProTable() {}
