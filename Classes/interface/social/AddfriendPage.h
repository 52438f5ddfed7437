#pragma once
// Page of page-table slot 61 (layout "addfriendpage.xml"): players found to
// add as friends.

#include <cstdint>
#include <vector>

#include "interface/social/TeamInvitationListPage.h"
#include "vxUI/vxDialog.h"

class CAddfriendPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Lists the player unless it is the main player, a friend or listed already.
    void addplayer(int nOccupation, const char* pszName, int nLevel, uint32_t dwID);

    std::vector<tagNearbyPlayer> m_vPlayer;
};
