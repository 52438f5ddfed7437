/*
 * Forwards page calls into Lua by handing the function name and arguments to a script host's
 * ExecuteGlobalFunction. The PageScriptCall overloads fetch the page host anew on each call, and a
 * null host or an empty name gives 0 before Lua is reached. The overload that passes a page also
 * needs a Lua state, because it looks up the type's metatable first.
 */
#include "interface/framework/PageScript.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "game/GameServices.h"
#include "LuaInterface/LuaProtect.h"
#include "LuaInterface/ToLuaScript.h"

namespace {

CToLuaScript* PageHost()
{
    return gm::GetGlobalScript(gm::GLOBAL_SCRIPT_PAGE);
}

bool Named(const char* pszName)
{
    return pszName && *pszName;
}

}  // namespace

int PageScriptCallOn(CToLuaScript* pHost, const char* pszName)
{
    return pHost && Named(pszName) ? pHost->ExecuteGlobalFunction(pszName) : 0;
}

int PageScriptCall(const char* pszName, bool* pRan)
{
    CToLuaScript* pHost = PageHost();
    const int nResult = PageScriptCallOn(pHost, pszName);
    // A result of 0 is ambiguous, so this flag tells a function that returned 0 from a call that
    // did not run.
    if (pRan) {
        *pRan = pHost && Named(pszName) && pHost->GetLastCallRan();
    }
    return nResult;
}

int PageScriptCall(const char* pszName, CDialogBase* pPage, const char* pszType)
{
    CToLuaScript* pHost = PageHost();
    if (!pHost || !Named(pszName) || !pHost->GetLuaState()) {
        return 0;
    }
    // A script name the bindings do not know goes over as the base type:
    // tolua++ cannot push an object of a type without a metatable.
    bool bKnown = false;
    // bKnown stays false unless the lookup finds a table, so a failed lookup also falls back to
    // the base type.
    LuaProtect(pHost->GetLuaState(), "page type", [&](lua_State* L) {
        luaL_getmetatable(L, pszType ? pszType : "");
        bKnown = lua_istable(L, -1);
    });
    return pHost->ExecuteGlobalFunction(pszName, pPage, bKnown ? pszType : "CDialogBase");
}

int PageScriptCall(const char* pszName, int nValue)
{
    CToLuaScript* pHost = PageHost();
    return pHost && Named(pszName) ? pHost->ExecuteGlobalFunction(pszName, nValue) : 0;
}

int PageScriptCall(const char* pszName, int a, int b, int c)
{
    CToLuaScript* pHost = PageHost();
    return pHost && Named(pszName) ? pHost->ExecuteGlobalFunction(pszName, a, b, c) : 0;
}

int PageScriptCall(const char* pszName, const char* pszText)
{
    CToLuaScript* pHost = PageHost();
    return pHost && Named(pszName) ? pHost->ExecuteGlobalFunction(pszName, pszText) : 0;
}
