#pragma once
// Page of page-table slot 53 (layout "myteampage.xml").

#include "vxUI/vxDialog.h"

class CMyTeamPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // 1 when the player (0 = the main player) is in a team.
    int IsMeInTeam(int nPlayerID) const
    {
        (void)nPlayerID;
        return m_bMeInTeam ? 1 : 0;
    }

    bool m_bMeInTeam = false;
};
