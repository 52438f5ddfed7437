#pragma once
// One script host: its own Lua 5.1 state with the standard libraries. Only
// running a text is here so far; file loading, the API packages and the
// coroutine waits come with the script host proper.

#include <string>

struct lua_State;

class CToLuaScript {
public:
    CToLuaScript();
    // bFullPackage: true = the full package, false = the scene package.
    explicit CToLuaScript(bool bFullPackage);
    ~CToLuaScript();
    CToLuaScript(const CToLuaScript&) = delete;
    CToLuaScript& operator=(const CToLuaScript&) = delete;

    // Runs the text as a chunk. 1 on success; 0 with a console line (channel
    // 12) when it does not compile or fails.
    int ExecuteString(const char* pszText);
    // Runs the file (read through the resource layer) as the main chunk.
    // 0 finished; -1 empty name or missing file; 2 error, 3 syntax (logged).
    int ExecuteScriptFile(const char* pszFileName);
    bool IsFullPackage() const { return m_bFullPackage; }
    const char* GetFileName() const { return m_strFileName.c_str(); }
    lua_State* GetLuaState() const { return m_pLuaState; }

private:
    lua_State* m_pLuaState;
    bool m_bFullPackage = false;
    std::string m_strFileName;
};
