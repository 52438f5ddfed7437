#include "interface/social/AddfriendPage.h"

#include "game/GameServices.h"
#include "scene/Player.h"

void CAddfriendPage::addplayer(int nOccupation, const char* pszName, int nLevel, uint32_t dwID)
{
    CPlayer* pMain = gm::GetMainPlayer();
    if (NearbyPlayerSkipped(m_vPlayer, dwID) || (pMain && pMain->GetFriend(static_cast<int>(dwID)))) {
        return;
    }
    m_vPlayer.push_back(tagNearbyPlayer{nOccupation, pszName ? pszName : "", nLevel, dwID});
}
