#pragma once
// Included by the full package's bindings: scripts reach the one game manager
// through GameManager:GetInstance(); making another one or deleting it is
// refused with a Lua error (new, new_local, the class call and delete keep
// their names), and the collector never frees the game's manager.

#include "game/GameManager.h"
#include "LuaInterface/LuaBindingSupport.h"
#include "interface/framework/Interface.h"
#include "scene/Player.h"
#include "scene/Scene.h"
#include "LuaInterface/GameManagerFrameBinding.h"

#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_new00
#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_new00_local
#define TOLUA_DISABLE_tolua_LuaInterface_GameManager_delete00

static int tolua_LuaInterface_GameManager_new00(lua_State* tolua_S)
{
    return luaL_error(tolua_S, "GameManager cannot be created by scripts; use GameManager:GetInstance()");
}

static int tolua_LuaInterface_GameManager_new00_local(lua_State* tolua_S)
{
    return tolua_LuaInterface_GameManager_new00(tolua_S);
}

static int tolua_LuaInterface_GameManager_delete00(lua_State* tolua_S)
{
    return luaL_error(tolua_S, "GameManager cannot be deleted by scripts");
}

template <>
struct LuaMake<GameManager> {
    static void Delete(GameManager*) {}
};
