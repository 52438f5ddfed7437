#pragma once
// One script host: its own Lua 5.1 state with the standard libraries. Only
// running a text is here so far; file loading, the API packages and the
// coroutine waits come with the script host proper.

struct lua_State;

class CToLuaScript {
public:
    CToLuaScript();
    ~CToLuaScript();
    CToLuaScript(const CToLuaScript&) = delete;
    CToLuaScript& operator=(const CToLuaScript&) = delete;

    // Runs the text as a chunk. 1 on success; 0 with a console line (channel
    // 12) when it does not compile or fails.
    int ExecuteString(const char* pszText);
    lua_State* GetLuaState() const { return m_pLuaState; }

private:
    lua_State* m_pLuaState;
};
