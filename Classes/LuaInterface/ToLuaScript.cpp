#include "LuaInterface/ToLuaScript.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "vxConsole.h"

CToLuaScript::CToLuaScript() : m_pLuaState(luaL_newstate())
{
    if (m_pLuaState) {
        luaL_openlibs(m_pLuaState);
    }
}

CToLuaScript::~CToLuaScript()
{
    if (m_pLuaState) {
        lua_close(m_pLuaState);
    }
}

int CToLuaScript::ExecuteString(const char* pszText)
{
    if (!m_pLuaState || !pszText) {
        return 0;
    }
    if (luaL_loadstring(m_pLuaState, pszText) != 0 || lua_pcall(m_pLuaState, 0, 0, 0) != 0) {
        const char* pszError = lua_tostring(m_pLuaState, -1);
        vx::console::OutputEx(12, "[FunctionName:%s][LuaScriptModule]:%s %s\n", "ExecuteString", "",
                              pszError ? pszError : "");
        lua_pop(m_pLuaState, 1);
        return 0;
    }
    return 1;
}
