#pragma once
// Page of page-table slot 109 (layout "exercisebrowsepage.xml").

#include <map>
#include "interface/framework/PageRects.h"
#include "vxUI/vxDialog.h"

class CExerciseBrowsePage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // 1 when the scene is one of the activity's scenes; the activity table's
    // scene lists come with the activity pages.
    int IsMeInActivityScene(int nActivityID, int nSceneID) const
    {
        (void)nActivityID;
        (void)nSceneID;
        return 0;
    }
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
};
