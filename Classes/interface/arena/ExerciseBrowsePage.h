#pragma once
// Page of page-table slot 109 (layout "exercisebrowsepage.xml").

#include <map>
#include "interface/framework/PageRects.h"
#include <set>

#include "vxUI/vxDialog.h"

class CExerciseBrowsePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // 1 when the activity-info row of the activity lists the scene in its
    // "sceneid" cell (ids separated by ':'), else 0. The scene map is read on
    // the first call that finds scenes; asked every frame afterwards.
    int IsMeInActivityScene(int nActivityID, int nSceneID);
    void Open(bool bRefresh)
    {
        (void)bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;

    // ---- Script calls (openers, queries, setters, touches) ----
// Where a button is drawn; all zeros when it is not shown.
    RECTF GetButtonRectF(int nButton) const { return m_buttonRects.Find(nButton); }
    void TouchVsByIndex(int nIndex, bool bFlag)
    {
        m_nTouchedVs = nIndex;
        m_bTouchedVsFlag = bFlag;
    }
    PageRects<int> m_buttonRects;
    int m_nTouchedVs = -1;
    bool m_bTouchedVsFlag = false;
    // Activity id to its scene ids.
    std::map<int, std::set<int>> m_mapActivityScene;
};
