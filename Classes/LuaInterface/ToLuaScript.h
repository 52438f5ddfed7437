#pragma once
// One script host: its own Lua 5.1 state with the standard libraries, the file
// it ran, and calls of its global functions by name. Parked hosts are kept by
// file name for reuse.

#include <string>

struct lua_State;

class CToLuaScript {
public:
    // bFullPackage: true = the full package, false = the scene package.
    explicit CToLuaScript(bool bFullPackage);
    ~CToLuaScript();
    CToLuaScript(const CToLuaScript&) = delete;
    CToLuaScript& operator=(const CToLuaScript&) = delete;

    // Runs the text as a chunk. 1 on success; 0 with a console line (channel
    // 12) when it does not compile or fails.
    int ExecuteString(const char* pszText);
    // Runs a file read through the file layer; remembers its name. 1 on success.
    int ExecuteScriptFile(const char* pszPath);
    const std::string& GetFileName() const { return m_strFileName; }
    // Sets a global to an object of a bound class (a light user value while
    // the class is not bound).
    void SetVar(const char* pszName, const char* pszClass, void* pObject);

    // Global function calls: the integer result (the number result for the
    // (int, int) form); 0 when the global is missing, not a function, fails
    // (logged) or the state is suspended.
    int ExecuteGlobalFunction(const char* pszName);
    int ExecuteGlobalFunction(const char* pszName, int n);
    float ExecuteGlobalFunction(const char* pszName, int n1, int n2);
    int ExecuteGlobalFunction(const char* pszName, const char* psz);
    int ExecuteGlobalFunction(const char* pszName, const char* psz1, const char* psz2);
    int ExecuteGlobalFunction(const char* pszName, const char* psz, int n);
    int ExecuteGlobalFunction(const char* pszName, const char* psz1, const char* psz2, const char* psz3,
                              const char* psz4);
    // Pushes the three numbers as integers.
    int call(const char* pszName, int n1, int n2, int n3);

    lua_State* GetLuaState() const { return m_pLuaState; }
    // 1 while suspended, else 0.
    int IsYed() const { return m_bSuspended ? 1 : 0; }
    bool IsFullPackage() const { return m_bFullPackage; }

private:
    // Pushes the global function; false (stack unchanged) when there is none.
    bool PushFunction(const char* pszName);
    // Calls with nArgs pushed; the number result or 0.
    double CallPushed(const char* pszName, int nArgs);

    lua_State* m_pLuaState;
    std::string m_strFileName;
    bool m_bFullPackage;
    bool m_bSuspended = false;
};

// Parks a script that ran a file and is not suspended for reuse, else deletes it.
void AddScriptObjToGarbage(CToLuaScript* pScript);
// A parked script of that file (taken out of the pool), or null.
CToLuaScript* FindScriptObjFromGarbage(const char* pszPath);
// Deletes every parked script.
void CleanScriptObjGarbage();
