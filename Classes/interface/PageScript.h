#pragma once
// Calls of global functions of the page script host ("interface/CommonPage.lua")
// by name, as the pages make them. A missing host, a name that is not a function
// and a suspended host call nothing and give 0; a Lua error is logged on console
// channel 12 and gives 0.

class CToLuaScript;

// A global of another host, with no argument.
int PageScriptCallOn(CToLuaScript* pHost, const char* pszName);
// With no argument; bRan (when given) tells whether the function ran without error.
int PageScriptCall(const char* pszName, bool* pRan = nullptr);
// With the object handed to Lua as the named tolua type.
int PageScriptCall(const char* pszName, void* pObject, const char* pszType);
int PageScriptCall(const char* pszName, int nValue);
int PageScriptCall(const char* pszName, int a, int b, int c);
int PageScriptCall(const char* pszName, const char* pszText);
