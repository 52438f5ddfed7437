#pragma once
// The fight controls (page-table slot 14).

#include "vxUI/vxDialog.h"

class CMainScenePage : public vx::ui::Dialog {
public:
    // The combo counter; drawn by the frame's battle HUD step.
    void RenderBattleNum() {}
    void CheckDirTouch() {}
    // Queues the HUD pick-up animation of an item icon.
    void GetGoods(int nIconID, int nImageSetID)
    {
        m_nLastPickIcon = nIconID;
        m_nLastPickImageSet = nImageSetID;
        ++m_nPickUpCount;
    }
    void EndAutoFight() { m_bAutoFight = false; }

    int m_nLastPickIcon = -1;
    int m_nLastPickImageSet = -1;
    int m_nPickUpCount = 0;
    bool m_bAutoFight = false;
};
