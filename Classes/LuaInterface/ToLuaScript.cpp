#include "LuaInterface/ToLuaScript.h"

#include <list>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#include <tolua++.h>

#include "vxConsole.h"
#include "vxResource/vxResource.h"

namespace {

// Never destroyed: parked scripts stay reachable until CleanScriptObjGarbage.
std::list<CToLuaScript*>& s_listScriptGarbage = *new std::list<CToLuaScript*>();

void LogLuaError(lua_State* L, const char* pszName)
{
    const char* pszError = lua_tostring(L, -1);
    vx::console::OutputEx(12, "[FunctionName:%s][LuaScriptModule]:%s %s\n", pszName ? pszName : "", "",
                          pszError ? pszError : "");
    lua_pop(L, 1);
}

}  // namespace

CToLuaScript::CToLuaScript(bool bFullPackage) : m_pLuaState(luaL_newstate()), m_bFullPackage(bFullPackage)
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
        LogLuaError(m_pLuaState, "ExecuteString");
        return 0;
    }
    return 1;
}

int CToLuaScript::ExecuteScriptFile(const char* pszPath)
{
    if (!m_pLuaState || !pszPath) {
        return 0;
    }
    m_strFileName = pszPath;
    unsigned long nSize = 0;
    unsigned char* pData = vx::resource::OpenFile(pszPath, &nSize);
    if (!pData) {
        vx::console::OutputEx(12, "[FunctionName:%s][LuaScriptModule]:%s %s\n", "ExecuteScriptFile", pszPath,
                              "not found");
        return 0;
    }
    const int nLoad = luaL_loadbuffer(m_pLuaState, reinterpret_cast<const char*>(pData), nSize, pszPath);
    vx::resource::CloseFile(pData);
    if (nLoad != 0 || lua_pcall(m_pLuaState, 0, 0, 0) != 0) {
        LogLuaError(m_pLuaState, pszPath);
        return 0;
    }
    return 1;
}

void CToLuaScript::SetVar(const char* pszName, const char* pszClass, void* pObject)
{
    if (!m_pLuaState || !pszName) {
        return;
    }
    luaL_getmetatable(m_pLuaState, pszClass ? pszClass : "");
    const bool bBound = lua_istable(m_pLuaState, -1);
    lua_pop(m_pLuaState, 1);
    if (bBound) {
        tolua_pushusertype(m_pLuaState, pObject, pszClass);
    } else {
        lua_pushlightuserdata(m_pLuaState, pObject);
    }
    lua_setglobal(m_pLuaState, pszName);
}

bool CToLuaScript::PushFunction(const char* pszName)
{
    if (!m_pLuaState || !pszName || m_bSuspended) {
        return false;
    }
    lua_getglobal(m_pLuaState, pszName);
    if (!lua_isfunction(m_pLuaState, -1)) {
        lua_pop(m_pLuaState, 1);
        return false;
    }
    return true;
}

double CToLuaScript::CallPushed(const char* pszName, int nArgs)
{
    if (lua_pcall(m_pLuaState, nArgs, 1, 0) != 0) {
        LogLuaError(m_pLuaState, pszName);
        return 0.0;
    }
    const double d = lua_isnumber(m_pLuaState, -1) ? lua_tonumber(m_pLuaState, -1) : 0.0;
    lua_pop(m_pLuaState, 1);
    return d;
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszName)
{
    if (!PushFunction(pszName)) return 0;
    return static_cast<int>(CallPushed(pszName, 0));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszName, int n)
{
    if (!PushFunction(pszName)) return 0;
    lua_pushnumber(m_pLuaState, n);
    return static_cast<int>(CallPushed(pszName, 1));
}

float CToLuaScript::ExecuteGlobalFunction(const char* pszName, int n1, int n2)
{
    if (!PushFunction(pszName)) return 0.0f;
    lua_pushnumber(m_pLuaState, n1);
    lua_pushnumber(m_pLuaState, n2);
    return static_cast<float>(CallPushed(pszName, 2));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszName, const char* psz)
{
    if (!PushFunction(pszName)) return 0;
    lua_pushstring(m_pLuaState, psz ? psz : "");
    return static_cast<int>(CallPushed(pszName, 1));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszName, const char* psz1, const char* psz2)
{
    if (!PushFunction(pszName)) return 0;
    lua_pushstring(m_pLuaState, psz1 ? psz1 : "");
    lua_pushstring(m_pLuaState, psz2 ? psz2 : "");
    return static_cast<int>(CallPushed(pszName, 2));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszName, const char* psz, int n)
{
    if (!PushFunction(pszName)) return 0;
    lua_pushstring(m_pLuaState, psz ? psz : "");
    lua_pushnumber(m_pLuaState, n);
    return static_cast<int>(CallPushed(pszName, 2));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszName, const char* psz1, const char* psz2,
                                        const char* psz3, const char* psz4)
{
    if (!PushFunction(pszName)) return 0;
    for (const char* psz : {psz1, psz2, psz3, psz4}) {
        lua_pushstring(m_pLuaState, psz ? psz : "");
    }
    return static_cast<int>(CallPushed(pszName, 4));
}

int CToLuaScript::call(const char* pszName, int n1, int n2, int n3)
{
    if (m_bSuspended) return -1;
    if (!PushFunction(pszName)) return 0;
    lua_pushinteger(m_pLuaState, n1);
    lua_pushinteger(m_pLuaState, n2);
    lua_pushinteger(m_pLuaState, n3);
    return static_cast<int>(CallPushed(pszName, 3));
}

void AddScriptObjToGarbage(CToLuaScript* pScript)
{
    if (!pScript) {
        return;
    }
    if (pScript->GetFileName().empty() || pScript->IsYed()) {
        delete pScript;
        return;
    }
    s_listScriptGarbage.push_back(pScript);
}

CToLuaScript* FindScriptObjFromGarbage(const char* pszPath)
{
    if (!pszPath) {
        return nullptr;
    }
    for (auto it = s_listScriptGarbage.begin(); it != s_listScriptGarbage.end(); ++it) {
        if ((*it)->GetFileName() == pszPath) {
            CToLuaScript* pScript = *it;
            s_listScriptGarbage.erase(it);
            return pScript;
        }
    }
    return nullptr;
}

void CleanScriptObjGarbage()
{
    for (CToLuaScript* pScript : s_listScriptGarbage) {
        delete pScript;
    }
    s_listScriptGarbage.clear();
}
