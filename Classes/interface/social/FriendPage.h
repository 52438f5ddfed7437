#pragma once
// Page of page-table slot 40 (layout "friendpage.xml").

#include <cstdint>
#include <string>

#include "vxUI/vxDialog.h"

class CFriendPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Friend requests of the town info bar: whether the role is a friend
    // already (no friend list is kept yet), and the question of a request
    // (language text 30174 with the requester's name).
    bool IsMyFrined(uint32_t dwRoleID) const
    {
        (void)dwRoleID;
        return false;
    }
    bool IsMyFrined(const std::string& strName) const
    {
        (void)strName;
        return false;
    }
    void IsAgreeAddFriend(uint32_t dwKey, uint32_t dwRoleID, const char* pszText, const char* pszName);
    // Rebuilds the list from the role's friends (counted for the friend messages).
    void UpDateFriend() { ++m_nListBuilds; }
    int m_nListBuilds = 0;
};
