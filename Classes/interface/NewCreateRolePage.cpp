/*
 * Keeps one record per occupation, each owning the goods its map points to. AddRoleInfo takes
 * ownership from the caller; replacement, cleaning and destruction release goods through
 * FreeGoods.
 */
#include "interface/NewCreateRolePage.h"

#include "scene/CGoods.h"

CNewCreateRolePage::~CNewCreateRolePage()
{
    CleanRoleInfo();
}

void CNewCreateRolePage::FreeGoods(roleinfo& info)
{
    for (auto& entry : info.mapEquip) {
        delete entry.second;
    }
    info.mapEquip.clear();
}

void CNewCreateRolePage::AddRoleInfo(roleinfo& info)
{
    roleinfo* pSlot = nullptr;
    for (roleinfo& role : m_vRole) {
        if (role.nOccupation == info.nOccupation) {
            // The old goods must go before the assignment below overwrites their pointers.
            FreeGoods(role);
            pSlot = &role;
            break;
        }
    }
    if (!pSlot) {
        m_vRole.emplace_back();
        pSlot = &m_vRole.back();
    }
    *pSlot = info;
    // After the copy both maps hold the same pointers; emptying the caller's leaves a single
    // owner.
    info.mapEquip.clear();
    // Ties keep the lower index: logins 50, 90, 90 select index 1.
    m_nSelected = 0;
    for (size_t i = 1; i < m_vRole.size(); ++i) {
        if (m_vRole[i].dwLastLogin > m_vRole[static_cast<size_t>(m_nSelected)].dwLastLogin) {
            m_nSelected = static_cast<int>(i);
        }
    }
}

void CNewCreateRolePage::CleanRoleInfo()
{
    for (roleinfo& role : m_vRole) {
        FreeGoods(role);
    }
    m_vRole.clear();
    m_nSelected = -1;
}
