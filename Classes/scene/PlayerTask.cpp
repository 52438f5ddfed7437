// The role's quests: task records and states, NPC head and tracker texts, the
// mark over an NPC and the quest automation through the player's script.
#include <cstdio>
#include <cstring>
#include <set>

#include "data/zConfigDB.h"
#include "game/GameManager.h"
#include "interface/activities/DailyActivityPointPage.h"
#include "interface/activities/TaskPage.h"
#include "interface/dungeons/CustomsSelectPage.h"
#include "interface/framework/GamePromptPage.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MiniMapPage.h"
#include "interface/hud/SpecialGuidePage.h"
#include "LuaInterface/ScriptGuideGlue.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "scene/PromptGuide.h"
#include "scene/Scene.h"
#include "scene/TaskNpc.h"
#include "vxConsole.h"
#include "vxLanguage/vxLanguage.h"
#include "vxTime.h"

namespace {

// Without a task table each column reads 0, so callers see flags such as AUTOACCEPT as unset and
// TLEVEL as no requirement.
int TaskInt(int nTaskID, const char* pszColumn)
{
    zConfigTable* pTable = GetTaskTable();
    return pTable ? pTable->cellToInt32(static_cast<uint32_t>(nTaskID), pszColumn) : 0;
}

// Gives an empty string, not null, when there is no table, since callers read the first character
// or build strings from the result.
const char* TaskText(int nTaskID, const char* pszColumn)
{
    zConfigTable* pTable = GetTaskTable();
    return pTable ? pTable->cell(static_cast<uint32_t>(nTaskID), pszColumn) : "";
}

CTaskPage* TaskPage()
{
    CInterface* pInterface = gm::GetInterface();
    return pInterface ? pInterface->GetTaskPage() : nullptr;
}

// Null while there is no interface, so callers have to test it; quest records are still updated
// when nothing can be shown.
CMiniMapPage* Tracker()
{
    CInterface* pInterface = gm::GetInterface();
    return pInterface ? pInterface->GetMiniMapPage() : nullptr;
}

void RebuildTracker()
{
    if (CMiniMapPage* p = Tracker()) {
        p->SetMinimapTask();
    }
}

void TrackerState(int nTaskID, int nState)
{
    if (CMiniMapPage* p = Tracker()) {
        p->SetQuestState(nTaskID, nState);
    }
}

void RecountPromptTasks()
{
    gm::GetPromptGuide()->DetectionTaskListNumber();
}

int MainRoleLevel()
{
    CPlayer* p = GetMainPlayer();
    return p ? p->GetLevel() : 0;
}

int MainOccupation()
{
    CPlayer* p = GetMainPlayer();
    return p ? static_cast<int>(p->GetOcupation()) : 0;
}

// Completion is a variable of the main player named after the task: task 2000003 reads
// "taskbranch2000003_var", and a value above 0 means done. Without a main player the answer is
// false.
bool TaskBranchDone(int nTaskID)
{
    CPlayer* p = GetMainPlayer();
    char szName[48];
    std::snprintf(szName, sizeof(szName), "taskbranch%d_var", nTaskID);
    return p && p->GetVarInt(szName) > 0;
}

// The main player's occupation goes into the comparison, so one column text can stand for
// different NPCs. Only a result of 1 counts as a match.
bool NpcIs(const char* pszNpc, int nTaskID, const char* pszColumn)
{
    return IsSameTaskNpc(pszNpc, TaskText(nTaskID, pszColumn), MainOccupation()) == 1;
}

// The first main task offered by the task page: task 1000 when it has no
// lists or an empty type-1 list; 0 when the lists lack a type-1 list.
int FirstMainCandidate(bool bEmptyListGives1000)
{
    CTaskPage* pPage = TaskPage();
    if (!pPage || pPage->tasksByType.empty()) {
        return 1000;
    }
    const auto it = pPage->tasksByType.find(1);
    if (it == pPage->tasksByType.end()) {
        return 0;
    }
    // The flag separates the callers: the text queries and the automation want 1000 from an empty
    // list, while ChangeNpcTaskState wants no candidate and so no mark.
    if (it->second.tasks.empty()) {
        return bEmptyListGives1000 ? 1000 : 0;
    }
    // The map is ordered by id, so this is the lowest offered main task.
    return static_cast<int>(it->second.tasks.begin()->first);
}

// Points into the task page's own data, so use it at once and don't keep it. Null means no page or
// no list of that type.
const std::map<uint32_t, CTaskPage::tasksimpleinfo>* OfferedList(uint32_t nType)
{
    CTaskPage* pPage = TaskPage();
    if (!pPage) {
        return nullptr;
    }
    const auto it = pPage->tasksByType.find(nType);
    return it == pPage->tasksByType.end() ? nullptr : &it->second.tasks;
}

bool LevelReaches(int nTaskID)
{
    return MainRoleLevel() >= TaskInt(nTaskID, "TLEVEL");
}

}  // namespace

// An empty string stands for a missing NPC or table; QueryTaskStateString relies on that to stop
// early.
const char* GetNpcNameKey(CMonster* pNpc)
{
    zConfigTable* pTable = GetMonsterTable();
    if (!pNpc || !pTable) {
        return "";
    }
    return pTable->cell(static_cast<uint32_t>(pNpc->GetMonsterID()), "ORGName");
}

// The search order decides when an id exists twice: main, circle, the one visible hunt task, then
// daily. The record still belongs to the player, and DelQuest, ClearTask or a new daily task can
// free it.
taskItem* CPlayer::GetTask(int nTaskID)
{
    if (m_mainTask.id == nTaskID) {
        return &m_mainTask;
    }
    if (auto it = m_mapCircleTask.find(nTaskID); it != m_mapCircleTask.end()) {
        return it->second;
    }
    if (taskItem* pHunt = GetVisalbeHuntTask(); pHunt && pHunt->id == nTaskID) {
        return pHunt;
    }
    if (auto it = m_mapDailyTask.find(nTaskID); it != m_mapDailyTask.end()) {
        return it->second;
    }
    return nullptr;
}

// Looks only at the main and circle tasks; hunt and daily tasks give -1, as unknown ones do.
int CPlayer::GetTaskPross(int nTaskID)
{
    if (m_mainTask.id == nTaskID) {
        return m_mainTask.process;
    }
    const auto it = m_mapCircleTask.find(nTaskID);
    return it == m_mapCircleTask.end() ? -1 : it->second->process;
}

// A held main or circle task answers from its record. For others the state is worked out from
// finished branches and the chains of preceding tasks, so an id the player never accepted can
// still come back as turned in or acceptable.
int CPlayer::GetTaskState(int nTaskID)
{
    if (m_mainTask.id == nTaskID) {
        return m_mainTask.state;
    }
    if (auto it = m_mapCircleTask.find(nTaskID); it != m_mapCircleTask.end()) {
        return it->second->state;
    }
    if (TaskBranchDone(nTaskID)) {
        return ETASK_SHELLOUT;
    }
    std::map<uint32_t, uint32_t> setPre;
    CTaskPage* pPage = TaskPage();
    if (pPage) {
        pPage->GetTaskPreTaskList(m_mainTask.id, setPre);
        // A task listed as preceding the current main task must already have been turned in.
        if (setPre.count(nTaskID)) {
            return ETASK_SHELLOUT;
        }
    }
    const int nPre = TaskInt(nTaskID, "PRETASKID");
    // A direct successor depends on the main task's state: with main task 1005 turned in, a task
    // whose PRETASKID is 1005 can be accepted; while 1005 is still running it is not available.
    if (nPre == m_mainTask.id) {
        return m_mainTask.state == ETASK_SHELLOUT ? ETASK_CANACCEPT : ETASK_NOTAVAILABLE;
    }
    if (setPre.count(nPre) || TaskBranchDone(nPre)) {
        return ETASK_CANACCEPT;
    }
    // Repeats the chain test for the held circle tasks; the first one that settles the question
    // ends the search.
    for (const auto& circle : m_mapCircleTask) {
        if (!pPage) {
            break;
        }
        pPage->GetTaskPreTaskList(circle.first, setPre);
        if (setPre.count(nTaskID)) {
            return ETASK_SHELLOUT;
        }
        if (setPre.count(nPre)) {
            return ETASK_CANACCEPT;
        }
    }
    return ETASK_NOTAVAILABLE;
}

// Returns the first hunt task that is running or finished. GetTask goes through here, so the other
// hunt tasks can't be reached by id that way.
taskItem* CPlayer::GetVisalbeHuntTask()
{
    for (auto& hunt : m_mapHuntTask) {
        if (hunt.second->state == ETASK_RUNNING || hunt.second->state == ETASK_FINISHED) {
            return hunt.second;
        }
    }
    return nullptr;
}

// The hunt map is keyed by index, not task id, so the records have to be searched. 0 means no such
// task.
int CPlayer::GetShangJinTaskState(int nTaskID)
{
    for (const auto& hunt : m_mapHuntTask) {
        if (hunt.second->id == nTaskID) {
            return hunt.second->state;
        }
    }
    return 0;
}

int CPlayer::AddQuest(int nTaskID)
{
    // The table is checked first because TaskInt would read 0 without it. Unknown types and tasks
    // marked ISDELETE are refused before any record changes.
    if (!GetTaskTable() || TaskInt(nTaskID, "TTYPE") <= 0 || TaskInt(nTaskID, "ISDELETE") > 0) {
        return 0;
    }
    switch (TaskInt(nTaskID, "TTYPE")) {
    case 1:
        // There is a single main task record, so the previous main task is overwritten whatever
        // its state.
        m_mainTask = taskItem{nTaskID, 0, ETASK_RUNNING, 0, 1};
        RebuildTracker();
        if (TaskInt(nTaskID, "ADDISHAVEGUIDE") > 0) {
            OpenFunctionGuidePage(nTaskID, 0);
        }
        break;
    case 2: {
        auto it = m_mapCircleTask.find(nTaskID);
        // An existing record is reset in place, which keeps pointers from GetTask valid. A new
        // record belongs to the map until DelQuest or ClearTask frees it.
        if (it != m_mapCircleTask.end()) {
            it->second->process = 0;
            it->second->state = ETASK_RUNNING;
        } else {
            m_mapCircleTask[nTaskID] = new taskItem{nTaskID, 0, ETASK_RUNNING, 0, 1};
        }
        TrackerState(nTaskID, ETASK_RUNNING);
        break;
    }
    case 3:
        // Type 3 only restarts a task that GetTask already finds. No record is created otherwise,
        // yet the call still returns 1.
        if (taskItem* pTask = GetTask(nTaskID)) {
            pTask->process = 0;
            pTask->state = ETASK_RUNNING;
            TrackerState(nTaskID, ETASK_RUNNING);
        }
        break;
    default:
        break;
    }
    RecountPromptTasks();
    return 1;
}

// Sets the state and nothing else: progress stays as it was, and neither the tracker nor the task
// page is refreshed.
int CPlayer::SetQuestFinish(int nTaskID)
{
    taskItem* pTask = GetTask(nTaskID);
    if (!pTask) {
        return 0;
    }
    pTask->state = ETASK_FINISHED;
    return 1;
}

int CPlayer::UpdateQuest(int nTaskID, int nAdd, int nState)
{
    taskItem* pTask = GetTask(nTaskID);
    if (!pTask) {
        return 0;
    }
    // The goal comes from the record when TSUBTYPE is non-zero or the table is missing, otherwise
    // from TASKALLTIME.
    const int nTarget = TaskInt(nTaskID, "TSUBTYPE") != 0 || !GetTaskTable() ? pTask->target
                                                                              : TaskInt(nTaskID, "TASKALLTIME");
    // The server's amount may be huge or negative: sum wide, keep 0 <= progress <= target.
    const int64_t nSum = static_cast<int64_t>(pTask->process) + nAdd;
    // nState is stored only once the goal is reached. With progress 3 and goal 5, adding 4 gives
    // 7, which is cut to 5 and takes nState; adding -10 gives 0 and leaves the state alone.
    if (nSum >= nTarget) {
        pTask->process = nTarget;
        pTask->state = nState;
    } else {
        pTask->process = nSum < 0 ? 0 : static_cast<int>(nSum);
    }
    // The tracker shows the main player's quests, so updates to other players must not touch it.
    if (this == GetMainPlayer()) {
        if (CMiniMapPage* pTracker = Tracker()) {
            pTracker->SetQuestNameByQuestId(nTaskID, nState);
        }
        if (nState == ETASK_SHELLOUT) {
            RebuildTracker();
        }
    }
    FreshTaskPage();
    return 1;
}

// Handles circle tasks only; any other id returns 0 and changes nothing.
int CPlayer::DelQuest(int nTaskID)
{
    const auto it = m_mapCircleTask.find(nTaskID);
    if (it == m_mapCircleTask.end()) {
        return 0;
    }
    delete it->second;
    // The entry must go before the calls below, because the automation walks the circle map and
    // would otherwise follow a freed record.
    m_mapCircleTask.erase(it);
    TrackerState(nTaskID, ETASK_SHELLOUT);
    CheckTasksAndSetCurTaskName();
    RebuildTracker();
    RecountPromptTasks();
    return 1;
}

// Clears the circle tasks; the main, daily and hunt tasks stay. The map is emptied right after the
// records are freed, before the recount and the automation can read it.
void CPlayer::ClearTask()
{
    for (const auto& circle : m_mapCircleTask) {
        TrackerState(circle.first, ETASK_SHELLOUT);
        delete circle.second;
    }
    m_mapCircleTask.clear();
    RecountPromptTasks();
    CheckTasksAndSetCurTaskName();
    RebuildTracker();
}

void CPlayer::ClearDailyTask()
{
    for (const auto& daily : m_mapDailyTask) {
        delete daily.second;
    }
    m_mapDailyTask.clear();
}

void CPlayer::AddDailyTask(const taskItem& task)
{
    // A new id creates a null entry, and deleting null does nothing, so one path serves both
    // adding and replacing. Replacing frees the old record, so earlier pointers to it become
    // invalid.
    taskItem*& pStored = m_mapDailyTask[task.id];
    delete pStored;
    pStored = new taskItem(task);
}

void CPlayer::SetHuntTask(int nIndex, const taskItem& task)
{
    taskItem*& pStored = m_mapHuntTask[nIndex];
    // An existing record is overwritten in place, so pointers to it stay valid, unlike with
    // AddDailyTask.
    if (!pStored) {
        pStored = new taskItem();
    }
    *pStored = task;
}

int CPlayer::ShellOutQuest(int nTaskID)
{
    if (!GetTaskTable()) {
        return 0;
    }
    GameManager* pManager = GameManager::GetInstance();
    // Captures the id by value and reads the table, so it can run after the task's record has been
    // freed.
    auto openGuide = [nTaskID]() {
        if (TaskInt(nTaskID, "FINISHISHAVEGUIDE") > 0) {
            OpenFunctionGuidePage(0, TaskInt(nTaskID, "FINISHNOTICEID"));
        }
    };
    // A turned-in main task keeps its record in the ETASK_SHELLOUT state, because GetTaskState and
    // the automation work out the next main task from it.
    if (m_mainTask.id > 0 && m_mainTask.id == nTaskID) {
        m_mainTask.state = ETASK_SHELLOUT;
        TrackerState(nTaskID, ETASK_SHELLOUT);
        pManager->SetIsRenderTaskOver(true);
        openGuide();
        return 1;
    }
    // This comes before the lookup, so the picture is requested even if the player holds no such
    // task and the call returns 0.
    if (nTaskID == 100002) {
        pManager->SetIsRenderOccUp(true, "interfacetexture/jinzhichenggong.png", true);
    }
    taskItem* pTask = GetTask(nTaskID);
    if (!pTask) {
        return 0;
    }
    pManager->SetIsRenderTaskOver(true);
    // The state is set before DelQuest because that call frees a circle record, and pTask must not
    // be used afterwards. For hunt and daily tasks DelQuest finds nothing, so their record stays
    // with this state.
    pTask->state = ETASK_SHELLOUT;
    DelQuest(nTaskID);
    openGuide();
    RecountPromptTasks();
    return 1;
}

int CPlayer::GetIsHaveTaskCanShellout()
{
    if (m_mainTask.id > 0 && m_mainTask.state == ETASK_FINISHED) {
        return 1;
    }
    for (const auto& circle : m_mapCircleTask) {
        const taskItem& t = *circle.second;
        // Ordinary circle tasks count once finished. ISLIBAOTASK ones count while running too, but
        // need the gold in hand: with COMPELETENEEDGOLD 500, 499 gold is not enough and 500 is.
        if (TaskInt(t.id, "ISLIBAOTASK") == 0) {
            if (t.state == ETASK_FINISHED) {
                return 1;
            }
        } else if ((t.state == ETASK_RUNNING || t.state == ETASK_FINISHED) && GetMainPlayer() &&
                   static_cast<int64_t>(GetMainPlayer()->GetGold()) >=
                       TaskInt(t.id, "COMPELETENEEDGOLD")) {
            return 1;
        }
    }
    return 0;
}

int CPlayer::GetIsHvaeDailyTaskCanShellout()
{
    CInterface* pInterface = gm::GetInterface();
    CDailyActivityPointPage* pPage = pInterface ? pInterface->GetDailyActivityPointPage() : nullptr;
    return pPage && pPage->GetIsHavaTaskCanShellout() ? 1 : 0;
}

// Sends just the first finished circle task to the tracker, then stops.
void CPlayer::CheckNowCanFinishCirTask()
{
    for (const auto& circle : m_mapCircleTask) {
        if (circle.second->state == ETASK_FINISHED) {
            if (CMiniMapPage* pTracker = Tracker()) {
                pTracker->SetQuestNameByQuestId(circle.first, ETASK_FINISHED);
            }
            return;
        }
    }
}

// Lets the script decide on automatic turn-in (passing 2) or acceptance (passing 3). Other states
// return 0 without calling it.
int CPlayer::CheckTaskAutoState(int nTaskID, int nState)
{
    if (nState == ETASK_FINISHED) {
        return ExcuteScriptFunction("checktaskautoshellout", nTaskID, 2, 0);
    }
    if (nState == ETASK_CANACCEPT) {
        return ExcuteScriptFunction("checktaskautoaccept", nTaskID, 3, 0);
    }
    return 0;
}

int CPlayer::OnHuntBeast(int nMonsterID, int nSceneID)
{
    return ExcuteScriptFunction("onevent_huntbeast", nMonsterID, nSceneID, 0);
}

// ---- Texts ----

void CPlayer::AppendTaskEntry(std::string& strOut, const char* pszKind, int nTaskID)
{
    char szEntry[48];
    std::snprintf(szEntry, sizeof(szEntry), "%s%s:%d", strOut.empty() ? "" : ":", pszKind, nTaskID);
    strOut += szEntry;
}

// The answer goes into strOut; the return value is 0 in every case. bNeedAutoAccept0 leaves out
// tasks that are accepted automatically, and is set for circle tasks but not for the main task.
int CPlayer::TaskStateAtNpc(const taskItem& task, const char* pszNpc, bool bNeedAutoAccept0, std::string& strOut)
{
    const int nID = task.id;
    switch (task.state) {
    case ETASK_NOTAVAILABLE:
    case ETASK_CANACCEPT:
        if (NpcIs(pszNpc, nID, "TACCEPTNPC") && (!bNeedAutoAccept0 || TaskInt(nID, "AUTOACCEPT") < 1)) {
            AppendTaskEntry(strOut, "accept", nID);
        }
        break;
    case ETASK_RUNNING:
        // A running task is listed at the NPC that gave it, not at its target or finishing NPC.
        if (NpcIs(pszNpc, nID, "TACCEPTNPC")) {
            AppendTaskEntry(strOut, "running", nID);
        }
        break;
    case ETASK_FINISHED:
        if (NpcIs(pszNpc, nID, "TFINISHNPC") && TaskInt(nID, "AUTOSHELLOUT") < 1) {
            AppendTaskEntry(strOut, "finish", nID);
        }
        break;
    // A turned-in task offers its successor: if 1005 has NEXTTASKID 1006, 1006 starts at this NPC
    // and isn't accepted automatically, the entry is "accept:1006".
    case ETASK_SHELLOUT: {
        const int nNext = TaskInt(nID, "NEXTTASKID");
        if (nNext > 0 && NpcIs(pszNpc, nNext, "TACCEPTNPC") && TaskInt(nNext, "AUTOACCEPT") < 1) {
            AppendTaskEntry(strOut, "accept", nNext);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

std::string CPlayer::QueryTaskStateString(CMonster* pNpc)
{
    std::string strOut;
    const char* pszNpc = GetNpcNameKey(pNpc);
    if (!*pszNpc) {
        return strOut;
    }
    // Without a main task only the first main candidate can be listed; circle tasks aren't looked
    // at.
    if (m_mainTask.id < 1) {
        const int nCandidate = FirstMainCandidate(true);
        if (nCandidate > 0 && NpcIs(pszNpc, nCandidate, "TACCEPTNPC") && TaskInt(nCandidate, "AUTOACCEPT") < 1) {
            AppendTaskEntry(strOut, "accept", nCandidate);
        }
        return strOut;
    }
    TaskStateAtNpc(m_mainTask, pszNpc, false, strOut);
    for (const auto& circle : m_mapCircleTask) {
        if (circle.first != 0) {
            TaskStateAtNpc(*circle.second, pszNpc, true, strOut);
        }
    }
    if (const auto* pList = OfferedList(2)) {
        for (const auto& offered : *pList) {
            const int nID = static_cast<int>(offered.first);
            // Held and finished tasks are ruled out first, since the list of offered tasks may
            // still contain them.
            if (!m_mapCircleTask.count(nID) && !TaskBranchDone(nID) && GetTaskState(nID) == ETASK_CANACCEPT &&
                NpcIs(pszNpc, nID, "TACCEPTNPC") && TaskInt(nID, "AUTOACCEPT") < 1) {
                AppendTaskEntry(strOut, "accept", nID);
            }
        }
    }
    return strOut;
}

// Lists the player's tasks without tying them to an NPC. Turned-in tasks add nothing, and their
// successors aren't followed as they are in TaskStateAtNpc.
std::string CPlayer::QueryNowHaveTaskState()
{
    std::string strOut;
    auto add = [&](const taskItem& t) {
        if (t.state == ETASK_NOTAVAILABLE || t.state == ETASK_CANACCEPT) {
            AppendTaskEntry(strOut, "accept", t.id);
        } else if (t.state == ETASK_RUNNING) {
            AppendTaskEntry(strOut, "running", t.id);
        } else if (t.state == ETASK_FINISHED) {
            AppendTaskEntry(strOut, "finish", t.id);
        }
    };
    if (m_mainTask.id > 0) {
        add(m_mainTask);
    } else if (const int nCandidate = FirstMainCandidate(true); nCandidate > 0) {
        AppendTaskEntry(strOut, "accept", nCandidate);
    }
    for (const auto& circle : m_mapCircleTask) {
        if (circle.first != 0) {
            add(*circle.second);
        }
    }
    return strOut;
}

// Picks one mark for the NPC: 3 for a task to accept, 2 for one to turn in, 0 for none. The first
// match wins, in the order main task, circle tasks, next main task, then offered circle tasks.
int CPlayer::ChangeNpcTaskState(CMonster* pNpc)
{
    CTaskPage* pPage = TaskPage();
    if (!pNpc || !pPage) {
        return 0;
    }
    const char* pszNpc = GetNpcNameKey(pNpc);
    if (!pPage->HasTaskOnNpc(pszNpc)) {
        return 0;
    }
    auto atNpc = [pPage, pszNpc](int nID) { return pPage->IsTaskOnNpc(nID, pszNpc); };
    const int nMain = m_mainTask.id;
    const int nMainState = m_mainTask.state;
    if (atNpc(nMain)) {
        if (nMainState == ETASK_SHELLOUT && pPage->IsFindSameNpc(pPage->GetTaskNextTaskId(nMain), ETASK_CANACCEPT, pszNpc)) {
            return 3;
        }
        // Only these two states give a mark, so a running main task falls through to the circle
        // tasks.
        if ((nMainState == ETASK_FINISHED || nMainState == ETASK_CANACCEPT) &&
            pPage->IsFindSameNpc(nMain, static_cast<ETaskSTATE>(nMainState), pszNpc)) {
            return nMainState;
        }
    }
    for (const auto& circle : m_mapCircleTask) {
        if (!atNpc(circle.first)) {
            continue;
        }
        const int nState = circle.second->state;
        if ((nState == ETASK_FINISHED || nState == ETASK_CANACCEPT) &&
            pPage->IsFindSameNpc(circle.first, static_cast<ETaskSTATE>(nState), pszNpc)) {
            return nState;
        }
        if (nState == ETASK_SHELLOUT && pPage->IsFindSameNpc(pPage->GetTaskNextTaskId(circle.first), ETASK_CANACCEPT, pszNpc)) {
            return 3;
        }
    }
    if (nMain < 1) {
        const int nCandidate = FirstMainCandidate(false);
        if (nCandidate > 0 && pPage->IsFindSameNpc(nCandidate, ETASK_CANACCEPT, pszNpc)) {
            return 3;
        }
    } else if (nMainState == ETASK_SHELLOUT) {
        const int nNext = static_cast<int>(pPage->GetTaskNextTaskId(nMain));
        if (atNpc(nNext) && pPage->IsFindSameNpc(nNext, ETASK_CANACCEPT, pszNpc)) {
            return 3;
        }
    }
    if (const auto* pList = OfferedList(2)) {
        for (const auto& offered : *pList) {
            const int nID = static_cast<int>(offered.first);
            // Held tasks were already judged by their own records above.
            if (m_mapCircleTask.count(nID) || !atNpc(nID)) {
                continue;
            }
            const int nState = GetTaskState(nID);
            if (nState == ETASK_FINISHED) {
                return 2;
            }
            if (nState == ETASK_CANACCEPT && pPage->IsFindSameNpc(nID, ETASK_CANACCEPT, pszNpc)) {
                return 3;
            }
        }
    }
    return 0;
}

// ---- Automation ----

void CPlayer::AskAddQuest(int nTaskID)
{
    // The tracker re-checks every frame while a line is empty: one request per
    // task until the server has had time to answer.
    const uint32_t dwNow = vx::time::GetCurTime();
    // Only the last requested task is remembered, so a request for a different task goes out at
    // once and takes its place.
    if (nTaskID == m_nAskedQuest && dwNow - m_dwAskedQuestTime < kAskQuestAgainMillis) {
        return;
    }
    m_nAskedQuest = nTaskID;
    m_dwAskedQuestTime = dwNow;
    ExcuteScriptFunction("s_addquest", nTaskID);
}

// Sends script requests that move quests along without a click. It first goes through the tracker
// lines, then the held tasks, then what could be accepted next, and usually returns after one
// request so that the server's answer can change the state first.
void CPlayer::CheckTasksAndSetCurTaskName()
{
    GameManager* pManager = GameManager::GetInstance();
    CMiniMapPage* pTracker = Tracker();
    // Runs only in the main loop, for the main player and with both pages present; DelQuest and
    // ClearTask can therefore call it at other times without effect.
    if (pManager->GetGameState() != E_MAINLOOP || this != GetMainPlayer() || !TaskPage() || !pTracker) {
        return;
    }
    // bNonZero decides whether a negative AUTOACCEPT counts: -1 passes with true and fails with
    // false. The result is true even when AskAddQuest holds the request back as too recent.
    auto addQuestIfAuto = [this](int nID, bool bNonZero) {
        const int nAuto = TaskInt(nID, "AUTOACCEPT");
        if ((bNonZero ? nAuto != 0 : nAuto > 0) && LevelReaches(nID)) {
            AskAddQuest(nID);
            return true;
        }
        return false;
    };
    // Running and finished tasks: the update or turn-in request; whether one went.
    auto runOrShellOut = [this](const taskItem& t) {
        if (t.state == ETASK_RUNNING && TaskInt(t.id, "ACCEPTCANFINISH") >= 1) {
            ExcuteScriptFunction("updatequestmysel", t.id);
            return true;
        }
        if (t.state == ETASK_FINISHED && TaskInt(t.id, "AUTOSHELLOUT") >= 1) {
            ExcuteScriptFunction("s_shelloutquest", t.id);
            return true;
        }
        return false;
    };
    for (int i = 0; i < CMiniMapPage::kLines; ++i) {
        const int nID = pTracker->GetCurQuestId(i);
        // Read before any rebuild below, because SetMinimapTask may change what the line shows.
        const int nLineState = pTracker->GetCurQuestState(i);
        // An empty line triggers a rebuild and, after a turned-in main task, a request for its
        // successor. It continues instead of returning, so the remaining lines are still handled;
        // AskAddQuest limits the repeats.
        if (nID == 0 || nID == -1) {
            pTracker->SetMinimapTask();
            if (m_mainTask.state == ETASK_SHELLOUT) {
                const int nNext = TaskInt(m_mainTask.id, "NEXTTASKID");
                if (nNext > 0 && TaskInt(nNext, "AUTOACCEPT") > 0 && LevelReaches(nNext)) {
                    AskAddQuest(nNext);
                }
            }
            continue;
        }
        if (taskItem* pTask = GetTask(nID)) {
            if (runOrShellOut(*pTask)) {
                return;
            }
            const int nState = pTask->state;
            if (nState == ETASK_CANACCEPT && TaskInt(nID, "AUTOACCEPT") >= 1 && LevelReaches(nID)) {
                AskAddQuest(nID);
                return;
            }
            if (nState == ETASK_SHELLOUT) {
                pTracker->SetMinimapTask();
            }
            continue;
        }
        // The line names a task the player has no record of, so the tracker is rebuilt, and an
        // acceptable task is requested from the state saved above.
        pTracker->SetMinimapTask();
        if (nLineState == ETASK_CANACCEPT && addQuestIfAuto(nID, false)) {
            return;
        }
    }
    // A main task in progress ends the search even if no request was needed, so nothing new is
    // accepted alongside it from here on.
    if (m_mainTask.id > 0 &&
        (m_mainTask.state == ETASK_RUNNING || m_mainTask.state == ETASK_FINISHED)) {
        runOrShellOut(m_mainTask);
        return;
    }
    // The same rule for circle tasks: the first one in progress ends the search.
    for (const auto& circle : m_mapCircleTask) {
        if (circle.second->state == ETASK_RUNNING || circle.second->state == ETASK_FINISHED) {
            runOrShellOut(*circle.second);
            return;
        }
    }
    if (m_mainTask.id > 0) {
        if (m_mainTask.state == ETASK_NOTAVAILABLE || m_mainTask.state == ETASK_CANACCEPT) {
            addQuestIfAuto(m_mainTask.id, true);
            return;
        }
        if (m_mainTask.state == ETASK_SHELLOUT) {
            const int nNext = TaskInt(m_mainTask.id, "NEXTTASKID");
            // With NEXTTASKID 0 the main chain has ended, and control falls through to the offered
            // circle tasks.
            if (nNext != 0) {
                addQuestIfAuto(nNext, true);
                return;
            }
        }
    }
    // A circle task is requested only when none is held. The first acceptable one ends the search,
    // even if its level or AUTOACCEPT prevents the request.
    if (m_mapCircleTask.empty()) {
        if (const auto* pList = OfferedList(2)) {
            for (const auto& offered : *pList) {
                const int nID = static_cast<int>(offered.first);
                if (GetTaskState(nID) == ETASK_CANACCEPT) {
                    addQuestIfAuto(nID, true);
                    return;
                }
            }
        }
    }
    const int nCandidate = FirstMainCandidate(true);
    // Falls back to task 1000 when the page's lists contain no main list; the AUTOACCEPT and level
    // checks still apply.
    addQuestIfAuto(nCandidate > 0 ? nCandidate : 1000, true);
}

// ---- Names and walks ----

namespace {

// The task the tracker follows: the main task running or finished, else the
// last circle task running or finished; the next main task after a turned-in
// one without circle tasks (bNext set).
int ChosenTask(CPlayer* p, bool& bNext)
{
    bNext = false;
    const taskItem& main = p->GetMainTask();
    if (p->GetCircleTasks().empty() && main.state == ETASK_SHELLOUT) {
        bNext = true;
        // The successor is taken as the following id, 1005 to 1006, without reading NEXTTASKID.
        return main.id + 1;
    }
    if (main.state == ETASK_RUNNING || main.state == ETASK_FINISHED) {
        return main.id;
    }
    int nChosen = 0;
    for (const auto& circle : p->GetCircleTasks()) {
        if (circle.second->state == ETASK_RUNNING || circle.second->state == ETASK_FINISHED) {
            // There is no break, so a later circle task in progress replaces an earlier one.
            nChosen = circle.first;
        }
    }
    return nChosen;
}

}  // namespace

// Does two jobs: reports in bNearNpc whether the main player stands close to an NPC, optionally
// queuing a touch on it, and returns the name of the task ChosenTask picks for this player.
std::string CPlayer::GetTaskName(bool& bNearNpc, bool bAddTouch)
{
    bNearNpc = false;
    CPlayer* pMain = GetMainPlayer();
    CScene* pScene = gm::GetCurrentScene();
    if (!pMain || !pScene) {
        return std::string();
    }
    for (const auto& child : pScene->GetChildMap()) {
        CGameObject* p = child.second;
        if (p->GetType() != TYPE_MONSTER || p->IsDelete()) {
            continue;
        }
        const float dx = p->GetPosX() - pMain->GetPosX();
        const float dy = p->GetPosY() - pMain->GetPosY();
        // Compares squares, which avoids a square root: offsets of 0.9 and 1.2 give exactly 2.25,
        // which is no longer near. The first object in range ends the loop.
        if (dx * dx + dy * dy < 1.5f * 1.5f) {
            bNearNpc = true;
            if (bAddTouch) {
                ACAutoTouchNpC* pTouch = new ACAutoTouchNpC(GetNpcNameKey(static_cast<CMonster*>(p)));
                DeleteSameTouchNpc(pTouch);
                AddAutoCommand(pTouch);
            }
            break;
        }
    }
    bool bNext = false;
    const int nTask = ChosenTask(this, bNext);
    const int nNameID = nTask > 0 ? TaskInt(nTask, "TNAME") : 0;
    const char* pszName = nNameID > 0 ? vx::language::GetStringByID(nNameID) : nullptr;
    // A std::string must not be built from a null pointer, so a missing name or text becomes an
    // empty string.
    return pszName ? pszName : std::string();
}

std::string CPlayer::GetTaskMapName()
{
    CScene* pScene = gm::GetCurrentScene();
    bool bNext = false;
    const int nTask = ChosenTask(this, bNext);
    if (!pScene || nTask <= 0) {
        return std::string();
    }
    // With bNext the task isn't held yet, so its state is fixed instead of looked up, and the
    // accepting NPC is the one searched for.
    const int nState = bNext ? ETASK_SHELLOUT : GetTaskState(nTask);
    const char* pszColumn = bNext ? "TACCEPTNPC" : nState == ETASK_FINISHED ? "TFINISHNPC" : "TTARGETRANSNPC";
    const int nMap = TaskInt(nTask, "TDESTMAPID");
    // A name is given only if that NPC is in the current scene and the map is 1 to 10. Map 3 reads
    // text 30184.
    if (pScene->FindNpcByOriname(TaskText(nTask, pszColumn)) && nMap >= 1 && nMap <= 10) {
        const char* pszText = vx::language::GetStringByID(30181 + nMap);
        return pszText ? pszText : std::string();
    }
    return std::string();
}

// Turns a task and its state into movement: cancel the old commands, choose the NPC column for the
// state, then run the task's own guide, walk to the NPC in this scene, or route to the NPC's
// scene.
void CPlayer::GoToTask(int nTaskID, int nState)
{
    // Too little gold to complete the task makes it count as running, so the player is led to the
    // target instead of the finishing NPC.
    if (TaskInt(nTaskID, "ISLIBAOTASK") != 0 &&
        TaskInt(nTaskID, "COMPELETENEEDGOLD") > static_cast<int64_t>(GetGold())) {
        nState = ETASK_RUNNING;
    }
    // Old commands go before anything new is queued. This also happens when the state turns out to
    // have no destination, so such a call still stops the current walk.
    CancelAutoCommands();
    const char* pszTouch = TaskText(nTaskID, "TOUCHLUAFUNCTION");
    if (!*pszTouch) {
        SetEnterGate(true);
    }
    m_strAutoTarget.clear();
    // States 3, 2 and 1 lead to the accepting, finishing and target NPC. Any other state has no
    // column and ends the method below.
    const char* pszColumn = nState == 3 ? "TACCEPTNPC" : nState == 2 ? "TFINISHNPC" : nState == 1 ? "TTARGETRANSNPC"
                                                                                                : nullptr;
    GameManager* pManager = GameManager::GetInstance();
    CScene* pScene = pManager->GetCurrentScene();
    if (!pszColumn || !pScene) {
        return;
    }
    const std::string strNpc = ResolveMentorName(TaskText(nTaskID, pszColumn), static_cast<int>(GetOcupation()));
    const int nDestMap = TaskInt(nTaskID, "TDESTMAPID");
    const int nDestRegion = TaskInt(nTaskID, "TDESTREGIONID");
    CInterface* pInterface = pManager->GetInterface();
    // Comes before the guide branch, which returns, so the chapter page gets its region even when
    // the task has its own guide function.
    if (nState == ETASK_RUNNING && nTaskID == 2000003 && nDestRegion >= 1101 && nDestMap >= 1 && pInterface) {
        if (CCustomsSelectPage* pChapters = pInterface->GetCustomsSelectPage()) {
            pChapters->SetGuideRegionId(nDestRegion);
        }
    }
    if (nState == ETASK_RUNNING && *pszTouch) {
        // The task's own guide runs through the game prompt page.
        CGamePromptPage* pPrompt = pInterface ? pInterface->GetGamePromptPage() : nullptr;
        // The name comes from the task table, so it is checked against the page script before use.
        // A wrong name is logged, and the branch returns without walking in either case.
        if (!IsGameScriptFunction(pManager->GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE), pszTouch)) {
            vx::console::OutputEx(12, "task %d: %s is not a function of the page script\n", nTaskID, pszTouch);
        } else if (pPrompt) {
            pPrompt->DoGamePromptGuide(nTaskID, pszTouch);
        }
        if (CSpecialGuidePage* pSpecial = pInterface ? pInterface->GetSpecialGuidePage() : nullptr) {
            pSpecial->DelSpecialGuideIndex(nTaskID);
        }
        return;
    }
    if (CMonster* pNpc = pScene->FindNpcByOriname(strNpc.c_str())) {
        QueueWalkToNpc(pNpc, strNpc.c_str());
        // The map guide is queued after the walk, so it follows the player's arrival at the NPC.
        if (nState == ETASK_RUNNING && strNpc.find(kTaskTeleportMark) != std::string::npos) {
            QueueMapGuide(this, nDestMap, nDestRegion);
        }
        return;
    }
    // The NPC is in another scene, so the destination is stored in the player's fields, not queued
    // here, before the route to that scene starts.
    if (nState == ETASK_RUNNING) {
        m_nMapGuideA = nDestMap;
        m_nMapGuideB = nDestRegion;
    }
    RouteToNpcScene(pScene, strNpc);
}

// A held task goes by its recorded state. An unknown one is treated as acceptable, which leads to
// the NPC that gives it.
void CPlayer::GoToNpcByQuestId(int nTaskID)
{
    if (!GetTaskTable() || !gm::GetCurrentScene()) {
        return;
    }
    if (taskItem* pTask = GetTask(nTaskID)) {
        GoToTask(pTask->id, pTask->state);
    } else {
        GoToTask(nTaskID, ETASK_CANACCEPT);
    }
}

// Does nothing while the player can't move, and follows only main and circle tasks. Hunt, daily
// and unknown ids are ignored, whereas GoToNpcByQuestId also walks for those.
void CPlayer::CheckAndUpdateTaskTip(int nTaskID)
{
    if (IsInCannotMove()) {
        return;
    }
    if (m_mainTask.id == nTaskID) {
        GoToTask(nTaskID, m_mainTask.state);
    } else if (auto it = m_mapCircleTask.find(nTaskID); it != m_mapCircleTask.end()) {
        GoToTask(nTaskID, it->second->state);
    }
}
