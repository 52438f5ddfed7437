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

// Makes the state record the calls of its undefined "s_" globals and of the
// extra names in the global "calls": "name(type:value ...)", each answering 1.
inline bool RecordScriptCalls(lua_State* L, const std::string& extraNames = "")
{
    lua_pushstring(L, extraNames.c_str());
    lua_setglobal(L, "recordednames");
    return luaL_dostring(L, R"lua(
        calls = {}
        local extra = {}
        for n in recordednames:gmatch("%S+") do extra[n] = true end
        setmetatable(_G, {__index = function(t, name)
            if type(name) == "string" and (name:sub(1, 2) == "s_" or extra[name]) then
                return function(...)
                    local parts = {}
                    for i = 1, select("#", ...) do
                        local v = select(i, ...)
                        parts[i] = type(v) .. ":" .. tostring(v)
                    end
                    calls[#calls + 1] = name .. "(" .. table.concat(parts, " ") .. ")"
                    return 1
                end
            end
        end}))lua") == 0;
}

// The recorded calls joined by ";"; the record is emptied.
inline std::string TakeScriptCalls(lua_State* L)
{
    const std::string s = EvalLua(L, "table.concat(calls, ';')");
    luaL_dostring(L, "calls = {}");
    return s;
}

// A row of a binding table: the code is an expression, or a block when it
// starts with "do "; the expected text is "error: " and a part of the message
// for a raised error.
struct LuaRow {
    const char* code;
    const char* expect;
};

inline std::string RunLuaRow(lua_State* L, const std::string& code)
{
    const std::string expr = code.rfind("do ", 0) == 0 ? "(function() " + code.substr(3) + " end)()" : code;
    return EvalLua(L, expr);
}

// True when the result matches the row's expected text.
inline bool LuaRowMatches(const std::string& want, const std::string& got)
{
    return want.rfind("error: ", 0) == 0 ? got.find(want.substr(7)) != std::string::npos : want == got;
}
