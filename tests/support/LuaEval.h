#pragma once
// The value of a Lua expression in a state, as text: tostring of its value, or
// "error: " and the error text.

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <string>

inline std::string EvalLua(lua_State* L, const std::string& expr)
{
    const std::string chunk = "return tostring(" + expr + ")";
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        std::string e = std::string("error: ") + lua_tostring(L, -1);
        lua_pop(L, 1);
        return e;
    }
    std::string v = lua_tostring(L, -1);
    lua_pop(L, 1);
    return v;
}
