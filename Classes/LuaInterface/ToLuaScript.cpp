#include "LuaInterface/ToLuaScript.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "vxConsole.h"
#include "vxResource/vxResource.h"

CToLuaScript::CToLuaScript() : m_pLuaState(luaL_newstate())
{
    if (m_pLuaState) {
        luaL_openlibs(m_pLuaState);
    }
}

CToLuaScript::CToLuaScript(bool bFullPackage) : CToLuaScript()
{
    m_bFullPackage = bFullPackage;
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

int CToLuaScript::ExecuteScriptFile(const char* pszFileName)
{
    if (!pszFileName || !*pszFileName) {
        return -1;
    }
    m_strFileName = pszFileName;
    unsigned long nSize = 0;
    unsigned char* pData = vx::resource::OpenFile(pszFileName, &nSize);
    if (!pData || !m_pLuaState) {
        vx::resource::CloseFile(pData);
        vx::console::OutputEx(12, "[FunctionName:%s][LuaScriptModule]:%s %s\n", "ExecuteScriptFile", pszFileName,
                              "cannot be read");
        return -1;
    }
    int nStatus = luaL_loadbuffer(m_pLuaState, reinterpret_cast<const char*>(pData), nSize, pszFileName) != 0 ? 3 : 0;
    vx::resource::CloseFile(pData);
    if (nStatus == 0 && lua_pcall(m_pLuaState, 0, 0, 0) != 0) {
        nStatus = 2;
    }
    if (nStatus != 0) {
        const char* pszError = lua_tostring(m_pLuaState, -1);
        vx::console::OutputEx(12, "[FunctionName:%s][LuaScriptModule]:%s %s\n", "ExecuteScriptFile", pszFileName,
                              pszError ? pszError : "");
        lua_pop(m_pLuaState, 1);
    }
    return nStatus;
}
