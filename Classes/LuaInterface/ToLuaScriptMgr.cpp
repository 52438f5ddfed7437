#include "LuaInterface/ToLuaScriptMgr.h"

CToLuaScriptMgr* CToLuaScriptMgr::GetInstance()
{
    static CToLuaScriptMgr s_instance;
    return &s_instance;
}
