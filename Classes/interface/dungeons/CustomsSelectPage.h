#pragma once
// Page of page-table slot 180 (layout "customsselectpage.xml").

#include "vxUI/vxDialog.h"

class CCustomsSelectPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // The player's rank (best score) on the scene: 0 for scene 0, -1 when no
    // chapter holds it or the player has no score there.
    int GetSceneRank(int nSceneID);
    // 1 when some chapter holds the scene with a rank of 0 or more.
    int IsSceneOpen(int nSceneID);
    // The region a task's walk leads to on the chapter map.
    void SetGuideRegionId(int nRegionID) { m_nGuideRegion = nRegionID; }
    int m_nGuideRegion = 0;

    // Chapter map: opens the page on a chapter with the target stage, the task
    // whose destination it shows and the show-target flag.
    void Open(unsigned int nChapter, unsigned int nScene, int nTaskID, bool bShowTarget)
    {
        m_nChapter = nChapter;
        m_nTargetScene = nScene;
        m_nTaskID = nTaskID;
        m_bShowTarget = bShowTarget;
        ShowWindow(true);
    }
    unsigned int m_nChapter = 0;
    unsigned int m_nTargetScene = 0;
    int m_nTaskID = 0;
    bool m_bShowTarget = false;

    // ---- Script calls (openers, queries, setters, touches) ----
    int m_nShowDiffPage = 0;
};
