// Script commands from the server: remote-call replies (1/2), notifies (1/3),
// client calls (1/4) and answers to non-blocking calls (1/251); and the game
// functions the script host needs from the game core (time ratio, ready-go).
//
// Server-given function names run only Lua functions of the game's scripts,
// never a library or binding function; an answer to a non-blocking call runs
// only a callback that this client named and that is still pending.

#include "game/GameManager.h"

extern "C" {
#include <lua.h>
}

#include "LuaInterface/ToLuaScript.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "interface/framework/Interface.h"
#include "interface/hud/MainScenePage.h"
#include "net/ClientConnect.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "vxConsole.h"
#include "vxTime.h"

namespace {

// Reinterprets the message in place without copying it, so the result is valid only as long as
// pCmd is. It carries no size, which is why each handler passes nLen to the reader alongside it.
const uint8_t* Bytes(Cmd::t_NullCmd* pCmd)
{
    return reinterpret_cast<const uint8_t*>(pCmd);
}

// True when the host's global of that name is a function written in Lua.
bool IsScriptFunction(CToLuaScript* pScript, const std::string& strName)
{
    // A missing script or empty name is refused without a log line; only a name the script does
    // not define as a Lua function is reported.
    if (!pScript || strName.empty()) {
        return false;
    }
    const bool bLua = pScript->IsLuaFunction(strName.c_str());
    if (!bLua) {
        vx::console::OutputEx(12, "server named %s: not a function of the script\n", strName.c_str());
    }
    return bLua;
}

}  // namespace

// Passes a reply to the script manager, which gets the call's nUID along with the text. A refused
// message also returns true, as in the other handlers here.
bool GameManager::HandleReMoteCall(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_PARAM_REMOTECALL\n");
    scriptcall::RemoteCallReply reply;
    if (!scriptcall::ReadRemoteCallReply(Bytes(pCmd), static_cast<size_t>(nLen), reply)) {
        vx::console::OutputEx(12, "remote call reply refused: %d bytes\n", nLen);
        return true;
    }
    // A cut reply is logged but still delivered, so the script receives the shortened text.
    if (reply.bCut) {
        vx::console::OutputEx(12, "remote call reply %d cut to %u characters\n", reply.nUID,
                              static_cast<unsigned>(reply.strData.size()));
    }
    CToLuaScriptMgr::GetInstance()->onremoatecallreturn(reply.nUID, reply.strData.c_str());
    return true;
}

// nTarget picks the receiver: 0 is the current scene's script, 2 the main player's script at once,
// 1 the main player through an auto command. Other values are ignored without a log line.
bool GameManager::HandleParamNotify(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_PARAM_NOTIFY\n");
    scriptcall::NotifyRecord rec;
    if (!scriptcall::ReadNotify(Bytes(pCmd), static_cast<size_t>(nLen), rec)) {
        vx::console::OutputEx(12, "notify refused: %d bytes\n", nLen);
        return true;
    }
    switch (rec.nTarget) {
    case 2:
        if (m_pMainPlayer && IsScriptFunction(m_pMainPlayer->GetLuaScript(), rec.strFunc)) {
            m_pMainPlayer->ExcuteScriptFunction(rec.strFunc.c_str(), rec.strData.c_str());
        }
        break;
    case 1:
        if (m_pMainPlayer && IsScriptFunction(m_pMainPlayer->GetLuaScript(), rec.strFunc)) {
            // The name is checked before the command is built, so a refused name never enters the
            // player's auto commands.
            m_pMainPlayer->AddAutoCommand(new ACDelayedNotify(rec.strFunc.c_str(), rec.strData.c_str()));
        }
        break;
    // The braces give pScene its own scope; without them the jump to default would cross its
    // initialisation and not compile.
    case 0: {
        CScene* pScene = GetCurrentScene();
        if (!pScene || !pScene->GetLuaScript()) {
            break;
        }
        // This name is matched before the script check because it runs the native method below, so
        // the script need not define it; rec.strData is not used. The scene must still have a
        // script to get this far.
        if (rec.strFunc == "BeginDaoShu") {
            BeginDaoShu(pScene);
        } else if (IsScriptFunction(pScene->GetLuaScript(), rec.strFunc)) {
            pScene->GetLuaScript()->call(rec.strFunc.c_str(), rec.strData.c_str());
        }
        break;
    }
    default:
        break;
    }
    return true;
}

void GameManager::BeginDaoShu(CScene* pScene)
{
    if (pScene->GetSceneID() == 1112) {
        // Either entry may be null, so the loop tests each one.
        CShape* fighters[2] = {pScene->GetOtherPlayer(), m_pMainPlayer};
        for (CShape* pShape : fighters) {
            if (pShape) {
                // The cast drops the fraction: a maximum of 101 gives 50.5, stored as 50. HP and
                // MP are set to their full maximum instead.
                pShape->SetNq(static_cast<int>(pShape->GetMaxNq() * 0.5f));
                pShape->SetHP(pShape->GetMaxHP());
                pShape->SetMP(pShape->GetMaxMP());
            }
        }
    }
    // Runs for every scene, not only 1112, and does not depend on the HUD page existing.
    SetShowReadyGo(3, 3000);
    if (CMainScenePage* pHud = m_pInterface ? m_pInterface->GetMainScenePage() : nullptr) {
        pHud->m_bFightStarted = false;
        pHud->m_bFightStartPending = true;
        if (pScene->GetSceneID() == 1112) {
            // The exercise duel runs on the fight HUD from now on.
            pHud->m_bDuelBarsShown = false;
            pHud->m_bDuelRunning = true;
        }
    }
}

// Calls the function in the main player's script. With no main player pScript is null, and
// IsScriptFunction turns the call away.
bool GameManager::HandleParamClientClall(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_PARAM_CLIENTCALL\n");
    scriptcall::ClientCallRecord rec;
    if (!scriptcall::ReadClientCall(Bytes(pCmd), static_cast<size_t>(nLen), rec)) {
        vx::console::OutputEx(12, "client call refused: %d bytes\n", nLen);
        return true;
    }
    CToLuaScript* pScript = m_pMainPlayer ? m_pMainPlayer->GetLuaScript() : nullptr;
    if (IsScriptFunction(pScript, rec.strFunc)) {
        // Receives the output of the three-argument call; it is discarded here and nothing is sent
        // back.
        std::string strOut;
        pScript->call(rec.strFunc.c_str(), rec.strData.c_str(), strOut);
    }
    return true;
}

bool GameManager::HandleReMoteCallNoBlock(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_PARAM_REMOTECALL_NOBLOCK\n");
    scriptcall::NoBlockAnswer answer;
    if (!scriptcall::ReadNoBlockAnswer(Bytes(pCmd), static_cast<size_t>(nLen), answer)) {
        vx::console::OutputEx(12, "non-blocking answer refused: %d bytes\n", nLen);
        return true;
    }
    if (answer.bCut) {
        vx::console::OutputEx(12, "non-blocking answer for %s cut to %u characters\n", answer.strCallback.c_str(),
                              static_cast<unsigned>(answer.strData.size()));
    }
    // Tested before the script is looked up, so a name that is not pending never reaches Lua, even
    // if the script defines it.
    if (!scriptcall::TakePendingCallback(answer.strCallback)) {
        vx::console::OutputEx(12, "non-blocking answer for %s dropped: no such call pending\n",
                              answer.strCallback.c_str());
        return true;
    }
    // Answers run in global script 0, not in the player's or the scene's script as notifies do.
    CToLuaScript* pScript = GetGlobalScript(0);
    if (IsScriptFunction(pScript, answer.strCallback)) {
        pScript->ExecuteGlobalFunction(answer.strCallback.c_str(), answer.strData.c_str());
    }
    return true;
}

// Records when the effect began and how long it lasts, then applies the ratio. It neither waits
// nor resets the ratio itself. A second call overwrites the start time and duration, so effects do
// not add up.
void TimeRadioEffect(float fRatio, unsigned int dwDuration)
{
    cc::CCTime::gettimeofdayCC(&g_dwTimeRadioStartTime, nullptr);
    g_dwTimeRadioAliveTime = dwDuration;
    vx::time::SetTimeRadio(fRatio);
}

// For code outside the class; inside GameManager's methods the unqualified name finds the member
// function instead.
CScene* GetCurrentScene()
{
    return GameManager::GetInstance()->GetCurrentScene();
}

bool IsActivityEnabled(int nActivityID)
{
    return GameManager::GetInstance()->IsActivityEnabled(nActivityID);
}
