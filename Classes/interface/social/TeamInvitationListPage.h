#pragma once
// Page of page-table slot 54 (layout "teaminvitationlistpage.xml"): the
// nearby players the team may invite.

#include <cstdint>
#include <string>
#include <vector>

#include "vxUI/vxDialog.h"

// A player found nearby, offered to the invitation and add-friend lists.
struct tagNearbyPlayer {
    int32_t nOccupation = 0;
    std::string strName;
    int32_t nLevel = 0;
    uint32_t dwID = 0;
};

class CTeamInvitationListPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Shows the list for inviting players to the team's target scene and level.
    void Open(int nSceneID, int nLevel)
    {
        m_nSceneID = nSceneID;
        m_nLevel = nLevel;
        BeginPopup();
    }
    using vx::ui::Dialog::Open;
    int m_nSceneID = 0;
    int m_nLevel = 0;
    void clearplayer() { m_vPlayer.clear(); }
    // Lists the player unless it is the main player or listed already.
    void addplayer(int nOccupation, const char* pszName, int nLevel, uint32_t dwID);

    std::vector<tagNearbyPlayer> m_vPlayer;
};

// Whether the list holds the id, or the id is the main player's.
bool NearbyPlayerSkipped(const std::vector<tagNearbyPlayer>& list, uint32_t dwID);
