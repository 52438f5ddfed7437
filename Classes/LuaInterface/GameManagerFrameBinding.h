#pragma once
// Included by the game manager's bindings: the members of the class frame,
// the camera and the guides that scripts reach as plain fields, and the
// layer's own steps that scripts may not run.

#include "game/GameManager.h"
#include "LuaInterface/LuaBindingSupport.h"

// The layer's own life-cycle steps and the raw send are the game's: a script
// running them would tear down, re-enter or send raw memory. Each keeps its
// name and raises an error.
#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_onEnter00
#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_onExit00
#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_init00
#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_initResource00
#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_visit00
#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_registerWithTouchDispatcher00
#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_SendMsgToServer00

#define VEIL_GAMEMANAGER_REFUSED(name)                                                          \
    static int tolua_LuaInterface_GameManager_##name##00(lua_State* tolua_S)                    \
    {                                                                                           \
        return luaL_error(tolua_S, "GameManager:" #name " is run by the game, not by scripts"); \
    }
VEIL_GAMEMANAGER_REFUSED(onEnter)
VEIL_GAMEMANAGER_REFUSED(onExit)
VEIL_GAMEMANAGER_REFUSED(init)
VEIL_GAMEMANAGER_REFUSED(initResource)
VEIL_GAMEMANAGER_REFUSED(visit)
VEIL_GAMEMANAGER_REFUSED(registerWithTouchDispatcher)
VEIL_GAMEMANAGER_REFUSED(SendMsgToServer)
#undef VEIL_GAMEMANAGER_REFUSED

// Members scripts reach that read or write one field of the manager.
inline void GameManager_ResetPlayerFightPower(GameManager* gm)
{
    // The fight-power display starts again from the next value it sees.
    gm->m_fightPower.nLast = 0;
}
inline bool GameManager_GetIsBaWangFightting(GameManager* gm)
{
    return gm->m_bBaWangRunning;
}
// The two numbers are the script's out values: what it passes is not read.
inline void GameManager_Coordinate3DTo2D(GameManager* gm, kmVec3 vWorld, float& x, float& y)
{
    kmVec2 v{0.0f, 0.0f};
    gm->Coordinate3DTo2D(vWorld, v);
    x = v.x;
    y = v.y;
}
inline kmVec3& GameManager_GetCurViewPos(GameManager* gm)
{
    return gm->m_vViewPos;
}
inline vx::math::Frustum& GameManager_GetMainFrustum(GameManager* gm)
{
    return gm->m_frustum;
}
inline bool GameManager_IsAutoMoveCamera(GameManager* gm)
{
    return gm->m_autoMoveCamera.bActive;
}
inline void GameManager_SetIsAutoMoveCamera(GameManager* gm, bool bRunning)
{
    gm->m_autoMoveCamera.bActive = bRunning;
}
inline int GameManager_GetLastSceneID(GameManager* gm)
{
    return gm->m_nPreSceneID;
}
inline bool GameManager_GetShowReadyGo(GameManager* gm)
{
    return gm->m_bShowReadyGo;
}
// The guide name and id that InitNewGuide stored; nil stores "".
inline void GameManager_SetGuideFunName(GameManager* gm, const char* pszName)
{
    gm->m_strGuidePage = pszName ? pszName : "";
}
inline void GameManager_SetGuideID(GameManager* gm, int nID)
{
    gm->m_nGuideControlID = nID;
}
