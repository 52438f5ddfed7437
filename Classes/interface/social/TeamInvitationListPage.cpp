#include "interface/social/TeamInvitationListPage.h"

#include "game/GameServices.h"
#include "scene/Player.h"

bool NearbyPlayerSkipped(const std::vector<tagNearbyPlayer>& list, uint32_t dwID)
{
    const CPlayer* pMain = gm::GetMainPlayer();
    if (pMain && pMain->GetID() == dwID) {
        return true;
    }
    for (const tagNearbyPlayer& p : list) {
        if (p.dwID == dwID) {
            return true;
        }
    }
    return false;
}

void CTeamInvitationListPage::addplayer(int nOccupation, const char* pszName, int nLevel, uint32_t dwID)
{
    if (NearbyPlayerSkipped(m_vPlayer, dwID)) {
        return;
    }
    m_vPlayer.push_back(tagNearbyPlayer{nOccupation, pszName ? pszName : "", nLevel, dwID});
}
