#pragma once
// The quest log (page-table slot 43, layout "taskpage.xml"): the role's main
// task (or its successor), circle, gift-bag and bounty tasks, finished ones
// first, three rows in view, each with its target, progress, rewards and a
// button that walks to the task or hands it in. The same object owns the
// task index the NPC checks ask. Rows are built by Refresh; drawing does not
// allocate.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/DailyRows.h"
#include "scene/TaskState.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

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

private:
    // The NPC's entry under the mentor rule of IsHaveTaskOnNpc; null when it
    // has none or is another occupation's mentor.
    const tagnpctaskinfo* NpcTasks(const char* pszNpc) const;

public:
    // ---- The quest log ----
    using tagrewardgoodsimpinfo = CDailyActivityPointPage::tagrewardgoodsimpinfo;
    // One row of the log.
    // The table's fields (money, exp, gold, mljh: essence, ryz, tl: stamina)
    // and the row's place in the log.
    struct _TASK_NEWS_ : CDailyActivityPointPage::TaskFields {
        int32_t star = 0;
        int32_t progress = 0;
        int32_t state = 0;
        bool isGiftTask = false;
        vx::ui::Manager::tagSequecenAnim doneAnim;
    };

    bool TouchBegan(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchMoved(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    bool TouchEnded(cc::CCTouch* pTouch, cc::CCEvent* pEvent) override;
    void Render() override;
    void HandleInput() override;
    void Close() override;

    // With the team question and the player in a team: the question only.
    void Open(bool bCheckTeam);
    using vx::ui::Dialog::Open;
    // Rebuilds the rows from the role's main, circle and bounty tasks.
    void Refresh();
    // The screen rectangle of the task's button, scrolled into view; the task
    // becomes the guided one. All zeros when the task is not listed.
    RECTF GetTaskRenderRect(unsigned int nTaskID);
    // The row's rectangle at the current offset (screen places).
    RECTF RowRect(int nRow) const;
    // The button of a row rectangle: 150 x 49, 30 in from its right, centred.
    static RECTF ButtonOf(const RECTF& rcRow) { return dailyrows::RowButton(rcRow); }
    // The row's target line (in the page's text buffer or the row); null for
    // a type that shows none.
    const char* TargetText(const _TASK_NEWS_& row);
    // The language id of the row button's caption.
    static int CaptionOf(const _TASK_NEWS_& row);

    // Display key (1, 2, ...) to row.
    std::map<int, _TASK_NEWS_> m_mapTask;
    float m_fRowHeight = 0.0f;
    float m_fRowWidth = 0.0f;
    float m_fRowLeft = 0.0f;
    float m_fFirstRowY = 0.0f;
    float m_fScroll = 0.0f;
    dailyrows::ListPress m_press;
    uint32_t m_nGuidedTaskId = 0;
    vx::ui::Manager::tagSequecenAnim m_guideAnim;

private:
    void CheckUpDownLimit();
    void DrawRow(int nKey, _TASK_NEWS_& row, int nRow, float dx, float dy);
    void ClickRow(const _TASK_NEWS_& row);

    char m_szText[256] = {};
    uint16_t m_wRow[9] = {};
    uint16_t m_wScrollbar[9] = {};
    uint16_t m_wButton[36] = {};
    unsigned int m_hLeft = 0;
    unsigned int m_hRight = 0;
    bool m_bClickPending = false;
    int m_nClickKey = 0;
};

// The leave-team question's yes: the team left, the log opened without asking.
void OnYesLeaveTeamAndTaskPage(void* pParam);

// Refreshes the task page's lists after a task change.
void FreshTaskPage();
