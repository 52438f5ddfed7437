#pragma once
// Page of page-table slot 142 (layout "myteamminipage.xml").

#include "interface/social/MyTeamPage.h"
#include "vxUI/vxDialog.h"

class CMyTeamMiniPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Asks whether to leave the team (text 150000) and remembers the scene to
    // enter once it is left (-1: none); yes asks the server to leave, no
    // forgets the scene.
    void MsgBox(int nSceneID);

    int m_nAskedSceneID = 0;

    // The team shown beside the HUD.
    void FreshMember(const CMyTeamPage::tagMyTeamInfo& team) { m_team = team; }
    CMyTeamPage::tagMyTeamInfo m_team;
    // The team was left: the scene the leave-team question remembered is the
    // one to enter now (-1 or 0: none).
    void EnterUpScene()
    {
        m_nEnterUpScene = m_nAskedSceneID;
        m_nAskedSceneID = 0;
    }
    int m_nEnterUpScene = 0;
    // Hides the HUD team panel and opens the full team page instead.
    void TouchBg();
};
