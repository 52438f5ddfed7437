#pragma once
// Page of page-table slot 111 (layout "bountymissionpage.xml").

#include <map>
#include "interface/framework/PageRects.h"
#include "vxUI/vxDialog.h"

class CBountyMissionPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    void Open(bool bRefresh)
    {
        (void)bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;

    // ---- Script calls (openers, queries, setters, touches) ----
    void SetGuide(bool bGuide) { m_bGuide = bGuide; }
// Where a task's row is drawn; all zeros while it is not shown.
    RECTF GetTaskShowRect(int nTaskID) const { return m_taskRects.Find(nTaskID); }
    bool m_bGuide = false;
    // The bounty tasks changed: the page redraws its buttons.
    void RefurbishButtonType() { ++m_nButtonRefresh; }
    int m_nButtonRefresh = 0;
    PageRects<int> m_taskRects;
    // Opens the stage detail page on the task's destination stage (scene
    // "TDESTREGIONID", chapter "TDESTMAPID", the player's rank there).
    void OpenTaskStage(int nTaskID);
};
