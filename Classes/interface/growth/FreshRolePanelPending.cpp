// Placeholder bodies of the description panel and whole-set bonus operations
// of the role sheet, so the page links before their own file lands. Delete
// this file when FreshRoleAttributePanel.cpp and FreshRoleSetBonus.cpp arrive
// (a second definition then fails the link). The panel stays empty and still.

#include "interface/growth/FreshRoleAttributePage.h"

const unsigned int CFreshRoleAttributePage::kPanelControls[16] = {6000, 6001, 6002, 6003, 6004, 6005, 6007, 6008,
                                                                  6009, 6010, 6011, 6012, 6013, 6014, 6015, 6016};

void CFreshRoleAttributePage::GetGoodDesc(const char* /*pszUUID*/) {}

void CFreshRoleAttributePage::ClntrolsReset()
{
    for (auto& c : m_mapControls) {
        c.second.nState = 0;
    }
    m_nPanelState = -1;
    m_nSelectedPos = -1;
}

void CFreshRoleAttributePage::ChangeClntrols()
{
    // No slide yet: the panel arrives and leaves at once.
    for (auto& c : m_mapControls) {
        if (c.second.nState == 2) {
            m_nPanelState = 1;
        } else if (c.second.nState == 1) {
            m_nPanelState = -1;
            m_nSelectedPos = -1;
        }
        c.second.nState = 0;
    }
}

void CFreshRoleAttributePage::EquipmentInformationRender() {}

void CFreshRoleAttributePage::LoadAllEquipUpgradeOrStarAddProTable() {}
