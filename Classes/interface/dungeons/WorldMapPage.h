#pragma once
// Page of page-table slot 55 (layout "worldmappage.xml").

#include "vxUI/vxDialog.h"

class CWorldMapPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // The scene a guided fight begins from (an NPC reached by the auto-walk sets it).
    void SetCurGuideFigehtBgeinSceneId(int nSceneID) { m_nGuideFightBeginScene = nSceneID; }
    int m_nGuideFightBeginScene = -1;

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(int nMapID)
    {
        m_nMapID = nMapID;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    int m_nMapID = 0;
};
