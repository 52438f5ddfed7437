#pragma once
// One Lua 5.1 state running one game script as a coroutine, with the full or
// the scene API package, the hand-written globals and a module loader of its
// own. The game calls the script's globals by name; every call is refused while
// the script is suspended in a wait. Main thread only.
//
// Script texts are read once per process and cached by file name; with
// resource update on, a text runs only when its MD5 matches the update list.
// No state can load precompiled chunks, open files or load C libraries.

#include <list>
#include <map>
#include <string>

struct lua_State;
class CSkill;
class CMonster;
class CDialogBase;

// A game object about to be freed: every script's values for it hold null
// from then on (a member called through one raises "invalid 'self'", an
// argument passes null), and the bindings forget it.
void LuaGameObjectGone(void* p);

// Whether p is an object a script made and still owns: its delete or
// collector frees it.
bool LuaScriptOwns(const void* p);

// A game object a script made, taken over by another as its child: no script
// frees it from then on (its delete raises an error, its collector leaves it).
void LuaGameObjectTakenOver(void* p);

class CToLuaScript {
public:
    // bFullPackage: true = the full package, false = the scene package.
    explicit CToLuaScript(bool bFullPackage);
    ~CToLuaScript();
    CToLuaScript(const CToLuaScript&) = delete;
    CToLuaScript& operator=(const CToLuaScript&) = delete;

    // Runs the file as the main chunk. 0 finished, refused, not accepted or
    // empty; -1 empty name; else the Lua status (1 suspended in a wait, 2 error,
    // 3 syntax, 4 memory).
    int ExecuteScriptFile(const char* pszFileName);
    // Runs a text as a chunk. 0 ran or refused; 1 failed (logged).
    int ExecuteString(const char* pszText);

    // Calls of a global by name with one result; a missing function gives 0
    // without a log line, a refused host 0 (-1 for the one-text call).
    int call(const char* pszFunc, int a, int b, int c);
    int call(const char* pszFunc, const char* pszArg);
    int call(const char* pszFunc, const char* pszArg, std::string& strOut);
    int call(const char* pszFunc, const char* pszArg, int n);
    int call(const char* pszFunc, const char* pszArg, int a, int b);
    int ExecuteGlobalFunction(const char* pszFunc);
    int ExecuteGlobalFunction(const char* pszFunc, int a);
    float ExecuteGlobalFunction(const char* pszFunc, int a, int b);
    int ExecuteGlobalFunction(const char* pszFunc, int a, int b, int c);
    int ExecuteGlobalFunction(const char* pszFunc, const char* pszArg);
    int ExecuteGlobalFunction(const char* pszFunc, const char* a, const char* b);
    int ExecuteGlobalFunction(const char* pszFunc, const char* pszArg, int n);
    int ExecuteGlobalFunction(const char* pszFunc, const char* a, const char* b, const char* c, const char* d);
    int ExecuteGlobalFunction(const char* pszFunc, CSkill* pSkill);
    int ExecuteGlobalFunction(const char* pszFunc, CSkill* pSkill, int n);
    int ExecuteGlobalFunction(const char* pszFunc, CMonster* pMonster);
    int ExecuteGlobalFunction(const char* pszFunc, CDialogBase* pPage, const char* pszTypeName);

    // Sets a global to an object of a registered type; 0 when a name is null.
    int SetVar(const char* pszName, const char* pszTypeName, void* pObject);
    // 1 while suspended (or otherwise not runnable), else 0.
    int IsYed();
    // True when the global of that name is a function written in Lua (names
    // from the server or from data files reach nothing else).
    bool IsLuaFunction(const char* pszName) const;

    lua_State* GetLuaState() const { return m_pLuaState; }
    const std::string& GetFileName() const { return m_strFileName; }
    bool IsFullPackage() const { return m_bFullPackage; }
    bool GetLastCallRan() const { return m_bLastCallRan; }

private:
    // Logs the error value on the top as one of the function, and pops it.
    void LogCallError(lua_State* L, const char* pszFunc, bool bShortLog);
    // The whole call: refusal, lookup, arguments pushed in order, call, all
    // protected (m_bFound set when the global is a function).
    template <class... A>
    double CallWith(const char* pszFunc, bool bShortLog, const A&... args);
    static bool PushFunction(lua_State* L, const char* pszFunc);

    lua_State* m_pLuaState;
    std::string m_strFileName;
    bool m_bLastCallRan;
    bool m_bFullPackage;
    bool m_bCallFailed = false;
    bool m_bFound = false;
};

// Process-wide data of the hosts.
extern std::map<std::string, std::string> g_scriptFileName2Content;
extern std::list<std::string> g_scriptName;
extern int g_scriptNum;
extern std::list<CToLuaScript*> g_listDeleteLuaScript;

// Script pool: parked hosts keep their state and are reused by file name.
void AddScriptObjToGarbage(CToLuaScript* pScript);
CToLuaScript* FindScriptObjFromGarbage(const char* pszFileName);
void CleanScriptObjGarbage();
void ReLoadGarbageScript();

// Module loader of require: module name + ".lua", read like a script file.
int loader_Android(lua_State* L);

// Loads a script text as a chunk, refusing precompiled chunks. Lua status.
int LuaLoadScriptText(lua_State* L, const char* pszText, size_t nLength, const char* pszChunkName);
// True for the error value that a waiting global raises to end its run quietly.
bool LuaIsQuietEnd(lua_State* L, int idx);
// Raises that error; does not return.
int LuaRaiseQuietEnd(lua_State* L);
