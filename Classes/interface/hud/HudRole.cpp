/*
 * Passes role values, held tasks and task actions between the HUD pages and a player, and accepts
 * a null player throughout: values then read 0, task lists come back empty and actions do nothing.
 * No state is kept here, so each call asks the player afresh. The experience share is built from
 * the plain getters, and the two list functions share one helper that copies task records into
 * small value structs.
 */
#include "interface/hud/HudRole.h"

#include <algorithm>
#include <map>

#include "data/zConfigDB.h"
#include "scene/Player.h"

namespace hudrole {

uint32_t Gold(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetGold() : 0;
}

uint32_t Money(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetMoney() : 0;
}

int RoleLevel(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetRoleLevel() : 0;
}

int VipLevel(CPlayer* pPlayer)
{
    return pPlayer ? static_cast<int>(pPlayer->GetVipLevel()) : 0;
}

int FightPower(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetFightPowerValue() : 0;
}

int StaminaMax(CPlayer* pPlayer)
{
    if (!pPlayer) {
        return 0;
    }
    // The maximum is the sum of both fields, so 100 and 20 give 120.
    const tagPlayerProperty& property = pPlayer->GetPlayerProperty();
    return static_cast<int>(property.maxvit + property.vitadd);
}

uint32_t Exp(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetExp() : 0;
}

uint32_t CurExp(CPlayer* pPlayer)
{
    return pPlayer ? static_cast<uint32_t>(pPlayer->GetCurEXP()) : 0;
}

uint32_t NextExp(CPlayer* pPlayer)
{
    return pPlayer ? static_cast<uint32_t>(pPlayer->GetNextEXP()) : 0;
}

uint32_t UpNeedExp(CPlayer* pPlayer)
{
    return pPlayer ? static_cast<uint32_t>(pPlayer->GetUpNeedEXP()) : 0;
}

// With a base of 100, a next threshold of 300 and 150 experience, the share is 50 / 200 = 0.25. A
// threshold of 0 means there is no span to divide by, so the bar is either full or empty.
float ExpFraction(CPlayer* pPlayer)
{
    float f = 0.0f;
    const uint32_t dwNext = NextExp(pPlayer);
    if (dwNext != 0) {
        const uint32_t dwExp = Exp(pPlayer);
        const uint32_t dwCur = CurExp(pPlayer);
        // Below the level's base the unsigned difference would fill the bar.
        if (dwExp >= dwCur && dwNext > dwCur) {
            f = static_cast<float>(dwExp - dwCur) / static_cast<float>(dwNext - dwCur);
        }
    } else {
        // UpNeed / UpNeed; 0 / 0 counts as empty.
        f = UpNeedExp(pPlayer) != 0 ? 1.0f : 0.0f;
    }
    return std::min(std::max(f, 0.0f), 1.0f);
}

namespace {

// The count a main or circle task's progress goes to, the one the player's
// progress update counts towards: the record's own count for a task with a
// sub-type (or without the task table), else the table's "TASKALLTIME". So the
// tracker and the quest log show the same count.
int TaskTarget(const taskItem& task)
{
    zConfigTable* pTable = GetTaskTable();
    if (!pTable || pTable->cellToInt32(static_cast<uint32_t>(task.id), "TSUBTYPE") != 0) {
        return task.target;
    }
    return pTable->cellToInt32(static_cast<uint32_t>(task.id), "TASKALLTIME");
}

// Appends without clearing, so the callers empty the vector first. Entries follow the map's key
// order and null records are skipped. bTableCount selects the target through TaskTarget; otherwise
// the record's own target is used.
void Held(const std::map<int, taskItem*>& tasks, std::vector<Task>& out, bool bTableCount)
{
    for (const auto& entry : tasks) {
        if (const taskItem* p = entry.second) {
            out.push_back(Task{p->id, p->state, p->process, bTableCount ? TaskTarget(*p) : p->target});
        }
    }
}

}  // namespace

Task MainTask(CPlayer* pPlayer)
{
    Task task;
    if (pPlayer) {
        const taskItem& main = pPlayer->GetMainTask();
        // The target goes through TaskTarget as for circle tasks; without a player the zeros of a
        // default Task are returned.
        task = Task{main.id, main.state, main.process, TaskTarget(main)};
    }
    return task;
}

void CircleTasks(CPlayer* pPlayer, std::vector<Task>& out)
{
    // Cleared before the player test, so a null player cannot leave the tasks of an earlier call
    // in the vector.
    out.clear();
    if (pPlayer) {
        Held(static_cast<const CPlayer*>(pPlayer)->GetCircleTasks(), out, true);
    }
}

void BountyTasks(CPlayer* pPlayer, std::vector<Task>& out)
{
    out.clear();
    if (pPlayer) {
        // Bounty tasks pass false and so show the count stored in the record, without a look at
        // the task table.
        Held(static_cast<const CPlayer*>(pPlayer)->GetHuntTasks(), out, false);
    }
}

int TaskState(CPlayer* pPlayer, int nTaskID)
{
    return pPlayer ? pPlayer->GetTaskState(nTaskID) : 0;
}

void CheckTaskAutoState(CPlayer* pPlayer, int nTaskID, int nState)
{
    if (pPlayer) {
        pPlayer->CheckTaskAutoState(nTaskID, nState);
    }
}

void CheckTasksAndSetCurTaskName(CPlayer* pPlayer)
{
    if (pPlayer) {
        pPlayer->CheckTasksAndSetCurTaskName();
    }
}

void CheckNowCanFinishCirTask(CPlayer* pPlayer)
{
    if (pPlayer) {
        pPlayer->CheckNowCanFinishCirTask();
    }
}

void GoToNpcByQuestId(CPlayer* pPlayer, int nTaskID)
{
    if (pPlayer) {
        pPlayer->GoToNpcByQuestId(nTaskID);
    }
}

void AutoGotoNpc(CPlayer* pPlayer, const char* pszNpc)
{
    // A null name is dropped here, before it reaches the player.
    if (pPlayer && pszNpc) {
        pPlayer->AutoGotoNpc(pszNpc, -1, -1);
    }
}

void GetOnlineBox(CPlayer* pPlayer, int nBox)
{
    if (pPlayer) {
        // The request runs as a script function of the player, with the box number as its
        // argument.
        pPlayer->ExcuteScriptFunction("s_getonlinebox", nBox);
    }
}

}  // namespace hudrole
