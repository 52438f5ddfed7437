#pragma once
// Page of page-table slot 43 (layout "taskpage.xml").

#include <cstdint>
#include <map>
#include <string>

#include "interface/framework/PageRects.h"
#include "scene/TaskState.h"
#include "vxUI/vxDialog.h"

class CTaskPage : public vx::ui::Dialog {
public:
    // Loads the layout, then builds the task index.
    bool Create(const char* pszFile) override;

    // ---- Task index and NPC task queries (TaskPageQueries.cpp) ----
    // Built from the task table by ReadAllTaskSimpleInfo and only read after.
    // NPC names are GBK bytes compared byte for byte.

    struct tasksimpleinfo {
        uint32_t taskId = 0;
        uint32_t preTaskId = 0;
        uint32_t nextTaskId = 0;
        uint32_t taskType = 0;
    };
    struct tagtaskinfo {
        std::map<uint32_t, tasksimpleinfo> tasks;
    };
    struct tagtasklevelinfo {
        uint32_t taskId = 0;
        uint32_t level = 0;
        uint32_t preTaskId = 0;
        uint32_t nextTaskId = 0;
    };
    struct tagnpctaskinfo {
        std::map<uint32_t, tagtasklevelinfo> tasks;
    };
    struct tagtasknpcname {
        uint32_t level = 0;
        std::string acceptNpc;
        std::string finishNpc;
        bool autoAccept = false;
        bool autoShellout = false;
        bool touchShellout = false;
    };
    struct tagmap_tagtaskid_taskid {
        std::map<uint32_t, uint32_t> taskIds;
    };

    // Every indexed task under its type (1 main tasks, 2 circle tasks).
    std::map<uint32_t, tagtaskinfo> tasksByType;
    // Under each NPC name, the tasks it hands out or takes back.
    std::map<std::string, tagnpctaskinfo, std::less<>> tasksByNpc;
    // Both NPC names, level and flags of each task.
    std::map<uint32_t, tagtasknpcname> taskNpcs;
    // All direct and indirect prerequisites of each task.
    std::map<uint32_t, tagmap_tagtaskid_taskid> preTasks;

    // Empties the four maps and rebuilds them from the task table (empty
    // without one). Rows of type 0 or marked deleted are left out.
    void ReadAllTaskSimpleInfo();
    // The tasks of the NPC whose level the role reaches (id -> prerequisite),
    // in place of out's content. False for an empty name, an NPC without
    // tasks, or a mentor other than the role's own; true otherwise, also when
    // no task passed the level test.
    bool IsHaveTaskOnNpc(const char* pszNpc, std::map<uint32_t, uint32_t>& out);
    // Whether the NPC hands out (state 3) or takes back (state 2) the task;
    // false for any other state and for tasks accepted or handed in without one.
    bool IsFindSameNpc(uint32_t nTaskID, ETaskSTATE eState, const char* pszNpc);
    // The task's successor; 0 when it has none or is not indexed.
    uint32_t GetTaskNextTaskId(uint32_t nTaskID);
    // The task's prerequisite set in place of out's content (empty when none).
    void GetTaskPreTaskList(uint32_t nTaskID, std::map<uint32_t, uint32_t>& out);
    // IsHaveTaskOnNpc's rule for one task, without building the map.
    bool IsTaskOnNpc(uint32_t nTaskID, const char* pszNpc);
    // Whether IsHaveTaskOnNpc would give at least one task; allocates nothing
    // (the NPC marks ask every frame).
    bool HasTaskOnNpc(const char* pszNpc);
    // Refreshes of the lists asked for since creation.
    void Refresh() { ++m_nRefreshCount; }
    int m_nRefreshCount = 0;

private:
    // The NPC's entry under the mentor rule of IsHaveTaskOnNpc; null when it
    // has none or is another occupation's mentor.
    const tagnpctaskinfo* NpcTasks(const char* pszNpc) const;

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
