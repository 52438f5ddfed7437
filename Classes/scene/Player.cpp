/*
 * Builds, resets and tears down a player actor, and applies movement reported for another player.
 * Reset returns the actor to a standing start and drops skills, pet and key flags, while its own
 * statements leave goods, role variables, tasks and generals for the destructor to clear. A global
 * counter follows construction and destruction.
 */
#include "scene/Player.h"

#include <cstring>

#include "game/GameServices.h"
#include "LuaInterface/ToLuaScript.h"
#include "scene/CGoods.h"
#include "scene/Spirit.h"
#include "vxConsole.h"
#include "vxTime.h"

CPlayer::CPlayer()
{
    m_property.nType = TYPE_PLAYER;
    SetPosXYZ(0.0f, 0.0f, 0.0f);
    SetMaxMP(200);
    SetMP(200);
    SetMaxHP(250);
    SetHP(250);
    SetMaxNq(100);
    SetNq(100);
    BeginHardStraight(0);
    BeginCannotHardStraight(0);
    StopMove();
    SetKnockDownTime(60);
    SetWeaponModelID(80);
    SetClothesGroup(1);
    SetShoulderGroup(1);
    ++g_playerNum;
    vx::console::OutputEx(11, "New Player Current Player Num[%d]\n", g_playerNum);
}

CPlayer::~CPlayer()
{
    --g_playerNum;
    vx::console::OutputEx(11, "New Player Current Player Num[%d]\n", g_playerNum);
    ClearSpirit();
    delete m_pSpirit;
    ClearGoods();
    ClearVars();
    ClearTasks();
    ClearGenerals();
    CleanupPickUPGoods();
    // The queue owns its commands; destroying the deque alone would drop the pointers without
    // freeing them.
    for (CShapeAutoCommandBase* p : m_queAutoCommand) {
        delete p;
    }
}

void CPlayer::NewSprit()
{
    // Pointers taken earlier from GetSpirit dangle from here on; with no pet yet, deleting null
    // does nothing.
    delete m_pSpirit;
    m_pSpirit = new CSpirit();
}

void CPlayer::Reset()
{
    CShape::Reset();
    m_bNewEnterIn = true;
    for (int i = 0; i < 4; ++i) {
        m_bDirOnly[i] = m_bDiagonal[i] = false;
    }
    delete m_pSpirit;
    // NewSprit and the destructor delete this pointer again, so leaving it set would free the pet
    // twice.
    m_pSpirit = nullptr;
    m_mapSkill.clear();
    m_mapSkillPos.clear();
    m_mapSuperSkill.clear();
    m_mapSkillWeight.clear();
    BeginHardStraight(0);
    BeginCannotHardStraight(0);
    m_bGeneralBody = false;
    m_nLastLevel = 0;
    m_nPetID = m_nPetLevel = m_nPetStage = 0;
    SetFloating(false);
    SetKnockDownTime(60);
    m_bKeyLeft = m_bKeyRight = m_bKeyUp = m_bKeyDown = false;
    for (int i = 0; i < 4; ++i) {
        m_bFrameKey[i] = m_bLastDir[i] = false;
    }
    StopMove();
    DeleteAllBuffer();
    CleanupPickUPGoods();
    m_nReturnScene = 0;
    m_fAngerTickInterval = 0.0f;
    m_nAngerSkillTime = 0;
    m_fNPSkillScale = 1.0f;
    m_bGuaJi = false;
}

// ---- Scene and fight ----

void CPlayer::KeyMoveFromForOthers(float x, float y, float fDir, bool bLeft, bool bRight, bool bUp, bool bDown)
{
    SetPosXY(x, y);
    SetDir(fDir);
    // Only the held directions are stored; no step is taken here.
    m_bKeyLeft = bLeft;
    m_bKeyRight = bRight;
    m_bKeyUp = bUp;
    m_bKeyDown = bDown;
}
