// Quest messages of the game server: progress (1/94, finishing circle task
// 2000001 runs the remembered NPC's "npc_touch_037") and a new quest (1/133).
#include <cstdio>
#include <cstring>

#include "game/GameManager.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/Monster.h"
#include "scene/Player.h"
#include "vxConsole.h"

namespace {

// The circle task whose finishing runs the remembered NPC's touch function.
constexpr int kNpcQuest = 2000001;
constexpr int kNpcQuestState = 4;

// Copies the four bytes out instead of casting the pointer, because the offsets used here (6, 10,
// 14, 18, 22) are not multiples of 4. It checks no length, so callers must compare nLen with the
// end of their last field first.
int32_t ReadI32(const Cmd::t_NullCmd* pCmd, size_t nOffset)
{
    int32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(pCmd) + nOffset, 4);
    return v;
}

}  // namespace

bool GameManager::HandleUpdateQuest(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GM_UPDATEQUEST\n");
    // The last field read starts at 14 and takes 4 bytes, hence the minimum of 18.
    if (!pCmd || nLen < 18 || !m_pMainPlayer) {
        return false;
    }
    const int nTaskID = ReadI32(pCmd, 6);
    const int nState = ReadI32(pCmd, 14);
    m_pMainPlayer->UpdateQuest(nTaskID, ReadI32(pCmd, 10), nState);
    // Ids from 2000000 up also save a variable, whatever the state: 2000001 sets
    // "CircleTask_2000001" to 1.
    if (nTaskID > 1999999) {
        char szName[48];
        std::snprintf(szName, sizeof(szName), "CircleTask_%d", nTaskID);
        m_pMainPlayer->SaveVarInt(szName, 1);
    }
    // The quest is updated before the script runs, so the script sees the new state. A missing NPC
    // or script skips the call, and the message still counts as handled.
    if (nTaskID == kNpcQuest && nState == kNpcQuestState) {
        CMonster* pNpc = GetRememberedNpc();
        CToLuaScript* pScript = GetGlobalScript(GLOBAL_SCRIPT_SKILL);
        if (pNpc && pScript) {
            pScript->ExecuteGlobalFunction("npc_touch_037", pNpc);
        }
    }
    return true;
}

bool GameManager::HandleNewUpDateQuest(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_GM_NEW_UPDATEQUEST\n");
    // The last field read starts at 22, hence 26 bytes.
    if (!pCmd || nLen < 26 || !m_pMainPlayer) {
        return false;
    }
    const int nTaskID = ReadI32(pCmd, 14);
    // The quest is added before UpdateQuest sets the state of the same id.
    m_pMainPlayer->AddQuest(nTaskID);
    m_pMainPlayer->SaveMapScore(ReadI32(pCmd, 6), ReadI32(pCmd, 10), 0);
    m_pMainPlayer->UpdateQuest(nTaskID, ReadI32(pCmd, 18), ReadI32(pCmd, 22));
    return true;
}
