#include "LuaInterface/ToLuaScript.h"

#include <cstring>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "tolua++.h"

#include "LuaInterface/ToLuaScriptMgr.h"
#include "LuaInterface/CostomLuaInterface.h"
#include "LuaInterface/LuaBindingSupport.h"
#include "LuaInterface/LuaPackages.h"
#include "LuaInterface/LuaProtect.h"
#include "data/PublicDefineConfig.h"
#include "cocoa/CCString.h"
#include "interface/login/VersionUpdateCodes.h"
#include "platform/CCCommon.h"
#include "vxConsole.h"
#include "vxResource/vxResource.h"
#include "vxUI/vxDialog.h"
#include "vxUI/vxUIManager.h"

std::map<std::string, std::string> g_scriptFileName2Content;
int g_scriptNum = 0;
std::list<CToLuaScript*> g_listDeleteLuaScript;

namespace {

// Address whose light userdata is the quiet-end error of the waiting globals.
char g_quietEndKey;

bool IsRunnable(lua_State* L)
{
    const int status = lua_status(L);
    return status == 0 || status == LUA_ERRRUN;
}

// The cached text of a script, reading and checking it the first time.
// Null when the script is not to run.
const std::string* GetScriptText(const std::string& key)
{
    auto it = g_scriptFileName2Content.find(key);
    if (it != g_scriptFileName2Content.end()) {
        return &it->second;
    }
    const bool bResourceUpdate = PublicDefineConfig::getInstance()->m_define.ResourceUpdate != 0;
    cc::CCString* pText = cc::CCString::createWithContentsOfFile(key.c_str());
    std::string text;
    if (pText) {
        text.assign(pText->getCString(), pText->length());
        if (bResourceUpdate) {
            const std::string code = versionupdate::GetMd5CodeByFileName(key.c_str());
            if (vx::resource::CMd5::MD5String(text.data(), text.size()) != code) {
                vx::console::OutputEx(12, "script %s refused: not the text of the update list\n", key.c_str());
                return nullptr;
            }
        }
    } else if (bResourceUpdate) {
        vx::console::OutputEx(12, "script %s refused: not readable\n", key.c_str());
        return nullptr;
    }
    return &g_scriptFileName2Content.emplace(key, std::move(text)).first->second;
}

// loadstring and load of the base library, refusing precompiled chunks.
int SafeLoadString(lua_State* L)
{
    size_t len = 0;
    const char* s = luaL_checklstring(L, 1, &len);
    const char* chunkname = luaL_optstring(L, 2, s);
    if (LuaLoadScriptText(L, s, len, chunkname) == 0) {
        return 1;
    }
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int SafeLoad(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* chunkname = luaL_optstring(L, 2, "=(load)");
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1)) {
            return luaL_error(L, "reader function must return a string");
        }
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    if (LuaLoadScriptText(L, s, len, chunkname) == 0) {
        return 1;
    }
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// The type name of the object value at idx; null for anything else.
const char* ObjectTypeName(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) {
        return nullptr;
    }
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* pszName = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    lua_pop(L, 1);  // the name stays in the registry
    return pszName;
}

// Whether the run time counts an object of type name a as one of type name b:
// the same name, or b a base (or the const twin) of a.
bool IsKindOf(lua_State* L, const char* a, const char* b)
{
    if (std::strcmp(a, b) == 0) {
        return true;
    }
    lua_pushstring(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    luaL_getmetatable(L, a);
    bool bKind = false;
    if (lua_istable(L, -2) && lua_istable(L, -1)) {
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            lua_pushstring(L, b);
            lua_rawget(L, -2);
            bKind = lua_toboolean(L, -1) != 0;
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 2);
    return bKind;
}

const char* WithoutConst(const char* pszName)
{
    return std::strncmp(pszName, "const ", 6) == 0 ? pszName + 6 : pszName;
}

// tolua.takeownership for the objects the bindings made only, as the class they
// were made as; a game object (a scene object, a page, a record inside the
// game) gives false and stays the game's, so no collector ever frees it.
int TakeOwnership(lua_State* L)
{
    const char* pszType = ObjectTypeName(L, 1);
    void* p = pszType ? *static_cast<void**>(lua_touserdata(L, 1)) : nullptr;
    const LuaMadeObject* pMade = p ? LuaFindMade(p) : nullptr;
    if (pMade && std::strcmp(pMade->name, pszType) == 0) {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        return 1;
    }
    vx::console::OutputEx(12, "tolua.takeownership: not an object the script made\n");
    lua_pushboolean(L, 0);
    return 1;
}

// The object at p, of the bound class or page type pszFrom (null when not
// known), seen as one of class pszTo by its real class: its address as that
// class, or null when it is not one or its class cannot be told.
void* RealCast(void* p, const char* pszFrom, const char* pszTo)
{
    const auto& known = LuaKnownClasses();
    const auto to = known.find(pszTo);
    if (to == known.end()) {
        return nullptr;
    }
    const auto from = pszFrom ? known.find(pszFrom) : known.end();
    if (from != known.end()) {
        if (from->second.toWindow && to->second.fromWindow) {
            return to->second.fromWindow(from->second.toWindow(p));
        }
        if (from->second.toObject && to->second.fromObject) {
            return to->second.fromObject(from->second.toObject(p));
        }
        return nullptr;
    }
    // A page of a type the package only names: one of the UI manager's dialogs.
    if (to->second.fromWindow) {
        for (vx::ui::Dialog* pDialog : vx::ui::Manager::GetInstance()->GetDialogList()) {
            if (pDialog && static_cast<void*>(pDialog) == p) {
                return to->second.fromWindow(pDialog);
            }
        }
    }
    return nullptr;
}

// tolua.cast(object, type name): the object as that class when it is one by
// its real class (the class the bindings made it as, or its C++ class), else
// nil. A base class, the const twin and the object's own class are always
// given; an address of unknown kind (a light userdata) only when it is known.
int Cast(lua_State* L)
{
    const char* pszTo = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
    if (pszTo) {
        // Only a type the run time registered: a metatable that names it back.
        luaL_getmetatable(L, pszTo);
        bool bType = false;
        if (lua_istable(L, -1)) {
            lua_rawget(L, LUA_REGISTRYINDEX);
            bType = lua_type(L, -1) == LUA_TSTRING && std::strcmp(lua_tostring(L, -1), pszTo) == 0;
        }
        lua_pop(L, 1);
        if (!bType) {
            vx::console::OutputEx(12, "tolua.cast: no type '%s'\n", pszTo);
            lua_pushnil(L);
            return 1;
        }
    }
    const char* pszFrom = ObjectTypeName(L, 1);
    void* p = nullptr;
    if (pszFrom) {
        p = *static_cast<void**>(lua_touserdata(L, 1));
    } else if (lua_islightuserdata(L, 1)) {
        p = lua_touserdata(L, 1);
    }
    if (!p || !pszTo) {
        lua_pushnil(L);
        return 1;
    }
    const int nTop = lua_gettop(L);
    if (pszFrom && IsKindOf(L, pszFrom, pszTo)) {
        tolua_pushusertype(L, p, pszTo);
        return 1;
    }
    const char* pszClass = WithoutConst(pszTo);
    void* q = nullptr;
    if (const LuaMadeObject* pMade = LuaFindMade(p)) {
        q = IsKindOf(L, pMade->name, pszClass) ? p : nullptr;
    } else if (pszFrom && std::strcmp(WithoutConst(pszFrom), pszClass) == 0) {
        q = p;
    } else {
        q = RealCast(p, pszFrom ? WithoutConst(pszFrom) : nullptr, pszClass);
    }
    if (!q) {
        vx::console::OutputEx(12, "tolua.cast: the object (%s) is not a %s\n", pszFrom ? pszFrom : "address", pszTo);
        lua_pushnil(L);
        return 1;
    }
    tolua_pushusertype(L, q, pszTo);
    if (lua_gettop(L) == nTop) {
        lua_pushnil(L);
    }
    return 1;
}

// Nulls L's values for the game object at p: only the value tables of the
// bound classes derived from CGameObject (and their const twins) and the
// shared one are looked in; and the values handed out inside it. Allocates only the first time in a state.
void DropObjectValues(lua_State* L, void* p)
{
    if (!lua_checkstack(L, 8)) {
        return;
    }
    static char s_key;
    LuaPushValueTables(L, &s_key, [](const char* pszMeta) {
        if (!pszMeta) {
            return true;
        }
        if (std::strncmp(pszMeta, "const ", 6) == 0) {
            pszMeta += 6;
        }
        const auto& known = LuaKnownClasses();
        const auto it = known.find(pszMeta);
        return it != known.end() && it->second.toObject != nullptr;
    });
    LuaDropValuesIn(L, p);
    LuaDropInside(L, p, static_cast<char*>(p) + sizeof(CGameObject));
}

// Calls the run time's own function (upvalue 1) with the arguments as given.
int CallOriginal(lua_State* L)
{
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

int CheckObject(lua_State* L, int idx)
{
    if (!ObjectTypeName(L, idx)) {
        return luaL_argerror(L, idx, lua_pushfstring(L, "object expected, got %s", luaL_typename(L, idx)));
    }
    return 0;
}

// The rest of the tolua table, each taking only what it can work on.
int CheckedType(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_settop(L, 1);
    return CallOriginal(L);
}

int CheckedReleaseOwnership(lua_State* L)
{
    if (!ObjectTypeName(L, 1)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_settop(L, 1);
    return CallOriginal(L);
}

int CheckedGetPeer(lua_State* L)
{
    CheckObject(L, 1);
    lua_settop(L, 1);
    return CallOriginal(L);
}

int CheckedSetPeer(lua_State* L)
{
    CheckObject(L, 1);
    luaL_argcheck(L, lua_istable(L, 2) || lua_isnoneornil(L, 2), 2, "table or nil expected");
    lua_settop(L, 2);
    return CallOriginal(L);
}

int CheckedInherit(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    CheckObject(L, 2);
    lua_settop(L, 2);
    return CallOriginal(L);
}

// The metatables' __gc, which a script can reach and call itself: only an
// object being finalized goes to the run time's own. A finalized value is
// dead: a finalizer of the script that runs later (or the host's close) may
// still reach it, and its object may be freed by now.
int CheckedGc(lua_State* L)
{
    if (!LuaIsCollecting(L, 1)) {
        return 0;
    }
    lua_settop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_call(L, 1, 0);
    LuaKillValue(L, 1);
    return 0;
}

void GuardCollectors(lua_State* L)
{
    // The run time's __gc, as a type both packages bind has it.
    luaL_getmetatable(L, "RECTF");
    lua_CFunction pfnGc = nullptr;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "__gc");
        pfnGc = lua_tocfunction(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    if (!pfnGc) {
        return;
    }
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
            lua_pushstring(L, "__gc");
            lua_rawget(L, -2);
            lua_CFunction pfn = lua_tocfunction(L, -1);
            if (pfn == pfnGc) {
                lua_pushstring(L, "__gc");
                lua_pushvalue(L, -2);
                lua_pushcclosure(L, CheckedGc, 1);
                lua_rawset(L, -4);
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
}

void GuardToluaLibrary(lua_State* L)
{
    lua_getglobal(L, "tolua");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "takeownership");
        lua_pushcclosure(L, TakeOwnership, 1);
        lua_setfield(L, -2, "takeownership");
        lua_pushcfunction(L, Cast);
        lua_setfield(L, -2, "cast");
        const luaL_Reg checked[] = {
            {"type", CheckedType},       {"releaseownership", CheckedReleaseOwnership},
            {"getpeer", CheckedGetPeer}, {"setpeer", CheckedSetPeer},
            {"inherit", CheckedInherit},
        };
        for (const luaL_Reg& r : checked) {
            lua_getfield(L, -1, r.name);
            if (lua_isfunction(L, -1)) {
                lua_pushcclosure(L, r.func, 1);
                lua_setfield(L, -2, r.name);
            } else {
                lua_pop(L, 1);
            }
        }
        // Anything the run time adds later is not handed out unchecked.
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            lua_pop(L, 1);
            if (lua_type(L, -1) == LUA_TSTRING) {
                const char* pszName = lua_tostring(L, -1);
                bool bKnown = std::strcmp(pszName, "takeownership") == 0 || std::strcmp(pszName, "cast") == 0;
                for (const luaL_Reg& r : checked) {
                    bKnown = bKnown || std::strcmp(pszName, r.name) == 0;
                }
                if (!bKnown) {
                    vx::console::OutputEx(12, "tolua.%s: not checked, left out\n", pszName);
                    lua_pushvalue(L, -1);
                    lua_pushnil(L);
                    lua_rawset(L, -4);
                }
            }
        }
    }
    lua_pop(L, 1);
    GuardCollectors(L);
}

// ---- The bound classes, out of the scripts' reach ----
// The run time keeps a class's members, field accessors, value table and
// collector as fields of the class's metatable, and hands that table out as
// the class table of the package (vx.ui.Button) and as every object's
// metatable. Scripts get a stand-in for each class instead: an empty table
// that reads and sets the class's members through the class and calls its
// constructor, and is what getmetatable gives for the class's objects. The
// run time's own fields (".get", ".collector", "tolua_ubox", "__gc", ...)
// are neither read nor set through a stand-in or an object.

// Whether the string key names a field of the run time: none of the members
// the packages bind starts so.
bool IsRunTimeKey(const char* k)
{
    return k[0] == '.' || (k[0] == '_' && k[1] == '_') || std::strncmp(k, "tolua_", 6) == 0;
}

bool IsRunTimeKeyAt(lua_State* L, int idx)
{
    return lua_type(L, idx) == LUA_TSTRING && IsRunTimeKey(lua_tostring(L, idx));
}

// Replaces a class metatable at the top with its stand-in (the stand-ins by
// class metatable at index standIns).
void StandInFor(lua_State* L, int standIns)
{
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, -1);
        lua_rawget(L, standIns);
        if (lua_istable(L, -1)) {
            lua_replace(L, -2);
        } else {
            lua_pop(L, 1);
        }
    }
}

// Looks the key at 2 up in the class at 3 and its base classes: a member (a
// nested class as its stand-in; upvalue 2: the stand-ins), else what HandOut
// makes of a field accessor (at 5, the class's ".get" at 4; false: none to
// hand out, go on), else nil. Returns 1, the value at the top.
template <bool (*HandOut)(lua_State*)>
int WalkClasses(lua_State* L)
{
    for (;;) {
        lua_pushvalue(L, 2);
        lua_rawget(L, 3);
        if (!lua_isnil(L, -1)) {
            StandInFor(L, lua_upvalueindex(2));
            return 1;
        }
        lua_pop(L, 1);
        lua_pushstring(L, ".get");
        lua_rawget(L, 3);
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);  // 5
            if (HandOut(L)) {
                return 1;
            }
        }
        lua_settop(L, 3);
        if (!lua_getmetatable(L, 3)) {
            break;
        }
        lua_replace(L, 3);
    }
    lua_pushnil(L);
    return 1;
}

// An object's field: its getter's value. An array field: a table with the
// array's accessors as its metatable, its object kept out of reach, cached in
// the object's peer as the run time does (upvalue 3: the array tables'
// objects).
bool ObjectField(lua_State* L)
{
    if (lua_iscfunction(L, -1)) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 2);
        lua_call(L, 2, 1);
        return true;
    }
    if (!lua_istable(L, -1)) {
        return false;
    }
    lua_newtable(L);  // 6
    lua_pushvalue(L, 5);
    lua_setmetatable(L, 6);
    lua_pushvalue(L, 6);
    lua_pushvalue(L, 1);
    lua_rawset(L, lua_upvalueindex(3));
    lua_getfenv(L, 1);
    if (lua_rawequal(L, -1, TOLUA_NOPEER) || !lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfenv(L, 1);
    }
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 6);
    lua_settable(L, -3);
    lua_pushvalue(L, 6);
    return true;
}

// A class's static field: its getter's value.
bool StaticField(lua_State* L)
{
    if (!lua_iscfunction(L, -1)) {
        return false;
    }
    lua_call(L, 0, 1);
    return true;
}

// The __index of the class metatables. An object: its peer, then its class
// and base classes (members, then field getters; an array field gives a
// table that reads and writes the array), never a field of the run time. A
// class metatable indexed through a derived one: the run time's own event
// (upvalue 1). Upvalue 2: the stand-ins; upvalue 3: the array tables' objects.
int GuardedIndex(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TUSERDATA) {
        return CallOriginal(L);
    }
    lua_settop(L, 2);
    lua_getfenv(L, 1);
    if (!lua_rawequal(L, -1, TOLUA_NOPEER) && lua_istable(L, -1)) {
        lua_pushvalue(L, 2);
        lua_gettable(L, -2);
        if (!lua_isnil(L, -1)) {
            return 1;
        }
    }
    lua_settop(L, 2);
    if (IsRunTimeKeyAt(L, 2)) {
        lua_pushnil(L);
        return 1;
    }
    if (lua_type(L, 2) == LUA_TNUMBER) {
        lua_pushvalue(L, 1);  // 3: the current class
        while (lua_getmetatable(L, 3)) {
            lua_replace(L, 3);
            lua_pushstring(L, ".geti");
            lua_rawget(L, 3);
            if (lua_isfunction(L, -1)) {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 2);
                lua_call(L, 2, 1);
                return 1;
            }
            lua_settop(L, 3);
        }
        lua_pushnil(L);
        return 1;
    }
    if (!lua_getmetatable(L, 1)) {  // 3: the object's class
        lua_pushnil(L);
        return 1;
    }
    return WalkClasses<ObjectField>(L);
}

// Pushes the class metatable of the stand-in at idx (upvalue 1: the class
// metatables by stand-in).
bool PushClassOf(lua_State* L, int idx)
{
    lua_pushvalue(L, idx);
    lua_rawget(L, lua_upvalueindex(1));
    if (lua_istable(L, -1)) {
        return true;
    }
    lua_pop(L, 1);
    return false;
}

// A stand-in's members: the class's and its base classes' members and static
// fields, with a nested class as its stand-in (upvalue 2: the stand-ins).
int StandInIndex(lua_State* L)
{
    lua_settop(L, 2);
    if (lua_type(L, 2) != LUA_TSTRING || IsRunTimeKeyAt(L, 2) || !PushClassOf(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    return WalkClasses<StaticField>(L);  // 3: the class
}

// A script may add members to a class, but not set a field of the run time.
int StandInNewIndex(lua_State* L)
{
    lua_settop(L, 3);
    if (lua_type(L, 2) != LUA_TSTRING || IsRunTimeKeyAt(L, 2) || !PushClassOf(L, 1)) {
        lua_pushvalue(L, 1);
        lua_rawget(L, LUA_REGISTRYINDEX);
        const char* pszClass = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "class";
        return luaL_error(L, "%s: '%s' cannot be set", pszClass,
                          lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2));
    }
    lua_insert(L, 2);
    lua_rawset(L, 2);
    return 0;
}

// Calling a stand-in constructs as calling the class does; the constructor
// takes the stand-in as its class.
int StandInCall(lua_State* L)
{
    if (PushClassOf(L, 1)) {
        lua_pushstring(L, ".call");
        lua_rawget(L, -2);
        if (lua_isfunction(L, -1)) {
            lua_replace(L, -2);
            lua_insert(L, 1);
            lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
            return lua_gettop(L);
        }
    }
    return luaL_error(L, "Attempt to call a non-callable object.");
}

// Puts the stand-ins (by class metatable at standIns) in place of the class
// metatables in the table at idx and, below it, in the modules and classes
// it holds.
void PutStandIns(lua_State* L, int idx, int standIns, int visited)
{
    if (!lua_checkstack(L, 6)) {
        return;
    }
    lua_pushvalue(L, idx);
    lua_rawget(L, visited);
    const bool bSeen = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (bSeen) {
        return;
    }
    lua_pushvalue(L, idx);
    lua_pushboolean(L, 1);
    lua_rawset(L, visited);
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        if (lua_istable(L, -1) && lua_type(L, -2) == LUA_TSTRING && !IsRunTimeKeyAt(L, -2)) {
            const int nValue = lua_gettop(L);
            PutStandIns(L, nValue, standIns, visited);
            lua_pushvalue(L, nValue);
            lua_rawget(L, standIns);
            if (lua_istable(L, -1)) {
                // An existing field is set: the walk goes on.
                lua_pushvalue(L, nValue - 1);
                lua_insert(L, -2);
                lua_rawset(L, idx);
            } else {
                lua_pop(L, 1);
            }
        }
        lua_pop(L, 1);
    }
}

void GuardClasses(lua_State* L)
{
    const int nTop = lua_gettop(L);
    // The class metatables: the registry's tables that name themselves.
    lua_newtable(L);
    const int nClasses = lua_gettop(L);
    int nCount = 0;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
            lua_pushvalue(L, -1);
            lua_rawget(L, LUA_REGISTRYINDEX);
            const bool bClass = lua_type(L, -1) == LUA_TSTRING && lua_rawequal(L, -1, -3);
            lua_pop(L, 1);
            if (bClass) {
                lua_pushvalue(L, -1);
                lua_rawseti(L, nClasses, ++nCount);
            }
        }
        lua_pop(L, 1);
    }
    lua_newtable(L);
    const int nStandIns = lua_gettop(L);
    lua_newtable(L);
    const int nClassOf = lua_gettop(L);
    // The array tables' objects, weak both ways.
    lua_pushlightuserdata(L, const_cast<void*>(LuaArraySelfKey()));
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "kv");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_insert(L, -3);
    lua_rawset(L, LUA_REGISTRYINDEX);
    const int nArraySelves = lua_gettop(L);
    // One metatable for every stand-in.
    lua_newtable(L);
    const int nStandInMeta = lua_gettop(L);
    lua_pushvalue(L, nClassOf);
    lua_pushvalue(L, nStandIns);
    lua_pushcclosure(L, StandInIndex, 2);
    lua_setfield(L, nStandInMeta, "__index");
    lua_pushvalue(L, nClassOf);
    lua_pushcclosure(L, StandInNewIndex, 1);
    lua_setfield(L, nStandInMeta, "__newindex");
    lua_pushvalue(L, nClassOf);
    lua_pushcclosure(L, StandInCall, 1);
    lua_setfield(L, nStandInMeta, "__call");
    lua_pushboolean(L, 0);
    lua_setfield(L, nStandInMeta, "__metatable");
    for (int i = 1; i <= nCount; ++i) {
        lua_rawgeti(L, nClasses, i);
        const int nClass = lua_gettop(L);
        lua_newtable(L);
        const int nStandIn = lua_gettop(L);
        lua_pushvalue(L, nStandInMeta);
        lua_setmetatable(L, nStandIn);
        lua_pushvalue(L, nClass);
        lua_pushvalue(L, nStandIn);
        lua_rawset(L, nStandIns);
        lua_pushvalue(L, nStandIn);
        lua_pushvalue(L, nClass);
        lua_rawset(L, nClassOf);
        // The stand-in names its class, as a static member checks its self.
        lua_pushvalue(L, nStandIn);
        lua_pushvalue(L, nClass);
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_rawset(L, LUA_REGISTRYINDEX);
        lua_pushstring(L, "__metatable");
        lua_pushvalue(L, nStandIn);
        lua_rawset(L, nClass);
        // The array accessors' tables are the array tables' metatables.
        lua_pushstring(L, ".get");
        lua_rawget(L, nClass);
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                if (lua_istable(L, -1)) {
                    lua_pushstring(L, "__metatable");
                    lua_pushboolean(L, 0);
                    lua_rawset(L, -3);
                }
                lua_pop(L, 1);
            }
        }
        lua_settop(L, nStandInMeta);
    }
    for (int i = 1; i <= nCount; ++i) {
        lua_rawgeti(L, nClasses, i);
        const int nClass = lua_gettop(L);
        lua_pushstring(L, "__index");
        lua_rawget(L, nClass);
        if (lua_isfunction(L, -1)) {
            lua_pushvalue(L, nStandIns);
            lua_pushvalue(L, nArraySelves);
            lua_pushcclosure(L, GuardedIndex, 3);
            lua_pushstring(L, "__index");
            lua_insert(L, -2);
            lua_rawset(L, nClass);
        }
        lua_settop(L, nStandInMeta);
    }
    lua_newtable(L);
    const int nVisited = lua_gettop(L);
    PutStandIns(L, LUA_GLOBALSINDEX, nStandIns, nVisited);
    lua_settop(L, nTop);
}

void OpenLibraries(lua_State* L)
{
    static const luaL_Reg libs[] = {
        {"", luaopen_base},          {LUA_LOADLIBNAME, luaopen_package}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
    };
    for (const luaL_Reg& lib : libs) {
        lua_pushcfunction(L, lib.func);
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
    // Nothing reads files or loads native code: no dofile, loadfile or loadlib,
    // and the loaders that read them are dropped below.
    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    lua_pushnil(L);
    lua_setglobal(L, "loadfile");
    lua_pushcfunction(L, SafeLoadString);
    lua_setglobal(L, "loadstring");
    lua_pushcfunction(L, SafeLoad);
    lua_setglobal(L, "load");
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pop(L, 1);
}

// package.loaders becomes: preload, loader_Android.
void InstallLoader(lua_State* L)
{
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
        for (int i = static_cast<int>(lua_objlen(L, -1)); i >= 2; --i) {
            lua_pushnil(L);
            lua_rawseti(L, -2, i);
        }
        lua_pushcfunction(L, loader_Android);
        lua_rawseti(L, -2, 2);
    }
    lua_pop(L, 2);
}

}  // namespace

const char* LuaErrorText(lua_State* L, int idx, char* buf, size_t n)
{
    switch (lua_type(L, idx)) {
    case LUA_TSTRING:
        return lua_tostring(L, idx);
    case LUA_TNUMBER:
        snprintf(buf, n, "%.14g", lua_tonumber(L, idx));
        return buf;
    default:
        return lua_typename(L, lua_type(L, idx));
    }
}

void LuaLogError(lua_State* L, const char* pszWhere)
{
    if (!LuaIsQuietEnd(L, -1)) {
        char buf[32];
        vx::console::OutputEx(12, "[LuaScriptModule]: %s: %s\n", pszWhere ? pszWhere : "",
                              LuaErrorText(L, -1, buf, sizeof(buf)));
    }
    lua_pop(L, 1);
}

void LuaProtectedCollect(lua_State* L)
{
    LuaProtect(L, "collection", [](lua_State* S) { lua_gc(S, LUA_GCCOLLECT, 0); });
}

bool LuaPushTextProtected(lua_State* L, const char* pszText)
{
    // The text waits in the registry, so that taking it out allocates nothing.
    static char s_key;
    const bool bPushed = LuaProtect(L, "argument", [pszText](lua_State* S) {
        lua_pushlightuserdata(S, &s_key);
        lua_pushstring(S, pszText ? pszText : "");
        lua_rawset(S, LUA_REGISTRYINDEX);
    });
    if (!bPushed) {
        return false;
    }
    lua_pushlightuserdata(L, &s_key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, &s_key);
    lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return true;
}

namespace {

// Nulls L's values for a window about to be freed: the window itself in the
// value tables of the window classes, the rectangles a getter handed out
// pointing into it and the other values handed out inside it.
void DropWindowValues(lua_State* L, vx::ui::Window* p)
{
    if (!lua_checkstack(L, 10)) {
        return;
    }
    static char s_windowsKey;
    LuaPushValueTables(L, &s_windowsKey, [](const char* pszMeta) {
        if (!pszMeta) {
            return true;
        }
        const auto& known = LuaKnownClasses();
        const auto it = known.find(WithoutConst(pszMeta));
        return it != known.end() && it->second.toWindow != nullptr;
    });
    LuaDropValuesIn(L, p);
    static char s_rectsKey;
    LuaPushValueTables(L, &s_rectsKey,
                       [](const char* pszMeta) { return pszMeta && std::strcmp(WithoutConst(pszMeta), "RECTF") == 0; });
    LuaDropValuesInRange(L, p, reinterpret_cast<const char*>(p) + sizeof(vx::ui::Window));
    LuaDropInside(L, p, reinterpret_cast<const char*>(p) + sizeof(vx::ui::Window));
}

void LuaWindowGone(vx::ui::Window* p)
{
    if (!g_luaScriptMgr) {
        return;
    }
    for (lua_State* L : g_luaScriptMgr->GetStates()) {
        LuaProtect(L, "freed window", [p](lua_State* S) { DropWindowValues(S, p); });
    }
}

}  // namespace

void LuaGameObjectGone(void* p)
{
    if (!p || !g_luaScriptMgr) {
        return;
    }
    LuaForget(p);
    for (lua_State* L : g_luaScriptMgr->GetStates()) {
        LuaProtect(L, "freed object", [p](lua_State* S) { DropObjectValues(S, p); });
    }
}

bool LuaScriptOwns(const void* p)
{
    return p && LuaFindMade(p) != nullptr;
}

void LuaGameObjectTakenOver(void* p)
{
    if (!p || !LuaFindMade(p)) {
        return;
    }
    LuaForget(p);
    if (!g_luaScriptMgr) {
        return;
    }
    // Out of each run time's table of the objects it collects.
    for (lua_State* L : g_luaScriptMgr->GetStates()) {
        LuaProtect(L, "taken object", [p](lua_State* S) { LuaForgetCollector(S, p); });
    }
}

int LuaLoadScriptText(lua_State* L, const char* pszText, size_t nLength, const char* pszChunkName)
{
    if (nLength > 0 && pszText[0] == LUA_SIGNATURE[0]) {
        lua_pushstring(L, "precompiled chunks are not accepted");
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, pszText, nLength, pszChunkName);
}

bool LuaIsQuietEnd(lua_State* L, int idx)
{
    return lua_touserdata(L, idx) == &g_quietEndKey && lua_islightuserdata(L, idx);
}

int LuaRaiseQuietEnd(lua_State* L)
{
    lua_pushlightuserdata(L, &g_quietEndKey);
    return lua_error(L);
}

CToLuaScript::CToLuaScript(bool bFullPackage)
    : m_pLuaState(luaL_newstate()), m_bLastCallRan(false), m_bFullPackage(bFullPackage)
{
    OpenLibraries(m_pLuaState);
    if (bFullPackage) {
        tolua_LuaInterface_open(m_pLuaState);
        tolua_LuaInterface_open_unbound(m_pLuaState);
    } else {
        tolua_LuaScene_open(m_pLuaState);
        tolua_LuaScene_open_unbound(m_pLuaState);
    }
    tolua_CostomLuaInterface_open(m_pLuaState);
    GuardToluaLibrary(m_pLuaState);
    GuardClasses(m_pLuaState);
    vx::ui::Window::SetGoneHook(&LuaWindowGone);
    InstallLoader(m_pLuaState);
    CToLuaScriptMgr::GetInstance()->AddToLuaState(m_pLuaState);
    vx::console::OutputEx(11, "Script Construct [%d]\n", g_scriptNum);
    ++g_scriptNum;
}

CToLuaScript::~CToLuaScript()
{
    for (auto it = g_scriptName.begin(); it != g_scriptName.end(); ++it) {
        if (*it == m_strFileName) {
            g_scriptName.erase(it);
            break;
        }
    }
    CToLuaScriptMgr::GetInstance()->RemoveToLuaState(m_pLuaState);
    LuaProtect(m_pLuaState, "close", [](lua_State* L) { LuaMarkClosing(L); });
    lua_close(m_pLuaState);
    --g_scriptNum;
    vx::console::OutputEx(11, "Script DeConstruct [%d]\n", g_scriptNum);
}

int CToLuaScript::IsYed()
{
    return IsRunnable(m_pLuaState) ? 0 : 1;
}

int CToLuaScript::ExecuteScriptFile(const char* pszFileName)
{
    lua_State* L = m_pLuaState;
    if (!IsRunnable(L)) {
        return 0;
    }
    if (!pszFileName || !*pszFileName) {
        vx::console::OutputEx(14, "ExecuteScriptFile filename is null\n");
        return -1;
    }
    m_strFileName = pszFileName;
    g_scriptName.push_back(m_strFileName);
    const std::string* pText = GetScriptText(m_strFileName);
    if (!pText) {
        return 0;
    }
    if (pText->empty()) {
        vx::console::OutputEx(12, "not found ScriptFile: %s\n", pszFileName);
        return 0;
    }
    int status = LuaLoadScriptText(L, pText->data(), pText->size(), pszFileName);
    LuaProtectedCollect(L);
    if (status == 0) {
        status = lua_resume(L, 0);
        if (status == 0) {
            return 0;
        }
        if (status == LUA_ERRRUN && LuaIsQuietEnd(L, -1)) {
            lua_pop(L, 1);
            return 0;
        }
    }
    // A wait without arguments leaves nothing on the stack.
    const bool bHasTop = lua_gettop(L) > 0;
    char buf[32];
    const char* pszTop = bHasTop ? LuaErrorText(L, -1, buf, sizeof(buf)) : nullptr;
    vx::console::OutputEx(12, "[LuaScriptModule]:%s %s\n", pszFileName, pszTop ? pszTop : "");
    if (bHasTop) {
        lua_pop(L, 1);
    }
    return status;
}

int CToLuaScript::ExecuteString(const char* pszText)
{
    lua_State* L = m_pLuaState;
    if (!IsRunnable(L) || !pszText) {
        return 0;
    }
    const int nTop = lua_gettop(L);
    if (LuaLoadScriptText(L, pszText, strlen(pszText), pszText) != 0) {
        LuaProtectedCollect(L);
    } else {
        const int status = lua_pcall(L, 0, LUA_MULTRET, 0);
        if (status == 0) {
            lua_settop(L, nTop);
            LuaProtectedCollect(L);
            return 0;
        }
        LuaProtectedCollect(L);
        if (LuaIsQuietEnd(L, -1)) {
            lua_pop(L, 1);
            return 0;
        }
    }
    char buf[32];
    vx::console::OutputEx(12, "[LuaScriptModule]: %s\n", LuaErrorText(L, -1, buf, sizeof(buf)));
    lua_pop(L, 1);
    return 1;
}

bool CToLuaScript::IsLuaFunction(const char* pszName) const
{
    if (!pszName || !*pszName) {
        return false;
    }
    bool bLua = false;
    LuaProtect(m_pLuaState, pszName, [&](lua_State* L) {
        lua_getglobal(L, pszName);
        bLua = lua_isfunction(L, -1) && !lua_iscfunction(L, -1);
    });
    return bLua;
}

bool CToLuaScript::PushFunction(lua_State* L, const char* pszFunc)
{
    lua_getglobal(L, pszFunc ? pszFunc : "");
    if (lua_isfunction(L, -1)) {
        return true;
    }
    lua_pop(L, 1);
    return false;
}

void CToLuaScript::LogCallError(lua_State* L, const char* pszFunc, bool bShortLog)
{
    if (!LuaIsQuietEnd(L, -1)) {
        char buf[32];
        const char* pszErr = LuaErrorText(L, -1, buf, sizeof(buf));
        if (bShortLog) {
            vx::console::OutputEx(12, "[LuaScriptModule]:%s %s\n", m_strFileName.c_str(), pszErr);
        } else {
            vx::console::OutputEx(12, "[FunctionName:%s][LuaScriptModule]:%s %s\n", pszFunc, m_strFileName.c_str(),
                                  pszErr);
        }
    }
    lua_pop(L, 1);
}

namespace {

// Integer results: toward zero, saturating.
int ToInt(double v)
{
    return LuaNumberTo<int>(v);
}

}  // namespace

namespace {

void Push(lua_State* L, int v)
{
    lua_pushnumber(L, v);
}

void Push(lua_State* L, const char* psz)
{
    lua_pushstring(L, psz);
}

// A script object of the given type.
struct TypedObject {
    void* p;
    const char* type;
};

void Push(lua_State* L, const TypedObject& o)
{
    // tolua pushes nothing for a type no binding registered; the function
    // then gets nil there instead of its later arguments shifted.
    const int nTop = lua_gettop(L);
    tolua_pushusertype(L, o.p, o.type);
    if (lua_gettop(L) == nTop) {
        lua_pushnil(L);
    }
}

}  // namespace

template <class... A>
double CToLuaScript::CallWith(const char* pszFunc, bool bShortLog, const A&... args)
{
    m_bFound = false;
    if (!IsRunnable(m_pLuaState)) {
        return 0;
    }
    // One protected call around the look-up, the arguments and the call: an
    // error of the function is logged as the function's, any other as the
    // host's.
    double v = 0;
    bool bCalling = false;
    const int status = LuaProtectStatus(m_pLuaState, [&](lua_State* L) {
        if (!PushFunction(L, pszFunc)) {
            return;
        }
        m_bFound = true;
        (Push(L, args), ...);
        bCalling = true;
        lua_call(L, static_cast<int>(sizeof...(A)), 1);
        bCalling = false;
        v = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
        lua_pop(L, 1);
    });
    m_bCallFailed = status != 0;
    if (status != 0) {
        m_bFound = true;
        if (bCalling) {
            LogCallError(m_pLuaState, pszFunc, bShortLog);
        } else {
            LuaLogError(m_pLuaState, pszFunc);
        }
    }
    return v;
}

int CToLuaScript::call(const char* pszFunc, int a, int b, int c)
{
    return ToInt(CallWith(pszFunc, true, a, b, c));
}

int CToLuaScript::call(const char* pszFunc, const char* pszArg)
{
    if (!IsRunnable(m_pLuaState)) {
        return -1;
    }
    return ToInt(CallWith(pszFunc, false, pszArg));
}

int CToLuaScript::call(const char* pszFunc, const char* pszArg, std::string& strOut)
{
    if (!IsRunnable(m_pLuaState)) {
        return 0;
    }
    LuaProtect(m_pLuaState, pszFunc, [&](lua_State* L) {
        if (!PushFunction(L, pszFunc)) {
            return;
        }
        lua_pushstring(L, pszArg);
        if (lua_pcall(L, 1, 1, 0) != 0) {
            if (!LuaIsQuietEnd(L, -1)) {
                char buf[32];
                vx::console::OutputEx(12, "[FunctionName:%s][LuaScriptModule]:%s %s\n", pszFunc,
                                      m_strFileName.c_str(), LuaErrorText(L, -1, buf, sizeof(buf)));
            }
        } else if (lua_type(L, -1) == LUA_TSTRING) {
            size_t len = 0;
            const char* s = lua_tolstring(L, -1, &len);
            strOut.assign(s, len);
        } else if (lua_type(L, -1) == LUA_TNUMBER) {
            char buf[32];
            strOut = LuaErrorText(L, -1, buf, sizeof(buf));
        }
        lua_pop(L, 1);
    });
    return 0;
}

int CToLuaScript::call(const char* pszFunc, const char* pszArg, int n)
{
    return ToInt(CallWith(pszFunc, false, pszArg, n));
}

int CToLuaScript::call(const char* pszFunc, const char* pszArg, int a, int b)
{
    return ToInt(CallWith(pszFunc, false, pszArg, a, b));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc)
{
    if (!IsRunnable(m_pLuaState)) {
        m_bLastCallRan = false;
        return 0;
    }
    const int v = ToInt(CallWith(pszFunc, false));
    m_bLastCallRan = !m_bFound || !m_bCallFailed;
    return v;
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, int a)
{
    return ToInt(CallWith(pszFunc, false, a));
}

float CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, int a, int b)
{
    return static_cast<float>(CallWith(pszFunc, false, a, b));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, int a, int b, int c)
{
    return ToInt(CallWith(pszFunc, false, a, b, c));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, const char* pszArg)
{
    return call(pszFunc, pszArg);
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, const char* a, const char* b)
{
    return ToInt(CallWith(pszFunc, false, a, b));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, const char* pszArg, int n)
{
    return call(pszFunc, pszArg, n);
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, const char* a, const char* b, const char* c,
                                        const char* d)
{
    return ToInt(CallWith(pszFunc, false, a, b, c, d));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, CSkill* pSkill)
{
    return ToInt(CallWith(pszFunc, false, TypedObject{pSkill, "CSkill"}));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, CSkill* pSkill, int n)
{
    return ToInt(CallWith(pszFunc, false, TypedObject{pSkill, "CSkill"}, n));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, CMonster* pMonster)
{
    return ToInt(CallWith(pszFunc, false, TypedObject{pMonster, "CMonster"}));
}

int CToLuaScript::ExecuteGlobalFunction(const char* pszFunc, CDialogBase* pPage, const char* pszTypeName)
{
    return ToInt(CallWith(pszFunc, false, TypedObject{pPage, pszTypeName ? pszTypeName : "CDialogBase"}));
}

int CToLuaScript::SetVar(const char* pszName, const char* pszTypeName, void* pObject)
{
    if (!pszName || !pszTypeName) {
        return 0;
    }
    LuaProtect(m_pLuaState, pszName, [&](lua_State* L) {
        tolua_pushusertype(L, pObject, pszTypeName);
        if (lua_gettop(L) == 0) {
            lua_pushnil(L);
        }
        lua_setglobal(L, pszName);
    });
    return 1;
}

int loader_Android(lua_State* L)
{
    const char* pszName = luaL_checkstring(L, 1);
    std::string key = pszName;
    key += ".lua";
    const std::string* pText = GetScriptText(key);
    if (!pText) {
        return 0;
    }
    if (pText->empty()) {
        cc::CCLog("can not get file data of %s", key.c_str());
        return 1;
    }
    if (LuaLoadScriptText(L, pText->data(), pText->size(), key.c_str()) != 0) {
        return luaL_error(L, "error loading module %s from file %s :\n\t%s", lua_tostring(L, 1), key.c_str(),
                          lua_tostring(L, -1));
    }
    return 1;
}

void AddScriptObjToGarbage(CToLuaScript* pScript)
{
    if (!pScript) {
        return;
    }
    if (!pScript->GetFileName().empty() && lua_status(pScript->GetLuaState()) != LUA_YIELD) {
        g_listDeleteLuaScript.push_back(pScript);
    } else {
        delete pScript;
    }
}

CToLuaScript* FindScriptObjFromGarbage(const char* pszFileName)
{
    if (!pszFileName) {
        return nullptr;
    }
    for (auto it = g_listDeleteLuaScript.begin(); it != g_listDeleteLuaScript.end(); ++it) {
        if ((*it)->GetFileName() == pszFileName) {
            CToLuaScript* p = *it;
            g_listDeleteLuaScript.erase(it);
            return p;
        }
    }
    return nullptr;
}

void CleanScriptObjGarbage()
{
    for (CToLuaScript* p : g_listDeleteLuaScript) {
        delete p;
    }
    g_listDeleteLuaScript.clear();
}

void ReLoadGarbageScript()
{
    std::list<CToLuaScript*> fresh;
    for (CToLuaScript* pOld : g_listDeleteLuaScript) {
        CToLuaScript* pNew = new CToLuaScript(pOld->IsFullPackage());
        const std::string name = pOld->GetFileName();
        pNew->ExecuteScriptFile(name.c_str());
        delete pOld;
        fresh.push_back(pNew);
    }
    g_listDeleteLuaScript.swap(fresh);
}
