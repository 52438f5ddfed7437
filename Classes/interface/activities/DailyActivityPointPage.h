#pragma once
// Page of page-table slot 163 (layout "dailyactivitypointpage.xml").

#include <map>
#include <set>
#include "interface/framework/PageRects.h"
#include "vxUI/vxDialog.h"

class CDailyActivityPointPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Whether a daily task of the main player can be turned in (DailyActivityPointPage.cpp).
    bool GetIsHavaTaskCanShellout();

    // ---- Script calls (openers, queries, setters, touches) ----
    void Open(bool bRefresh)
    {
        m_bRefreshOnOpen = bRefresh;
        vx::ui::Dialog::Open();
    }
    using vx::ui::Dialog::Open;
    bool m_bRefreshOnOpen = false;
// Where a task's row is drawn; all zeros while it is not shown.
    RECTF GetTaskRenderRect(int nTaskID) const { return m_taskRects.Find(nTaskID); }
    // The row of the first task that can be turned in; all zeros when none.
    RECTF GetCurCanFinishTaskRectf() const { return m_rcCanFinish; }
    PageRects<int> m_taskRects;
    RECTF m_rcCanFinish{0.0f, 0.0f, 0.0f, 0.0f};

    // ---- Daily tasks and point gifts ----
    void Refresh() { ++m_nRefreshCount; }
    void ReloadPointRewards() { ++m_nRewardReloads; }
    // Marks the point gift of the index taken (or not).
    void SetGiftHaveGet(int nIndex, bool bGot)
    {
        if (bGot) {
            m_setGiftGot.insert(nIndex);
        } else {
            m_setGiftGot.erase(nIndex);
        }
    }
    bool IsGiftHaveGet(int nIndex) const { return m_setGiftGot.count(nIndex) != 0; }
    int m_nRefreshCount = 0;
    int m_nRewardReloads = 0;
    std::set<int> m_setGiftGot;
};
