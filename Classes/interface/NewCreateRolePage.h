#pragma once
// The role select and create page (page-table slot 178, layout
// "newcreaterolepage.xml"): the account's
// roles, at most one per occupation, the latest one selected.

#include <cstdint>
#include <map>
#include <vector>

#include "vxUI/vxDialog.h"

class CGoods;

class CNewCreateRolePage : public vx::ui::Dialog {
public:
    struct roleinfo {
        uint32_t dwRoleID = 0;
        char szName[32] = {};
        int nOccupation = 0;
        int nOccLevel = 0;
        int nLevel = 0;
        // Equipment position 0-9 -> goods; owned by the record.
        std::map<int, CGoods*> mapEquip;
        int nSpiritID = 0;
        uint32_t dwLastLogin = 0;
    };

    ~CNewCreateRolePage() override;
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Keeps the record (taking its goods); a role of the same occupation is
    // replaced. The role with the latest login is selected.
    void AddRoleInfo(roleinfo& info);
    // Frees every record and its goods.
    void CleanRoleInfo();
    const std::vector<roleinfo>& GetRoleInfo() const { return m_vRole; }
    int GetSelectedIndex() const { return m_nSelected; }
    void DestroyMonsterResource() {}

    // Set when the player confirms the name of a new role.
    bool m_bNewRole = false;

private:
    static void FreeGoods(roleinfo& info);

    std::vector<roleinfo> m_vRole;
    int m_nSelected = -1;
};
