// Message dispatch of the game manager: the 256-slot table of game-server
// commands by byParam, the extended command's map by sub-id, and the route
// of login-server commands to msgLoginParse. Handlers read their fields
// through vx::net::MsgReader, which checks every offset against the length.

#include "game/GameManager.h"
#include "game/MsgObserver.h"
#include "LuaInterface/ScriptRemoteCall.h"
#include "net/ClientConnect.h"
#include "net/MsgReader.h"
#include "vxConsole.h"

namespace {

// One observer and its context for the whole process, not one per manager. msgParse calls the
// pair, and a new SetMsgObserver call replaces it.
gamemsg::MsgObserver s_pMsgObserver = nullptr;
void* s_pMsgObserverContext = nullptr;

}  // namespace

void gamemsg::SetMsgObserver(MsgObserver pObserver, void* pContext)
{
    s_pMsgObserver = pObserver;
    // Clearing the observer drops the context too, so no pointer is kept to an object its owner
    // may free.
    s_pMsgObserverContext = pObserver ? pContext : nullptr;
}

bool GameManager::OnNetMessage(void* pUser, Cmd::t_NullCmd* pCmd, int nLen)
{
    // pUser is the manager that InitMsgExHandleFun gave to SetMsgParse as this; the cast relies on
    // that.
    return static_cast<GameManager*>(pUser)->msgParse(pCmd, nLen);
}

void GameManager::InitMsgExHandleFun()
{
    // Slots without a handler must be null, since msgParse takes null to mean that the command has
    // no handler to call.
    for (MsgHandleFun& fun : m_msgHandleFun) {
        fun = nullptr;
    }
    m_msgHandleFun[Cmd::MSG_CG_TOKEN_CHECK] = &GameManager::HandleTokenCheck;
    m_msgHandleFun[Cmd::MSG_PING_SERVER] = &GameManager::HandlePingServer;
    m_msgHandleFun[Cmd::MSG_CG_MESSAGEEXT] = &GameManager::HandleMessageExt;
    m_msgHandleFun[Cmd::MSG_CG_TOKEN_RECONNECTION] = &GameManager::HandleTokenReconnection;
    m_msgHandleFun[scriptcall::MSG_CG_PARAM_REMOTECALL] = &GameManager::HandleReMoteCall;
    m_msgHandleFun[scriptcall::MSG_CG_PARAM_NOTIFY] = &GameManager::HandleParamNotify;
    m_msgHandleFun[scriptcall::MSG_CG_PARAM_CLIENTCALL] = &GameManager::HandleParamClientClall;
    m_msgHandleFun[scriptcall::MSG_CG_PARAM_REMOTECALL_NOBLOCK] = &GameManager::HandleReMoteCallNoBlock;
    // Cleared before the Init calls below; clearing after them would drop whatever sub-ids they
    // had registered.
    m_mapMsgExHandleFun.clear();
    InitSceneMsgHandleFun();
    InitTownHudMsgHandleFun();
    InitRoleDataMsgHandleFun();
    InitConnectionMsgHandleFun();
    InitRewardMsgHandleFun();
    InitActivityMsgHandleFun();
    InitVoiceStripMsgHandleFun();
    InitSpiritMsgHandleFun();
    InitLadderMsgHandleFun();
    InitEscortMsgHandleFun();
    InitSocialMsgHandleFun();
    InitArenaMsgHandleFun();
    InitTeamMsgHandleFun();
    InitHireMsgHandleFun();
    InitUnionMsgHandleFun();
    InitGeneralMsgHandleFun();
    InitProgressMsgHandleFun();
    // Set after the Init calls, so this handler wins if one of them registers 312 as well.
    m_mapMsgExHandleFun[312] = &GameManager::HandleGameQueue;
    if (m_pClientConnect) {
        m_pClientConnect->SetMsgParse(&GameManager::OnNetMessage, this);
    }
}

const std::vector<GameManager::PendingMsgEx>& GameManager::PendingMsgExRoutes()
{
    static const std::vector<PendingMsgEx> s_routes = {
    };
    return s_routes;
}

GameManager::MsgHandleFun GameManager::GetMsgExHandleFun(int nSubID)
{
    // find leaves the map as it is for an unknown sub-id, where operator[] would add an empty
    // entry. The cast restores ids above INT32_MAX, which HandleMessageExt passes as int.
    const auto it = m_mapMsgExHandleFun.find(static_cast<uint32_t>(nSubID));
    return it == m_mapMsgExHandleFun.end() ? nullptr : it->second;
}

bool GameManager::msgParse(Cmd::t_NullCmd* pCmd, int nLen)
{
    // A null or too short command is dropped before its header is read, and the observer does not
    // see it.
    if (!pCmd || nLen < static_cast<int>(sizeof(Cmd::t_NullCmd))) {
        return true;
    }
    if (pCmd->byCmd == Cmd::CMD_GAME) {
        const MsgHandleFun fun = m_msgHandleFun[pCmd->byParam];
        if (fun) {
            (this->*fun)(pCmd, nLen);
        }
    } else if (pCmd->byCmd == Cmd::CMD_LOGIN) {
        msgLoginParse(pCmd, nLen);
    }
    // Runs after the handler, and also for commands that no handler took.
    if (s_pMsgObserver) {
        s_pMsgObserver(s_pMsgObserverContext, pCmd, nLen);
    }
    return true;
}

bool GameManager::HandleMessageExt(Cmd::t_NullCmd* pCmd, int nLen)
{
    vx::console::OutputEx(10, "MSG_CG_MESSAGEEXT\n");
    vx::net::MsgReader reader(pCmd, nLen);
    // The sub-id is the 32-bit value at byte 6, so the message needs at least 10 bytes. The
    // handler then gets the whole message, not the part behind the sub-id.
    const uint32_t dwSubID = reader.U32(6);
    if (!reader.Ok()) {
        vx::console::OutputEx(12, "MSG_CG_MESSAGEEXT: %d bytes, no sub-id\n", nLen);
        return true;
    }
    const MsgHandleFun fun = GetMsgExHandleFun(static_cast<int>(dwSubID));
    if (fun) {
        (this->*fun)(pCmd, nLen);
    }
    return true;
}
