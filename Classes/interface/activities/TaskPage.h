#pragma once
// Page of page-table slot 43 (layout "taskpage.xml").

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "interface/framework/PageRects.h"
#include "vxUI/vxDialog.h"

class CTaskPage : public vx::ui::Dialog {
public:
    bool Create(const char* pszFile) override { return vx::ui::Dialog::Create(pszFile); }

    // ---- Task queries of the role's quest rules (TaskPageQueries.cpp) ----

    // One offered list: task ids in order.
    struct tagtaskinfo {
        std::set<int> setTaskID;
    };
    // Offered task lists by task type (1 main tasks, 2 circle tasks).
    std::map<int, tagtaskinfo> m_mapTaskList;

    // Task table "NEXTTASKID"; 0 when none.
    int GetTaskNextTaskId(int nTaskID);
    // The chain of the task's pre-tasks ("PRETASKID"), in place of the set's content.
    void GetTaskPreTaskList(int nTaskID, std::set<int>& setOut);
    // Whether the task's NPC for the state (3 accept, 2 finish, 1 target) is this NPC.
    bool IsFindSameNpc(int nTaskID, int nState, const char* pszNpc);
    // The tasks at the NPC whose level the role reaches, in place of the set's content.
    bool IsHaveTaskOnNpc(const char* pszNpc, std::set<int>& setOut);
    // The rule of IsHaveTaskOnNpc for one task, without building the set.
    bool IsTaskOnNpc(int nTaskID, const char* pszNpc);
    // Whether the NPC has tasks, remembered per NPC name, role level and table
    // (the NPC marks ask every frame).
    bool HasTaskOnNpc(const char* pszNpc);
    // Refreshes of the lists asked for since creation.
    void Refresh() { ++m_nRefreshCount; }
    int m_nRefreshCount = 0;

private:
    struct tagNpcTasks {
        uint64_t qwTable = 0;
        int nLevel = -1;
        bool bHas = false;
    };
    std::map<std::string, tagNpcTasks, std::less<>> m_mapNpcTasks;

public:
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
    PageRects<int> m_taskRects;
};

// Refreshes the task page's lists after a task change.
void FreshTaskPage();
