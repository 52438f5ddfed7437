#pragma once
// The role values and task actions the HUD pages read from the main player,
// gathered in one place: the info bar, the line page and the tracker ask
// here, so they follow the player's role data as it grows.

#include <cstdint>
#include <vector>

class CPlayer;

namespace hudrole {

uint32_t Gold(CPlayer* pPlayer);
uint32_t Money(CPlayer* pPlayer);
int RoleLevel(CPlayer* pPlayer);
int VipLevel(CPlayer* pPlayer);
int FightPower(CPlayer* pPlayer);
// The stamina maximum: the two values of the role's property record.
int StaminaMax(CPlayer* pPlayer);
// Experience now, the level's base and the next level's threshold.
uint32_t Exp(CPlayer* pPlayer);
uint32_t CurExp(CPlayer* pPlayer);
uint32_t NextExp(CPlayer* pPlayer);
uint32_t UpNeedExp(CPlayer* pPlayer);
// Share of the experience bar: 0 for a zero span or experience below the level's base.
float ExpFraction(CPlayer* pPlayer);

// One held task as the tracker reads it.
struct Task {
    int nID = 0;
    int nState = 0;
    int nProgress = 0;
    int nMax = 0;
};
// The main task (id 0 when none).
Task MainTask(CPlayer* pPlayer);
// Held circle tasks (by id) and bounty tasks (by list index); the vector keeps
// its storage, so a warm rebuild allocates nothing.
void CircleTasks(CPlayer* pPlayer, std::vector<Task>& out);
void BountyTasks(CPlayer* pPlayer, std::vector<Task>& out);
// The player's state of a task (0 when not held and not acceptable).
int TaskState(CPlayer* pPlayer, int nTaskID);

// Task actions of the player.
void CheckTaskAutoState(CPlayer* pPlayer, int nTaskID, int nState);
void CheckTasksAndSetCurTaskName(CPlayer* pPlayer);
void CheckNowCanFinishCirTask(CPlayer* pPlayer);
void GoToNpcByQuestId(CPlayer* pPlayer, int nTaskID);
void AutoGotoNpc(CPlayer* pPlayer, const char* pszNpc);
void GetOnlineBox(CPlayer* pPlayer, int nBox);

}  // namespace hudrole
