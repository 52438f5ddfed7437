#pragma once
// Page of page-table slot 142 (layout "myteamminipage.xml").

#include "vxUI/vxDialog.h"

class CMyTeamMiniPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // Asks whether to leave the team before entering the scene.
    void MsgBox(int nSceneID) { m_nAskedSceneID = nSceneID; }

    int m_nAskedSceneID = 0;
};
