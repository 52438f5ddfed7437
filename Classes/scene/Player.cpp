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
    for (CShapeAutoCommandBase* p : m_queAutoCommand) {
        delete p;
    }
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

void CPlayer::KeyMoveFromForOthers(float x, float y, float fDir, bool bLeft, bool bRight, bool bUp, bool bDown)
{
    SetPosXY(x, y);
    SetDir(fDir);
    m_bKeyLeft = bLeft;
    m_bKeyRight = bRight;
    m_bKeyUp = bUp;
    m_bKeyDown = bDown;
}
