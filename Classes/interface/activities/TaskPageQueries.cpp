// The quest log's index of the task table and the NPC task queries the
// player object asks for its NPC marks and task flow.

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "data/zConfigDB.h"
#include "game/GameServices.h"
#include "interface/activities/TaskPage.h"
#include "scene/Player.h"
#include "scene/TaskNpc.h"

namespace {

int TaskIndexOccupation()
{
    // Gives occupation 0 while there is no main player.
    CPlayer* p = GetMainPlayer();
    return p ? static_cast<int>(p->GetOcupation()) : 0;
}

uint32_t TaskIndexRoleLevel()
{
    CPlayer* p = GetMainPlayer();
    // Level 0 without a main player, so the level tests below then pass only tasks of level 0.
    return p ? static_cast<uint32_t>(p->GetLevel()) : 0;
}

// True when the mark occurs anywhere in the name, so a particular mentor's full name and the bare
// mark both count.
bool TaskIndexIsMentor(const char* pszNpc) { return std::strstr(pszNpc, kTaskMentorMark) != nullptr; }

}  // namespace

void CTaskPage::ReadAllTaskSimpleInfo()
{
    tasksByType.clear();
    tasksByNpc.clear();
    taskNpcs.clear();
    preTasks.clear();
    const zConfigTable* pTable = GetTaskTable();
    if (!pTable) {
        return;
    }
    for (const auto& row : pTable->rows()) {
        // The table's row keys are text; the number read from them is the id used for the cell
        // lookups and in the four maps.
        const uint32_t id = static_cast<uint32_t>(std::strtoul(row.first.c_str(), nullptr, 10));
        if (pTable->cellToInt32(id, "TTYPE") == 0 || pTable->cellToInt32(id, "ISDELETE") != 0) {
            continue;
        }
        const uint32_t pre = pTable->cellToUInt32(id, "PRETASKID");
        const uint32_t next = pTable->cellToUInt32(id, "NEXTTASKID");
        const uint32_t type = pTable->cellToUInt32(id, "TTYPE");
        const uint32_t level = pTable->cellToUInt32(id, "TLEVEL");
        const char* pszAccept = pTable->cell(id, "TACCEPTNPC");
        const char* pszFinish = pTable->cell(id, "TFINISHNPC");
        const tagtasklevelinfo info{id, level, pre, next};
        // Filed under the giving and the taking NPC. If both are the same, the second write stores
        // the same entry under the same id, so the task is there once. A task without NPC names
        // still enters taskNpcs and tasksByType.
        if (*pszAccept) {
            tasksByNpc[pszAccept].tasks[id] = info;
        }
        if (*pszFinish) {
            tasksByNpc[pszFinish].tasks[id] = info;
        }
        tagtasknpcname& npcs = taskNpcs[id];
        npcs.level = level;
        npcs.acceptNpc = pszAccept;
        npcs.finishNpc = pszFinish;
        npcs.autoAccept = pTable->cellToInt32(id, "AUTOACCEPT") > 0;
        npcs.autoShellout = pTable->cellToInt32(id, "AUTOSHELLOUT") > 0;
        npcs.touchShellout = pTable->cellToInt32(id, "TOUCHSHELLOUT") > 0;
        // A chain that loops back in the table stops at an id already taken.
        for (uint32_t p = pre; p != 0;) {
            // Climbs the prerequisite chain: if 30 needs 20 and 20 needs 10, task 30 gets 20 and
            // 10. If 5 and 6 name each other, task 5 collects 6 and 5, then meets 6 again and
            // stops. Links come from the table, so a prerequisite left out of the index is still
            // listed.
            if (!preTasks[id].taskIds.emplace(p, p).second) {
                break;
            }
            p = pTable->cellToUInt32(p, "PRETASKID");
        }
        tasksByType[type].tasks[id] = tasksimpleinfo{id, pre, next, type};
    }
}

const CTaskPage::tagnpctaskinfo* CTaskPage::NpcTasks(const char* pszNpc) const
{
    if (!pszNpc || !*pszNpc) {
        return nullptr;
    }
    // Tasks filed under the generic mentor name show only on the mentor of
    // the role's own occupation.
    const char* pszKey = pszNpc;
    // For a mentor, the key finds the shared entry while the compare name must equal the asked
    // name exactly, so another occupation's mentor gets null. If the role's occupation has no
    // mentor name, the NPC is looked up under its own name.
    const char* pszCompare = pszNpc;
    if (TaskIndexIsMentor(pszNpc)) {
        if (const char* pszMentor = GetOccupationMentor(TaskIndexOccupation())) {
            pszCompare = pszMentor;
            pszKey = kTaskMentorMark;
        }
    }
    // The map's transparent comparator accepts the view, so no string is built for a lookup made
    // every frame. The pointer returned below holds until ReadAllTaskSimpleInfo clears the map.
    const auto it = tasksByNpc.find(std::string_view(pszKey));
    if (it == tasksByNpc.end() || std::strcmp(pszCompare, pszNpc) != 0) {
        return nullptr;
    }
    return &it->second;
}

bool CTaskPage::IsHaveTaskOnNpc(const char* pszNpc, std::map<uint32_t, uint32_t>& out)
{
    // Emptied first, so a false result does not leave an earlier NPC's tasks in out.
    out.clear();
    const tagnpctaskinfo* pEntry = NpcTasks(pszNpc);
    if (!pEntry) {
        return false;
    }
    const uint32_t dwLevel = TaskIndexRoleLevel();
    for (const auto& task : pEntry->tasks) {
        // A task of exactly the role's level counts: at level 40, TLEVEL 40 is taken and 41 is
        // not.
        if (dwLevel >= task.second.level) {
            out[task.first] = task.second.preTaskId;
        }
    }
    return true;
}

bool CTaskPage::IsTaskOnNpc(uint32_t nTaskID, const char* pszNpc)
{
    const tagnpctaskinfo* pEntry = NpcTasks(pszNpc);
    if (!pEntry) {
        return false;
    }
    const auto it = pEntry->tasks.find(nTaskID);
    // The entry must exist before its level is read; the order of the two tests matters.
    return it != pEntry->tasks.end() && TaskIndexRoleLevel() >= it->second.level;
}

bool CTaskPage::HasTaskOnNpc(const char* pszNpc)
{
    const tagnpctaskinfo* pEntry = NpcTasks(pszNpc);
    if (!pEntry) {
        return false;
    }
    const uint32_t dwLevel = TaskIndexRoleLevel();
    // Ends at the first task within the level. Unlike IsHaveTaskOnNpc, it gives false when the NPC
    // has tasks but each is above the role's level.
    for (const auto& task : pEntry->tasks) {
        if (dwLevel >= task.second.level) {
            return true;
        }
    }
    return false;
}

bool CTaskPage::IsFindSameNpc(uint32_t nTaskID, ETaskSTATE eState, const char* pszNpc)
{
    const auto it = taskNpcs.find(nTaskID);
    if (it == taskNpcs.end() || !pszNpc) {
        return false;
    }
    const tagtasknpcname& task = it->second;
    // An automatic accept rules out the giving NPC only, and either hand-in flag rules out the
    // taking one only, so a task with just AUTOACCEPT can still be handed in at an NPC.
    if ((task.autoAccept && eState == ETASK_CANACCEPT) ||
        ((task.autoShellout || task.touchShellout) && eState == ETASK_FINISHED)) {
        return false;
    }
    // Here any mentor matches; the occupation check is IsHaveTaskOnNpc's.
    const char* pszCompare = pszNpc;
    // A mentor's name is replaced by the mark, so it matches tasks whose table cell holds exactly
    // the mark.
    if (TaskIndexIsMentor(pszNpc) && GetOccupationMentor(TaskIndexOccupation())) {
        pszCompare = kTaskMentorMark;
    }
    if (eState == ETASK_CANACCEPT) {
        // The level counts for accepting only; a finished task is matched by name alone.
        return task.acceptNpc == pszCompare && TaskIndexRoleLevel() >= task.level;
    }
    if (eState == ETASK_FINISHED) {
        return task.finishNpc == pszCompare;
    }
    return false;
}

uint32_t CTaskPage::GetTaskNextTaskId(uint32_t nTaskID)
{
    const uint32_t dwLevel = TaskIndexRoleLevel();
    // The NPC entries answer first, for tasks within the role's level. The type index then covers
    // tasks without an NPC or above that level. Both were filled from the same table row, so the
    // successor is the same whichever answers.
    for (const auto& npc : tasksByNpc) {
        const auto it = npc.second.tasks.find(nTaskID);
        if (it != npc.second.tasks.end() && dwLevel >= it->second.level) {
            return it->second.nextTaskId;
        }
    }
    for (const auto& type : tasksByType) {
        const auto it = type.second.tasks.find(nTaskID);
        if (it != type.second.tasks.end()) {
            return it->second.nextTaskId;
        }
    }
    return 0;
}

void CTaskPage::GetTaskPreTaskList(uint32_t nTaskID, std::map<uint32_t, uint32_t>& out)
{
    // A task whose PRETASKID is 0 has no entry here, so it ends with out emptied, as an unknown id
    // does.
    const auto it = preTasks.find(nTaskID);
    if (it == preTasks.end()) {
        out.clear();
        return;
    }
    out = it->second.taskIds;
}
