/*
 * Calls global Lua functions by name and brings back an integer. Each call gets the function onto
 * the stack with PushFunction, adds its arguments and leaves the rest to Finish, which runs it and
 * pops the result or the error. The count given to Finish must match the arguments pushed; every
 * path then leaves the Lua stack at its earlier height.
 */
#include "interface/PageScript.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "GameManager.h"
#include "LuaInterface/ToLuaScript.h"
#include "vxConsole.h"

namespace {

// The host's state with the named global function on top, or null (nothing
// pushed) when there is no host, it is suspended, or the global is no function.
lua_State* PushFunction(CToLuaScript* pHost, const char* pszName)
{
    if (!pszName || !*pszName) {
        return nullptr;
    }
    lua_State* L = pHost ? pHost->GetLuaState() : nullptr;
    if (!L) {
        return nullptr;
    }
    // A state left with a runtime error is still accepted; a yielded one is refused.
    const int nStatus = lua_status(L);
    if (nStatus != 0 && nStatus != LUA_ERRRUN) {
        return nullptr;
    }
    lua_getglobal(L, pszName);
    if (!lua_isfunction(L, -1)) {
        // Popped so that a null return means an unchanged stack.
        lua_pop(L, 1);
        return nullptr;
    }
    return L;
}

lua_State* PushFunction(const char* pszName)
{
    return PushFunction(GameManager::GetInstance()->GetPageScript(), pszName);
}

// Runs the function pushed with its nArgs arguments; its integer result or 0.
int Finish(lua_State* L, const char* pszName, int nArgs, bool* pRan)
{
    // lua_pcall removes the function and its arguments and leaves one value, the result or the
    // error, so a single pop is right in both cases.
    if (lua_pcall(L, nArgs, 1, 0) != 0) {
        const char* pszError = lua_tostring(L, -1);
        vx::console::OutputEx(12, "[FunctionName:%s][LuaScriptModule]:%s %s\n", pszName, "interface/CommonPage.lua",
                              pszError ? pszError : "");
        lua_pop(L, 1);
        return 0;
    }
    if (pRan) {
        *pRan = true;
    }
    // A nil or boolean result gives 0, while a numeric string such as "5" is converted.
    const int nResult = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 0;
    lua_pop(L, 1);
    return nResult;
}

}  // namespace

int PageScriptCallOn(CToLuaScript* pHost, const char* pszName)
{
    lua_State* L = PushFunction(pHost, pszName);
    return L ? Finish(L, pszName, 0, nullptr) : 0;
}

int PageScriptCall(const char* pszName, bool* pRan)
{
    // Cleared first, so a function that is not found reports false. This lets the caller tell a
    // returned 0 from a call that did not run.
    if (pRan) {
        *pRan = false;
    }
    lua_State* L = PushFunction(pszName);
    return L ? Finish(L, pszName, 0, pRan) : 0;
}

int PageScriptCall(const char* pszName, void* pObject, const char* pszType)
{
    lua_State* L = PushFunction(pszName);
    if (!L) {
        return 0;
    }
    // A type the bindings have not registered goes over as a light userdata.
    luaL_getmetatable(L, pszType);
    // An unregistered name gives nil here. The looked-up value is popped before the argument is
    // pushed, because the function must lie directly beneath its arguments.
    const bool bRegistered = lua_istable(L, -1);
    lua_pop(L, 1);
    if (bRegistered) {
        tolua_pushusertype(L, pObject, pszType);
    } else {
        lua_pushlightuserdata(L, pObject);
    }
    return Finish(L, pszName, 1, nullptr);
}

int PageScriptCall(const char* pszName, int nValue)
{
    lua_State* L = PushFunction(pszName);
    if (!L) {
        return 0;
    }
    lua_pushinteger(L, nValue);
    return Finish(L, pszName, 1, nullptr);
}

int PageScriptCall(const char* pszName, int a, int b, int c)
{
    lua_State* L = PushFunction(pszName);
    if (!L) {
        return 0;
    }
    lua_pushinteger(L, a);
    lua_pushinteger(L, b);
    lua_pushinteger(L, c);
    return Finish(L, pszName, 3, nullptr);
}

int PageScriptCall(const char* pszName, const char* pszText)
{
    lua_State* L = PushFunction(pszName);
    if (!L) {
        return 0;
    }
    lua_pushstring(L, pszText ? pszText : "");
    return Finish(L, pszName, 1, nullptr);
}
