#include "scene/Player.h"

#include <cstring>

#include "GameManager.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/CGoods.h"
#include "scene/Spirit.h"
#include "vxTime.h"

CPlayer::CPlayer()
{
    m_property.nType = TYPE_PLAYER;
}

CPlayer::~CPlayer()
{
    ClearSpirit();
    delete m_pSpirit;
    ClearGoods();
    ClearVars();
    ClearTasks();
    ClearGenerals();
    CleanupPickUPGoods();
    for (ACAutoCommand* p : m_queAutoCommand) {
        delete p;
    }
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

int ACAutoChangeScene::exec(CPlayer* pPlayer)
{
    (void)pPlayer;
    if (static_cast<int32_t>(vx::time::GetCurTime() - m_dwDueTime) < 0) {
        return 0;
    }
    GameManager::GetInstance()->RequestEnterScene(m_nSceneID, 0, 0, 1);
    return 1;
}

void CPlayer::NewSprit()
{
    delete m_pSpirit;
    m_pSpirit = new CSpirit();
}

void CPlayer::BeginMining()
{
    AddBuffer(6, 0, 0);
    m_bMining = true;
}

void CPlayer::StopMining()
{
    if (CGameObject* pBuffer = FindChildObject(TYPE_BUFFER, 6)) {
        DetachObject(pBuffer);
        AddToGarbage(pBuffer);
    }
    m_bMining = false;
}

void CPlayer::KeyMoveClear()
{
    m_bKeyLeft = m_bKeyRight = m_bKeyUp = m_bKeyDown = false;
}

// ---- Scene and fight ----

void CPlayer::OnBattleWin(int nSceneID)
{
    m_bBattleWin = true;
    ExcuteScriptFunction("onbattlewin", nSceneID);
}

void CPlayer::KeyMoveFromForOthers(float x, float y, float fDir, bool bLeft, bool bRight, bool bUp, bool bDown)
{
    SetPosXY(x, y);
    SetDir(fDir);
    m_bKeyLeft = bLeft;
    m_bKeyRight = bRight;
    m_bKeyUp = bUp;
    m_bKeyDown = bDown;
}
