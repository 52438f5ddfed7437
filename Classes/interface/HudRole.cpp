#include "interface/HudRole.h"

#include <algorithm>

#include "data/zConfigDB.h"
#include "scene/Player.h"
#include "vxConsole.h"

namespace hudrole {

uint32_t Gold(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetMoneyInfo().dwGold : 0;
}

uint32_t Money(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetMoneyInfo().dwMoney : 0;
}

int RoleLevel(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetLevel() : 0;
}

int VipLevel(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetVarInt("VIPLEVEL") : 0;
}

int FightPower(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetFightPowerValue() : 0;
}

int StaminaMax(CPlayer* pPlayer)
{
    zConfigTable* pTable = GetRolevitTable();
    if (!pPlayer || !pTable) {
        return 0;
    }
    return pTable->cellToInt32(static_cast<uint32_t>(RoleLevel(pPlayer)), "MAXVIT");
}

uint32_t Exp(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->GetMoneyInfo().dwExp : 0;
}

uint32_t CurExp(CPlayer* pPlayer)
{
    zConfigTable* pTable = GetLevelExpTable();
    return pPlayer && pTable ? pTable->cellToUInt32(static_cast<uint32_t>(RoleLevel(pPlayer)), "EXP") : 0;
}

uint32_t NextExp(CPlayer* pPlayer)
{
    zConfigTable* pTable = GetLevelExpTable();
    return pPlayer && pTable ? pTable->cellToUInt32(static_cast<uint32_t>(RoleLevel(pPlayer) + 1), "EXP") : 0;
}

uint32_t UpNeedExp(CPlayer* pPlayer)
{
    const uint32_t dwNext = NextExp(pPlayer);
    const uint32_t dwCur = CurExp(pPlayer);
    return dwNext > dwCur ? dwNext - dwCur : 0;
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
            f = static_cast<float>(dwExp - dwCur) / static_cast<float>(dwNext - dwCur);
        }
    } else {
        const uint32_t dwNeed = UpNeedExp(pPlayer);
        f = dwNeed != 0 ? 1.0f : 0.0f;
    }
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
    if (nState == 2) {
        pPlayer->ExcuteScriptFunction("checktaskautoshellout", nTaskID, 2, 0);
    } else if (nState == 3) {
        pPlayer->ExcuteScriptFunction("checktaskautoaccept", nTaskID, 3, 0);
    }
}

void CheckTasksAndSetCurTaskName(CPlayer* pPlayer)
{
    (void)pPlayer;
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
