#pragma once
// Page of page-table slot 54 (layout "teaminvitationlistpage.xml").

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

class CTeamInvitationListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Players offered for an invitation ----
    struct tagInvitePlayer {
        int32_t nOccupation = 0;
        std::string strName;
        int32_t nLevel = 0;
        uint32_t dwRoleID = 0;
    };
    void ClearPlayer() { m_vPlayers.clear(); }
    void addplayer(int nOccupation, const char* pszName, int nLevel, uint32_t dwRoleID)
    {
        m_vPlayers.push_back(tagInvitePlayer{nOccupation, pszName ? pszName : "", nLevel, dwRoleID});
    }
    std::vector<tagInvitePlayer> m_vPlayers;
};
