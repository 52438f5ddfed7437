#pragma once
// Page of page-table slot 21 (layout "minimappage.xml").

#include <map>
#include <string>

#include "vxUI/vxDialog.h"

class CMiniMapPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }
    // Forgets the tracked quests (a new login starts empty).
    void Reset() {}

    // ---- Quest tracker lines and scene routes (MiniMapPageTracker.cpp) ----

    // One hop of a scene route.
    struct tagSCENETRAININFO {
        int nFromScene = 0;
        int nToScene = 0;
        std::string strNpc;
    };
    static constexpr int kQuestLines = 3;

    // The task id on the line, -1 when none; its state.
    int GetCurQuestId(int nLine) const;
    int GetCurQuestState(int nLine) const;
    // Shows the state on the task's line.
    void SetQuestState(int nTaskID, int nState);
    // Shows the task with its state on its line, or on the first free line.
    void SetQuestNameByQuestId(int nTaskID, int nState);
    // Rebuilds the three lines from the main player's tracker text.
    void SetMinimapTask();
    // The last state shown for a task; -1 when never shown.
    int GetShownQuestState(int nTaskID) const;
    // Empties the route and fills it with the hops from one scene to another.
    void GetSceneToScenePath(int nFrom, int nTo, std::map<int, tagSCENETRAININFO>& route);

private:
    int m_nQuestID[kQuestLines] = {-1, -1, -1};
    int m_nQuestState[kQuestLines] = {0, 0, 0};
    std::map<int, int> m_mapShownState;
};
