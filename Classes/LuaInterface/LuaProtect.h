#pragma once
// Entries from C into a Lua state outside any script call. Everything the
// host does there (reading or setting a global, pushing arguments, a
// collection step, which runs finalizers) can raise an error: a metamethod
// of the globals, a finalizer a script set. Unprotected, such an error
// panics Lua and ends the process; run through LuaProtect it is logged as a
// Lua error and popped.
//
// The body is jumped over on an error: it must not hold objects with
// destructors across a Lua call.

#include <cstddef>
#include <type_traits>

extern "C" {
#include <lua.h>
}

// The text of the error value at idx without converting it in place (a
// conversion allocates and can start a collection step): the string, a
// number's digits in buf, or the value's type name.
const char* LuaErrorText(lua_State* L, int idx, char* buf, size_t n);

// Logs the error value on the top as a Lua error of the host, with where
// it happened, and pops it. A quiet end of a waiting global is not logged.
void LuaLogError(lua_State* L, const char* pszWhere);

template <class F>
int LuaProtectTrampoline(lua_State* L)
{
    F* f = static_cast<F*>(lua_touserdata(L, 1));
    lua_pop(L, 1);
    (*f)(L);
    return 0;
}

// The trampoline of F, kept in the registry under its key once it ran there.
template <class F>
const void* LuaProtectKey()
{
    static char s_key;
    return &s_key;
}

template <class F>
int LuaProtectFirst(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<void*>(LuaProtectKey<F>()));
    lua_pushcfunction(L, &LuaProtectTrampoline<F>);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return LuaProtectTrampoline<F>(L);
}

// Runs f(L) protected: the Lua status, an error value left on the top. Once
// warm in a state it allocates nothing: the trampoline comes from the
// registry.
template <class F>
int LuaProtectStatus(lua_State* L, F&& f)
{
    using Fn = std::remove_reference_t<F>;
    void* pf = const_cast<void*>(static_cast<const void*>(&f));
    lua_pushlightuserdata(L, const_cast<void*>(LuaProtectKey<Fn>()));
    lua_rawget(L, LUA_REGISTRYINDEX);
    int status;
    if (lua_iscfunction(L, -1)) {
        lua_pushlightuserdata(L, pf);
        status = lua_pcall(L, 1, 0, 0);
    } else {
        lua_pop(L, 1);
        status = lua_cpcall(L, &LuaProtectFirst<Fn>, pf);
    }
    return status;
}

// Runs f(L) protected; false (the error logged) when it raised one.
template <class F>
bool LuaProtect(lua_State* L, const char* pszWhere, F&& f)
{
    if (LuaProtectStatus(L, f) == 0) {
        return true;
    }
    LuaLogError(L, pszWhere);
    return false;
}

// A full collection started by the host, protected.
void LuaProtectedCollect(lua_State* L);

// Pushes the text on L, which may be suspended in a wait, with any
// collection step it starts protected. False (nothing pushed) on an error.
bool LuaPushTextProtected(lua_State* L, const char* pszText);
