#pragma once
// Included by the generated script bindings: the number conversions, object
// construction, the objects made for scripts with their delete and
// collectors, the classes tolua.cast checks, and the records the bindings name.
// Conversions: integers toward zero, saturating at the ends of 32-bit ranges;
// 8- and 16-bit integers take the low bits of the 32-bit signed value.
// Every value a script holds dies with its object: a finalized value, the
// values of an object freed (by the script or the game) and the values
// handed out inside it hold null, so any later use is a Lua error.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <type_traits>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

extern "C" {
#include <lauxlib.h>
}

#include "tolua++.h"

#include "LuaInterface/LuaConstants.h"
#include "km/km.h"
#include "scene/GameObject.h"
#include "vxMath/vxMath.h"
#include "vxUI/vxWindow.h"

template <class T>
T LuaNumberTo(double v)
{
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return v != 0;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(LuaNumberTo<int32_t>(v));
    } else if constexpr (sizeof(T) < 4) {
        return static_cast<T>(static_cast<uint32_t>(LuaNumberTo<int32_t>(v)));
    } else {
        if (std::isnan(v)) {
            return 0;
        }
        const double t = std::trunc(v);
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        // The largest double not above the type's maximum.
        const double hi = std::nextafter(static_cast<double>(std::numeric_limits<T>::max()) + 1.0, 0.0);
        if (t <= lo) {
            return std::numeric_limits<T>::min();
        }
        if (t >= hi) {
            return std::numeric_limits<T>::max();
        }
        return static_cast<T>(t);
    }
}

// Objects the bindings create: plain constructors, except for the engine's
// aggregate records, which scripts build as (left, top, right, bottom) and (x, y).
template <class T>
struct LuaMake {
    template <class... A>
    static T* New(A&&... a)
    {
        return new T(std::forward<A>(a)...);
    }
    static void Delete(T* p) { delete p; }
};

template <>
struct LuaMake<RECTF> {
    static void Delete(RECTF* p) { delete p; }
    static RECTF* New(const RECTF& r) { return new RECTF(r); }
    static RECTF* New(float l, float t, float r, float b) { return new RECTF{l, r, t, b}; }
};

template <>
struct LuaMake<POINTF> {
    static void Delete(POINTF* p) { delete p; }
    static POINTF* New(const POINTF& p) { return new POINTF(p); }
    static POINTF* New(float x, float y) { return new POINTF{x, y}; }
};

// The objects the bindings made for scripts (constructors and records returned
// by value), by address, with their class, until they are freed or another
// owner (a dialog) takes them over. Only these can a script take over with
// tolua.takeownership, delete or have collected, and only as their own class:
// an object of the game stays the game's.
struct LuaMadeObject {
    const std::type_info* type;
    const char* name;  // the class's type name in the package
};

inline std::unordered_map<const void*, LuaMadeObject>& LuaMadeObjects()
{
    static std::unordered_map<const void*, LuaMadeObject> s_made;
    return s_made;
}

template <class T>
T* LuaMade(T* p, const char* name)
{
    LuaMadeObjects()[p] = LuaMadeObject{&typeid(T), name};
    return p;
}

inline const LuaMadeObject* LuaFindMade(const void* p)
{
    auto it = LuaMadeObjects().find(p);
    return it == LuaMadeObjects().end() ? nullptr : &it->second;
}

inline void LuaForget(const void* p)
{
    LuaMadeObjects().erase(p);
}

// Pushes the set (a table whose keys are value tables) of the run time's
// value tables that can hold a value of a class `keep` accepts by metatable
// name (nullptr stands for the shared table). Gathered once per state and
// kept in the registry under `key`.
template <class Keep>
void LuaPushValueTables(lua_State* L, const void* key, Keep keep)
{
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    const int nTables = lua_gettop(L);
    auto add = [&]() {
        if (lua_istable(L, -1)) {
            lua_pushboolean(L, 1);
            lua_rawset(L, nTables);
        } else {
            lua_pop(L, 1);
        }
    };
    if (keep(nullptr)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, LUA_REGISTRYINDEX);
        add();
    }
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1) && keep(lua_tostring(L, -2))) {
            lua_pushstring(L, "tolua_ubox");
            lua_rawget(L, -2);
            add();
        }
        lua_pop(L, 1);
    }
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushvalue(L, nTables);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Takes the key p out of the table at the top (if it is one) when it holds
// the value at the absolute index idx, or anything for idx 0; a table that
// does not is not written, so nothing is allocated.
inline void LuaTakeKey(lua_State* L, void* p, int idx)
{
    if (!lua_istable(L, -1)) {
        return;
    }
    lua_pushlightuserdata(L, p);
    lua_rawget(L, -2);
    const bool bHeld = idx == 0 ? !lua_isnil(L, -1) : lua_rawequal(L, -1, idx) != 0;
    lua_pop(L, 1);
    if (bHeld) {
        lua_pushlightuserdata(L, p);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
}

// Pushes the run time's value table for the object value at idx: its
// class's, else the shared one (nil when there is none).
inline void LuaPushValueTableOf(lua_State* L, int idx)
{
    if (lua_getmetatable(L, idx)) {
        lua_pushstring(L, "tolua_ubox");
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (lua_istable(L, -1)) {
            return;
        }
        lua_pop(L, 1);
    }
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// Nulls the object value at idx (a member called through it raises "invalid
// 'self'") and takes it out of its value table, so that an object later made
// at the same address gets a value of its own.
inline void LuaKillValue(lua_State* L, int idx)
{
    const int nAbs = idx > 0 ? idx : lua_gettop(L) + idx + 1;
    void** pBlock = static_cast<void**>(lua_touserdata(L, nAbs));
    void* p = pBlock ? *pBlock : nullptr;
    if (!p) {
        return;
    }
    *pBlock = nullptr;
    LuaPushValueTableOf(L, nAbs);
    LuaTakeKey(L, p, nAbs);
    lua_pop(L, 1);
}

// Kills the value at p that the value table of the object value at idx holds
// (one a push made while the value at idx was being finalized), if any.
inline void LuaKillValueAt(lua_State* L, int idx, void* p)
{
    const int nAbs = idx > 0 ? idx : lua_gettop(L) + idx + 1;
    LuaPushValueTableOf(L, nAbs);
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, p);
        lua_rawget(L, -2);
        if (lua_type(L, -1) == LUA_TUSERDATA) {
            LuaKillValue(L, -1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// Values handed out pointing inside an object (a field, an array element, a
// member's result that lies in it): in a table of the registry under this key,
// the value as key (weak), the outermost object it lies in as value.
inline const void* LuaInsideKey()
{
    static char s_key;
    return &s_key;
}

// Kills every value handed out inside an object that lay in [lo, hi), which
// is being freed. Allocates nothing.
inline void LuaDropInside(lua_State* L, const void* lo, const void* hi)
{
    lua_pushlightuserdata(L, const_cast<void*>(LuaInsideKey()));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    const auto* pLo = static_cast<const char*>(lo);
    const auto* pHi = static_cast<const char*>(hi);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        const auto* pIn = static_cast<const char*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        if (pIn >= pLo && pIn < pHi && lua_type(L, -1) == LUA_TUSERDATA) {
            LuaKillValue(L, -1);
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, -4);
        }
    }
    lua_pop(L, 1);
}

// Takes the object at p out of the collector table (tolua_gc): no collector
// runs for it. Nothing is written when the table holds nothing for p.
inline void LuaForgetCollector(lua_State* L, void* p)
{
    lua_pushstring(L, "tolua_gc");
    lua_rawget(L, LUA_REGISTRYINDEX);
    LuaTakeKey(L, p, 0);
    lua_pop(L, 1);
}

// Takes the values for the object at p out of each value table of the set on
// the stack's top (then pops it) and out of the collector table: each value
// now holds null (a member called through it raises "invalid 'self'"), no
// collector runs for it, and an object later made at the same address gets
// values of its own. Tables that hold nothing for p are not written, so
// nothing is allocated.
inline void LuaDropValuesIn(lua_State* L, void* p)
{
    auto take = [&]() {
        lua_pushlightuserdata(L, p);
        lua_pushnil(L);
        lua_rawset(L, -3);
    };
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pop(L, 1);
        lua_pushlightuserdata(L, p);
        lua_rawget(L, -2);
        const bool bHeld = lua_type(L, -1) == LUA_TUSERDATA;
        if (bHeld) {
            *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;
        }
        lua_pop(L, 1);
        if (bHeld) {
            take();
        }
    }
    lua_pop(L, 1);
    LuaForgetCollector(L, p);
}

// As LuaDropValuesIn for every value whose address lies in [lo, hi): the
// values a getter handed out pointing into an object being freed. Pops the set.
inline void LuaDropValuesInRange(lua_State* L, const void* lo, const void* hi)
{
    const auto* pLo = static_cast<const char*>(lo);
    const auto* pHi = static_cast<const char*>(hi);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pop(L, 1);
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            const auto* k = static_cast<const char*>(lua_touserdata(L, -2));
            if (lua_islightuserdata(L, -2) && k >= pLo && k < pHi && lua_type(L, -1) == LUA_TUSERDATA) {
                *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;
                lua_pop(L, 1);
                lua_pushvalue(L, -1);
                lua_pushnil(L);
                lua_rawset(L, -4);
            } else {
                lua_pop(L, 1);
            }
        }
    }
    lua_pop(L, 1);
}

// Takes the script's values for an object about to be freed out of the run
// time's tables (see LuaDropValuesIn). The run time keeps one value table per
// root class, so every table is looked in.
inline void LuaDropValues(lua_State* L, void* p)
{
    static char s_tablesKey;
    LuaPushValueTables(L, &s_tablesKey, [](const char*) { return true; });
    LuaDropValuesIn(L, p);
}

// The delete of the bindings: frees an object the script made as this class
// and still owns; anything else raises an error naming the class and changes
// nothing.
template <class T>
void LuaDeleteMade(lua_State* L, T* p, const char* name)
{
    if (!p) {
        if (lua_type(L, 1) == LUA_TUSERDATA) {
            luaL_error(L, "%s: delete of an object deleted already", name);
        }
        tolua_error(L, "invalid 'self' in function 'delete'", nullptr);
        return;
    }
    const LuaMadeObject* pMade = LuaFindMade(p);
    if (!pMade || *pMade->type != typeid(T)) {
        luaL_error(L, "%s: delete of an object the script does not own", name);
        return;
    }
    LuaForget(p);
    LuaDropValues(L, p);
    LuaDropInside(L, p, p + 1);
    LuaMake<T>::Delete(p);
}

// Set in the registry of a state being closed, where every value goes.
inline const void* LuaClosingKey()
{
    static char s_key;
    return &s_key;
}

// Marks the state as being closed: its collectors then free every object the
// scripts made, those the run time's value table still holds included (a
// closing state finalizes them without clearing that table). Call it right
// before lua_close; it may raise a memory error.
inline void LuaMarkClosing(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<void*>(LuaClosingKey()));
    lua_pushboolean(L, 1);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Whether the object value at idx is being finalized by the collector: a
// collector or __gc a script calls itself gets a value that is still alive,
// one the run time's value table still holds.
inline bool LuaIsCollecting(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TUSERDATA) {
        return false;
    }
    lua_pushlightuserdata(L, const_cast<void*>(LuaClosingKey()));
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool bClosing = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    if (bClosing) {
        return true;
    }
    const int nAbs = idx > 0 ? idx : lua_gettop(L) + idx + 1;
    LuaPushValueTableOf(L, nAbs);
    bool bAlive = false;
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, *static_cast<void**>(lua_touserdata(L, nAbs)));
        lua_rawget(L, -2);
        bAlive = lua_rawequal(L, -1, nAbs) != 0;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return !bAlive;
}

// The collectors: free an object the script made as this class; an object it
// does not own (taken over by a dialog, freed already) is left alone, and so
// is one whose collector a script called while the object lives.
// The value being finalized is killed by the metatables' __gc (see the script
// host); a value pushed for the object while it was being finalized and the
// values handed out inside it are killed here.
template <class T>
void LuaCollectMade(lua_State* L, T* p)
{
    const LuaMadeObject* pMade = p ? LuaFindMade(p) : nullptr;
    if (!pMade || *pMade->type != typeid(T) || !LuaIsCollecting(L, 1)) {
        return;
    }
    LuaForget(p);
    LuaKillValueAt(L, 1, p);
    LuaDropInside(L, p, p + 1);
    LuaMake<T>::Delete(p);
}

template <class T>
int LuaCollect(lua_State* L)
{
    LuaCollectMade(L, static_cast<T*>(tolua_tousertype(L, 1, 0)));
    return 0;
}

// What tolua.cast needs to know of a bound class: how an object of it is seen
// as each polymorphic root class it derives from, and whether such a root's
// object is one of it (by its real type). Filled once by each package.
struct LuaClassOps {
    vx::ui::Window* (*toWindow)(void*) = nullptr;
    void* (*fromWindow)(vx::ui::Window*) = nullptr;
    CGameObject* (*toObject)(void*) = nullptr;
    void* (*fromObject)(CGameObject*) = nullptr;
    size_t size = 0;  // sizeof the class
};

// The largest size of a known class.
inline size_t& LuaLargestClass()
{
    static size_t s_nLargest = 0;
    return s_nLargest;
}

inline std::unordered_map<std::string, LuaClassOps>& LuaKnownClasses()
{
    static std::unordered_map<std::string, LuaClassOps> s_classes;
    return s_classes;
}

template <class T>
void LuaKnowClass(const char* name)
{
    LuaClassOps ops;
    if constexpr (std::is_base_of_v<vx::ui::Window, T>) {
        ops.toWindow = [](void* p) -> vx::ui::Window* { return static_cast<T*>(p); };
        ops.fromWindow = [](vx::ui::Window* w) -> void* { return dynamic_cast<T*>(w); };
    }
    if constexpr (std::is_base_of_v<CGameObject, T>) {
        ops.toObject = [](void* p) -> CGameObject* { return static_cast<T*>(p); };
        ops.fromObject = [](CGameObject* o) -> void* { return dynamic_cast<T*>(o); };
    }
    ops.size = sizeof(T);
    LuaLargestClass() = std::max(LuaLargestClass(), sizeof(T));
    LuaKnownClasses()[name] = ops;
}

// Pushes the sizes of the known classes by class metatable (the const twin's
// too), gathered once per state.
inline void LuaPushClassSizes(lua_State* L)
{
    static char s_key;
    lua_pushlightuserdata(L, &s_key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);
    for (const auto& known : LuaKnownClasses()) {
        for (const std::string& name : {known.first, "const " + known.first}) {
            luaL_getmetatable(L, name.c_str());
            if (lua_istable(L, -1)) {
                lua_pushnumber(L, static_cast<lua_Number>(known.second.size));
                lua_rawset(L, -3);
            } else {
                lua_pop(L, 1);
            }
        }
    }
    lua_pushlightuserdata(L, &s_key);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// The size of the bound class of the object value at idx, 0 when unknown.
inline size_t LuaClassSizeOf(lua_State* L, int idx)
{
    if (!lua_getmetatable(L, idx)) {
        return 0;
    }
    LuaPushClassSizes(L);
    lua_pushvalue(L, -2);
    lua_rawget(L, -2);
    const auto n = static_cast<size_t>(lua_tonumber(L, -1));
    lua_pop(L, 3);
    return n;
}

// Gives the type's metatable a collector, so a record returned by value is
// freed with delete even when the type is not a bound class.
template <class T>
void LuaSetCollector(lua_State* L, const char* name)
{
    luaL_getmetatable(L, name);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, ".collector");
        lua_pushcfunction(L, &LuaCollect<T>);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// The self of a generated field accessor: the object at argument 1 when it is
// one of the class (by its metatable: the class, its const twin or a class
// derived from it), else null, which the accessor raises as an invalid self.
// An accessor reached from an object's own fields always passes; one called
// with another value (a record of another class, a bare userdata, a table)
// never reads it.
inline void* LuaSelfOf(lua_State* L, const char* pszType, const char* pszConstType)
{
    if (lua_type(L, 1) != LUA_TUSERDATA || !lua_getmetatable(L, 1)) {
        return nullptr;
    }
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* pszName = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    bool bOf = pszName && (std::strcmp(pszName, pszType) == 0 || std::strcmp(pszName, pszConstType) == 0);
    lua_pop(L, 1);
    if (!bOf && pszName) {
        tolua_Error err;
        bOf = tolua_isusertype(L, 1, pszConstType, 0, &err) != 0;
    }
    return bOf ? *static_cast<void**>(lua_touserdata(L, 1)) : nullptr;
}

// Array fields: indexing the field gives a table whose object is kept here,
// out of the scripts' reach (weak both ways), by the table. Both are set by the
// script host's index of objects.
inline const void* LuaArraySelfKey()
{
    static char s_key;
    return &s_key;
}

// The object of the array table at argument 1 (see LuaArraySelfKey); null
// when the table is not one or its object was freed.
inline void* LuaArraySelf(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<void*>(LuaArraySelfKey()));
    lua_rawget(L, LUA_REGISTRYINDEX);
    void* p = nullptr;
    if (lua_istable(L, -1) && lua_istable(L, 1)) {
        lua_pushvalue(L, 1);
        lua_rawget(L, -2);
        if (lua_type(L, -1) == LUA_TUSERDATA) {
            p = *static_cast<void**>(lua_touserdata(L, -1));
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return p;
}

// Pushes the object at p as a value of the type, as the run time does, and
// notes it as handed out inside the object the call was made on (argument 1,
// or an array table's object) when it lies in that object.
inline void LuaPushValue(lua_State* L, void* p, const char* pszType)
{
    tolua_pushusertype(L, p, pszType);
    if (!p || lua_type(L, -1) != LUA_TUSERDATA || !lua_checkstack(L, 8)) {
        return;
    }
    const int nValue = lua_gettop(L);
    if (lua_istable(L, 1)) {
        lua_pushlightuserdata(L, const_cast<void*>(LuaArraySelfKey()));
        lua_rawget(L, LUA_REGISTRYINDEX);
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, 1);
            lua_rawget(L, -2);
            lua_remove(L, -2);
        }
    } else {
        lua_pushvalue(L, 1);
    }
    const int nOwner = lua_gettop(L);
    void* q = lua_type(L, nOwner) == LUA_TUSERDATA ? *static_cast<void**>(lua_touserdata(L, nOwner)) : nullptr;
    const auto* pIn = static_cast<const char*>(p);
    const auto* pOwner = static_cast<const char*>(q);
    if (!q || pIn < pOwner || static_cast<size_t>(pIn - pOwner) >= LuaLargestClass() ||
        static_cast<size_t>(pIn - pOwner) >= LuaClassSizeOf(L, nOwner)) {
        lua_settop(L, nValue);
        return;
    }
    lua_pushlightuserdata(L, const_cast<void*>(LuaInsideKey()));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushstring(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushlightuserdata(L, const_cast<void*>(LuaInsideKey()));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    const int nInside = lua_gettop(L);
    // An owner that lies inside another object is freed with that one.
    lua_pushvalue(L, nOwner);
    lua_rawget(L, nInside);
    void* pRoot = lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : q;
    lua_pushvalue(L, nValue);
    lua_rawget(L, nInside);
    if (!lua_islightuserdata(L, -1) || lua_touserdata(L, -1) != pRoot) {
        lua_pushvalue(L, nValue);
        lua_pushlightuserdata(L, pRoot);
        lua_rawset(L, nInside);
    }
    lua_settop(L, nValue);
}

// An object argument taken by value or by reference: its address, or a Lua
// error for the value of a freed object (nil and other types are refused
// before).
inline void* LuaObjectArg(lua_State* L, int idx)
{
    void* p = tolua_tousertype(L, idx, nullptr);
    if (!p) {
        luaL_error(L, "a freed object as argument %d", idx);
    }
    return p;
}

// Every bound function: a C++ exception it raises (an allocation that
// failed) becomes a Lua error of the calling script; Lua's errors pass.
template <lua_CFunction F>
int LuaGuarded(lua_State* L)
{
    char szFailed[128] = "";
    try {
        return F(L);
    } catch (const std::bad_alloc&) {
        std::snprintf(szFailed, sizeof(szFailed), "not enough memory");
    } catch (const std::exception& e) {
        std::snprintf(szFailed, sizeof(szFailed), "%s", e.what());
    }
    return luaL_error(L, "%s", szFailed);
}

// Point test of the scripts: every edge included; a null rectangle or a NaN
// coordinate contains nothing.
inline bool PtInRectF(const RECTF* rc, POINTF pt)
{
    return rc && pt.x >= rc->left && pt.x <= rc->right && pt.y >= rc->top && pt.y <= rc->bottom;
}
