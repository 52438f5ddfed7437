#include "scene/Player.h"

#include "GameManager.h"

#include "LuaInterface/ToLuaScript.h"
#include "scene/Spirit.h"

CPlayer::CPlayer()
{
    m_property.nType = TYPE_PLAYER;
}

CPlayer::~CPlayer()
{
    for (ACAutoCommand* p : m_queAutoCommand) {
        delete p;
    }
    delete m_pSpirit;
}

void CPlayer::AddAutoCommand(ACAutoCommand* pCommand)
{
    if (pCommand) {
        m_queAutoCommand.push_back(pCommand);
    }
}

void CPlayer::CheckAutoCommands()
{
    while (!m_queAutoCommand.empty()) {
        ACAutoCommand* p = m_queAutoCommand.front();
        if (!p->exec(this)) {
            return;
        }
        m_queAutoCommand.pop_front();
        delete p;
    }
}

int CPlayer::OnNotify(const char* pszFunc, const char* pszData)
{
    CToLuaScript* pScript = GetLuaScript();
    if (!pScript) {
        return 1;
    }
    return pScript->call(pszFunc, pszData) == -1 ? 0 : 1;
}

int ACDelayedNotify::exec(CPlayer* pPlayer)
{
    return pPlayer ? pPlayer->OnNotify(m_strFunc.c_str(), m_strData.c_str()) : 1;
}

void CPlayer::NewSprit()
{
    delete m_pSpirit;
    m_pSpirit = new CSpirit();
}

void CPlayer::KeyMoveClear()
{
    m_bKeyLeft = m_bKeyRight = m_bKeyUp = m_bKeyDown = false;
}

int CPlayer::GetVarInt(const char* pszName) const
{
    if (!pszName) {
        return 0;
    }
    const auto it = m_mapVar.find(pszName);
    return it == m_mapVar.end() ? 0 : it->second;
}

void CPlayer::SaveVarInt(const char* pszName, int nValue)
{
    if (pszName) {
        m_mapVar[pszName] = nValue;
    }
}

void CPlayer::SendCmdToMe(Cmd::t_NullCmd* pCmd, int nLen)
{
    GameManager::GetInstance()->SendMsgToServer(pCmd, nLen);
}
