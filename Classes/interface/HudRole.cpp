/*
 * Gives the HUD a player's figures, tasks and actions as free functions that keep no state of
 * their own. The number readers forward to the player's getters and answer 0 for a null player, so
 * callers need no check first. The experience bar is built on the experience readers, and a task's
 * state is looked up through the main task. The actions go on to player scripts, the console log
 * or the quest tracker, and do nothing without a player.
 */
#include "interface/HudRole.h"

#include <algorithm>

#include "GameManager.h"
#include "interface/Interface.h"
#include "interface/MiniMapPage.h"
#include "scene/Player.h"
#include "vxConsole.h"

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

float ExpFraction(CPlayer* pPlayer)
{
    float f = 0.0f;
    const uint32_t dwNext = NextExp(pPlayer);
    if (dwNext != 0) {
        const uint32_t dwExp = Exp(pPlayer);
        const uint32_t dwCur = CurExp(pPlayer);
        // Below the level's base the unsigned difference would fill the bar.
        if (dwExp >= dwCur && dwNext > dwCur) {
            // Progress inside the level: experience 150 between 100 and 300 gives 50 / 200 = 0.25.
            // The test dwNext > dwCur also keeps the divisor above zero.
            f = static_cast<float>(dwExp - dwCur) / static_cast<float>(dwNext - dwCur);
        }
    } else {
        // UpNeed / UpNeed; 0 / 0 counts as empty.
        f = UpNeedExp(pPlayer) != 0 ? 1.0f : 0.0f;
    }
    // Experience past dwNext gives a ratio above 1, such as 350 between 100 and 300 giving 1.25,
    // which is cut to a full bar.
    return std::min(std::max(f, 0.0f), 1.0f);
}

Task MainTask(CPlayer* pPlayer)
{
    (void)pPlayer;
    return Task();
}

void CircleTasks(CPlayer* pPlayer, std::vector<Task>& out)
{
    (void)pPlayer;
    out.clear();
}

void BountyTasks(CPlayer* pPlayer, std::vector<Task>& out)
{
    (void)pPlayer;
    out.clear();
}

// Only the main task is compared; an id that doesn't match it reports 0.
int TaskState(CPlayer* pPlayer, int nTaskID)
{
    const Task main = MainTask(pPlayer);
    return main.nID == nTaskID ? main.nState : 0;
}

void CheckTaskAutoState(CPlayer* pPlayer, int nTaskID, int nState)
{
    if (!pPlayer) {
        return;
    }
    // These are the quest tracker's state numbers, 2 for finish and 3 for accept; other states run
    // no script.
    if (nState == 2) {
        pPlayer->ExcuteScriptFunction("checktaskautoshellout", nTaskID, 2, 0);
    } else if (nState == 3) {
        pPlayer->ExcuteScriptFunction("checktaskautoaccept", nTaskID, 3, 0);
    }
}

void CheckTasksAndSetCurTaskName(CPlayer* pPlayer)
{
    GameManager* pManager = GameManager::GetInstance();
    CInterface* pTable = pManager->GetInterface();
    CMiniMapPage* pTracker = pTable ? pTable->GetMiniMapPage() : nullptr;
    // SetMinimapTask reads the main player itself, so a call for another player is dropped rather
    // than rebuilding the main player's lines.
    if (pPlayer && pTracker && pManager->GetGameState() == E_MAINLOOP && pPlayer == pManager->GetMainPlayer()) {
        pTracker->SetMinimapTask();
    }
}

void CheckNowCanFinishCirTask(CPlayer* pPlayer)
{
    (void)pPlayer;
}

void GoToNpcByQuestId(CPlayer* pPlayer, int nTaskID)
{
    if (pPlayer) {
        vx::console::OutputEx(10, "GoToNpcByQuestId[%d]\n", nTaskID);
    }
}

void AutoGotoNpc(CPlayer* pPlayer, const char* pszNpc)
{
    if (pPlayer && pszNpc) {
        vx::console::OutputEx(10, "AutoGotoNpc[%s]\n", pszNpc);
    }
}

void GetOnlineBox(CPlayer* pPlayer, int nBox)
{
    if (pPlayer) {
        pPlayer->ExcuteScriptFunction("s_getonlinebox", nBox);
    }
}

}  // namespace hudrole
