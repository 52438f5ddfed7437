#pragma once
// Calls of global functions of the page script host ("interface/CommonPage.lua")
// by name, as the pages make them. A missing host, a name that is not a
// function and a suspended host call nothing and give 0; a Lua error is logged
// by the host and gives 0.

class CDialogBase;
class CToLuaScript;

// A global of another host, with no argument.
int PageScriptCallOn(CToLuaScript* pHost, const char* pszName);
// With no argument; bRan (when given) tells whether the function ran.
int PageScriptCall(const char* pszName, bool* pRan = nullptr);
// With the page handed to Lua as the named type.
int PageScriptCall(const char* pszName, CDialogBase* pPage, const char* pszType);
int PageScriptCall(const char* pszName, int nValue);
int PageScriptCall(const char* pszName, int a, int b, int c);
int PageScriptCall(const char* pszName, const char* pszText);
